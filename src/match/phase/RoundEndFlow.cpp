/*
 * Shows the round-end sheet, counts it down and acknowledges the round. sync() refreshes an open
 * sheet or replaces it after a new join, tick() drives the countdown, and both the button and the
 * countdown end in send_ack(). The acknowledgement memory is a string owned elsewhere and reached
 * through a pointer; while it holds this flow's value, nothing more is sent.
 */
#include "match/phase/RoundEndFlow.h"

#include <cmath>

#include "coach/TutorialCopy.h"
#include "core/Clock.h"
#include "core/Rec.h"
#include "core/log/Log.h"
#include "engine/Label.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/UiTokens.h"
#include "match/MatchSettings.h"
#include "match/phase/PhaseHost.h"
#include "match/phase/PhaseRibbons.h"
#include "panels/RoundEndPanel.h"
#include "state/MatchKeys.h"
#include "state/MatchStateView.h"
#include "state/TutorialView.h"

namespace {
const Log::Named& game_log() {
  static const Log::Named log = Log::named(QStringLiteral("game"));
  return log;
}
}  // namespace

RoundEndFlow::RoundEndFlow(PhaseHost* host, QString* ack_sent, QObject* parent)
    : QObject(parent), _host(host), _ack_sent(ack_sent) {}

bool RoundEndFlow::open() const {
  Notifications* layer = _host->layer();
  // A sheet still waiting in the layer's queue counts as open. Once the layer no longer lists the
  // id, this turns false although _sheet_id is still set, and the next sync() builds a new sheet.
  return _sheet_id >= 0 && _panel && layer &&
         (layer->current_id() == _sheet_id || layer->waiting_ids().contains(_sheet_id));
}

bool RoundEndFlow::showing() const {
  Notifications* layer = _host->layer();
  return open() && layer && layer->current_id() == _sheet_id;
}

void RoundEndFlow::sync(const MatchStateView& state) {
  const int serial = _host->join_serial();
  if (open() && _serial == serial) {
    _panel->bind_state(state, _host->viewer_team());
    return;
  }
  close();
  // Only a changed join serial clears the memory. A sheet rebuilt within the same join keeps it,
  // so the round is not acknowledged twice.
  if (serial != _serial && *_ack_sent == ACK_MEMORY) _ack_sent->clear();
  _serial = serial;
  open_panel(state);
}

int RoundEndFlow::ending_chapter(const MatchStateView& state) const {
  const TutorialView tutorial = state.tutorial();
  const int step = TutorialCopy::server_step(tutorial.record());
  if (!TutorialCopy::CHAPTER_END_STEPS.contains(step) || _host->coach_dismissed()) return 0;
  // The chapter number in the server's record comes first; the step is used to derive one only
  // when that number is zero or less.
  const int chapter = TutorialCopy::server_chapter(tutorial.record());
  if (chapter > 0) return chapter;
  return TutorialCopy::chapter_number_of(step);
}

void RoundEndFlow::open_panel(const MatchStateView& state) {
  Notifications* layer = _host->layer();
  if (!layer) return;
  _host->close_stack_inspector();
  PhaseRibbons::clear_cover(layer);

  auto* panel = new RoundEndPanel();
  connect(panel, &RoundEndPanel::continue_pressed, this, &RoundEndFlow::send_ack);
  connect(panel, &RoundEndPanel::cells_lit, this,
          [this](const QVariantList& cells) { _host->light_log_cells(CellView::views_of<CellView>(cells)); });
  const int chapter = ending_chapter(state);
  if (chapter > 0) {
    panel->set_chapter(TutorialCopy::chapter_complete_text(chapter), TutorialCopy::TEACH_MORE,
                       TutorialCopy::LET_ME_PLAY);
    connect(panel, &RoundEndPanel::play_on_pressed, this, [this] { _host->chapter_play_on(); });
  }
  panel->bind_state(state, _host->viewer_team());
  const int ended = RoundEndPanel::ended_round(state);
  const QString header = RoundEndPanel::header_text(state);
  game_log().info(QStringLiteral("Showing the round-end panel: %1").arg(header),
                  {{QStringLiteral("event"), QStringLiteral("panel_shown")},
                   {QStringLiteral("panel"), QStringLiteral("round_end")},
                   {QStringLiteral("round"), ended}});
  // The emblem stays null when the state gives no caption text.
  Control* caption = nullptr;
  if (!RoundEndPanel::caption_text(state).isEmpty()) caption = RoundEndPanel::caption_label(state);
  _sheet_id = layer->push_panel(panel, RoundEndPanel::WIDTH,
                                {.header_text = header,
                                 .header_color = Ribbon::TEAL,
                                 .header_height = Ribbon::HEIGHT_ROUND,
                                 .tails = false,
                                 .scrim_alpha = UiTokens::SCRIM_ROUND,
                                 .top = RoundEndPanel::TOP,
                                 .emblem = caption,
                                 .emblem_overlap = CAPTION_OVERLAP,
                                 .entrance = true});
  _panel = panel;
  _deadline = Clock::now() + ROUND_END_MS;
  _auto = auto_rule();
  panel->set_seconds(ROUND_END_MS / 1000);
  panel->set_manual(!_auto);
}

bool RoundEndFlow::auto_rule() const {
  // An active coach forces manual mode whatever the player's setting says.
  if (_host->coach_active()) return false;
  return _host->setting(MatchSettings::AUTO_CONTINUE, true).toBool();
}

void RoundEndFlow::tick() {
  if (!open()) return;
  const bool rule = auto_rule();
  // A change of rule restarts the full countdown. Without that, switching to automatic after a
  // long wait would meet a deadline already past and continue at once.
  if (rule != _auto) {
    _auto = rule;
    _deadline = Clock::now() + ROUND_END_MS;
    _panel->set_manual(!_auto);
  }
  if (!_auto) return;
  const qint64 left_ms = _deadline - Clock::now();
  // Rounding up shows 5 for 4001 ms left and 1 for the last millisecond, so 0 appears only when
  // the deadline is reached.
  const int seconds = left_ms <= 0 ? 0 : int(std::ceil(double(left_ms) / 1000.0));
  _panel->set_seconds(seconds);
  // Later ticks also arrive here with 0 while the sheet is open; the memory check in send_ack()
  // turns them into no-ops.
  if (seconds == 0) send_ack();
}

void RoundEndFlow::send_ack() {
  if (!_host->is_joined() || *_ack_sent == ACK_MEMORY) return;
  // A press that comes after the shown phase has moved on is dropped and leaves the memory
  // untouched.
  if (_host->shown_state().phase() != MatchStateView::ROUND_END) return;
  *_ack_sent = ACK_MEMORY;
  ++_ack_count;
  _host->send_action(ACK_ACTION);
}

void RoundEndFlow::close() {
  if (_sheet_id < 0 && !_panel) return;
  const int id = _sheet_id;
  // The fields are reset before the dismissal, so code that runs during it already finds the sheet
  // closed.
  _sheet_id = -1;
  _panel = nullptr;
  if (Notifications* layer = _host->layer(); layer && id >= 0) layer->dismiss(id);
  // Puts back the battle log's own cells, since the panel may have lit others.
  _host->light_log_cells(_host->battle_log_cells());
}
