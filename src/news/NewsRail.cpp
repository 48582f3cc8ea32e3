/*
 * Builds a column of buttons once, in the constructor, and from then on only restyles it in place.
 * _make_filter runs for each entry of NewsScreen::FILTERS and files the button and its count label
 * in two hashes under the same key, where refresh and filter_count look them up. A press leaves as
 * a signal and changes nothing here: the picked look and the counts move only when the owner calls
 * refresh. That method also finds the name and the badge by object name, so the names given while
 * building must match the paths used there.
 */
#include "news/NewsRail.h"

#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "news/NewsFeed.h"
#include "news/NewsScreen.h"

namespace {

Label* make_label(const QString& text, const QFont& font, int base, const QColor& ink) {
  auto* label = new Label(text);
  label->set_text_font(font);
  UiTokens::set_font(label, base);
  label->set_font_color(ink);
  return label;
}

// An empty control that takes up the column's spare height, which pushes whatever is added after
// it down to the foot. It ignores the mouse because it has nothing to press.
Control* spacer() {
  auto* c = new Control();
  c->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  c->set_v_size_flags(Control::SIZE_EXPAND_FILL);
  return c;
}

// Writes one ink into each state, so that hovering, pressing or disabling the button leaves its
// text colour alone.
void set_text_colors(Button* button, const QColor& ink) {
  for (int s = 0; s < Button::STATE_COUNT; ++s) button->set_font_color(Button::State(s), ink);
}

// Null is accepted and does nothing, so the result of a hash lookup can be passed as it comes.
void give_focus(Control* control, bool show_ring) {
  if (!control) return;
  // A focus that came from the pointer draws no ring; the keyboard's does.
  control->setFocus(show_ring ? Qt::OtherFocusReason : Qt::MouseFocusReason);
}

}  // namespace

