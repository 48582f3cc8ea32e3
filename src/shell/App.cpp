#include "shell/App.h"

#include <QGraphicsScene>

#include "account/SettingsModal.h"
#include "account/SettingsPanel.h"
#include "account/SignInDrawer.h"
#include "board/BoardTerracesView.h"
#include "core/FrameClock.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "core/Timer.h"
#include "core/log/Log.h"
#include "engine/ColorRect.h"
#include "foundation/audio/MusicPlayer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/platform/LinkOpener.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "news/CreditsScreen.h"
#include "news/NewsFeed.h"
#include "news/NewsScreen.h"
#include "news/SuggestionForm.h"
#include "online/GamesScreen.h"
#include "online/LobbyScreen.h"
#include "shell/GamesRouting.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/TitleScreen.h"

namespace {

const Log::Named& app_log() {
  static const Log::Named log(QStringLiteral("app"));
  return log;
}

// A child that fills the shell and lets the pointer through to what is below.
Control* full_layer(const QString& name, App* parent) {
  auto* layer = new Control();
  layer->setObjectName(name);
  parent->add_child(layer);
  layer->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  layer->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  return layer;
}

}  // namespace

App::App(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("App"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

App::~App() { _keys.stop(); }

void App::entered_scene() {
  _keys.watch(scene());
  if (_entered) return;
  _entered = true;
  _enter_tree();
}

void App::left_scene() { _keys.stop(); }

void App::_enter_tree() {
  Log::setup();

  _background = new ColorRect(UiTokens::BG_PAGE);
  _background->setObjectName(QStringLiteral("Background"));
  add_child(_background);
  _background->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _background->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _screen_root = full_layer(QStringLiteral("Screen"), this);
  _build_reload_prompt();
  _overlay = full_layer(QStringLiteral("Overlay"), this);

  _client = new GameClient(this);
  _client->setObjectName(QStringLiteral("GameClient"));
  connect(_client, &GameClient::action_failed, this, &App::_on_action_failed);
  connect(_client, &GameClient::joined, this, &App::_on_joined);
  connect(_client, &GameClient::upgrade_required, this, &App::_on_upgrade_required);
  _routing = new GamesRouting(*this);

  _start_timeout = new Timer(this);
  _start_timeout->setObjectName(QStringLiteral("StartTimeout"));
  connect(_start_timeout, &Timer::timeout, this, &App::_on_start_timeout);
  _health_retry = new Timer(this);
  _health_retry->setObjectName(QStringLiteral("HealthRetry"));
  connect(_health_retry, &Timer::timeout, this, &App::_on_health_retry);
  _health_poll = new Timer(this);
  _health_poll->setObjectName(QStringLiteral("HealthPoll"));
  connect(_health_poll, &Timer::timeout, this, [this] { _on_health_poll(); });
  _session_retry = new Timer(this);
  _session_retry->setObjectName(QStringLiteral("SessionRetry"));
  connect(_session_retry, &Timer::timeout, this, [this] { _retry_session(); });
  connect(_client, &GameClient::server_unreached, this, [this] { _recheck_health(); });

  _news = new NewsFeed();
  _news->setObjectName(NewsFeed::NODE_NAME);
  connect(_news, &NewsFeed::changed, this, [this] {
    if (!_title) return;
    _title->set_news_unread(_news->unread_count());
    _title->set_news_headline(news_headline());
  });

  _notes = new Notifications();
  _notes->setObjectName(QStringLiteral("Notifications"));
  add_child(_notes);
  _notes->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  _read_flags();
  _news->enter_tree(this);

  if (_live_start) {
    show_screen(SCREEN_GAME, true);
    return;
  }
  show_screen(SCREEN_TITLE);
  if (!auto_start) return;
  if (_tutorial_flag) {
    connect(
        this, &App::title_start_finished, this, [this] { start_tutorial(1); }, Qt::SingleShotConnection);
  }
  _title_start();
}

void App::_read_flags() {
  QString host_flag;
  bool host_given = false;
  for (const QString& arg : LaunchArgs::user()) {
    if (arg == QLatin1String("--sandbox") || arg == QLatin1String("--live")) {
      _live_start = true;
    } else if (arg == QLatin1String("--tutorial")) {
      _tutorial_flag = true;
    } else if (arg.startsWith(QLatin1String("--host="))) {
      host_flag = arg.mid(7);
      host_given = true;
    } else if (arg.startsWith(QLatin1String("--profile="))) {
      _client->profile = arg.mid(10);
    } else if (arg.startsWith(QLatin1String("--token="))) {
      _client->use_token(arg.mid(8));
    } else if (arg.startsWith(QLatin1String("--news="))) {
      _news->source = arg.mid(7);
    }
  }
  if (host_given) _client->host = host_flag;
  _server_source = host_given ? QStringLiteral("flag") : GameClient::default_host_source();
  _news->host = _client->host;
  app_log().info(QStringLiteral("Server %1 (%2)").arg(_client->host, _server_source),
                 {{QStringLiteral("event"), QStringLiteral("server_url")},
                  {QStringLiteral("host"), _client->host},
                  {QStringLiteral("source"), _server_source}});
}

QString App::viewer_id() const {
  const QString id = Rec::text(_profile, QStringLiteral("id"));
  if (!id.isEmpty()) return id;
  return _client ? _client->player_id() : QString();
}

int App::toast(const QString& message) { return _notes ? _notes->push_toast(message) : -1; }

// ---- Screens ------------------------------------------------------------------------------------

void App::show_screen(const QString& screen_name, bool live_flags) {
  const QString previous = _current;
  _close_screen_overlays();
  if (screen_name != SCREEN_TITLE) stop_health_retry();
  if (!PROMPT_SCREENS.contains(screen_name)) stop_health_poll();
  _free_screen();
  _current = screen_name;
  if (screen_name != SCREEN_GAME) MusicPlayer::ask(QStringLiteral("title"));

  if (screen_name == SCREEN_GAME) {
    _build_match(live_flags);
  } else if (screen_name == SCREEN_LOBBY) {
    _build_lobby();
  } else if (screen_name == SCREEN_GAMES) {
    _build_games();
  } else if (screen_name == SCREEN_NEWS) {
    _build_news();
  } else if (screen_name == SCREEN_CREDITS) {
    _build_credits();
  } else {
    _current = SCREEN_TITLE;
    _build_title();
  }

  _update_reload_prompt();
  _schedule_health_poll();
  app_log().info(QStringLiteral("Screen %1 → %2").arg(previous.isEmpty() ? QStringLiteral("none") : previous, _current),
                 {{QStringLiteral("event"), QStringLiteral("screen_changed")},
                  {QStringLiteral("screen"), _current},
                  {QStringLiteral("from"), previous},
                  {QStringLiteral("live_flags"), live_flags}});
}

void App::_free_screen() {
  if (Control* old = _screen) {
    _screen_root->remove_child(old);
    old->hide();
    old->deleteLater();
  }
  _screen = nullptr;
  _title = nullptr;
  _games = nullptr;
  _lobby = nullptr;
  _match = nullptr;
  _news_page = nullptr;
  _credits_page = nullptr;
}

// Puts a freshly made screen under the screen root, filling it.
static void place_screen(Control* root, Control* screen) {
  root->add_child(screen);
  screen->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
}

void App::_build_match(bool live_flags) {
  auto* match = new Main();
  match->client = _client;
  match->live_flags = live_flags;
  connect(match, &Main::match_left, this, [this] { show_screen(SCREEN_TITLE); });
  connect(match, &Main::title_requested, this, [this] { show_screen(SCREEN_TITLE); });
  connect(match, &Main::attention_wanted, this, &App::attention_wanted);
  // The in-match menu opens the same settings modal and suggestion form as the
  // title, as layers of the match screen.
  _wire_match_forms(match);
  _match = match;
  _screen = match;
  place_screen(_screen_root, match);
  emit match_built(match);
}

void App::_build_lobby() {
  auto* lobby = new LobbyScreen();
  lobby->set_backdrop(TitleScreen::backdrop_board());
  _lobby = lobby;
  _screen = lobby;
  place_screen(_screen_root, lobby);
  lobby->focus_first();
  emit lobby_built(lobby);
}

void App::_build_games() {
  auto* games = new GamesScreen();
  games->set_backdrop(TitleScreen::backdrop_board());
  _games = games;
  _screen = games;
  connect(games, &GamesScreen::back_requested, this, [this] { show_screen(SCREEN_TITLE); });
  connect(games, &GamesScreen::resume_requested, this, [this](const QVariantMap& game) { resume_match(game); });
  connect(games, &GamesScreen::bot_requested, this, [this] { start_bot_match(); });
  place_screen(_screen_root, games);
  games->apply_mine(_my_games);
  games->set_resuming(_resuming_id);
  games->focus_first();
  emit games_built(games);
  if (auto_start) games->start_polling();
}

void App::_build_news() {
  auto* page = new NewsScreen();
  page->setObjectName(QStringLiteral("NewsPage"));
  page->feed = _news;
  _news_page = page;
  _screen = page;
  connect(page, &NewsScreen::back_requested, this, [this] {
    show_screen(SCREEN_TITLE);
    if (_title) _title->focus_news();
  });
  connect(page, &NewsScreen::link_clicked, this, &App::open_link);
  place_screen(_screen_root, page);
  page->focus_first();
  _news->refresh(false);
}

void App::_build_credits() {
  auto* page = new CreditsScreen();
  page->setObjectName(QStringLiteral("CreditsPage"));
  _credits_page = page;
  _screen = page;
  connect(page, &CreditsScreen::back_requested, this, [this] {
    show_screen(SCREEN_TITLE);
    if (_title) _title->focus_credits();
  });
  connect(page, &CreditsScreen::link_clicked, this, &App::open_link);
  place_screen(_screen_root, page);
  page->focus_first();
}

void App::_build_title() {
  auto* title = new TitleScreen();
  _title = title;
  _screen = title;
  _wire_title();
  place_screen(_screen_root, title);
  _setup_title();
}

void App::_wire_title() {
  TitleScreen* t = _title;
  connect(t, &TitleScreen::play_pressed, this, &App::_on_play_pressed);
  connect(t, &TitleScreen::vs_pressed, this, &App::_on_vs_pressed);
  connect(t, &TitleScreen::lobby_pressed, this, &App::_on_lobby_pressed);
  connect(t, &TitleScreen::fight_pressed, this, &App::_on_fight_pressed);
  connect(t, &TitleScreen::tutorial_pressed, this, [this](int chapter) { start_tutorial(chapter); });
  connect(t, &TitleScreen::skip_pressed, this, [this] { open_skip_tutorial(); });
  connect(t, &TitleScreen::count_requested, this, [this] { _on_count_requested(); });
  connect(t, &TitleScreen::profile_pressed, this, [this] { open_drawer(); });
  connect(t, &TitleScreen::quit_pressed, this, &App::quit);
  connect(t, &TitleScreen::settings_pressed, this, [this] { open_settings(QStringLiteral("display")); });
  connect(t, &TitleScreen::update_pressed, this, &App::_on_update_pressed);
  connect(t, &TitleScreen::resume_pressed, this, [this](const QVariantMap& game) { resume_match(game); });
  connect(t, &TitleScreen::abandon_pressed, this, [this](const QVariantMap& game) { open_abandon_confirm(game); });
  connect(t, &TitleScreen::news_pressed, this, [this] { open_news(); });
  connect(t, &TitleScreen::credits_pressed, this, [this] { open_credits(); });
  connect(t, &TitleScreen::suggestions_pressed, this, [this] { open_suggestions(); });
}

void App::_setup_title() {
  TitleScreen* t = _title;
  t->set_news_unread(_news->unread_count());
  t->set_news_headline(news_headline());
  _apply_title_health();
  t->set_profile(_profile);
  _push_title_play_state();
  t->focus_first();
  if (auto_start) t->start_polling();
  if (_title_started) {
    FrameClock::instance().defer(this, [this] { refresh_my_games(); });
    // Back on the title with the server offline, or with no answer known (an
    // offline first answer that came while another screen was shown is
    // dropped): the title keeps asking until the server answers.
    if (!_checking && !Rec::truth(_health, QStringLiteral("online"))) _schedule_health_retry();
  }
}

LobbyScreen* App::show_lobby(const QVariantMap& lobby) {
  if (_current != SCREEN_LOBBY || !_lobby) show_screen(SCREEN_LOBBY);
  if (!_lobby) return nullptr;
  _lobby->bind(lobby, viewer_id());
  _lobby->focus_first();
  return _lobby;
}

GamesScreen* App::show_games(const QVariant& games, const QVariant& counts) {
  if (_current != SCREEN_GAMES || !_games) show_screen(SCREEN_GAMES);
  if (!_games) return nullptr;
  if (Rec::is_list(games)) {
    _games->apply_games(games.toList(), counts);
    _games->focus_first();
  }
  return _games;
}

NewsScreen* App::open_news() {
  if (_current != SCREEN_NEWS || !_news_page) show_screen(SCREEN_NEWS);
  return _news_page;
}

CreditsScreen* App::open_credits() {
  if (_current != SCREEN_CREDITS || !_credits_page) show_screen(SCREEN_CREDITS);
  return _credits_page;
}

ModesDrawer* App::open_modes(const QString& tab) {
  if (_current != SCREEN_TITLE || !_title) show_screen(SCREEN_TITLE);
  if (!_title) return nullptr;
  return _title->open_modes(tab);
}

void App::open_link(const QString& url) {
  last_opened_url = url;
  app_log().info(QStringLiteral("Opening a link %1").arg(url),
                 {{QStringLiteral("event"), QStringLiteral("link_opened")}, {QStringLiteral("url"), url}});
  _open_external(url);
}

// Links and download addresses come from files and from the server, so only
// web addresses ever reach the system's opener; anything else is logged.
bool App::_open_external(const QString& url) {
  if (url.isEmpty()) return false;
  if (!LinkOpener::is_openable(url)) {
    app_log().warn(QStringLiteral("Refused to open %1: only http and https addresses are opened").arg(url),
                   {{QStringLiteral("event"), QStringLiteral("link_refused")}, {QStringLiteral("url"), url}});
    return false;
  }
  return open_links && LinkOpener::open(url);
}

QString App::news_headline() const {
  if (!_news || _news->posts.isEmpty()) return QString();
  return Rec::text(Rec::map(_news->posts.first()), QStringLiteral("title"));
}
