/*
 * Draws one seat of the lobby as a card: a banner with a portrait overlapping its lower edge and a
 * role chip, three centred text lines below, and an outline painted over it all. The constructor
 * builds the widgets for both an occupied and an empty seat once. show_seat and show_empty then
 * fill in texts and colours, and _repaint shows the set that matches _empty. set_phone chooses the
 * measurements that _layout_top uses to place the top part by hand, and that placement runs again
 * whenever the top area is resized.
 */
#include "online/SeatCard.h"

#include <QPainter>
#include <QPainterPath>

#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "net/LobbySeatView.h"
#include "online/LobbyScreen.h"

namespace {

// Diagonal stripes of the two hatch colours, clipped to a rounded shape whose
// bottom corners may stay square (the banner's).
class HatchStripes : public Control {
public:
  explicit HatchStripes(QGraphicsItem* parent = nullptr) : Control(parent) {
    setObjectName(QStringLiteral("Stripes"));
    set_mouse_filter(MOUSE_FILTER_IGNORE);
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  }
  void set_shape(double radius, bool round_bottom) {
    _radius = radius;
    _round_bottom = round_bottom;
    queue_redraw();
  }
  // Fills the whole shape with the first colour, then paints slanted bands of the second over it,
  // so the gaps between bands form the other stripes.
  void draw(QPainter* painter) override {
    const QRectF r = rect();
    if (r.isEmpty()) return;
    QPainterPath clip;
    clip.addRoundedRect(r, _radius, _radius);
    // The path starts with four round corners. Uniting it with a plain rectangle over the lower
    // half squares the bottom two and leaves the top two round.
    if (!_round_bottom) {
      QPainterPath square;
      square.addRect(r.adjusted(0, r.height() / 2, 0, 0));
      clip = clip.united(square);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(clip, tinted(UiTokens::HATCH_A));
    painter->setClipPath(clip);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tinted(UiTokens::HATCH_B));
    // Stripes at 45 degrees, each HATCH_STRIPE wide, alternating colours.
    const double stripe = SeatCard::HATCH_STRIPE;
    // A 45 degree stripe cuts a horizontal line over its width times the square root of 2. A
    // stripe 10 wide would therefore span about 14.1 along the bottom edge, and the pattern would
    // repeat every 28.3.
    const double step = stripe * 2 * 1.41421356;
    // Each band leans right by the full height on its way up, so the first starts one height left
    // of the shape. Starting at 0 would leave the top left corner without stripes.
    for (double x = -r.height(); x < r.width() + r.height(); x += step) {
      QPolygonF band;
      const double w = stripe * 1.41421356;
      band << QPointF(x, r.bottom()) << QPointF(x + w, r.bottom()) << QPointF(x + w + r.height(), r.top())
           << QPointF(x + r.height(), r.top());
      painter->drawPolygon(band);
    }
    painter->restore();
  }

private:
  double _radius = 0;
  bool _round_bottom = true;
};

Label* seat_label(const QString& name, const QFont& font, int base, const QColor& color) {
  return TextStyle{
      .face = font, .base = base, .ink = color, .h_align = Label::ALIGN_CENTER, .overrun = Label::OVERRUN_ELLIPSIS}
      .label(QString(), name);
}

// Changes only the alpha of the modulate colour and keeps its red, green and blue. The control
// stays visible to the layout even at alpha 0.
void set_alpha(Control* c, double alpha) {
  QColor m = c->modulate();
  m.setAlphaF(alpha);
  c->set_modulate(m);
}

}  // namespace

QFont SeatCard::_spaced(const QFont& font, double spacing) {
  QFont f(font);
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return f;
}

