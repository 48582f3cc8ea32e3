#include "online/GameCard.h"

#include <QPainter>
#include <QPainterPath>

#include "engine/BoxContainer.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/UiTokens.h"
#include "net/GameSummaryView.h"
#include "online/LobbyScreen.h"

GameCard::GameCard(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("GameCard"));
  set_custom_minimum_size(CARD_SIZE);
  set_size(CARD_SIZE);
  // The card sees the pointer (for its hover outline) and lets it through.
  set_mouse_filter(MOUSE_FILTER_PASS);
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
  _banner->set_radius(UiTokens::RADIUS_GAME_CARD - EDGE, false);

  _avatar = new FramedAvatar(_body);
  _avatar->setObjectName(QStringLiteral("Avatar"));
  _avatar->set_side(AVATAR_SIDE);
  _avatar->set_position(QPointF((CARD_SIZE.width() - AVATAR_SIDE) / 2, EDGE + BANNER_HEIGHT - AVATAR_RISE));
  _avatar->show_avatar(QString(), QVariant());

  _column = new VBoxContainer(_body);
  _column->setObjectName(QStringLiteral("Column"));
  _column->set_separation(GAP);
  _column->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _column->set_anchors(0, 0, 1, 1);
  const double top = EDGE + BANNER_HEIGHT - AVATAR_RISE + AVATAR_SIDE + PAD_TOP;
  _column->set_offsets(EDGE + PAD_X, top, -(EDGE + PAD_X), -(EDGE + PAD_BOTTOM + UiTokens::GOLD_BAND));

  _name = LobbyScreen::_label(QString(), UiTokens::display_font(400), NAME_FONT, UiTokens::TEXT);
  _name->setObjectName(QStringLiteral("Name"));
  _name->set_horizontal_alignment(Label::ALIGN_CENTER);
  _name->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  _meta = LobbyScreen::_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY), META_FONT, UiTokens::TEXT_DIM);
  _meta->setObjectName(QStringLiteral("Meta"));
  _meta->set_horizontal_alignment(Label::ALIGN_CENTER);
  _meta->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  auto* spacer = new Control();
  spacer->setObjectName(QStringLiteral("Spacer"));
  spacer->set_mouse_filter(MOUSE_FILTER_IGNORE);
  spacer->set_v_size_flags(SIZE_EXPAND_FILL);
  _join = LobbyScreen::_gold_button(JOIN_TEXT, JOIN_FONT, JOIN_HEIGHT);
  _join->setObjectName(QStringLiteral("Join"));
  connect(_join, &Button::pressed, this, [this] { emit join_requested(_game); });
  _column->add_child(_name);
  _column->add_child(_meta);
  _column->add_child(spacer);
  _column->add_child(_join);

  _edge = new Control(this);
  _edge->setObjectName(QStringLiteral("Edge"));
  _edge->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _edge->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _edge->set_draw_hook([this](QPainter* p) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(_edge->tinted(outline_color()), EDGE));
    p->setBrush(Qt::NoBrush);
    const double h = EDGE / 2.0;
    p->drawRoundedRect(_edge->rect().adjusted(h, h, -h, -h), UiTokens::RADIUS_GAME_CARD - h,
                       UiTokens::RADIUS_GAME_CARD - h);
    p->restore();
  });

  connect(this, &Control::mouse_entered, this, [this] { _set_hovered(true); });
  connect(this, &Control::mouse_exited, this, [this] { _set_hovered(false); });
  bind({});
}

bool GameCard::is_private(const QVariantMap& game) { return GameSummaryView(game).is_private(); }

QString GameCard::meta_text(const QVariantMap& game) {
  const GameSummaryView view(game);
  const LobbySeatView host = view.host();
  QString text = QStringLiteral("%1W %2L").arg(host.wins()).arg(host.losses());
  if (view.is_private()) text += QStringLiteral(" · ") + PASSWORD_TEXT;
  return text;
}

void GameCard::bind(const QVariantMap& game) {
  _game = game;
  const LobbySeatView host = GameSummaryView(game).host();
  const QVariantMap host_record = host.record();
  _banner->show_banner(host_record.value(NetKeys::BANNER));
  _avatar->show_avatar(host.avatar(), host_record.value(NetKeys::FRAME));
  _name->set_text(host.username());
  _name->set_tooltip_text(host.username());
  _meta->set_text(meta_text(game));
  _join->set_text(is_private(game) ? JOIN_PRIVATE_TEXT : JOIN_TEXT);
  _edge_color = FramedAvatar::card_edge(host_record.value(NetKeys::FRAME));
  _edge->queue_redraw();
}

void GameCard::show_as_preview() {
  _join->set_visible(false);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  _set_hovered(false);
  _column->set_offset(SIDE_BOTTOM, -(EDGE + PAD_BOTTOM));
  const QSizeF preview(CARD_SIZE.width(), PREVIEW_HEIGHT);
  set_custom_minimum_size(preview);
  set_size(preview);
}

void GameCard::_set_hovered(bool on) {
  if (on && mouse_filter() == MOUSE_FILTER_IGNORE) return;
  _hovered = on;
  _edge->queue_redraw();
}

QColor GameCard::outline_color() const { return _hovered ? UiTokens::GAME_CARD_HOVER : _edge_color; }
QString GameCard::host_name() const { return _name->text(); }
QString GameCard::meta() const { return _meta->text(); }
