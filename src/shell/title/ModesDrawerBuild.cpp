// Building the modes drawer in its desktop or phone arrangement, its refresh
// (looks, texts and enable states) and its arrow-key wiring.
#include <QPainter>
#include <QPainterPath>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/UiTokens.h"
#include "online/LobbyScreen.h"
#include "shell/title/Diamond.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/ModesHero.h"
#include "shell/title/TitleScreen.h"
#include "shell/title/TitleTutorial.h"
#include "state/Team.h"

namespace {

// A t of 0 gives a and 1 gives b, alpha included: a channel going from 1.0 to 0.2 at 0.35 ends at
// 0.72. Keep t within 0 to 1, since fromRgbF rejects channels out of range.
QColor mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(
      float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
      float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// A square well with a rounded ring; the picture covers it inside the ring,
// nearest-neighbour, clipped to the well.
class PortraitWell : public Control {
public:
  // ring_width is the width of the ring. The well's own size comes from the minimum size its
  // builder sets.
  PortraitWell(const QPixmap& art, bool flip, const QColor& ring, double ring_width, double radius,
               QGraphicsItem* parent = nullptr)
      : Control(parent), _art(art), _flip(flip), _ring(ring), _width(ring_width), _radius(radius) {
    setObjectName(QStringLiteral("Portrait"));
    set_mouse_filter(MOUSE_FILTER_IGNORE);
  }
  // Paints from the back to the front: well colour, picture, ring. The ring comes last so that it
  // covers the cut edge of the picture.
  void draw(QPainter* painter) override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = rect();
    painter->fillPath(rounded(r, _radius), tinted(UiTokens::TV_WELL));
    // Without art the well and its ring still show; the test also keeps the scale below from
    // dividing by zero.
    if (!_art.isNull()) {
      const QRectF inner = r.adjusted(_width, _width, -_width, -_width);
      painter->save();
      // The clip's corners are rounded by the radius less the ring, which keeps them parallel to
      // the outer ones; the floor of 0 covers a ring wider than the radius.
      painter->setClipPath(rounded(inner, qMax(0.0, _radius - _width)));
      // The larger ratio makes the picture cover the well. A 32 × 16 picture in a 60 × 60 inner
      // square has ratios 1.875 and 3.75; at 3.75 it is 120 × 60, and the clip cuts 30 off each
      // side.
      const double scale = qMax(inner.width() / _art.width(), inner.height() / _art.height());
      const QSizeF shown(_art.width() * scale, _art.height() * scale);
      const QRectF target(inner.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
      // Mirrors about the inner centre: x lands on twice the centre minus x, so with the centre at
      // 33 a point at 3 goes to 63. The translation has to come before the scale, or the picture
      // would be thrown out of the well.
      if (_flip) {
        painter->translate(inner.center().x() * 2, 0);
        painter->scale(-1, 1);
      }
      painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
      painter->drawPixmap(target, _art, QRectF(_art.rect()));
      painter->restore();
    }
    painter->setPen(QPen(tinted(_ring), _width));
    painter->setBrush(Qt::NoBrush);
    // A pen paints half its width on either side of the path, so the path moves in by half. In an
    // 84 wide well a 4 wide ring runs from 2 to 82 and its outer side meets the box exactly.
    const double h = _width / 2;
    painter->drawPath(rounded(r.adjusted(h, h, -h, -h), qMax(0.0, _radius - h)));
    painter->restore();
  }

private:
  static QPainterPath rounded(const QRectF& r, double radius) {
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
  }
  QPixmap _art;
  bool _flip;
  QColor _ring;
  double _width;
  double _radius;
};

// A button over a panel: no look of its own, an edge while hovered or pressed.
Button* overlay_button(const QString& name, const QColor& hover_edge, double edge_width, double radius) {
  // Made without a parent; the caller adds it to its panel after the visible parts, so that it
  // lies over them and takes the mouse for the whole row.
  auto* button = new Button();
  button->setObjectName(name);
  button->set_focus_mode(Control::FOCUS_ALL);
  button->set_cursor_shape(Qt::PointingHandCursor);
  const StyleBox empty;
  button->set_style(Button::STATE_NORMAL, empty);
  button->set_style(Button::STATE_DISABLED, empty);
  const StyleBox edge = TitleScreen::_box(Qt::transparent, hover_edge, edge_width, radius, false);
  // A fully transparent hover edge means no hover look at all. The gold action uses that, as its
  // panel changes colour instead.
  for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    button->set_style(s, hover_edge.alpha() == 0 ? empty : edge);
  button->set_focus_style(UiTokens::focus_ring_style(int(radius)));
  return button;
}

// The three settings move together, so that the keyboard cannot stop on a button the mouse cannot
// press, and the hand cursor shows just where a press does something. A null button is ignored.
void set_enabled(Button* button, bool on) {
  if (!button) return;
  button->set_disabled(!on);
  button->set_focus_mode(on ? Control::FOCUS_ALL : Control::FOCUS_NONE);
  button->set_cursor_shape(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// White leaves the colours as they are, so just the opacity changes.
void set_alpha(Control* c, double alpha) {
  QColor m = Qt::white;
  m.setAlphaF(alpha);
  c->set_modulate(m);
}

// Turns "easy" into "Easy" for object names such as "RowEasy". The test is needed because an empty
// string has no first character to change.
QString level_key(const QString& level) {
  QString key = level;
  if (!key.isEmpty()) key[0] = key[0].toUpper();
  return key;
}

}  // namespace

// A drawer that leaves the scene and enters again keeps its widgets; building twice would add a
// second set. State given before the first entry was stored in the fields, and the refresh shows
// it now.
void ModesDrawer::entered_scene() {
  if (_built) return;
  _build();
  _refresh();
}

// Makes the parts first and joins them at the end, because the desktop and the phone place the
// same rail, content, action and close button differently. The flag goes up at the start, so
// nothing may call _refresh until this method returns: it reads the maps filled here.
void ModesDrawer::_build() {
  _built = true;
  const int border = _m(3, 2);
  StyleBox look = StyleBox::flat(UiTokens::TV_DRAWER_BG, _m(18, 16));
  look.set_border(border, UiTokens::TV_EDGE);
  // The margins count from the outer side, so the border is added to the padding: 22 + 3 = 25 on
  // the desktop, 14 + 3 = 17 on a phone.
  look.set_content_margins_all(_m(22, 10) + border);
  if (!phone) {
    look.shadow_color = UiTokens::TV_DRAWER_SHADOW;
    look.shadow_size = 25;
    look.shadow_offset = QPointF(0, 20);
  }
  set_style(look);

  // Both heroes are made up front without a parent. On the desktop each goes into its tab's box,
  // on a phone both go into the head.
  for (const QString& key : RAIL) {
    auto* hero = new ModesHero();
    hero->phone = phone;
    hero->setObjectName(key == TAB_BOT ? QStringLiteral("HeroBot") : QStringLiteral("HeroLearn"));
    // Reading a const QHash with [] returns a copy; binding it to a const reference keeps that
    // copy alive to the end of the block.
    const Tab& t = TABS()[key];
    hero->set_words(t.eyebrow, t.name, t.sub, t.color, UiTokens::texture(t.art));
    _heroes.insert(key, hero);
  }
  // The tutorial's portrait never changes, so it is set once here. The bot hero's follows the
  // default level and is left to _refresh.
  _heroes[TAB_TUTORIAL]->set_portrait(TitleScreen::avatar_texture(QStringLiteral("militia"), Team::BLUE), false,
                                      UiTokens::TV_LESSON, UiTokens::TV_WELL_BLUE);

  // The rail of tabs.
  auto* rail = new VBoxContainer();
  rail->setObjectName(QStringLiteral("Rail"));
  rail->set_separation(_m(8, 6));
  // Fixes just the width: 120 on the desktop, 80 scaled to 109 on a phone.
  rail->set_custom_minimum_size(QSizeF(_m(120, 80), 0));
  for (const QString& key : RAIL) rail->add_child(_build_tab(key));

  // The tab boxes.
  auto* content = new Control();
  content->setObjectName(QStringLiteral("Content"));
  content->set_mouse_filter(MOUSE_FILTER_IGNORE);
  auto* stack = new VBoxContainer(content);  // only the open tab's box is visible
  stack->setObjectName(QStringLiteral("Stack"));
  stack->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // The content control is a plain Control, so the stack's minimum size is copied to it whenever
  // it changes; otherwise the boxes around it would not learn how much room the rows need. With
  // content as the context object, the connection ends when content is destroyed.
  connect(stack, &Control::minimum_size_changed, content,
          [content, stack] { content->set_custom_minimum_size(stack->combined_minimum_size()); });

  auto* bot = new VBoxContainer(stack);
  bot->setObjectName(QStringLiteral("Bot"));
  bot->set_separation(_m(12, 8));
  bot->set_v_size_flags(SIZE_EXPAND_FILL);
  _contents.insert(TAB_BOT, bot);
  if (!phone) bot->add_child(_heroes[TAB_BOT]);
  auto* rows = new VBoxContainer(bot);
  rows->setObjectName(QStringLiteral("Rows"));
  rows->set_separation(_m(12, 6));
  rows->set_v_size_flags(SIZE_EXPAND_FILL);
  for (const QString& level : LEVELS) rows->add_child(_build_bot_row(level));

  auto* learn = new VBoxContainer(stack);
  learn->setObjectName(QStringLiteral("Learn"));
  learn->set_separation(_m(12, 8));
  learn->set_v_size_flags(SIZE_EXPAND_FILL);
  _contents.insert(TAB_TUTORIAL, learn);
  if (!phone) learn->add_child(_heroes[TAB_TUTORIAL]);
  auto* lessons = new VBoxContainer();
  lessons->setObjectName(QStringLiteral("Lessons"));
  lessons->set_separation(_m(4, 6));
  lessons->set_v_size_flags(SIZE_EXPAND_FILL);
  // On the desktop the chapters sit together in one framed well; on a phone they go straight into
  // the tab's box, which saves the well's padding.
  if (!phone) {
    auto* well = new PanelContainer(learn);
    well->setObjectName(QStringLiteral("Well"));
    well->set_mouse_filter(MOUSE_FILTER_IGNORE);
    StyleBox well_look = TitleScreen::_box(UiTokens::TV_CHAPTER_WELL, UiTokens::TV_TABS_EDGE, 2, 12);
    // Padding of 8 plus the well's border of 2, the width given to _box above.
    well_look.set_content_margins_all(8 + 2);
    well->set_style(well_look);
    well->add_child(lessons);
  } else {
    learn->add_child(lessons);
  }
  // Chapters count from 1, as chapter_row, chapter_open and the signals do.
  for (int n = 1; n <= CHAPTER_ROWS.size(); ++n) lessons->add_child(_build_chapter_row(n));
  // The link has a row of its own so that _refresh can hide the whole row, and so that the link is
  // centred at its natural width.
  auto* skip_row = new HBoxContainer(learn);
  skip_row->setObjectName(QStringLiteral("SkipRow"));
  skip_row->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  _skip =
      LobbyScreen::_text_button(SKIP_TEXT, UiTokens::body_font(UiTokens::FONT_BODY), _m(17, 14), UiTokens::TEXT_DIM);
  _skip->setObjectName(QStringLiteral("Skip"));
  // The same bright colour the underline takes on hover, so text and line change together.
  for (Button::State s : {Button::STATE_HOVER, Button::STATE_HOVER_PRESSED})
    _skip->set_font_color(s, UiTokens::TEXT_BRIGHT);
  // On a phone 36 scales to 49, and _touch raises that if the touch size is larger.
  _skip->set_custom_minimum_size(QSizeF(0, _touch(_m(36, 36))));
  TitleScreen::_draw_underline(_skip, UiTokens::TEXT_DIM);
  skip_row->add_child(_skip);
  _skip_row = skip_row;
  connect(_skip, &Button::pressed, this, &ModesDrawer::skip_pressed);

  // Both are needed by either arrangement, so they are made before the split.
  Control* action = _build_action();
  Button* close = _build_close();

  auto* head = new HBoxContainer();
  head->setObjectName(QStringLiteral("Head"));
  head->set_separation(_m(12, 8));
  // The phone shows no title; the open tab's hero heads the drawer instead. _title then stays
  // null, which is why _refresh tests it and head_text asks the hero.
  if (!phone) {
    _title = TitleScreen::_label(TITLE_TEXT, UiTokens::display_font(400), 32, UiTokens::TEXT);
    _title->setObjectName(QStringLiteral("Title"));
    _title->set_h_size_flags(SIZE_EXPAND_FILL);
    _title->set_v_size_flags(SIZE_SHRINK_CENTER);
    head->add_child(_title);
  } else {
    // Both heroes share the head and both expand; _refresh hides the one whose tab is closed, so
    // the other gets the width.
    for (const QString& key : RAIL) {
      _heroes[key]->set_h_size_flags(SIZE_EXPAND_FILL);
      head->add_child(_heroes[key]);
    }
  }
  close->set_v_size_flags(SIZE_SHRINK_CENTER);
  head->add_child(close);

  // Desktop: the head on top, rail and content side by side below it, and the action across the
  // full width. The middle row takes the spare height.
  if (!phone) {
    auto* body = new VBoxContainer(this);
    body->setObjectName(QStringLiteral("Body"));
    body->set_separation(14);
    body->add_child(head);
    auto* middle = new HBoxContainer(body);
    middle->setObjectName(QStringLiteral("Middle"));
    middle->set_separation(14);
    middle->set_v_size_flags(SIZE_EXPAND_FILL);
    middle->add_child(rail);
    content->set_h_size_flags(SIZE_EXPAND_FILL);
    middle->add_child(content);
    body->add_child(action);
  } else {
    // Phone: the rail runs down the full height on the left, and head, content and action share
    // the column beside it. Here the content itself takes the spare height.
    auto* body = new HBoxContainer(this);
    body->setObjectName(QStringLiteral("Body"));
    body->set_separation(_m(10, 10));
    body->add_child(rail);
    auto* main = new VBoxContainer(body);
    main->setObjectName(QStringLiteral("Main"));
    main->set_separation(_m(8, 8));
    main->set_h_size_flags(SIZE_EXPAND_FILL);
    main->add_child(head);
    content->set_v_size_flags(SIZE_EXPAND_FILL);
    main->add_child(content);
    main->add_child(action);
  }
}

// A tab is a panel with two layers: the padded portrait and label, then a button over them. The
// panel carries the look, which _refresh sets, and the button carries the input, hover edge and
// focus ring.
Control* ModesDrawer::_build_tab(const QString& key) {
  const Tab& t = TABS()[key];
  const int border = _m(3, 2);
  auto* panel = new PanelContainer();
  panel->setObjectName(key == TAB_BOT ? QStringLiteral("RailBot") : QStringLiteral("RailLearn"));
  panel->set_mouse_filter(MOUSE_FILTER_IGNORE);
  if (phone) panel->set_custom_minimum_size(QSizeF(0, _m(90, 90)));
  _tab_panels.insert(key, panel);
  auto* pad = new MarginContainer(panel);
  // The border is added on each side so that the portrait and label keep clear of the edge drawn
  // by the panel.
  pad->set_margins(_m(6, 4) + border, _m(10, 4) + border, _m(6, 4) + border, _m(9, 4) + border);
  auto* column = new VBoxContainer(pad);
  column->set_separation(_m(5, 4));
  column->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  const int side = _m(66, 44);
  auto* well = new PortraitWell(TitleScreen::avatar_texture(t.avatar, t.team), t.flip, t.color, _m(3, 2), _m(8, 7));
  well->set_custom_minimum_size(QSizeF(side, side));
  well->set_h_size_flags(SIZE_SHRINK_CENTER);
  column->add_child(well);
  Label* label = TitleScreen::_label(t.label, UiTokens::display_font(400), _m(18, 13), UiTokens::TEXT);
  label->setObjectName(QStringLiteral("Label"));
  label->set_horizontal_alignment(Label::ALIGN_CENTER);
  column->add_child(label);
  Button* button = overlay_button(key == TAB_BOT ? QStringLiteral("TabBot") : QStringLiteral("TabLearn"), t.color,
                                  border, _m(12, 10));
  panel->add_child(button);
  _tab_buttons.insert(key, button);
  // The key is captured by value: the parameter is a reference and would be gone by the time of
  // the press.
  connect(button, &Button::pressed, this, [this, key] { select_tab(key); });
  Control* lock = TitleScreen::_icon(QStringLiteral("lock"), _m(16, 11), UiTokens::GOLD);
  lock->setObjectName(QStringLiteral("Lock"));
  button->add_child(lock);
  const int lock_side = _m(16, 11);
  // Both anchors sit on the button's top right corner, and the offsets count from there. On the
  // desktop the lock runs from 23 to 7 left of the corner and from 6 to 22 below it, a 16 × 16
  // square.
  lock->set_anchors(1, 0, 1, 0);
  lock->set_offsets(-_m(7, 5) - lock_side, _m(6, 4), -_m(7, 5), _m(6, 4) + lock_side);
  // Hidden until _refresh decides; of the two locks just the bot tab's is ever shown.
  lock->set_visible(false);
  _tab_locks.insert(key, lock);
  return panel;
}

// The words and pips come from BOT_ROWS, the portrait and colour from TitleScreen::bot_of, so a
// level has to be known to both. The panel and the button over it work as in _build_tab.
Control* ModesDrawer::_build_bot_row(const QString& level) {
  const BotRow& row = BOT_ROWS()[level];
  const TitleScreen::Bot bot = TitleScreen::bot_of(level);
  const int border = _m(3, 2);
  auto* panel = new PanelContainer();
  panel->setObjectName(QStringLiteral("Row") + level_key(level));
  panel->set_mouse_filter(MOUSE_FILTER_IGNORE);
  // On a phone 48 scales to 65, or the touch size if that is larger; on the desktop 0 lets the
  // portrait and words set the height.
  panel->set_custom_minimum_size(QSizeF(0, phone ? _touch(_m(48, 48)) : 0));
  if (phone) panel->set_v_size_flags(SIZE_EXPAND_FILL);
  _row_panels.insert(level, panel);
  auto* pad = new MarginContainer(panel);
  pad->set_margins(_m(14, 3) + border, _m(12, 3) + border, _m(14, 12) + border, _m(12, 3) + border);
  auto* line = new HBoxContainer(pad);
  line->set_separation(_m(16, 10));
  const int side = _m(84, 46);
  auto* well =
      new PortraitWell(TitleScreen::avatar_texture(bot.avatar, Team::RED), true, bot.color, _m(4, 3), _m(10, 7));
  well->set_custom_minimum_size(QSizeF(side, side));
  well->set_v_size_flags(SIZE_SHRINK_CENTER);
  line->add_child(well);
  auto* words = new VBoxContainer(line);
  words->setObjectName(QStringLiteral("Words"));
  words->set_separation(2);
  words->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  words->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* names = new HBoxContainer(words);
  names->set_separation(_m(10, 8));
  QFont eyebrow_font = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  eyebrow_font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
  Label* eyebrow = TitleScreen::_label(row.eyebrow, eyebrow_font, _m(15, 11), bot.color);
  eyebrow->setObjectName(QStringLiteral("Eyebrow"));
  eyebrow->set_v_size_flags(SIZE_SHRINK_CENTER);
  names->add_child(eyebrow);
  Label* name = TitleScreen::_label(row.name, UiTokens::display_font(400), _m(30, 21), UiTokens::TEXT);
  name->setObjectName(QStringLiteral("Name"));
  name->set_v_size_flags(SIZE_SHRINK_CENTER);
  names->add_child(name);
  // The description is left out on a phone, so _row_lines gets no entry for the bot levels there.
  if (!phone) {
    Label* description =
        TitleScreen::_label(row.line, UiTokens::body_font(UiTokens::FONT_BODY), 16, UiTokens::TEXT_DIM);
    description->setObjectName(QStringLiteral("Line"));
    description->set_autowrap(Label::AUTOWRAP_WORD);
    // Wrapped text has no natural width of its own; this minimum keeps it from being squeezed into
    // a narrow, tall column.
    description->set_custom_minimum_size(QSizeF(LINE_MIN_WIDTH, 0));
    words->add_child(description);
    _row_lines.insert(level, description);
  }
  // The pips stand above the word on the desktop and beside it on a phone. The casts are needed
  // because the two pointer types have no common type the conditional could pick by itself.
  BoxContainer* level_box =
      phone ? static_cast<BoxContainer*>(new HBoxContainer(line)) : static_cast<BoxContainer*>(new VBoxContainer(line));
  level_box->setObjectName(QStringLiteral("Level"));
  level_box->set_separation(phone ? _m(10, 10) : 8);
  level_box->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  level_box->set_mouse_filter(MOUSE_FILTER_IGNORE);
  auto* pips = new HBoxContainer(level_box);
  pips->setObjectName(QStringLiteral("Pips"));
  pips->set_separation(_m(7, 5));
  pips->set_alignment(BoxContainer::ALIGNMENT_END);
  pips->set_v_size_flags(SIZE_SHRINK_CENTER);
  const int pip_side = _m(16, 13);
  for (int i = 0; i < 3; ++i) {
    auto* pip = new Diamond(pips);
    pip->setObjectName(QStringLiteral("Vad%1").arg(i));
    pip->set_custom_minimum_size(QSizeF(pip_side, pip_side));
    // Lit from the left: a level with 2 pips gets two filled diamonds and one outline.
    pip->lit = i < row.pips;
    pip->color = bot.color;
    pip->edge = UiTokens::TV_PLAY_EDGE;
  }
  Label* status = TitleScreen::_label(row.word, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), _m(15, 12), bot.color);
  status->setObjectName(QStringLiteral("Status"));
  status->set_horizontal_alignment(Label::ALIGN_RIGHT);
  status->set_v_size_flags(SIZE_SHRINK_CENTER);
  // Beside the pips, words of different length would shift them from row to row, and again when
  // _refresh swaps in "Last played". A common minimum width keeps the pips in line.
  if (phone) status->set_custom_minimum_size(QSizeF(_m(80, 80), 0));
  level_box->add_child(status);
  _row_status.insert(level, status);
  _row_eyebrows.insert(level, eyebrow);
  _row_names.insert(level, name);

  Button* button = overlay_button(level_key(level), bot.color, border, _m(14, 10));
  panel->add_child(button);
  _row_buttons.insert(level, button);
  // select_row checks the lock again, so a press that gets past the disabled state changes
  // nothing.
  connect(button, &Button::pressed, this, [this, level] { select_row(level); });
  return panel;
}

// Builds the row without its state: the status is empty and the diamond has its default look until
// _refresh fills them in. The maps use the "ch1" style key, not the number.
Control* ModesDrawer::_build_chapter_row(int number) {
  const QString key = chapter_row(number);
  auto* panel = new PanelContainer();
  panel->setObjectName(QStringLiteral("Lesson%1").arg(number));
  panel->set_mouse_filter(MOUSE_FILTER_IGNORE);
  if (phone) {
    panel->set_custom_minimum_size(QSizeF(0, _touch(_m(48, 48))));
    panel->set_v_size_flags(SIZE_EXPAND_FILL);
  }
  _row_panels.insert(key, panel);
  auto* pad = new MarginContainer(panel);
  // The added 2 is the width of the frame _refresh puts round the chosen chapter. The other rows
  // have no frame but keep the space, so the text does not move when the choice does.
  pad->set_margins(_m(12, 12) + 2, _m(12, 0) + 2, _m(12, 12) + 2, _m(12, 0) + 2);
  auto* line = new HBoxContainer(pad);
  line->set_separation(_m(12, 10));
  auto* diamond = new Diamond(line);
  const int side = _m(15, 13);
  diamond->set_custom_minimum_size(QSizeF(side, side));
  diamond->set_v_size_flags(SIZE_SHRINK_CENTER);
  _diamonds.insert(key, diamond);
  QFont eyebrow_font = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  eyebrow_font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  Label* eyebrow = TitleScreen::_label(CHAPTER_EYEBROW.arg(number), eyebrow_font, _m(15, 12), UiTokens::GOLD);
  eyebrow->setObjectName(QStringLiteral("Eyebrow"));
  // A common minimum width lets the chapter names start at the same x.
  eyebrow->set_custom_minimum_size(QSizeF(_m(46, 36), 0));
  eyebrow->set_v_size_flags(SIZE_SHRINK_CENTER);
  line->add_child(eyebrow);
  _row_eyebrows.insert(key, eyebrow);
  BoxContainer* words =
      phone ? static_cast<BoxContainer*>(new HBoxContainer(line)) : static_cast<BoxContainer*>(new VBoxContainer(line));
  words->setObjectName(QStringLiteral("Words"));
  words->set_separation(phone ? _m(10, 10) : 2);
  words->set_h_size_flags(SIZE_EXPAND_FILL);
  words->set_v_size_flags(SIZE_SHRINK_CENTER);
  words->set_mouse_filter(MOUSE_FILTER_IGNORE);
  Label* name = TitleScreen::_label(TitleTutorial::chapter_title(number), UiTokens::display_font(400), _m(22, 19),
                                    UiTokens::TEXT);
  name->setObjectName(QStringLiteral("Name"));
  name->set_v_size_flags(SIZE_SHRINK_CENTER);
  words->add_child(name);
  Label* level = TitleScreen::_label(TitleTutorial::chapter_level(number), UiTokens::body_font(UiTokens::FONT_BODY),
                                     _m(15, 13), UiTokens::TEXT_DIM);
  level->setObjectName(QStringLiteral("Line"));
  level->set_v_size_flags(SIZE_SHRINK_CENTER);
  // On a phone the level text shares one line with the name, and _refresh makes it longer for a
  // locked chapter, so it takes the space left over and ends in an ellipsis if that is too little.
  if (phone) {
    level->set_h_size_flags(SIZE_EXPAND_FILL);
    level->set_text_overrun(Label::OVERRUN_ELLIPSIS);
    level->set_clip_text(true);
  }
  words->add_child(level);
  _row_lines.insert(key, level);
  _row_names.insert(key, name);
  Label* status =
      TitleScreen::_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), _m(15, 12), UiTokens::GOLD);
  status->setObjectName(QStringLiteral("Status"));
  status->set_horizontal_alignment(Label::ALIGN_RIGHT);
  status->set_v_size_flags(SIZE_SHRINK_CENTER);
  line->add_child(status);
  _row_status.insert(key, status);

