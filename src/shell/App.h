#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// The screens are held through QPointer, which needs their complete types
// wherever this header is read (the moc's output included); the overlays come
// complete too, for the callers of the operations that hand them out.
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
#include "shell/HealthWatch.h"
#include "shell/title/TitleScreen.h"

class Button;
class ColorRect;
class GameClient;
class GamesRouting;
class HealthWatch;
class ModesDrawer;
class NewsFeed;
class Notifications;
class OverlayHost;
class PlayFlows;
class SettingsPanel;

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
// ReloadPrompt, Overlay (sign-in drawer, suggestion form), News, Notifications
// (toasts, ribbons, confirm panels) and, while open, SettingsLayer above
// everything; beside them the server client and the three parts below, which
// hold the shell's timers.
//
// App.cpp has start-up and the screens; the rest of the work is done by the
// parts the shell owns, each in its own file: the HealthWatch (the server's
// health, its retry and poll, the saved session's retry and the reload
// prompt), the PlayFlows (quick, bot, tutorial and resumed matches, the
// player's games and, through GamesRouting, hosting and joining) and the
// OverlayHost (sign-in drawer, settings modal, suggestion form, confirm
// panels, toasts, back and quit). The public operations below stay the one
// face the rest of the program and the tests use; each hands the work on.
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

  // The packaged pictures the title's first frame draws (the island behind
  // it, the title's own art), in the order the start needs them: the program
  // hands them to ResourceCache::prefetch as it starts, so they decode on
  // worker threads while the window and the title are built.
  static QStringList start_pictures();

  // Settings a host may change before the shell enters the tree.
  bool auto_start = true;
  bool open_links = true;
  bool animate_drawer = true;
  double health_retry_seconds = 5.0;
  double health_poll_seconds = 300.0;
  std::function<void()> quit_hook;

  // ---- Shared with the routing of the games browser and the lobby ----------
  GameClient* client() const { return _client; }
  // What the shell does with the browser's and the lobby's intents and the lobby events.
  GamesRouting* routing() const;
  NewsFeed* news() const { return _news; }
  Notifications* notifications() const { return _notes; }
  const QString& current_screen() const { return _current; }
  Control* screen() const { return _screen; }
  TitleScreen* title() const { return _title; }
  GamesScreen* games_screen() const { return _games; }
  LobbyScreen* lobby_screen() const { return _lobby; }
  Main* match_screen() const { return _match; }
  // Only one quick match, host or join request is out at a time.
  bool joining() const;
  void set_joining(bool on);
  // The profile's id, or the server client's player id when there is none.
  QString viewer_id() const;
  const PlayerProfileView& profile() const;
  const QList<OwnMatchView>& my_games() const;
  const QString& resuming_id() const;
  // A toast on the notification layer; returns its id.
  int toast(const QString& message);

  // ---- Screens --------------------------------------------------------------
  void show_screen(const QString& screen_name, bool live_flags = false);
  LobbyScreen* show_lobby(const LobbyView& lobby = {});
  // Given games replace the browser's cards (and given counts its counts).
  GamesScreen* show_games(const std::optional<QList<GameSummaryView>>& games = std::nullopt,
                          const std::optional<GameCountsView>& counts = std::nullopt);
  NewsScreen* open_news();
  CreditsScreen* open_credits();
  ModesDrawer* open_modes(const QString& tab = QString());
  void open_link(const QString& url);
  QString news_headline() const;

  // ---- Health, update and the reload prompt -----------------------------------
  const HealthView& health() const;
  const std::optional<UpdateDemand>& upgrade() const;
  bool title_started() const;
  void apply_health(const HealthView& answer, bool retrying = false);
  static QString footer_server_version(const HealthView& answer);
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
  QCoro::Task<void> resume_match(OwnMatchView game);
  QCoro::Task<void> refresh_my_games();
  void apply_my_games(const QList<OwnMatchView>& games);
  void apply_profile(const PlayerProfileView& new_profile);
  OwnMatchView active_game() const;
  OwnMatchView active_online_game() const;
  OwnMatchView active_bot_game() const;
  // When the server client's player is not the profile (a guest registered on
  // the way), the profile becomes it.
  void adopt_client_player();
  bool bot_busy() const;
  const QString& bot_busy_kind() const;
  bool quick_busy() const;
  bool abandon_busy() const;
  // A resume's lobby that is still waiting is shown as the lobby; true when
  // it took the lobby change (the routing asks this first).
  bool take_resumed_lobby(const LobbyView& lobby);

  // ---- Overlays, confirmations, back and quit ---------------------------------
  SignInDrawer* open_drawer(const QString& state = QString(), bool from_play = false, const QString& email = QString(),
                            const QString& next = NEXT_GAMES);
  void close_drawer();
  SignInDrawer* drawer() const;
  SettingsPanel* open_settings(const QString& section = QStringLiteral("display"));
  void close_settings();
  bool settings_open() const;
  SuggestionForm* open_suggestions();
  void close_suggestions(bool refocus = true);
  bool suggestions_open() const;
  SuggestionForm* suggestion_form() const;
  ResignPanel* open_abandon_confirm(const OwnMatchView& game = {});
  void close_abandon_confirm();
  bool abandon_confirm_open() const;
  ResignPanel* open_skip_tutorial();
  void close_skip_tutorial(bool refocus = false);
  bool skip_tutorial_open() const;
  ResignPanel* open_quit_confirm();
  void close_quit_confirm(bool refocus = false);
  bool quit_confirm_open() const;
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
  // The parts the shell owns do its work and reach the layers they fill; the
  // routing reads the focus hook; tests reach the hooks through AppTestAccess.
  friend class HealthWatch;
  friend class PlayFlows;
  friend class OverlayHost;
  friend class GamesRouting;
  friend class AppTestAccess;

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
  bool _open_external(const QString& url);
  Control* _overlay_layer() const { return _overlay; }

  bool _entered = false;

  ColorRect* _background = nullptr;
  Control* _screen_root = nullptr;
  Control* _prompt = nullptr;
  Button* _prompt_button = nullptr;
  Control* _overlay = nullptr;
  GameClient* _client = nullptr;
  NewsFeed* _news = nullptr;
  Notifications* _notes = nullptr;

  // The parts, made with the shell and owned by it (QObject children), so
  // each lives exactly as long as the shell: a coroutine of theirs that
  // checks a QPointer to the shell after every suspension is safe.
  OverlayHost* _overlays = nullptr;
  PlayFlows* _play = nullptr;
  HealthWatch* _watch = nullptr;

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

  // Test hooks: the window's focus as the attention request sees it (-1 asks
  // the window system, 0 unfocused, 1 focused) and the last address opened.
  int _focus_override = -1;
  QString _last_opened_url;

  // The cancel key reaches the open confirm before any control, text fields
  // included; watched from the moment the shell enters the scene.
  SceneEventWatch _keys{[this](QEvent* e) { return _cancel_confirm(e); }};
  bool _cancel_confirm(QEvent* event);
};