SeatCard::SeatCard(QGraphicsItem* parent) : PanelContainer(parent) {
  setObjectName(QStringLiteral("SeatCard"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);

  auto* inner = new MarginContainer(this);
  inner->setObjectName(QStringLiteral("Inner"));
  // Keeps the content clear of the outline, which is EDGE wide and drawn inside the card's bounds.
  inner->set_margins_all(EDGE);
  auto* column = new VBoxContainer(inner);
  column->setObjectName(QStringLiteral("Column"));
  column->set_separation(0);

  _top = new Control(column);
  _top->setObjectName(QStringLiteral("Top"));
  _top->set_mouse_filter(MOUSE_FILTER_IGNORE);
  connect(_top, &Control::resized, this, &SeatCard::_layout_top);

  _banner = new ProfileBanner(_top);
  _banner->setObjectName(QStringLiteral("Banner"));
  // The banner sits EDGE inside the card, so its radius is smaller by the same amount and its
  // curve stays parallel to the outline. The hatch that replaces it on an empty seat uses the same
  // radius.
  _banner->set_radius(UiTokens::RADIUS_GAME_CARD - EDGE, false);
  _banner_hatch = new Control(_top);
  _banner_hatch->setObjectName(QStringLiteral("BannerHatch"));
  _banner_hatch->set_mouse_filter(MOUSE_FILTER_IGNORE);
  (new HatchStripes(_banner_hatch))->set_shape(UiTokens::RADIUS_GAME_CARD - EDGE, false);

  _avatar = new FramedAvatar(_top);
  _avatar->setObjectName(QStringLiteral("Avatar"));

  _empty_avatar = new Control(_top);
  _empty_avatar->setObjectName(QStringLiteral("EmptyAvatar"));
  _empty_avatar->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _empty_avatar->set_draw_hook([this](QPainter* p) {
    const QRectF r = _empty_avatar->rect();
    // The radius is worked out at paint time from the current _side, so it follows a switch to or
    // from phone size: a side of 100 gives 10.
    LobbyScreen::draw_dashed_round_rect(p, r, _side / 10.0, UiTokens::OUTLINE_BUTTON, EMPTY_AVATAR_LINE);
  });
  _empty_hatch = new Control(_empty_avatar);
  _empty_hatch->setObjectName(QStringLiteral("Hatch"));
  _empty_hatch->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _empty_hatch->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _empty_hatch->set_offsets(EMPTY_AVATAR_INSET, EMPTY_AVATAR_INSET, -EMPTY_AVATAR_INSET, -EMPTY_AVATAR_INSET);
  (new HatchStripes(_empty_hatch))->set_shape(EMPTY_HATCH_RADIUS, true);
  _question =
      LobbyScreen::_label(QStringLiteral("?"), UiTokens::display_font(400), QUESTION_FONT, UiTokens::CAPTION_LIST);
  // Added after the hatch so that the question mark is painted over the stripes.
  _empty_avatar->add_child(_question);
  _question->setObjectName(QStringLiteral("Question"));
  _question->set_horizontal_alignment(Label::ALIGN_CENTER);
  _question->set_vertical_alignment(Label::ALIGN_MIDDLE);
  _question->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  _role_chip = new PanelContainer(_top);
  _role_chip->setObjectName(QStringLiteral("RoleChip"));
  _role_chip->set_mouse_filter(MOUSE_FILTER_IGNORE);
  QColor chip_fill = UiTokens::BG_WELL;
  chip_fill.setAlphaF(0.85);
  StyleBox chip = StyleBox::flat(chip_fill, UiTokens::RADIUS_CHIP);
  chip.set_content_margins(9, 2, 9, 2);
  _role_chip->set_style(chip);
  _role = LobbyScreen::_label(QString(), _spaced(UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 2), ROLE_FONT,
                              UiTokens::TEXT_SOFT);
  _role->setObjectName(QStringLiteral("Role"));
  _role_chip->add_child(_role);

  _body = new MarginContainer(column);
  _body->setObjectName(QStringLiteral("Body"));
  _body->set_margins(PAD_X, PAD_TOP, PAD_X, PAD_BOTTOM);
  // The body takes any spare height of the card, and the three lines stay centred in it.
  _body->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* lines = new VBoxContainer(_body);
  lines->setObjectName(QStringLiteral("Lines"));
  lines->set_separation(GAP);
  lines->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  _name = seat_label(QStringLiteral("Name"), UiTokens::display_font(400), NAME_FONT, UiTokens::TEXT);
  // The name is cut when long; its tooltip gives it whole, so it sees the pointer.
  _name->set_mouse_filter(MOUSE_FILTER_PASS);
  _record =
      seat_label(QStringLiteral("Record"), UiTokens::body_font(UiTokens::FONT_BODY), META_FONT, UiTokens::TEXT_DIM);
  _tag = seat_label(QStringLiteral("Tag"), _spaced(UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 1), TAG_FONT,
                    UiTokens::TEXT_MUTE);
  lines->add_child(_name);
  lines->add_child(_record);
  lines->add_child(_tag);

  _edge = new Control(this);
  _edge->setObjectName(QStringLiteral("Edge"));
  _edge->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _edge->set_draw_hook([this](QPainter* p) {
    const QRectF r = _edge->rect();
    if (_empty) {
      LobbyScreen::draw_dashed_round_rect(p, r, UiTokens::RADIUS_GAME_CARD, _edge_color, EDGE);
      return;
    }
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(_edge->tinted(_edge_color), EDGE));
    p->setBrush(Qt::NoBrush);
    // A pen is centred on its path, so half the stroke would fall outside the bounds. Moving the
    // path in by half the width, and cutting the radius to match, puts the stroke's outer rim
    // exactly on the card's edge: a width of 4 would move it by 2.
    const double h = EDGE / 2.0;
    p->drawRoundedRect(r.adjusted(h, h, -h, -h), UiTokens::RADIUS_GAME_CARD - h, UiTokens::RADIUS_GAME_CARD - h);
    p->restore();
  });

  // These come last because both end in _layout_top, which touches every widget of the top part.
  // The measurements are set first, then the card starts as an empty seat.
  set_phone(false);
  show_empty(QStringLiteral("OPPONENT"));
}

