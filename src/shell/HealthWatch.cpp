/*
 * Asks the server for its health and turns the answers into the title's footer, an update demand
 * and the reload prompt. An answer worth keeping goes through apply(), which stores it and
 * repaints; the caller then picks the next one-shot timer, a retry while the title is offline or a
 * poll while the browser build is online. A saved session without a verdict has a timer of its
 * own. The checks are coroutines, so each guards the App pointer and stops if the shell is gone
 * after a wait. The _checking flag keeps the title check and the lost-server recheck apart; the
 * poll does not take it.
 */
#include "shell/HealthWatch.h"

#include <QPointer>

#include "core/LaunchArgs.h"
#include "core/Timer.h"
#include "core/log/Log.h"
#include "net/GameClient.h"
#include "news/NewsFeed.h"
#include "online/GamesScreen.h"
#include "shell/App.h"
#include "shell/PlayFlows.h"
#include "shell/title/TitleScreen.h"

namespace {

const Log::Named& app_log() {
  static const Log::Named log(QStringLiteral("app"));
  return log;
}

// A configured delay below the shell's minimum is raised to it, so a retry or poll setting of zero
// cannot turn the timers into a tight loop.
double timer_seconds(double seconds) { return qMax(seconds, App::MIN_TIMER_SECONDS); }

}  // namespace

HealthWatch::HealthWatch(App& app) : QObject(&app), _app(app) {
  setObjectName(QStringLiteral("HealthWatch"));
  _retry = new Timer(this);
  _retry->setObjectName(QStringLiteral("HealthRetry"));
  connect(_retry, &Timer::timeout, this, &HealthWatch::_on_retry);
  _poll = new Timer(this);
  _poll->setObjectName(QStringLiteral("HealthPoll"));
  connect(_poll, &Timer::timeout, this, [this] { _on_poll(); });
  _session_retry = new Timer(this);
  _session_retry->setObjectName(QStringLiteral("SessionRetry"));
  connect(_session_retry, &Timer::timeout, this, [this] { _retry_session(); });
}

// The client must exist before this call, and it should run once per client: a second call would
// connect both signals twice.
void HealthWatch::wire_client() {
  GameClient* client = _app.client();
  connect(client, &GameClient::upgrade_required, this, &HealthWatch::_on_upgrade_required);
  connect(client, &GameClient::server_unreached, this, [this] { _recheck(); });
}

bool HealthWatch::online() const { return _health.online(); }

QCoro::Task<void> HealthWatch::title_start() {
  QPointer<App> self(&_app);
  // Set before the wait, because the check itself ends in schedule_poll(), which refuses to start
  // until this flag is on.
  _title_started = true;
  co_await _title_check();
  if (!self) co_return;
  emit _app.title_start_finished();
}

QCoro::Task<void> HealthWatch::_title_check() {
  // A check asked for while another is out is dropped, not queued; the one under way will schedule
  // what comes next.
  if (_checking) co_return;
  QPointer<App> self(&_app);
  _checking = true;
  const HealthView answer(co_await _app.client()->check_health());
  if (!self) co_return;
  _checking = false;
  // The news is asked for once, after the first answer of any kind, so an offline server does not
  // hold it back.
  if (!_news_asked) {
    _news_asked = true;
    _app.news()->refresh(true);
  }
  const bool online = answer.online();
  if (!online && _app.current_screen() != App::SCREEN_TITLE) co_return;
  apply(answer, !online);
  if (!online) {
    schedule_retry();
    co_return;
  }
  schedule_poll();
  // Under an update demand neither the saved session nor the games are loaded.
  if (_upgrade) co_return;
  const PlayerProfileView player(co_await _app.client()->load_session());
  if (!self) co_return;
  _app.apply_profile(player);
  if (player.is_empty()) _schedule_session_retry();
  co_await _app.refresh_my_games();
}

void HealthWatch::_schedule_session_retry() {
  // An empty profile alone is not enough: the client must also report its session as unconfirmed.
  // This is what ends the chain of retries once a verdict is in.
  if (!_app.profile().is_empty() || !_app.client()->session_unconfirmed()) return;
  _session_retry->start(timer_seconds(_app.health_retry_seconds));
}

