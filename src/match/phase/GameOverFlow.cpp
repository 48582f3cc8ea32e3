/*
 * Runs the end-of-match sheet from opening to leaving. show either rebinds the open sheet or
 * pushes a new one on the host's notification layer, then sets the grey and the rematch state. The
 * two button handlers share _busy, so one request runs at a time, and they resume after the host's
 * reply if this object still exists. _sheet_id is the link to the layer: -1 means that no sheet is
 * held.
 */
#include "match/phase/GameOverFlow.h"

#include <QPointer>

#include <algorithm>

#include "core/Rec.h"
#include "core/log/Log.h"
#include "foundation/notify/Notifications.h"
#include "match/phase/BoardGrey.h"
#include "match/phase/PhaseHost.h"
#include "match/phase/PhaseRibbons.h"
#include "net/LobbySeatView.h"
#include "net/LobbyView.h"
#include "panels/GameOverPanel.h"
#include "state/Team.h"

namespace {
const Log::Named& game_log() {
  static const Log::Named log = Log::named(QStringLiteral("game"));
  return log;
}
}  // namespace

GameOverFlow::GameOverFlow(PhaseHost* host, QObject* parent) : QObject(parent), _host(host) {}

bool GameOverFlow::open() const {
  Notifications* layer = _host->layer();
  // A sheet waiting behind another panel counts as open too, so a refresh does not push a second
  // one.
  return _sheet_id >= 0 && _panel && layer &&
         (layer->current_id() == _sheet_id || layer->waiting_ids().contains(_sheet_id));
}

void GameOverFlow::show(const MatchStateView& state) {
  const int serial = _host->join_serial();
  // A new join serial means the held sheet belongs to an earlier join, so it is closed and a new
  // one is built below.
  if (serial != _serial) {
    close();
    _serial = serial;
  }
  const QString viewer = _host->viewer_team();
  if (open()) {
    _panel->bind_state(state, viewer);
    set_grey_shown(_panel->greys_board());
    return;
  }
  Notifications* layer = _host->layer();
  if (!layer) return;
  _host->close_stack_inspector();
  PhaseRibbons::clear_cover(layer);
  auto* panel = new GameOverPanel();
  connect(panel, &GameOverPanel::rematch_pressed, this, &GameOverFlow::press_rematch);
  connect(panel, &GameOverPanel::back_pressed, this, &GameOverFlow::press_back);
  panel->bind_state(state, viewer);
  panel->mobile = _host->is_mobile();
  const GameOverPanel::Look look = GameOverPanel::look(state, viewer, _host->is_mobile());
  game_log().info(QStringLiteral("Showing the game-over panel: %1").arg(look.title),
                  {{QStringLiteral("event"), QStringLiteral("panel_shown")},
                   {QStringLiteral("panel"), QStringLiteral("game_over")},
                   {QStringLiteral("title"), look.title}});
  // The id and the panel have to be stored before sync_rematch, which returns early unless open()
  // holds.
  _sheet_id = layer->push_panel(panel, GameOverPanel::WIDTH, GameOverPanel::sheet_options(look));
  _panel = panel;
  set_grey_shown(look.grey);
  sync_rematch();
}

void GameOverFlow::close() {
  if (_sheet_id < 0) {
    _panel = nullptr;
    return;
  }
  // The id is cleared before the layer is called, so anything that runs during the dismissal
  // already finds the sheet closed.
  const int id = _sheet_id;
  _sheet_id = -1;
  _panel = nullptr;
  if (Notifications* layer = _host->layer()) layer->dismiss(id);
}

QRectF GameOverFlow::grey_area() const {
  const QRectF frame = _host->board_frame_rect();
  const QRectF bottom = _host->bottom_rect();
  // Spans both rectangles: a frame from 80 to 600 and a bottom row from 600 to 760 give top 80 and
  // height 680. The width comes from the grey's parent, or from the further right edge if that
  // gives none.
  const double top = std::min(frame.top(), bottom.top());
  const double low = std::max(frame.bottom(), bottom.bottom());
  double width = 0;
  if (_grey && _grey->parentItem()) width = _grey->parentItem()->boundingRect().width();
  if (width <= 0) width = std::max(frame.right(), bottom.right());
  return QRectF(0, top, width, std::max(0.0, low - top));
}

void GameOverFlow::set_grey_shown(bool on) {
  if (!_grey) return;
  if (!on) {
    _grey->hide_grey();
    return;
  }
  // place keeps the cached picture when the area is unchanged, while show_over grabs again, so the
  // latter is kept for a hidden grey.
  if (_grey->isVisible())
    _grey->place(grey_area());
  else
    _grey->show_over(grey_area());
}

void GameOverFlow::place_grey() {
  if (_grey && _grey->isVisible()) _grey->place(grey_area());
}

// Tries the opponent record, then the first lobby seat that has a username and is not the player's
// own, and last the colour of the other team.
QString GameOverFlow::opponent_name() const {
  const QString direct = _host->opponent_record().username();
  if (!direct.isEmpty()) return direct;
  const LobbyView lobby = _host->lobby_record();
  const QString me = _host->player_id();
  for (const LobbySeatView& seat : {lobby.host(), lobby.guest()})
    if (seat.player_id() != me && !seat.username().isEmpty()) return seat.username();
  return _host->viewer_team() == Team::BLUE ? QStringLiteral("Red") : QStringLiteral("Blue");
}

void GameOverFlow::sync_rematch() {
  if (!open()) return;
  const RematchView rematch = _host->rematch_record();
  _panel->bind_rematch(_host->is_joined() || rematch_preview, {rematch.requested(), rematch.left()}, _host->player_id(),
                       opponent_name(), _busy);
}

void GameOverFlow::press_rematch() {
  if (!_host->is_joined() || _busy) return;
  // A player already listed as having asked does not send a second request.
  if (GameOverPanel::mine_in(_host->rematch_record().requested(), _host->player_id())) return;
  _busy = true;
  sync_rematch();
  ++rematch_sent_count;
  // The pointer is passed as a parameter because the coroutine keeps its parameters, whereas
  // captures would die with the temporary lambda at the first suspension. It has to be tested
  // after the wait, as this object may be gone by then.
  [](QPointer<GameOverFlow> self) -> QCoro::Task<void> {
    co_await self->_host->request_rematch();
    if (!self) co_return;
    self->_busy = false;
    self->sync_rematch();
  }(this);
}

void GameOverFlow::press_back() {
  if (!_host->is_joined() || _busy) return;
  _busy = true;
  sync_rematch();
  ++leave_sent_count;
  [](QPointer<GameOverFlow> self) -> QCoro::Task<void> {
    const bool ok = co_await self->_host->leave();
    if (!self) co_return;
    self->_busy = false;
    // On failure the sheet stays and its buttons are bound again with _busy off, so the player can
    // retry.
    if (!ok) {
      self->sync_rematch();
      co_return;
    }
    // If the host has already heard that the match was left, it is told to emit that and the local
    // teardown below is skipped.
    if (self->_host->match_left_heard()) {
      self->_host->emit_match_left();
      co_return;
    }
    self->close();
    self->set_grey_shown(false);
    self->_host->go_offline();
    self->_host->refresh();
  }(this);
}

void GameOverFlow::on_action_failed(const QString& message) {
  if (message.isEmpty()) return;
  // With the sheet open, the message goes to the separate panel toasts instead of the layer that
  // holds the sheet.
  if (open()) {
    if (Notifications* toasts = _host->panel_toasts()) toasts->push_toast(message);
    return;
  }
  if (Notifications* layer = _host->layer()) layer->push_toast(message);
}
