#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include <qcoro/qcorotask.h>

// The screens and overlays are held through QPointer, which needs their
// complete types wherever this header is read (the moc's output included).
#include "account/SettingsModal.h"
#include "account/SignInDrawer.h"
#include "engine/Control.h"
#include "engine/SceneEventWatch.h"
#include "match/Main.h"
#include "news/CreditsScreen.h"
#include "news/NewsScreen.h"
#include "news/SuggestionForm.h"
#include "online/GamesScreen.h"
#include "online/LobbyScreen.h"
#include "panels/ResignPanel.h"
#include "shell/title/TitleScreen.h"

class Button;
class ColorRect;
class GameClient;
class GamesRouting;
class HBoxContainer;
class ModesDrawer;
class NewsFeed;
class Notifications;
class PanelContainer;
class SettingsPanel;
class Timer;

// The root of the program's window and the shell of the whole client. It owns
// the one session with the game server, the news feed and the notification
// layer, and shows exactly one screen at a time: the title, the open-games
// browser, the lobby, the match, the news page or the credits page. Screens
// never talk to the server; they emit intents, and the shell turns them into
// server-client calls and hands the answers back through their setters (only
// while the same screen is still the current one).
//
//   auto* app = new App();
//   window.root()->add_child(app);          // reads the flags and starts here
//   app->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
//
// Children, lowest first: Background, Screen (holds the current screen),
// ReloadPrompt, Overlay (sign-in drawer, suggestion form), the server client
// and the three timers, News, Notifications (toasts, ribbons, confirm panels)
// and, while open, SettingsLayer above everything.
//
// The health rules, the play flows and the overlays live in AppHealth.cpp,
// AppPlay.cpp and AppOverlays.cpp; App.cpp has start-up and the screens.
class App : public Control {
  Q_OBJECT
public:
  // Screens.
  static inline const QString SCREEN_TITLE = QStringLiteral("title");
  static inline const QString SCREEN_GAMES = QStringLiteral("games");
  static inline const QString SCREEN_LOBBY = QStringLiteral("lobby");
  static inline const QString SCREEN_GAME = QStringLiteral("game");
  static inline const QString SCREEN_NEWS = QStringLiteral("news");
  static inline const QString SCREEN_CREDITS = QStringLiteral("credits");
  // The screens on which the web health poll runs and the reload prompt may show.
  static inline const QStringList PROMPT_SCREENS = {SCREEN_TITLE, SCREEN_GAMES, SCREEN_LOBBY};

  // Health and the reload prompt.
  static inline const QString RELOAD_PROMPT_TEXT = QStringLiteral("A new version of Duneholme is out");
  static inline const QString RELOAD_TEXT = QStringLiteral("Reload");
  static inline const QString UPDATE_REASON = QStringLiteral("Update required: v%1 or newer");
  static constexpr double PROMPT_TOP = 6.0;
  static constexpr int PROMPT_FONT = 17;
  static constexpr int PROMPT_BUTTON_FONT = 19;
  static constexpr double PROMPT_BUTTON_HEIGHT = 34.0;
  static constexpr double PROMPT_BUTTON_WIDTH = 104.0;
  static constexpr double MIN_TIMER_SECONDS = 0.05;

  // Play.
  static constexpr double START_TIMEOUT_SECONDS = 20.0;
  static inline const QString START_TIMEOUT_TOAST = QStringLiteral("Couldn't join the match. Try again.");
  static inline const QString KIND_BOT = QStringLiteral("bot");
  static inline const QString KIND_TUTORIAL = QStringLiteral("tutorial");

  // Overlays.
  static inline const QString ACCOUNT_DELETED_TOAST = QStringLiteral("Your account was deleted.");
  static inline const QString NEXT_QUICK = QStringLiteral("quick");
  static inline const QString NEXT_GAMES = QStringLiteral("games");

  explicit App(QGraphicsItem* parent = nullptr);
  ~App() override;

  // Settings a host may change before the shell enters the tree.
  bool auto_start = true;
  bool open_links = true;
  bool animate_drawer = true;
  double health_retry_seconds = 5.0;
  double health_poll_seconds = 300.0;
  std::function<void()> quit_hook;
  int focus_override = -1;

  // Inspection values.
  int attention_calls = 0;
  int quit_count = 0;
  QString last_opened_url;

