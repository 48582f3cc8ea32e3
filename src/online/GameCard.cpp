/*
 * Turns a game summary into a host's profile card with a gold button, and hands the same summary
 * back in a signal when that button is pressed. The constructor makes the button before its first
 * `bind`, because `bind` writes the button's text as well as the profile. Hovering changes only a
 * flag, from which `outline_color` picks the colour when the outline is redrawn.
 */
#include "online/GameCard.h"

#include "engine/Button.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "net/GameSummaryView.h"
#include "online/LobbyScreen.h"

GameCard::GameCard(QGraphicsItem* parent) : ProfileCard(parent) {
  setObjectName(QStringLiteral("GameCard"));
  set_custom_minimum_size(CARD_SIZE);
  set_size(CARD_SIZE);
  // The card sees the pointer (for its hover outline) and lets it through.
  set_mouse_filter(MOUSE_FILTER_PASS);

  // The column ends above the Join button's gold band.
  column()->set_offset(SIDE_BOTTOM, -(EDGE + PAD_BOTTOM + UiTokens::GOLD_BAND));
  _join = LobbyScreen::_gold_button(JOIN_TEXT, JOIN_FONT, JOIN_HEIGHT);
  _join->setObjectName(QStringLiteral("Join"));
  connect(_join, &Button::pressed, this, [this] { emit join_requested(_game); });
  column()->add_child(_join);

  connect(this, &Control::mouse_entered, this, [this] { _set_hovered(true); });
  connect(this, &Control::mouse_exited, this, [this] { _set_hovered(false); });
  bind({});
}

bool GameCard::is_private(const GameSummaryView& game) { return game.is_private(); }

QString GameCard::meta_text(const GameSummaryView& game) {
  const LobbySeatView host = game.host();
  QString text = record_text(host.wins(), host.losses());
  if (game.is_private()) text += QStringLiteral(" · ") + PASSWORD_TEXT;
  return text;
}

void GameCard::bind(const GameSummaryView& game) {
  _game = game;
  const LobbySeatView host = game.host();
  show_profile(host.username(), host.avatar(), host.frame(), host.banner(), meta_text(game));
  _join->set_text(is_private(game) ? JOIN_PRIVATE_TEXT : JOIN_TEXT);
}

void GameCard::_set_hovered(bool on) {
  // A card that `GamesScreen` fades out ignores the mouse, so a late enter event must not light it
  // again. Leaving is still accepted, so the outline can clear.
  if (on && mouse_filter() == MOUSE_FILTER_IGNORE) return;
  _hovered = on;
  redraw_outline();
}

QColor GameCard::outline_color() const { return _hovered ? UiTokens::GAME_CARD_HOVER : edge_color(); }