QCoro::Task<void> HealthWatch::_retry_session() {
  // Retried only while it can help: nobody signed in in the meantime, and the
  // server is online (an offline title's health retry loads the session itself).
  if (!_app.profile().is_empty() || _upgrade || !_health.online() || !_app.client()->session_unconfirmed()) co_return;
  QPointer<App> self(&_app);
  const PlayerProfileView player(co_await _app.client()->load_session());
  if (!self) co_return;
  if (player.is_empty()) {
    _schedule_session_retry();
    co_return;
  }
  // Tested again because somebody may have signed in during the wait; their profile must not be
  // overwritten by the late answer.
  if (_app.profile().is_empty()) _app.apply_profile(player);
  co_await _app.refresh_my_games();
}

QCoro::Task<void> HealthWatch::_recheck() {
  // Only a server believed online is checked: an offline one is being retried
  // already, or will be as soon as the title is shown.
  if (_checking || !_health.online()) co_return;
  QPointer<App> self(&_app);
  _checking = true;
  const HealthView answer(co_await _app.client()->check_health());
  if (!self) co_return;
  _checking = false;
  // The failed request was a passing fault. The answer is not applied, so a version change it
  // carries waits for the next title check or poll.
  if (answer.online()) co_return;
  app_log().warn(QStringLiteral("The server stopped answering"),
                 {{QStringLiteral("event"), QStringLiteral("server_lost")}});
  const bool on_title = _app.current_screen() == App::SCREEN_TITLE;
  apply(answer, on_title);
  if (on_title) schedule_retry();
}

QString HealthWatch::footer_server_version(const HealthView& answer) { return answer.shown_version(); }

void HealthWatch::apply(const HealthView& answer, bool retrying) {
  _health = answer;
  const bool online = answer.online();
  _retrying = retrying && !online;
  // Only an online answer sets or clears the demand here; an offline one leaves an earlier demand
  // standing.
  if (online) {
    const QString minimum = answer.min_client_version();
    if (GameClient::version_below(_app.client()->app_version, minimum))
      _upgrade = UpdateDemand{answer.download_url(), App::UPDATE_REASON.arg(minimum)};
    else
      _upgrade.reset();
  }
  apply_to_title();
  update_reload_prompt();
}

// Paints from the stored fields alone, so it can be called again for a newly built title. Before
// the first answer the footer is left untouched.
void HealthWatch::apply_to_title() {
  TitleScreen* title = _app.title();
  if (!title) return;
  if (!_health.is_empty()) title->set_health(_health.online(), footer_server_version(_health));
  title->set_update(_upgrade ? _upgrade->url : QString(), _upgrade ? _upgrade->reason : QString(),
                    _upgrade.has_value());
  title->set_retrying(_retrying);
}

// With a check still out nothing is scheduled, since an offline answer to it starts the retry
// itself while the title is shown.
void HealthWatch::title_shown() {
  // An offline first answer that came while another screen was shown was
  // dropped, so no answer known counts as offline here.
  if (!_checking && !_health.online()) schedule_retry();
}

// ---- Retry and poll ----------------------------------------------------------------------------

void HealthWatch::schedule_retry() {
  // An update demand also stops the retry, as another answer would not help a client that has to
  // be replaced.
  if (_app.current_screen() != App::SCREEN_TITLE || _upgrade) return;
  _retrying = true;
  if (TitleScreen* title = _app.title()) title->set_retrying(true);
  _retry->start(timer_seconds(_app.health_retry_seconds));
}

void HealthWatch::_on_retry() {
  if (_app.current_screen() == App::SCREEN_TITLE) _title_check();
}

void HealthWatch::stop_retry() {
  _retry->stop();
  _retrying = false;
  if (TitleScreen* title = _app.title()) title->set_retrying(false);
}

void HealthWatch::schedule_poll() {
  // A poll already waiting is left alone, so repeated calls do not keep pushing the next check
  // further away.
  if (!LaunchArgs::browser_owns() || !_title_started || !App::PROMPT_SCREENS.contains(_app.current_screen()) ||
      !_health.online() || _poll->is_active())
    return;
  _poll->start(timer_seconds(_app.health_poll_seconds));
}

