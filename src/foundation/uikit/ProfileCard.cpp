/*
 * Lays out a fixed-size profile card and fills it from one call. The constructor stacks two
 * full-size layers: a body holding the background, banner, avatar and text column, and above it an
 * edge layer with only the outline. show_profile then passes its values on to those children, and
 * the name and meta getters read them back from the labels.
 */
#include "foundation/uikit/ProfileCard.h"

#include <QPainter>
#include <QPainterPath>

#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"

namespace {

// Centred, and cut with an ellipsis where the text is too long for the column. The label has no
// parent yet; the caller puts it into a container.
Label* card_label(const QFont& font, int font_size, const QColor& color) {
  return TextStyle{
      .face = font, .base = font_size, .ink = color, .h_align = Label::ALIGN_CENTER, .overrun = Label::OVERRUN_ELLIPSIS}
      .label();
}

}  // namespace

ProfileCard::ProfileCard(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("ProfileCard"));
  const QSizeF card_size(WIDTH, HEIGHT);
  set_custom_minimum_size(card_size);
  set_size(card_size);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  _edge_color = UiTokens::GAME_CARD_EDGE;

  _body = new Control(this);
  _body->setObjectName(QStringLiteral("Body"));
  _body->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _body->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _body->set_draw_hook([this](QPainter* p) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(_body->rect(), UiTokens::RADIUS_GAME_CARD, UiTokens::RADIUS_GAME_CARD);
    p->fillPath(path, _body->tinted(UiTokens::GAME_CARD_BG));
    p->restore();
  });

  _banner = new ProfileBanner(_body);
  _banner->setObjectName(QStringLiteral("Banner"));
  _banner->set_anchors_preset(PRESET_TOP_WIDE);
  _banner->set_anchors(0, 0, 1, 0);
  _banner->set_offsets(EDGE, EDGE, -EDGE, EDGE + BANNER_HEIGHT);
  // The banner lies EDGE inside the card, so its radius is smaller by EDGE to follow the same
  // curve. Its lower corners stay square because the card's body goes on below them.
  _banner->set_radius(UiTokens::RADIUS_GAME_CARD - EDGE, false);

  _avatar = new FramedAvatar(_body);
  _avatar->setObjectName(QStringLiteral("Avatar"));
  _avatar->set_side(AVATAR_SIDE);
  // Centred across the card, with its top AVATAR_RISE above the banner's lower edge. It is created
  // after the banner and so paints over it.
  _avatar->set_position(QPointF((WIDTH - AVATAR_SIDE) / 2, EDGE + BANNER_HEIGHT - AVATAR_RISE));
  _avatar->show_avatar(QString(), QVariant());

  _column = new VBoxContainer(_body);
  _column->setObjectName(QStringLiteral("Column"));
  _column->set_separation(GAP);
  _column->set_anchors(0, 0, 1, 1);
  // The avatar's top plus its side gives its lower edge, then PAD_TOP of space. Keep this in step
  // with the avatar's position above, or the name runs into the picture.
  const double top = EDGE + BANNER_HEIGHT - AVATAR_RISE + AVATAR_SIDE + PAD_TOP;
  _column->set_offsets(EDGE + PAD_X, top, -(EDGE + PAD_X), -(EDGE + PAD_BOTTOM));

  _name = card_label(UiTokens::display_font(400), NAME_FONT, UiTokens::TEXT);
  _name->setObjectName(QStringLiteral("Name"));
  _meta = card_label(UiTokens::body_font(UiTokens::FONT_BODY), META_FONT, UiTokens::TEXT_DIM);
  _meta->setObjectName(QStringLiteral("Meta"));
  // Keeps whatever a card built on this one adds at the bottom of the column.
  auto* spacer = new Control();
  spacer->setObjectName(QStringLiteral("Spacer"));
  spacer->set_mouse_filter(MOUSE_FILTER_IGNORE);
  spacer->set_v_size_flags(SIZE_EXPAND_FILL);
  // The order of adding is the order from top to bottom; anything added after the spacer is pushed
  // to the card's lower end.
  _column->add_child(_name);
  _column->add_child(_meta);
  _column->add_child(spacer);

  // Created after the body, so the outline covers the rims of the banner and background.
  _edge = new Control(this);
  _edge->setObjectName(QStringLiteral("Edge"));
  _edge->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _edge->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _edge->set_draw_hook([this](QPainter* p) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(_edge->tinted(outline_color()), EDGE));
    p->setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the path moves in by half the pen: an edge of 2 would be
    // inset by 1 and end exactly at the card's border. The radius shrinks by the same amount.
    const double h = EDGE / 2.0;
    p->drawRoundedRect(_edge->rect().adjusted(h, h, -h, -h), UiTokens::RADIUS_GAME_CARD - h,
                       UiTokens::RADIUS_GAME_CARD - h);
    p->restore();
  });
}

void ProfileCard::show_profile(const QString& name, const QString& avatar, const QVariant& frame,
                               const QVariant& banner, const QString& meta) {
  _banner->show_banner(banner);
  _avatar->show_avatar(avatar, frame);
  _name->set_text(name);
  // The tooltip carries the full name when the label has to shorten it.
  _name->set_tooltip_text(name);
  _meta->set_text(meta);
  // The frame decides both the avatar's look and the edge colour. The outline is painted by a
  // hook, so it needs its own redraw request.
  _edge_color = FramedAvatar::card_edge(frame);
  _edge->queue_redraw();
}

// 3 wins and 1 loss give "3W 1L".
QString ProfileCard::record_text(qint64 wins, qint64 losses) { return QStringLiteral("%1W %2L").arg(wins).arg(losses); }

// The hook asks for outline_color() at each paint; call this when its answer changes outside
// show_profile.
void ProfileCard::redraw_outline() { _edge->queue_redraw(); }

QString ProfileCard::host_name() const { return _name->text(); }
QString ProfileCard::meta() const { return _meta->text(); }
