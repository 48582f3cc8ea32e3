// The shell's view of the server's health: the title's first check and its
// retry while offline, the web build's poll, the update demands and the
// reload prompt at the top of the window.

#include <QPointer>

#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "core/Timer.h"
#include "core/log/Log.h"
#include "engine/BoxContainer.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/PanelContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "net/GameClient.h"
#include "news/NewsFeed.h"
#include "online/GamesScreen.h"
#include "online/LobbyScreen.h"
#include "shell/App.h"
#include "shell/title/TitleScreen.h"

namespace {

const Log::Named& app_log() {
  static const Log::Named log(QStringLiteral("app"));
  return log;
}

bool is_online(const QVariantMap& answer) { return Rec::truth(answer, QStringLiteral("online")); }

}  // namespace

// Marks the title as started before the first suspension, since _schedule_health_poll refuses to
// arm until that flag is set. The signal goes out once the whole check has finished, session and
// games included, whether the server answered online or not.
QCoro::Task<void> App::_title_start() {
  QPointer<App> self(this);
  _title_started = true;
  co_await _title_health_check();
  if (!self) co_return;
  emit title_start_finished();
}

// Runs the title's chain in order: health, then the session, then the player's games. An offline
// answer on the title arms the retry timer, whose handler calls this again; an online one arms the
// poll instead. The _checking flag is shared with _recheck_health, so a second call from either
// side returns at once while an answer is awaited.
QCoro::Task<void> App::_title_health_check() {
  if (_checking) co_return;
  QPointer<App> self(this);
  _checking = true;
  const QVariantMap answer = co_await _client->check_health();
  if (!self) co_return;
  _checking = false;
  // The news is asked for once, after the first answer, whether that answer was online or offline.
  if (!_news_asked) {
    _news_asked = true;
    _news->refresh(true);
  }
  const bool online = is_online(answer);
  // The player may have left the title during the wait. An offline answer is then dropped, leaving
  // _health as it was, because the retry belongs to the title alone.
  if (!online && _current != SCREEN_TITLE) co_return;
  apply_health(answer, !online);
  if (!online) {
    _schedule_health_retry();
    co_return;
  }
  _schedule_health_poll();
  // With an update demand standing, neither the session nor the games are loaded. apply_health has
  // to run first, as it sets or clears _upgrade from this answer.
  if (!_upgrade.isEmpty()) co_return;
  const QVariantMap player = co_await _client->load_session();
  if (!self) co_return;
  apply_profile(player);
  if (player.isEmpty()) _schedule_session_retry();
  co_await refresh_my_games();
}

void App::_schedule_session_retry() {
  // Nothing to retry once a profile is there, or when the client does not report the session as
  // unconfirmed.
  if (!_profile.isEmpty() || !_client->session_unconfirmed()) return;
  // The floor keeps a tiny, zero or negative setting from spinning the timer: 0 becomes 0.05 s,
  // while the default 5.0 stays 5.0.
  _session_retry->start(qMax(health_retry_seconds, MIN_TIMER_SECONDS));
}

QCoro::Task<void> App::_retry_session() {
  // Retried only while it can help: nobody signed in in the meantime, and the
  // server is online (an offline title's health retry loads the session itself).
  if (!_profile.isEmpty() || !_upgrade.isEmpty() || !is_online(_health) || !_client->session_unconfirmed()) co_return;
  QPointer<App> self(this);
  const QVariantMap player = co_await _client->load_session();
  if (!self) co_return;
  // Each failure arms the next try, so the chain goes on until a player arrives or one of the
  // guards stops it.
  if (player.isEmpty()) {
    _schedule_session_retry();
    co_return;
  }
  // A profile that was filled in during the wait wins over the loaded one; the games are refreshed
  // in both cases.
  if (_profile.isEmpty()) apply_profile(player);
  co_await refresh_my_games();
}

QCoro::Task<void> App::_recheck_health() {
  // Only a server believed online is checked: an offline one is being retried
  // already, or will be as soon as the title is shown.
  if (_checking || !is_online(_health)) co_return;
  QPointer<App> self(this);
  _checking = true;
  const QVariantMap answer = co_await _client->check_health();
  if (!self) co_return;
  _checking = false;
  // A server that is still online changes nothing: the answer is not applied, so a new version in
  // it is left for the poll or the title's check.
  if (is_online(answer)) co_return;
  app_log().warn(QStringLiteral("The server stopped answering"),
                 {{QStringLiteral("event"), QStringLiteral("server_lost")}});
  const bool on_title = _current == SCREEN_TITLE;
  apply_health(answer, on_title);
  if (on_title) _schedule_health_retry();
}