  Button* button = overlay_button(QStringLiteral("Chapter%1").arg(number), UiTokens::GOLD, 2, _m(9, 10));
  panel->add_child(button);
  _row_buttons.insert(key, button);
  connect(button, &Button::pressed, this, [this, number] { select_chapter(number); });
  return panel;
}

// The gold slab is the panel and the button over it is invisible. A hover on the button therefore
// has to be passed on by hand: the two mouse signals set _action_hover and repaint the panel
// through _refresh_action.
Control* ModesDrawer::_build_action() {
  const int border = _m(3, 2);
  const int lip = _m(5, 3);
  auto* panel = new PanelContainer();
  panel->setObjectName(QStringLiteral("ActionPanel"));
  panel->set_mouse_filter(MOUSE_FILTER_IGNORE);
  // Passing 0 makes the result the phone's touch size itself.
  if (phone) panel->set_custom_minimum_size(QSizeF(0, _touch(0)));
  _action_panel = panel;
  auto* pad = new MarginContainer(panel);
  // The last margin also makes room for the lip, the thicker lower edge: 14 + 3 + 5 = 22 on the
  // desktop.
  pad->set_margins(_m(16, 14) + border, _m(14, 8) + border, _m(16, 14) + border, _m(14, 8) + border + lip);
  auto* line = new HBoxContainer(pad);
  line->set_separation(_m(14, 12));
  _action_label = TitleScreen::_label(QString(), UiTokens::display_font(700), _m(36, 26), UiTokens::GOLD_INK);
  _action_label->setObjectName(QStringLiteral("Label"));
  _action_label->set_h_size_flags(SIZE_EXPAND_FILL);
  _action_label->set_v_size_flags(SIZE_SHRINK_CENTER);
  line->add_child(_action_label);
  _action_sub =
      TitleScreen::_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), _m(15, 12), UiTokens::GOLD_INK);
  _action_sub->setObjectName(QStringLiteral("Sub"));
  _action_sub->set_horizontal_alignment(Label::ALIGN_RIGHT);
  _action_sub->set_v_size_flags(SIZE_SHRINK_CENTER);
  line->add_child(_action_sub);

  _action = overlay_button(QStringLiteral("Action"), Qt::transparent, 0, _m(14, 12));
  StyleBox ring = UiTokens::focus_ring_style(_m(14, 12));
  // _refresh_action draws the lip below the panel's box, so the focus ring reaches down by the
  // same amount. It is added to what the ring already has, which keeps the ring's own distance.
  ring.expand[3] += lip;
  _action->set_focus_style(ring);
  panel->add_child(_action);
  connect(_action, &Button::pressed, this, &ModesDrawer::_on_action);
  connect(_action, &Control::mouse_entered, this, [this] {
    _action_hover = true;
    _refresh_action();
  });
  connect(_action, &Control::mouse_exited, this, [this] {
    _action_hover = false;
    _refresh_action();
  });
  return panel;
}