QCoro::Task<void> HealthWatch::_on_poll() {
  if (!App::PROMPT_SCREENS.contains(_app.current_screen())) co_return;
  QPointer<App> self(&_app);
  const HealthView answer(co_await _app.client()->check_health());
  // The screen is tested again because the player may have moved on during the wait. The answer is
  // then dropped and polling rests until schedule_poll() is called again.
  if (!self || !App::PROMPT_SCREENS.contains(_app.current_screen())) co_return;
  if (answer.online()) {
    apply(answer, false);
    schedule_poll();
  } else if (_app.current_screen() == App::SCREEN_TITLE) {
    // On the title the retry takes over from the poll; the title check starts the poll again once
    // the server answers.
    apply(answer, true);
    schedule_retry();
  } else {
    // The offline answer is not stored here. The timer is started directly because schedule_poll()
    // would refuse if a recheck had meanwhile marked the server offline.
    _poll->start(timer_seconds(_app.health_poll_seconds));
  }
}

void HealthWatch::stop_poll() { _poll->stop(); }

// Reports the waiting timer, not the _retrying flag: while a retry's answer is awaited this is
// false, yet the title still shows retrying.
bool HealthWatch::is_retrying() const { return _retry->is_active(); }

bool HealthWatch::is_polling() const { return _poll->is_active(); }

// ---- Updates -----------------------------------------------------------------------------------

void HealthWatch::_on_upgrade_required(const QString& message, const QString& download_url) {
  // Stored before any screen switch, so the title can be painted with the demand. Without a link
  // of its own, the demand uses the one from the last health answer.
  _upgrade = UpdateDemand{download_url.isEmpty() ? _health.download_url() : download_url, message};
  _app.client()->disconnect_live();
  if (_app.current_screen() != App::SCREEN_TITLE) {
    _app.show_screen(App::SCREEN_TITLE);
    return;
  }
  _app.close_drawer();
  stop_retry();
  apply_to_title();
  update_reload_prompt();
  if (TitleScreen* title = _app.title()) title->focus_first();
}

void HealthWatch::on_update_pressed(const QString& url) {
  if (LaunchArgs::browser_owns()) {
    reload_page();
    return;
  }
  _app._last_opened_url = url;
  app_log().info(QStringLiteral("Opening the download page"),
                 {{QStringLiteral("event"), QStringLiteral("update_opened")}, {QStringLiteral("url"), url}});
  _app._open_external(url);
}

void HealthWatch::reload_page() {
  app_log().info(QStringLiteral("Reloading the page for the new version"),
                 {{QStringLiteral("event"), QStringLiteral("page_reload")},
                  {QStringLiteral("client_version"), _app.client()->app_version},
                  {QStringLiteral("server_version"), _health.version()}});
  LaunchArgs::reload_page();
}

bool HealthWatch::new_version_available() const {
  if (!LaunchArgs::browser_owns() || _upgrade || !_health.online()) return false;
  if (!_health.release()) return false;
  return GameClient::version_below(_app.client()->app_version, _health.version());
}

// ---- Reload prompt -----------------------------------------------------------------------------

void HealthWatch::update_reload_prompt() {
  Control* prompt = _app.reload_prompt();
  if (!prompt) return;
  const QString& current = _app.current_screen();
  const bool show = new_version_available() && App::PROMPT_SCREENS.contains(current);
  // Set before the early return below, so a prompt that stays visible still moves when the screen
  // changes to or from the games browser.
  prompt->set_offset(Control::SIDE_LEFT, current == App::SCREEN_GAMES ? GamesScreen::RAIL_WIDTH : 0);
  if (prompt->isVisible() == show) return;
  prompt->set_visible(show);
  if (!show) return;
  const QString version = _health.version();
  // Hiding and showing the prompt again for the same version logs nothing new; only a different
  // version does.
  if (version == _announced_version) return;
  _announced_version = version;
  app_log().info(QStringLiteral("A new version is out"),
                 {{QStringLiteral("event"), QStringLiteral("new_version")},
                  {QStringLiteral("client_version"), _app.client()->app_version},
                  {QStringLiteral("server_version"), version}});
}