NewsRail::NewsRail(QGraphicsItem* parent) : PanelContainer(parent) {
  setObjectName(QStringLiteral("Rail"));
  set_custom_minimum_size(QSizeF(NewsScreen::RAIL_WIDTH, 0));
  StyleBox look;
  look.bg_color = UiTokens::BG_BAR;
  look.border_color = UiTokens::LINE_BAR;
  // Index 2 is the right side, counting left, top, right, bottom. Only that side gets a line, and
  // the right content margin grows by the same RAIL_EDGE so that the buttons stay clear of it.
  look.border[2] = NewsScreen::RAIL_EDGE;
  look.set_content_margins(NewsScreen::RAIL_PAD_LEFT, NewsScreen::RAIL_PAD_TOP,
                           NewsScreen::RAIL_PAD_RIGHT + NewsScreen::RAIL_EDGE, NewsScreen::RAIL_PAD_BOTTOM);
  set_style(look);
  auto* items = new VBoxContainer(this);
  items->setObjectName(QStringLiteral("Items"));
  items->set_separation(NewsScreen::RAIL_GAP);

  _back = new Button(NewsScreen::BACK_TEXT);
  _back->setObjectName(QStringLiteral("Back"));
  _back->set_text_alignment(Button::ALIGN_LEFT);
  _back->set_custom_minimum_size(QSizeF(0, NewsScreen::BACK_HEIGHT));
  _back->set_cursor_shape(Qt::PointingHandCursor);
  _back->set_focus_mode(FOCUS_ALL);
  _back->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(_back, NewsScreen::BACK_FONT);
  set_text_colors(_back, UiTokens::TEXT);
  _back->set_style(Button::STATE_NORMAL,
                   NewsScreen::_box(UiTokens::BG_PANEL, UiTokens::DIVIDER, UiTokens::RADIUS_RAIL));
  for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _back->set_style(s, NewsScreen::_box(UiTokens::BG_PANEL, UiTokens::OUTLINE_BUTTON, UiTokens::RADIUS_RAIL));
  _back->set_focus_style(UiTokens::focus_ring_style(UiTokens::RADIUS_RAIL));
  connect(_back, &Button::pressed, this, &NewsRail::back_pressed);
  items->add_child(_back);

  auto* rule_box = new MarginContainer();
  rule_box->setObjectName(QStringLiteral("RuleMargin"));
  // The column already leaves RAIL_GAP between neighbours, so half of it comes off the rule's own
  // margin. With a margin of 12 and a gap of 8, for example, the padding above and below would be
  // 12 - 4 = 8. The division is a whole-number one: a gap of 5 takes off 2.
  const int rule_pad = NewsScreen::RULE_MARGIN - NewsScreen::RAIL_GAP / 2;
  rule_box->set_margins(0, rule_pad, 0, rule_pad);
  auto* rule = new ColorRect(UiTokens::LINE_PANEL, rule_box);
  rule->setObjectName(QStringLiteral("Rule"));
  rule->set_custom_minimum_size(QSizeF(0, UiTokens::BORDER));
  items->add_child(rule_box);

  for (const QString& which : NewsScreen::FILTERS) items->add_child(_make_filter(which));
  items->add_child(spacer());

  _mark_all = new Button(NewsScreen::MARK_ALL_TEXT);
  _mark_all->setObjectName(QStringLiteral("MarkAllRead"));
  _mark_all->set_custom_minimum_size(QSizeF(0, NewsScreen::BACK_HEIGHT));
  _mark_all->set_cursor_shape(Qt::PointingHandCursor);
  _mark_all->set_focus_mode(FOCUS_ALL);
  _mark_all->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(_mark_all, NewsScreen::MARK_ALL_FONT);
  set_text_colors(_mark_all, UiTokens::TEXT);
  _mark_all->set_style(Button::STATE_NORMAL,
                       NewsScreen::_box(Qt::transparent, UiTokens::OUTLINE_BUTTON, UiTokens::RADIUS_RAIL));
  // Disabled has the same box as normal; what makes the button look unavailable is the fade that
  // refresh puts on the whole of it.
  _mark_all->set_style(Button::STATE_DISABLED,
                       NewsScreen::_box(Qt::transparent, UiTokens::OUTLINE_BUTTON, UiTokens::RADIUS_RAIL));
  for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _mark_all->set_style(s, NewsScreen::_box(Qt::transparent, UiTokens::GAME_CARD_HOVER, UiTokens::RADIUS_RAIL));
  _mark_all->set_focus_style(UiTokens::focus_ring_style(UiTokens::RADIUS_RAIL));
  connect(_mark_all, &Button::pressed, this, &NewsRail::mark_all_pressed);
  items->add_child(_mark_all);
}

// The button carries no text itself. A row inside it holds the name, which expands, and the badge,
// which is thereby pushed to the right. Both hashes have to be filled here for each filter, since
// refresh uses what it looks up without a null test.
Button* NewsRail::_make_filter(const QString& which) {
  auto* button = new Button();
  button->setObjectName(NewsScreen::filter_name(which));
  button->set_custom_minimum_size(QSizeF(0, NewsScreen::FILTER_HEIGHT));
  button->set_cursor_shape(Qt::PointingHandCursor);
  button->set_focus_mode(FOCUS_ALL);
  button->set_focus_style(UiTokens::focus_ring_style(NewsScreen::RADIUS_FILTER));
  // The key is captured as a copy because the press comes long after the reference passed in has
  // ended.
  connect(button, &Button::pressed, this, [this, which] { emit filter_pressed(which); });

  auto* content = new HBoxContainer(button);
  content->setObjectName(QStringLiteral("Content"));
  content->set_separation(8);
  content->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // The row is anchored to the button's edges, so the right offset is negative to move inwards.
  content->set_offsets(NewsScreen::RAIL_ITEM_PAD, 0, -NewsScreen::RAIL_ITEM_PAD, 0);
  Label* name = make_label(NewsScreen::filter_name(which), UiTokens::display_font(400), NewsScreen::FILTER_FONT,
                           UiTokens::TEXT_DIM);
  name->setObjectName(QStringLiteral("Name"));
  name->set_h_size_flags(SIZE_EXPAND_FILL);
  name->set_v_size_flags(SIZE_SHRINK_CENTER);
  content->add_child(name);

  auto* badge = new PanelContainer();
  badge->setObjectName(QStringLiteral("Badge"));
  badge->set_mouse_filter(MOUSE_FILTER_IGNORE);
  badge->set_custom_minimum_size(QSizeF(NewsScreen::BADGE_SIZE, NewsScreen::BADGE_SIZE));
  badge->set_v_size_flags(SIZE_SHRINK_CENTER);
  // Half the badge's size as radius makes it round at its least width; the side margins let a
  // longer count widen it into a pill.
  StyleBox look = StyleBox::flat(UiTokens::GOLD, NewsScreen::BADGE_SIZE / 2);
  look.set_content_margins(7, 0, 7, 0);
  badge->set_style(look);
  Label* count = make_label(NewsScreen::NO_COUNT, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), NewsScreen::BADGE_FONT,
                            UiTokens::GOLD_INK);
  count->setObjectName(QStringLiteral("Count"));
  count->set_horizontal_alignment(Label::ALIGN_CENTER);
  count->set_vertical_alignment(Label::ALIGN_MIDDLE);
  badge->add_child(count);
  content->add_child(badge);

  _filters.insert(which, button);
  _filter_counts.insert(which, count);
  return button;
}