Button* ModesDrawer::_build_close() {
  // On a phone 44 scales to 60, or the touch size if that is larger.
  const int side = phone ? _touch(_m(44, 44)) : 44;
  auto* close = new Button();
  close->setObjectName(QStringLiteral("Close"));
  close->set_tooltip_text(CLOSE_TIP);
  close->set_focus_mode(FOCUS_ALL);
  close->set_cursor_shape(Qt::PointingHandCursor);
  close->set_custom_minimum_size(QSizeF(side, side));
  const StyleBox normal = TitleScreen::_box(Qt::transparent, UiTokens::TV_EDGE, UiTokens::BORDER, 10);
  const StyleBox hover = TitleScreen::_box(Qt::transparent, UiTokens::OUTLINE_BUTTON, UiTokens::BORDER, 10);
  close->set_style(Button::STATE_NORMAL, normal);
  close->set_style(Button::STATE_DISABLED, normal);
  for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    close->set_style(s, hover);
  close->set_focus_style(UiTokens::focus_ring_style(10));
  const double half = _m(7, 6);
  QPointer<Button> guard(close);
  // The cross is drawn by a hook with the button's own tint, so it fades with the button. It spans
  // 14 on the desktop, 7 to each side of the centre. The guarded pointer covers a hook that
  // outlives the button.
  close->set_draw_hook([guard, half](QPainter* p) {
    if (!guard) return;
    const QPointF c = guard->rect().center();
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(guard->tinted(guard->is_hovered() ? UiTokens::TEXT_BRIGHT : UiTokens::TEXT_SOFT), 2.2);
    pen.setCapStyle(Qt::RoundCap);
    p->setPen(pen);
    p->drawLine(c + QPointF(-half, -half), c + QPointF(half, half));
    p->drawLine(c + QPointF(half, -half), c + QPointF(-half, half));
    p->restore();
  });
  // The hook picks the cross's colour from the hover state as it paints, so entering and leaving
  // ask for a repaint.
  connect(close, &Control::mouse_entered, close, [close] { close->queue_redraw(); });
  connect(close, &Control::mouse_exited, close, [close] { close->queue_redraw(); });
  connect(close, &Button::pressed, this, &ModesDrawer::close_requested);
  _close = close;
  return close;
}

