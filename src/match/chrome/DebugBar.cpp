/*
 * Lays out three rows of developer controls and turns button presses into signals for the owner to
 * act on. Sandbox buttons emit fixed requests, while the live buttons read the text fields and the
 * check box at the moment of the press. Two actions are handled here instead of being emitted:
 * opening the log folder and raising a test error through the log. The owner writes back through
 * the setters, which only change the texts shown.
 */
#include "match/chrome/DebugBar.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/LaunchArgs.h"
#include "core/log/Log.h"
#include "engine/Button.h"
#include "engine/CheckButton.h"
#include "engine/Label.h"
#include "engine/LineEdit.h"
#include "engine/Named.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/FlowContainer.h"
#include "engine/layout/MarginContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"

namespace {

// Makes a small flat button and puts it in the row. The hover look starts as a copy of the normal
// one, so border and margins stay equal and the button keeps its size when the pointer enters;
// pressed reuses the hover look.
Button* bar_button(const QString& name, const QString& caption, Control* row) {
  auto* button = named(new Button(caption), name, row);
  StyleBox look = StyleBox::flat(UiTokens::BG_WELL, 6);
  look.set_border(1, UiTokens::OUTLINE_BUTTON);
  look.set_content_margins(10, 5, 10, 5);
  StyleBox hover = look;
  hover.bg_color = UiTokens::ROW_HOVER;
  button->set_style(Button::STATE_NORMAL, look);
  button->set_style(Button::STATE_HOVER, hover);
  button->set_style(Button::STATE_PRESSED, hover);
  button->set_font_color(Button::STATE_NORMAL, UiTokens::TEXT);
  UiTokens::set_font(button, 14);
  return button;
}

Label* bar_label(const QString& name, const QString& text, Control* row, const QColor& ink) {
  return TextStyle{.base = 14, .ink = ink}.label(text, name, row);
}

}  // namespace

DebugBar::DebugBar(QGraphicsItem* parent) : PanelContainer(parent) {
  StyleBox box = StyleBox::flat(UiTokens::BG_POPOVER, UiTokens::RADIUS_PANEL);
  box.set_border(UiTokens::BORDER, UiTokens::LINE_PANEL);
  set_style(box);

  auto* margin = named(new MarginContainer(), QStringLiteral("Margin"), this);
  margin->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  margin->set_margins_all(12);
  auto* rows = named(new VBoxContainer(), QStringLiteral("Rows"), margin);
  rows->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  rows->set_separation(8);

  auto* sandbox = named(new HBoxContainer(), QStringLiteral("Sandbox"), rows);
  sandbox->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  sandbox->set_separation(8);
  Button* fill_open = bar_button(QStringLiteral("FillOpen"), QStringLiteral("Fill 5B"), sandbox);
  Button* fill_tower = bar_button(QStringLiteral("FillTower"), QStringLiteral("Fill 3A"), sandbox);
  Button* reset = bar_button(QStringLiteral("Reset"), QStringLiteral("Reset"), sandbox);
  _logs = bar_button(QStringLiteral("Logs"), QStringLiteral("Logs"), sandbox);
  Button* test_error = bar_button(QStringLiteral("TestError"), QStringLiteral("Test error"), sandbox);
  // The lane and column repeat what the caption says: "Fill 5B" asks for lane 5, column B. Change
  // them together.
  connect(fill_open, &Button::pressed, this, [this] { emit fill_requested(5, QStringLiteral("B"), FILL_COUNT); });
  connect(fill_tower, &Button::pressed, this, [this] { emit fill_requested(3, QStringLiteral("A"), FILL_COUNT); });
  // Connected signal to signal, with no slot between: the press is passed on as it is.
  connect(reset, &Button::pressed, this, &DebugBar::reset_requested);
  connect(_logs, &Button::pressed, this, &DebugBar::open_logs);
  connect(test_error, &Button::pressed, this, &DebugBar::raise_test_error);
  // The page owns the program in a browser: there is no folder to open.
  _logs->set_visible(!LaunchArgs::browser_owns());
  // Read once, while the bar is being built; a later change of the log file does not update the
  // tooltip.
  _logs->set_tooltip_text(logs_tooltip());
  // Only the button is hidden. raise_test_error() is public and can still be called in a build
  // that does not show it.
  test_error->set_visible(shows_test_error());

  auto* live = named(new FlowContainer(), QStringLiteral("Live"), rows);
  live->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  live->set_h_separation(8);
  live->set_v_separation(6);
  _host = named(new LineEdit(), QStringLiteral("HostUrl"), live);
  _host->set_custom_minimum_size({260, 30});
  _game_id = named(new LineEdit(), QStringLiteral("GameId"), live);
  _game_id->set_custom_minimum_size({150, 30});
  _wait = named(new CheckButton(QStringLiteral("Wait for opponent")), QStringLiteral("WaitOpponent"), live);
  UiTokens::set_font(_wait, 14);
  Button* host = bar_button(QStringLiteral("HostButton"), QStringLiteral("Host"), live);
  Button* join = bar_button(QStringLiteral("JoinButton"), QStringLiteral("Join"), live);
  Button* ready = bar_button(QStringLiteral("ReadyButton"), QStringLiteral("Ready"), live);
  Button* drop = bar_button(QStringLiteral("DisconnectButton"), QStringLiteral("Disconnect"), live);
  // Starts empty and stays so until the owner calls set_status().
  _status = bar_label(QStringLiteral("Status"), QString(), live, UiTokens::TEXT_DIM);
  // The lambda reads the field and the check box on each press, so edits made after construction,
  // by the user or through set_host_url(), are what gets sent.
  connect(host, &Button::pressed, this, [this] { emit live_host_requested(host_url(), _wait->is_pressed()); });
  connect(join, &Button::pressed, this, [this] { emit live_join_requested(host_url(), game_id_text()); });
  connect(ready, &Button::pressed, this, &DebugBar::ready_requested);
  connect(drop, &Button::pressed, this, &DebugBar::live_disconnect_requested);

  auto* battle = named(new HBoxContainer(), QStringLiteral("Battle"), rows);
  battle->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  _selected = bar_label(QStringLiteral("Selected"), NO_SELECTION, battle, UiTokens::TEXT_SOFT);
  UiTokens::adopt_fonts(this);
}

