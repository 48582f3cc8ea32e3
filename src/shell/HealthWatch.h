#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

#include "net/HealthView.h"
#include "shell/UpdateDemand.h"

class App;
class Timer;

// The shell's view of the server's health. It runs the title's first check
// (then the saved session and the player's games), the retry while the title
// shows the server offline or no answer is known, the check made at once when
// a request finds no server, the web build's poll, the retry of a saved
// session whose check got no verdict (only the server's 401 or 403 ever lets a
// new guest replace a saved one), the update demands, the footer's online or
// offline state and the reload prompt's visibility.
//
// Owned by the shell and made with it; its timers are the `HealthRetry`,
// `HealthPoll` and `SessionRetry` one-shots on the shared clock.
class HealthWatch : public QObject {
  Q_OBJECT
public:
  explicit HealthWatch(App& app);

  // Connects the server client's update demand and its lost-server signal.
  void wire_client();

  const HealthView& health() const { return _health; }
  // No value while the server accepts this client's version.
  const std::optional<UpdateDemand>& upgrade() const { return _upgrade; }
  bool online() const;
  bool title_started() const { return _title_started; }

  // The title's start: the first health check, then the session and the
  // player's games when online; the shell's `title_start_finished` follows.
  QCoro::Task<void> title_start();
  void apply(const HealthView& answer, bool retrying);
  // The footer state and the update notice, onto the title shown now.
  void apply_to_title();
  // The title was just shown again: with the server offline, or with no
  // answer known, it keeps asking until the server answers.
  void title_shown();

  static QString footer_server_version(const HealthView& answer);
  bool new_version_available() const;
  void reload_page();
  void update_reload_prompt();

  void schedule_retry();
  void stop_retry();
  bool is_retrying() const;
  void schedule_poll();
  void stop_poll();
  bool is_polling() const;

  void on_update_pressed(const QString& url);

private:
  QCoro::Task<void> _title_check();
  void _on_retry();
  QCoro::Task<void> _on_poll();
  void _on_upgrade_required(const QString& message, const QString& download_url);
  // A request found no server: health is checked again at once.
  QCoro::Task<void> _recheck();
  // A saved session whose check got no verdict is tried again later.
  void _schedule_session_retry();
  QCoro::Task<void> _retry_session();

  App& _app;
  Timer* _retry = nullptr;
  Timer* _poll = nullptr;
  Timer* _session_retry = nullptr;

  HealthView _health;
  std::optional<UpdateDemand> _upgrade;
  bool _title_started = false;
  bool _retrying = false;
  bool _checking = false;
  bool _news_asked = false;
  QString _announced_version;
};