// ---- Refresh --------------------------------------------------------------------------------------------

void ModesDrawer::_refresh() {
  // Worked out before the built test, so _on_action has the right answer even when there are no
  // widgets yet. The tutorial can be started in any state; a fight needs a settled tutorial.
  _action_enabled = _tab == TAB_TUTORIAL || settled();
  if (!_built) return;
  const bool is_settled = settled();
  const bool on_bot = _tab == TAB_BOT;

  if (_title) _title->set_text(TITLE_TEXT);
  for (const QString& key : RAIL) {
    // On the desktop a hero lies inside its tab's box and is hidden with it, so it can stay
    // visible itself. On a phone both lie in the head, and just the open tab's may show.
    _heroes[key]->set_visible(!phone || key == _tab);
    _contents[key]->set_visible(key == _tab);
    const Tab& t = TABS()[key];
    // Both looks have the same border width and radius, so a tab does not change size when it
    // opens.
    StyleBox look = key == _tab ? TitleScreen::_box(UiTokens::TV_EDGE, t.color, _m(3, 2), _m(12, 10))
                                : TitleScreen::_box(UiTokens::TV_ROW_BG, UiTokens::TV_TABS_EDGE, _m(3, 2), _m(12, 10));
    _tab_panels[key]->set_style(look);
  }
  // The hero shows the default level's bot, not the row picked just now.
  const TitleScreen::Bot play_default = TitleScreen::bot_of(_default_level);
  _heroes[TAB_BOT]->set_portrait(TitleScreen::avatar_texture(play_default.avatar, Team::RED), true, play_default.color,
                                 UiTokens::TV_WELL_RED);
  // Won for a finished chapter, next for the first unfinished one, open for the rest: chapter 2
  // alone done gives next, won, open. The lock plays no part here.
  QStringList pips;
  bool next_given = false;
  for (int n = 1; n <= CHAPTER_ROWS.size(); ++n) {
    if (_chapters_done.contains(n)) {
      pips << ModesHero::VAD_WON;
    } else if (!next_given) {
      pips << ModesHero::VAD_NEXT;
      next_given = true;
    } else {
      pips << ModesHero::VAD_OPEN;
    }
  }
  // The hero takes a list of pip rows and the drawer gives it one. It is left alone while the
  // states are unchanged.
  if (_heroes[TAB_TUTORIAL]->vad_states() != QList<QStringList>{pips}) _heroes[TAB_TUTORIAL]->set_pips({pips});

  // The lock is a sign, not a bar: the tab button stays enabled, so the player can look at the
  // bots and read in the tooltip why they are closed.
  _tab_locks[TAB_BOT]->set_visible(!is_settled);
  _tab_buttons[TAB_BOT]->set_tooltip_text(is_settled ? TABS()[TAB_BOT].label : LOCKED_TIP);
  _tab_locks[TAB_TUTORIAL]->set_visible(false);
  _tab_buttons[TAB_TUTORIAL]->set_tooltip_text(TABS()[TAB_TUTORIAL].label);

  const int row_border = _m(3, 2);
  for (const QString& level : LEVELS) {
    const TitleScreen::Bot bot = TitleScreen::bot_of(level);
    // While the tutorial is unsettled no row looks picked, though _pick already holds a level.
    const bool picked_row = is_settled && level == _pick;
    _row_panels[level]->set_style(
        picked_row ? TitleScreen::_box(UiTokens::TV_ROW_PICKED, bot.color, row_border, _m(14, 10))
                   : TitleScreen::_box(UiTokens::TV_ROW_BG, UiTokens::TV_TABS_EDGE, row_border, _m(14, 10)));
    set_alpha(_row_panels[level], is_settled ? 1.0 : LOCKED_ALPHA);
    // Rows of the closed tab are disabled too, which keeps them out of keyboard focus while their
    // box is hidden.
    set_enabled(_row_buttons[level], is_settled && on_bot);
    _row_buttons[level]->set_tooltip_text(is_settled ? QString() : LOCKED_TIP);
    Label* status = _row_status[level];
    // "Last played" replaces the difficulty word on the default level's row. The other branch puts
    // word and colour back, which matters when the default moves to another level.
    if (is_settled && level == _default_level) {
      status->set_text(LAST_PLAYED);
      status->set_font_color(UiTokens::GOLD);
    } else {
      status->set_text(BOT_ROWS()[level].word);
      status->set_font_color(bot.color);
    }
  }

  for (int n = 1; n <= CHAPTER_ROWS.size(); ++n) {
    const QString key = chapter_row(n);
    const QString state = chapter_state(n);
    const QColor ink = chapter_ink(state);
    const bool locked = state == QStringLiteral("locked");
    // A default StyleBox gives the row no look. Just the chosen chapter gets a frame, in the
    // colour of its state.
    StyleBox frame;
    if (n == _chapter) frame = TitleScreen::_box(UiTokens::TV_CHAPTER_PICKED, ink, 2, _m(9, 10));
    _row_panels[key]->set_style(frame);
    set_alpha(_row_panels[key], locked ? LOCKED_ALPHA : 1.0);
    set_enabled(_row_buttons[key], !on_bot && !locked);
    _row_buttons[key]->set_tooltip_text(locked ? CHAPTER_LOCKED_TIP : QString());
    const QString level = TitleTutorial::chapter_level(n);
    // A locked chapter's line also carries the hint, since a tooltip needs a mouse. Both texts go
    // in with a single arg() call, so a percent sign in the first is not taken for a mark.
    _row_lines[key]->set_text(locked ? QStringLiteral("%1 · %2").arg(level, CHAPTER_LOCKED_TIP) : level);
    Label* status = _row_status[key];
    status->set_text(state == QStringLiteral("done") ? CHAPTER_DONE : locked ? CHAPTER_LOCKED : CHAPTER_NEW);
    status->set_font_color(ink);
    _row_eyebrows[key]->set_font_color(ink);
    Diamond* diamond = _diamonds[key];
    // Done and new chapters are both filled and differ in colour; a locked one is an outline.
    diamond->lit = !locked;
    diamond->color = ink;
    diamond->edge = UiTokens::OUTLINE_BUTTON;
    diamond->queue_redraw();
  }

  _refresh_action();
  // Skipping is offered on the tutorial tab while the tutorial is unsettled. The focus mode goes
  // with it so that a hidden link is not left in the arrow-key order.
  const bool skip = !on_bot && !is_settled;
  _skip_row->set_visible(skip);
  _skip->set_focus_mode(skip ? FOCUS_ALL : FOCUS_NONE);
}