void SeatCard::_layout_top() {
  const double w = _top->size().width();
  _banner->set_rect(QRectF(0, 0, w, _banner_h));
  _banner_hatch->set_rect(QRectF(0, 0, w, _banner_h));
  // The portrait starts _rise above the banner's lower edge and hangs below it by _side - _rise.
  // Rounding down keeps it on a whole pixel: a width of 301 and a side of 100 give 100, not 100.5.
  const QRectF portrait(std::floor((w - _side) / 2), _banner_h - _rise, _side, _side);
  _avatar->set_side(_side);
  _avatar->set_rect(portrait);
  _empty_avatar->set_rect(portrait);
  _role_chip->set_rect(QRectF(QPointF(ROLE_X, ROLE_Y), _role_chip->combined_minimum_size()));
  _empty_avatar->queue_redraw();
}

// Leaves _tag out on purpose, so that the away notice stays at full strength while the rest fades.
void SeatCard::_set_dimmed(bool dim) {
  const double a = dim ? AWAY_ALPHA : 1.0;
  set_alpha(_top, a);
  set_alpha(_name, a);
  set_alpha(_record, a);
}

// Being away outranks being ready: a disconnected player gets the away tag even if marked ready,
// and even when show_tag is false. The flag only governs the ready and not ready texts.
void SeatCard::show_seat(const LobbySeatView& view, const QString& role, bool flip, bool show_tag) {
  _empty = false;
  _away = !view.connected();
  _role->set_text(role);
  _banner->show_banner(view.banner());
  _avatar->show_avatar(view.avatar(), view.frame(), QString(), flip);
  _name->set_text(view.username());
  _name->set_tooltip_text(view.username());
  _record->set_text(QStringLiteral("%1W %2L").arg(view.wins()).arg(view.losses()));
  if (_away) {
    _tag->set_text(AWAY_TEXT);
    _tag->set_font_color(UiTokens::GOLD_ID);
    set_alpha(_tag, 1.0);
  } else {
    const bool ready = view.ready();
    _tag->set_text(ready ? READY_TEXT : NOT_READY_TEXT);
    _tag->set_font_color(ready ? UiTokens::OK_MENU_TEXT : UiTokens::TEXT_MUTE);
    // A hidden tag keeps its line, so the card never changes height.
    set_alpha(_tag, show_tag ? 1.0 : 0.0);
  }
  _set_dimmed(_away);
  _edge_color = FramedAvatar::card_edge(view.frame());
  _repaint();
}