// A null feed counts as nothing unread: the badges show NO_COUNT and "Mark all read" goes off. A
// picked value that matches no filter leaves them all unpicked.
void NewsRail::refresh(const QString& picked, const NewsFeed* feed) {
  for (const QString& which : NewsScreen::FILTERS) {
    Button* button = _filters.value(which);
    const bool chosen = which == picked;
    if (chosen) {
      const StyleBox look = NewsScreen::_box(UiTokens::PICK_BG, UiTokens::GOLD, NewsScreen::RADIUS_FILTER);
      for (auto s : {Button::STATE_NORMAL, Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
        button->set_style(s, look);
    } else {
      button->set_style(Button::STATE_NORMAL,
                        NewsScreen::_box(Qt::transparent, Qt::transparent, NewsScreen::RADIUS_FILTER));
      for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
        button->set_style(s, NewsScreen::_box(Qt::transparent, UiTokens::OUTLINE_BUTTON, NewsScreen::RADIUS_FILTER));
    }
    if (auto* name = button->find_as<Label>(QStringLiteral("Content/Name")))
      name->set_font_color(chosen ? UiTokens::TEXT_BRIGHT : UiTokens::TEXT_DIM);
    const int count = feed ? feed->unread_count(which) : 0;
    Label* label = _filter_counts.value(which);
    // Found through the object names and nesting set up in _make_filter and used without a null
    // test, so neither may change there alone.
    auto* badge = button->find_as<PanelContainer>(QStringLiteral("Content/Badge"));
    // The style is copied, given a new fill and set back, which keeps the radius and margins from
    // _make_filter. A zero count makes the fill transparent and leaves the badge in its place
    // instead of hiding it.
    StyleBox look = badge->style();
    if (count > 0) {
      label->set_text(QString::number(count));
      label->set_font_color(UiTokens::GOLD_INK);
      look.bg_color = UiTokens::GOLD;
    } else {
      label->set_text(NewsScreen::NO_COUNT);
      label->set_font_color(UiTokens::TEXT_ROUND);
      look.bg_color = Qt::transparent;
    }
    badge->set_style(look);
  }
  const bool available = feed && feed->unread_count() > 0;
  // This has to come before the button is disabled and loses its focus mode, while it can still be
  // asked whether it holds the focus. Otherwise a keyboard user could be left with the focus
  // nowhere.
  if (!available && _mark_all->has_focus()) give_focus(filter_button(picked), true);
  _mark_all->set_disabled(!available);
  _mark_all->set_focus_mode(available ? FOCUS_ALL : FOCUS_NONE);
  _mark_all->set_cursor_shape(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // White leaves the button's colours as they are, so only the alpha has an effect.
  QColor alpha = Qt::white;
  alpha.setAlphaF(available ? 1.0f : float(UiTokens::QUICK_OFF_ALPHA));
  _mark_all->set_modulate(alpha);
}

// An unknown filter answers an empty string, which tells it apart from a known one with nothing
// unread, whose text is NO_COUNT.
QString NewsRail::filter_count(const QString& which) const {
  Label* l = _filter_counts.value(which);
  return l ? l->text() : QString();
}