// Split from _refresh because a hover changes just this part. It runs on mouse signals too, so it
// reads the stored flags and works nothing out about the rest of the drawer.
void ModesDrawer::_refresh_action() {
  if (!_built) return;
  _action_label->set_text(action_text());
  _action_sub->set_text(action_sub());
  set_enabled(_action, _action_enabled);
  _action->set_tooltip_text(_action_enabled ? QString() : LOCKED_TIP);
  const int border = _m(3, 2);
  const int lip = _m(5, 3);
  QColor fill = UiTokens::GOLD, edge = UiTokens::GOLD_EDGE;
  // The disabled test comes first, so a locked action does not light up under the mouse. Its
  // colours move 35 percent of the way to the page colour.
  if (!_action_enabled) {
    fill = mix(fill, UiTokens::BG_PAGE, 0.35);
    edge = mix(edge, UiTokens::BG_PAGE, 0.35);
  } else if (_action_hover) {
    fill = UiTokens::TV_GOLD_HOVER;
  }
  StyleBox slab = StyleBox::flat(fill, _m(14, 12));
  slab.set_border(border, edge);
  // The lower border is 3 + 5 = 8 thick on the desktop, and the slab is drawn 5 beyond the box at
  // the bottom, so the extra thickness hangs below as the lip.
  slab.border[3] = border + lip;
  slab.expand[3] = lip;
  _action_panel->set_style(slab);
}