// Also undoes what an earlier player left behind, such as dimming and the name's tooltip. The old
// banner and avatar keep their content but are hidden by _repaint.
void SeatCard::show_empty(const QString& role) {
  _empty = true;
  _away = false;
  _set_dimmed(false);
  _role->set_text(role);
  _name->set_text(EMPTY_NAME);
  _name->set_tooltip_text(QString());
  _record->set_text(EMPTY_META);
  _tag->set_text(NOT_READY_TEXT);
  // The transparent tag still holds its text and its line. Callers must ask tag_shown, since
  // tag_text alone doesn't tell whether it can be seen.
  set_alpha(_tag, 0.0);
  _edge_color = UiTokens::SEAT_EMPTY_LINE;
  _repaint();
}

// Call it after _empty, _edge_color and the role text are set, because it applies all three.
void SeatCard::_repaint() {
  QColor fill = _empty ? UiTokens::BG_WELL : UiTokens::GAME_CARD_BG;
  if (_empty) fill.setAlphaF(0.7);
  set_style(StyleBox::flat(fill, UiTokens::RADIUS_GAME_CARD));
  _banner->set_visible(!_empty);
  _avatar->set_visible(!_empty);
  _banner_hatch->set_visible(_empty);
  _empty_avatar->set_visible(_empty);
  // The chip fits its role text, which may have changed.
  _layout_top();
  _edge->queue_redraw();
  queue_redraw();
}

void SeatCard::set_phone(bool on) {
  _phone = on;
  _banner_h = on ? PHONE_BANNER_HEIGHT : BANNER_HEIGHT;
  _side = on ? PHONE_AVATAR_SIDE : AVATAR_SIDE;
  _rise = on ? PHONE_AVATAR_RISE : AVATAR_RISE;
  // Reserves the banner plus the part of the portrait below it, since children placed by hand
  // don't add to the height. A banner of 100, a side of 80 and a rise of 30 would need 150.
  _top->set_custom_minimum_size(QSizeF(0, _banner_h + _side - _rise));
  UiTokens::set_font(_name, on ? PHONE_NAME_FONT : NAME_FONT);
  set_v_size_flags(on ? SIZE_FILL : SIZE_SHRINK_CENTER);
  // This replaces an earlier set_width, so a caller wanting its own width must set it after
  // set_phone.
  set_width(on ? PHONE_CARD_WIDTH : CARD_WIDTH);
  // Called directly because the new measurements move the portrait even when the size of _top, and
  // so its resized signal, doesn't change.
  _layout_top();
}

// Sets a minimum, not a fixed width; the height of 0 leaves the height to the content.
void SeatCard::set_width(double width) { set_custom_minimum_size(QSizeF(width, 0)); }

QString SeatCard::role_text() const { return _role->text(); }
QString SeatCard::player_name() const { return _name->text(); }
QString SeatCard::record_text() const { return _record->text(); }
QString SeatCard::tag_text() const { return _tag->text(); }
bool SeatCard::tag_shown() const { return _tag->modulate().alphaF() > 0; }
QColor SeatCard::tag_color() const { return _tag->font_color(); }
// QColor stores alpha in 16 bits, so compare with a tolerance: 0.5 reads back as about 0.500008.
double SeatCard::top_alpha() const { return _top->modulate().alphaF(); }