void DebugBar::set_host_url(const QString& url) { _host->set_text(url); }
void DebugBar::set_game_id(const QString& game_id) { _game_id->set_text(game_id); }
void DebugBar::set_status(const QString& text) { _status->set_text(text); }

void DebugBar::set_selected_card(const QString& text) {
  // An empty text means no selection and brings the placeholder back; a card text "Knight" becomes
  // "Selected  Knight".
  _selected->set_text(text.isEmpty() ? NO_SELECTION : QStringLiteral("Selected  %1").arg(text));
}

// Trimmed, so spaces pasted around an address or a game id do not reach the live requests. An
// empty field gives an empty string, which is still emitted.
QString DebugBar::host_url() const { return _host->text().trimmed(); }
QString DebugBar::game_id_text() const { return _game_id->text().trimmed(); }
QString DebugBar::status() const { return _status->text(); }
QString DebugBar::selected_text() const { return _selected->text(); }

// Shows the bare file name, not the full path. An empty path means that this launch writes no
// file, and the fixed hint is used instead.
QString DebugBar::logs_tooltip() const {
  const QString path = Log::file_path();
  return path.isEmpty() ? NO_LOG_FILE : QFileInfo(path).fileName();
}

// Decided when the program is compiled: NDEBUG, the macro that also turns off assert(), selects
// the false branch.
bool DebugBar::shows_test_error() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void DebugBar::open_logs() {
  const QString dir = Log::log_dir();
  // An empty folder name leaves nothing to open, and QDir().mkpath() should not be given one.
  if (dir.isEmpty()) return;
  // The folder may not exist yet; mkpath() creates it with any missing parents and does nothing if
  // it is already there.
  QDir().mkpath(dir);
  QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
}

// Sends one info record, one error record and one Qt critical message, in that order. The context
// is completed first, so that it is in place when they are written.
void DebugBar::raise_test_error() {
  // Offline there is no game context bound; the error still carries one.
  const QVariantMap bound = Log::context();
  LogFields missing;
  // Only absent keys are filled in, so a real game's values are never replaced. If game_id alone
  // is bound, team and state_version come from TEST_CONTEXT and game_id stays.
  for (auto it = TEST_CONTEXT.constBegin(); it != TEST_CONTEXT.constEnd(); ++it)
    if (!bound.contains(it.key())) missing.append(it.key(), it.value());
  if (!missing.is_empty()) Log::bind(missing);
  // Counted before the records are written, so the first press reports 1. The count lives in this
  // bar object.
  ++_test_errors;
  const Log::Named ui(QStringLiteral("ui"));
  ui.info(QStringLiteral("Test error pressed (%1 this launch)").arg(_test_errors),
          {{QStringLiteral("count"), _test_errors}});
  ui.error(QStringLiteral("DebugBar test error #%1 (LOGGING_PLAN O3)").arg(_test_errors),
           {{QStringLiteral("event"), TEST_ERROR_EVENT}, {QStringLiteral("count"), _test_errors}});
  // Through the engine's own error stream, which the log capture turns into
  // an "engine" record and the error reports may send on.
  qCritical("DebugBar test error (LOGGING_PLAN O2)");
}