  // ---- Shared with the routing of the games browser and the lobby ----------
  GameClient* client() const { return _client; }
  // What the shell does with the browser's and the lobby's intents and the lobby events.
  GamesRouting* routing() const { return _routing; }
  NewsFeed* news() const { return _news; }
  Notifications* notifications() const { return _notes; }
  const QString& current_screen() const { return _current; }
  Control* screen() const { return _screen; }
  TitleScreen* title() const { return _title; }
  GamesScreen* games_screen() const { return _games; }
  LobbyScreen* lobby_screen() const { return _lobby; }
  Main* match_screen() const { return _match; }
  // Only one quick match, host or join request is out at a time.
  bool joining() const { return _joining; }
  void set_joining(bool on) { _joining = on; }
  // The profile's id, or the server client's player id when there is none.
  QString viewer_id() const;
  const QVariantMap& profile() const { return _profile; }
  const QVariantList& my_games() const { return _my_games; }
  const QString& resuming_id() const { return _resuming_id; }
  // A toast on the notification layer; returns its id.
  int toast(const QString& message);

  // ---- Screens --------------------------------------------------------------
  void show_screen(const QString& screen_name, bool live_flags = false);
  LobbyScreen* show_lobby(const QVariantMap& lobby = {});
  GamesScreen* show_games(const QVariant& games = QVariant(), const QVariant& counts = QVariant());
  NewsScreen* open_news();
  CreditsScreen* open_credits();
  ModesDrawer* open_modes(const QString& tab = QString());
  void open_link(const QString& url);
  QString news_headline() const;

  // ---- Health, update and the reload prompt -----------------------------------
  const QVariantMap& health() const { return _health; }
  const QVariantMap& upgrade() const { return _upgrade; }
  bool title_started() const { return _title_started; }
  void apply_health(const QVariantMap& answer, bool retrying = false);
  static QString footer_server_version(const QVariantMap& answer);
  bool new_version_available() const;
  void reload_page();
  void stop_health_retry();
  void stop_health_poll();
  bool is_retrying_health() const;
  bool is_polling_health() const;
  bool reload_prompt_visible() const;
  Button* reload_prompt_button() const { return _prompt_button; }
  Control* reload_prompt() const { return _prompt; }

  // ---- Play flows -------------------------------------------------------------
  QCoro::Task<void> quick_match();
  QCoro::Task<void> start_bot_match(QString level = QString());
  QCoro::Task<void> start_tutorial(int chapter = 1);
  QCoro::Task<void> resume_match(QVariantMap game);
  QCoro::Task<void> refresh_my_games();
  void apply_my_games(const QVariantList& games);
  void apply_profile(const QVariantMap& new_profile);
  QVariantMap active_game() const;
  QVariantMap active_online_game() const;
  QVariantMap active_bot_game() const;
  // When the server client's player is not the profile (a guest registered on
  // the way), the profile becomes it.
  void adopt_client_player();
  bool bot_busy() const { return _bot_busy; }
  const QString& bot_busy_kind() const { return _bot_kind; }
  bool quick_busy() const { return _quick_busy; }
  bool abandon_busy() const { return _abandon_busy; }
  // A resume's lobby that is still waiting is shown as the lobby; true when
  // it took the lobby change (the routing asks this first).
  bool take_resumed_lobby(const QVariantMap& lobby);

  // ---- Overlays, confirmations, back and quit ---------------------------------
  SignInDrawer* open_drawer(const QString& state = QString(), bool from_play = false, const QString& email = QString(),
                            const QString& next = NEXT_GAMES);
  void close_drawer();
  SignInDrawer* drawer() const { return _drawer; }
  SettingsPanel* open_settings(const QString& section = QStringLiteral("display"));
  void close_settings();
  bool settings_open() const;
  SuggestionForm* open_suggestions();
  void close_suggestions(bool refocus = true);
  bool suggestions_open() const;
  SuggestionForm* suggestion_form() const { return _suggestions; }
  ResignPanel* open_abandon_confirm(const QVariantMap& game = {});
  void close_abandon_confirm();
  bool abandon_confirm_open() const { return _abandon_id >= 0; }
  ResignPanel* open_skip_tutorial();
  void close_skip_tutorial(bool refocus = false);
  bool skip_tutorial_open() const { return _skip_id >= 0; }
  ResignPanel* open_quit_confirm();
  void close_quit_confirm(bool refocus = false);
  bool quit_confirm_open() const { return _quit_id >= 0; }
  QString go_back();
  void quit();

  // Writes the tutorial's progress ("tutorial"); "skipped" never replaces "done".
  static void mark_tutorial(const QString& state);

signals:
  // A screen was just built and entered the screen root: the games and lobby
  // routing connects its intents here.
  void games_built(GamesScreen* games);
  void lobby_built(LobbyScreen* lobby);
  void match_built(Main* match);
  // The match screen asks for the taskbar's attention (the viewer's turn began).
  void attention_wanted();
  // The title start (first health check, then the session and the player's
  // games when online) has finished.
  void title_start_finished();

protected:
  void entered_scene() override;
  void left_scene() override;

private:
  void _enter_tree();
  void _read_flags();
  void _build_reload_prompt();
  void _free_screen();
  void _build_title();
  void _wire_title();
  void _setup_title();
  void _build_games();
  void _build_lobby();
  void _build_match(bool live_flags);
  void _build_news();
  void _build_credits();
  void _close_screen_overlays();
  bool _open_external(const QString& url);