// Prefers "server_version" and falls back to "version" when the first is empty. This serves the
// display only; new_version_available compares with "version" itself.
QString App::footer_server_version(const QVariantMap& answer) {
  const QString server = Rec::text(answer, QStringLiteral("server_version"));
  return server.isEmpty() ? Rec::text(answer, QStringLiteral("version")) : server;
}

// Takes over an answer and brings the title and the reload prompt in line with it. An offline
// answer leaves an earlier update demand standing, as only an online one is read for the minimum
// version.
void App::apply_health(const QVariantMap& answer, bool retrying) {
  _health = answer;
  const bool online = is_online(answer);
  _retrying = retrying && !online;
  if (online) {
    const QString minimum = Rec::text(answer, QStringLiteral("min_client_version"));
    // A client at 1.2.0 with a minimum of 1.3.0 gets the reason "Update required: v1.3.0 or
    // newer". With a minimum of 1.2.0 any earlier demand is cleared, one raised by
    // _on_upgrade_required included.
    if (GameClient::version_below(_client->app_version, minimum)) {
      _upgrade = {{QStringLiteral("url"), Rec::text(answer, QStringLiteral("download_url"))},
                  {QStringLiteral("reason"), UPDATE_REASON.arg(minimum)}};
    } else {
      _upgrade.clear();
    }
  }
  _apply_title_health();
  _update_reload_prompt();
}

void App::_apply_title_health() {
  if (!_title) return;
  // Before the first answer _health is empty, and the title is told nothing about the server
  // rather than that it is offline.
  if (!_health.isEmpty()) _title->set_health(is_online(_health), footer_server_version(_health));
  _title->set_update(Rec::text(_upgrade, QStringLiteral("url")), Rec::text(_upgrade, QStringLiteral("reason")),
                     !_upgrade.isEmpty());
  _title->set_retrying(_retrying);
}

// ---- Retry and poll ----------------------------------------------------------------------------

void App::_schedule_health_retry() {
  if (_current != SCREEN_TITLE || !_upgrade.isEmpty()) return;
  _retrying = true;
  if (_title) _title->set_retrying(true);
  _health_retry->start(qMax(health_retry_seconds, MIN_TIMER_SECONDS));
}

void App::_on_health_retry() {
  // The title may have been left while the timer ran.
  if (_current == SCREEN_TITLE) _title_health_check();
}

void App::stop_health_retry() {
  if (_health_retry) _health_retry->stop();
  _retrying = false;
  if (_title) _title->set_retrying(false);
}

void App::_schedule_health_poll() {
  // A running poll is left alone, so repeated calls do not push the next check back.
  if (!LaunchArgs::browser_owns() || !_title_started || !PROMPT_SCREENS.contains(_current) || !is_online(_health) ||
      _health_poll->is_active())
    return;
  _health_poll->start(qMax(health_poll_seconds, MIN_TIMER_SECONDS));
}

QCoro::Task<void> App::_on_health_poll() {
  if (!PROMPT_SCREENS.contains(_current)) co_return;
  QPointer<App> self(this);
  const QVariantMap answer = co_await _client->check_health();
  // The screen is checked again because it may have changed during the wait.
  if (!self || !PROMPT_SCREENS.contains(_current)) co_return;
  if (is_online(answer)) {
    apply_health(answer);
    _schedule_health_poll();
  } else if (_current == SCREEN_TITLE) {
    // On the title the retry takes over from the poll, which is armed again when
    // _title_health_check next finds the server online.
    apply_health(answer, true);
    _schedule_health_retry();
  } else {
    // In the games browser or the lobby an offline answer is not applied; the last health stays
    // and the poll simply tries again later.
    _health_poll->start(qMax(health_poll_seconds, MIN_TIMER_SECONDS));
  }
}

void App::stop_health_poll() {
  if (_health_poll) _health_poll->stop();
}

bool App::is_retrying_health() const { return _health_retry && _health_retry->is_active(); }

bool App::is_polling_health() const { return _health_poll && _health_poll->is_active(); }

// ---- Updates -----------------------------------------------------------------------------------

void App::_on_upgrade_required(const QString& message, const QString& download_url) {
  // A demand without an address uses the one from the last health answer.
  const QString url = download_url.isEmpty() ? Rec::text(_health, QStringLiteral("download_url")) : download_url;
  _upgrade = {{QStringLiteral("url"), url}, {QStringLiteral("reason"), message}};
  _client->disconnect_live();
  if (_current != SCREEN_TITLE) {
    show_screen(SCREEN_TITLE);
    return;
  }
  close_drawer();
  // No retry may run under an update demand; _schedule_health_retry refuses to arm one for the
  // same reason.
  stop_health_retry();
  _apply_title_health();
  _update_reload_prompt();
  if (_title) _title->focus_first();
}