// ---- Focus ------------------------------------------------------------------------------------------------

Control* ModesDrawer::first_focus() const {
  // On the locked bot tab the action cannot take focus, so focus starts on the tutorial tab, the
  // way to unlock it. Before the build the lookup gives null.
  if (_action && FocusLinks::can_focus(_action)) return _action;
  return tab_button(TAB_TUTORIAL);
}

QList<Control*> ModesDrawer::focus_controls() const {
  QList<Control*> list;
  if (!_built) return list;
  for (const QString& key : RAIL) list << _tab_buttons[key];
  for (const QString& key : shown_rows()) list << _row_buttons[key];
  list << _skip << _action << _close;
  return list;
}

// Links the controls that can take focus now, in two passes: each side is first tied to its own
// control, then the wanted neighbours replace some of those ties.
void ModesDrawer::wire_focus() {
  if (!_built) return;
  auto live = [](Control* c) { return TitleScreen::_can_focus(c) ? c : nullptr; };
  QList<Control*> rail;
  for (const QString& key : RAIL)
    if (Control* c = live(_tab_buttons[key])) rail << c;
  QList<Control*> content;
  for (const QString& key : shown_rows())
    if (Control* c = live(_row_buttons[key])) content << c;
  if (Control* c = live(_skip)) content << c;
  Control* open_tab = live(_tab_buttons.value(_tab));
  Control* action = live(_action);
  Control* close = live(_close);
  // Where focus lands when it moves from the rail into the rows: the picked level or chapter if it
  // can take focus, else the first live control, else nowhere.
  Control* entry = content.isEmpty() ? nullptr : content.first();
  const QString current = _tab == TAB_BOT ? _pick : chapter_row(_chapter);
  if (Control* c = live(_row_buttons.value(current))) entry = c;

  QList<Control*> all = rail;
  all << content;
  if (action) all << action;
  if (close) all << close;
  // A side linked to its own control keeps focus in place, so an arrow key with no neighbour below
  // cannot jump out of the drawer.
  for (Control* c : all)
    for (Side s : {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM}) FocusLinks::set_side(c, s, c);
  // A missing end leaves the earlier tie to the control itself as it is.
  auto link = [](Control* from, Side side, Control* to) {
    if (from && to) FocusLinks::set_side(from, side, to);
  };
  // The rail runs from close at the top to the action at the bottom: with both tabs live, up from
  // "Battle" goes to close, down to "Learn", and down again to the action. Right goes to the
  // current row.
  for (int i = 0; i < rail.size(); ++i) {
    link(rail[i], SIDE_TOP, i > 0 ? rail[i - 1] : close);
    link(rail[i], SIDE_BOTTOM, i + 1 < rail.size() ? rail[i + 1] : action);
    link(rail[i], SIDE_RIGHT, entry);
  }
  // The rows form the same kind of column, with the skip link last when it is live. Left goes to
  // the open tab, not to the nearest one.
  for (int i = 0; i < content.size(); ++i) {
    link(content[i], SIDE_TOP, i > 0 ? content[i - 1] : close);
    link(content[i], SIDE_BOTTOM, i + 1 < content.size() ? content[i + 1] : action);
    link(content[i], SIDE_LEFT, open_tab);
  }
  if (action) {
    // With no live row, as on the locked bot tab, up from the action would go to the open tab.
    link(action, SIDE_TOP, content.isEmpty() ? open_tab : content.last());
    link(action, SIDE_LEFT, open_tab);
  }
  if (close) {
    // Down from close goes to the current row, or to the open tab when there is none.
    link(close, SIDE_BOTTOM, entry ? entry : open_tab);
    link(close, SIDE_LEFT, open_tab);
  }
}