  // Health.
  QCoro::Task<void> _title_start();
  QCoro::Task<void> _title_health_check();
  void _schedule_health_retry();
  void _schedule_health_poll();
  void _on_health_retry();
  QCoro::Task<void> _on_health_poll();
  void _apply_title_health();
  void _update_reload_prompt();
  void _on_upgrade_required(const QString& message, const QString& download_url);
  // A request found no server: health is checked again at once.
  QCoro::Task<void> _recheck_health();
  // A saved session whose check got no verdict is tried again later.
  void _schedule_session_retry();
  QCoro::Task<void> _retry_session();
  void _on_update_pressed(const QString& url);

  // Play.
  void _on_play_pressed();
  void _on_vs_pressed();
  void _on_lobby_pressed();
  void _on_fight_pressed(const QString& level);
  QCoro::Task<void> _start_game(QString kind, QString level, int chapter);
  void _set_resuming_id(const QString& id);
  void _set_bot_busy(bool on, const QString& kind = QString());
  void _set_quick_busy(bool on);
  void _on_joined();
  void _on_start_timeout();
  void _on_action_failed(const QString& message);
  QCoro::Task<void> _on_count_requested();
  QCoro::Task<void> _abandon();
  void _push_title_play_state();

  // Overlays.
  int _push_confirm(ResignPanel* panel);
  void _dismiss_toast_or_ribbon();
  void _close_confirm(int& id);
  QCoro::Task<bool> _suggestion_session();
  static QCoro::Task<bool> _suggestion_step(QPointer<App> app);
  // The settings modal as the title and the match menu both open it, and the
  // suggestion form as the title opens it; the caller places and wires them.
  // The form carries the client, the player's e-mail when they have an
  // account, a guest made before it sends when they have none, and the phone
  // fit on a phone.
  SettingsModal* new_settings_modal(const QString& section);
  SuggestionForm* new_suggestion_form();
  // The match screen's makers of the two: fitted to the room the screen
  // gives its forms, and the form sends with the match's own session.
  void _wire_match_forms(Main* match);
  void _on_drawer_closed();
  void _on_drawer_finished();
  void _on_drawer_session_changed();
  void _on_account_deleted();
  bool _cancel_confirm(QEvent* event);

  bool _entered = false;

  ColorRect* _background = nullptr;
  Control* _screen_root = nullptr;
  Control* _prompt = nullptr;
  Button* _prompt_button = nullptr;
  Control* _overlay = nullptr;
  GameClient* _client = nullptr;
  GamesRouting* _routing = nullptr;
  Timer* _start_timeout = nullptr;
  Timer* _health_retry = nullptr;
  Timer* _health_poll = nullptr;
  Timer* _session_retry = nullptr;
  NewsFeed* _news = nullptr;
  Notifications* _notes = nullptr;

  // Flags.
  bool _live_start = false;
  bool _tutorial_flag = false;
  QString _server_source;

  // The current screen.
  QString _current;
  QPointer<Control> _screen;
  QPointer<TitleScreen> _title;
  QPointer<GamesScreen> _games;
  QPointer<LobbyScreen> _lobby;
  QPointer<Main> _match;
  QPointer<NewsScreen> _news_page;
  QPointer<CreditsScreen> _credits_page;

  // Health.
  QVariantMap _health;
  QVariantMap _upgrade;
  bool _title_started = false;
  bool _retrying = false;
  bool _checking = false;
  bool _news_asked = false;
  QString _announced_version;

  // Play.
  QVariantMap _profile;
  QVariantList _my_games;
  QString _resuming_id;
  QString _timed_id;
  bool _bot_busy = false;
  QString _bot_kind;
  bool _quick_busy = false;
  bool _joining = false;
  int _my_games_serial = 0;
  bool _abandon_busy = false;

  // Overlays.
  QPointer<SignInDrawer> _drawer;
  bool _drawer_from_play = false;
  QString _drawer_next;
  QPointer<SettingsModal> _settings;
  QPointer<SuggestionForm> _suggestions;
  int _abandon_id = -1;
  int _skip_id = -1;
  int _quit_id = -1;
  QVariantMap _abandon_game;
  // The cancel key reaches the open confirm before any control, text fields included.
  SceneEventWatch _keys{[this](QEvent* e) { return _cancel_confirm(e); }};
};