void App::_on_update_pressed(const QString& url) {
  if (LaunchArgs::browser_owns()) {
    reload_page();
    return;
  }
  last_opened_url = url;
  app_log().info(QStringLiteral("Opening the download page"),
                 {{QStringLiteral("event"), QStringLiteral("update_opened")}, {QStringLiteral("url"), url}});
  _open_external(url);
}

void App::reload_page() {
  app_log().info(QStringLiteral("Reloading the page for the new version"),
                 {{QStringLiteral("event"), QStringLiteral("page_reload")},
                  {QStringLiteral("client_version"), _client->app_version},
                  {QStringLiteral("server_version"), Rec::text(_health, QStringLiteral("version"))}});
  LaunchArgs::reload_page();
}

bool App::new_version_available() const {
  // A standing demand rules out the softer prompt. A client at 1.2.0 facing version 1.3.0 gets the
  // prompt if the minimum is 1.1.0, but the demand if it is 1.3.0.
  if (!LaunchArgs::browser_owns() || !_upgrade.isEmpty() || !is_online(_health)) return false;
  const QVariant release = _health.value(QStringLiteral("release"));
  if (!Rec::is_truth(release) || !release.toBool()) return false;
  return GameClient::version_below(_client->app_version, Rec::text(_health, QStringLiteral("version")));
}

// ---- Reload prompt -----------------------------------------------------------------------------

void App::_build_reload_prompt() {
  auto* prompt = new HBoxContainer();
  prompt->setObjectName(QStringLiteral("ReloadPrompt"));
  add_child(prompt);
  prompt->set_anchors_and_offsets_preset(PRESET_TOP_WIDE);
  prompt->set_offset(SIDE_TOP, PROMPT_TOP);
  prompt->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  // The row spans the whole width of the window, so it must let clicks beside the chip through to
  // the screen below.
  prompt->set_mouse_filter(MOUSE_FILTER_IGNORE);
  prompt->set_visible(false);
  _prompt = prompt;

  auto* chip = new PanelContainer();
  chip->setObjectName(QStringLiteral("Chip"));
  StyleBox style = UiTokens::subline_style();
  style.border_color = UiTokens::GOLD;
  style.content_margin[SIDE_BOTTOM] += UiTokens::GOLD_BAND;
  chip->set_style(style);
  prompt->add_child(chip);

  auto* line = new HBoxContainer();
  line->setObjectName(QStringLiteral("Line"));
  line->set_separation(14);
  chip->add_child(line);

  auto* text = new Label();
  text->setObjectName(QStringLiteral("Text"));
  text->set_text(RELOAD_PROMPT_TEXT);
  text->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD));
  text->set_font_color(UiTokens::TEXT);
  UiTokens::set_font(text, PROMPT_FONT);
  text->set_v_size_flags(SIZE_SHRINK_CENTER);
  line->add_child(text);

  Button* reload = LobbyScreen::_gold_button(RELOAD_TEXT, PROMPT_BUTTON_FONT, PROMPT_BUTTON_HEIGHT);
  reload->setObjectName(QStringLiteral("Reload"));
  reload->set_custom_minimum_size({PROMPT_BUTTON_WIDTH, PROMPT_BUTTON_HEIGHT});
  // Without focus, a click on the button does not take the keyboard from the current screen.
  reload->set_focus_mode(FOCUS_NONE);
  reload->set_v_size_flags(SIZE_SHRINK_CENTER);
  connect(reload, &Button::pressed, this, [this] { reload_page(); });
  line->add_child(reload);
  _prompt_button = reload;
}

bool App::reload_prompt_visible() const { return _prompt && _prompt->isVisible(); }

void App::_update_reload_prompt() {
  if (!_prompt) return;
  const bool show = new_version_available() && PROMPT_SCREENS.contains(_current);
  // Shifts the row's left edge past the games browser's rail. It comes before the early return so
  // that a prompt already showing also moves when the screen changes.
  _prompt->set_offset(SIDE_LEFT, _current == SCREEN_GAMES ? GamesScreen::RAIL_WIDTH : 0);
  if (_prompt->isVisible() == show) return;
  _prompt->set_visible(show);
  if (!show) return;
  const QString version = Rec::text(_health, QStringLiteral("version"));
  // Logged once per version in a row: hiding and showing the prompt again for 1.3.0 stays quiet,
  // 1.4.0 is logged anew.
  if (version == _announced_version) return;
  _announced_version = version;
  app_log().info(QStringLiteral("A new version is out"), {{QStringLiteral("event"), QStringLiteral("new_version")},
                                                          {QStringLiteral("client_version"), _client->app_version},
                                                          {QStringLiteral("server_version"), version}});
}