// ---- Inspection -------------------------------------------------------------------------------------------

Button* ModesDrawer::tab_button(const QString& key) const { return _tab_buttons.value(key); }
PanelContainer* ModesDrawer::tab_panel(const QString& key) const { return _tab_panels.value(key); }
Control* ModesDrawer::tab_lock(const QString& key) const { return _tab_locks.value(key); }
ModesHero* ModesDrawer::hero(const QString& key) const { return _heroes.value(key); }
Control* ModesDrawer::content_box(const QString& key) const { return _contents.value(key); }
Button* ModesDrawer::row_button(const QString& key) const { return _row_buttons.value(key); }
PanelContainer* ModesDrawer::row_panel(const QString& key) const { return _row_panels.value(key); }
QString ModesDrawer::row_status(const QString& key) const {
  Label* label = _row_status.value(key);
  return label ? label->text() : QString();
}
Label* ModesDrawer::row_status_label(const QString& key) const { return _row_status.value(key); }
Diamond* ModesDrawer::chapter_diamond(const QString& key) const { return _diamonds.value(key); }
QString ModesDrawer::head_text() const {
  // On a phone the head is the open tab's hero, so its name is the heading; before the build there
  // is no hero and the text is empty.
  if (phone) {
    ModesHero* open = _heroes.value(_tab);
    return open ? open->name_text() : QString();
  }
  return TITLE_TEXT;
}
