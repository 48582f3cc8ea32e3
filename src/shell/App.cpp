/*
 * Runs the application's shell: it keeps one screen at a time under a screen root, with the reload
 * prompt, an overlay layer and the notifications stacked above. The first entry into a scene
 * builds these layers, the client and the news feed, reads the launch flags and shows the first
 * screen. Later changes of screen go through show_screen, which closes overlays, drops the old
 * screen and builds the next. Play, server health and overlays are handled by three helper parts,
 * to which App forwards calls. A typed screen pointer is null unless that screen is up.
 */
#include "shell/App.h"

#include <QGraphicsScene>

#include "account/SettingsModal.h"
#include "account/SettingsPanel.h"
#include "account/SignInDrawer.h"
#include "board/BoardTerracesView.h"
#include "core/FrameClock.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "core/log/Log.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/ResourceCache.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/audio/MusicPlayer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/platform/LinkOpener.h"
#include "foundation/uikit/TextStyle.h"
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
#include "shell/HealthWatch.h"
#include "shell/OverlayHost.h"
#include "shell/PlayFlows.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/TitleScreen.h"

namespace {

// Made at the first call, so it does not depend on the order in which static objects are
// initialised.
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

// Paths are appended folder by folder, so moving a folder in the list moves its pictures in the
// result.
QStringList App::start_pictures() {
  QStringList pictures;
  // In the order the start needs them: the island's foam and the title's
  // ribbons while the title is built, then its scenery, village, units, fires
  // and the title's art, and last the terrain sheets, the largest by far,
  // which only the first paint draws.
  for (const char* folder :
       {"assets/tiny-swords/terrain", "assets/ui/modals", "assets/duneholme/wall", "assets/duneholme/decor",
        "assets/duneholme/water", "assets/duneholme/village", "assets/tiny-swords/units", "assets/duneholme/units",
        "assets/duneholme/structures", "assets/tiny-swords/fx", "assets/ui", "assets/tiny-swords/avatars",
        "assets/ui/heroes", "assets/duneholme/avatars", "assets/duneholme/terrain"})
    pictures << ResourceCache::pictures_in(QString::fromLatin1(folder));
  return pictures;
}

App::App(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("App"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  // The parts receive this App before it has a client, layers or a screen. The play flows and the
  // health watch are joined to the client later, by wire_client in _enter_tree.
  _overlays = new OverlayHost(*this);
  _play = new PlayFlows(*this);
  _watch = new HealthWatch(*this);
}

App::~App() { _keys.stop(); }

// Key watching restarts at every entry, because left_scene stops it, but the tree is built only at
// the first.
void App::entered_scene() {
  _keys.watch(scene());
  if (_entered) return;
  // Set before the build, so an entry arriving while it runs cannot build everything twice.
  _entered = true;
  _enter_tree();
}

void App::left_scene() { _keys.stop(); }

// Builds the shell in a fixed order: layers, client, feed, notifications, flags, then the first
// screen. The later steps use objects made by the earlier ones.
void App::_enter_tree() {
  Log::setup();

  // Siblings stack in the order they are added, so the background comes first, then the screen,
  // the reload prompt and the overlay layer.
  _background = new ColorRect(UiTokens::BG_PAGE);
  _background->setObjectName(QStringLiteral("Background"));
  add_child(_background);
  _background->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _screen_root = full_layer(QStringLiteral("Screen"), this);
  _build_reload_prompt();
  _overlay = full_layer(QStringLiteral("Overlay"), this);

  // Must exist before the wire_client calls and before _read_flags, which writes the profile,
  // token and host into it.
  _client = new GameClient(this);
  _client->setObjectName(QStringLiteral("GameClient"));
  _play->wire_client();
  _watch->wire_client();

  _news = new NewsFeed();
  _news->setObjectName(NewsFeed::NODE_NAME);
  connect(_news, &NewsFeed::changed, this, [this] {
    // The feed can change while another screen is up. Nothing is lost then, as _setup_title reads
    // the count and headline again for the next title.
    if (!_title) return;
    _title->set_news_unread(_news->unread_count());
    _title->set_news_headline(news_headline());
  });

  // Added last, so toasts lie above the overlay layer as well.
  _notes = new Notifications();
  _notes->setObjectName(QStringLiteral("Notifications"));
  add_child(_notes);
  _notes->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  // Comes after the client and the feed are made and before the feed enters the tree, so the feed
  // starts with the source and host from the flags.
  _read_flags();
  _news->enter_tree(this);

  // A live start skips the title and everything tied to it: with both --live and --tutorial, only
  // the match opens.
  if (_live_start) {
    show_screen(SCREEN_GAME, true);
    return;
  }
  show_screen(SCREEN_TITLE);
  // Without auto_start the title stands still: neither the health start nor the tutorial flag does
  // anything.
  if (!auto_start) return;
  // Connected before title_start, so the signal cannot be missed even if it comes at once. The
  // single-shot connection keeps a later signal from opening the tutorial again.
  if (_tutorial_flag) {
    connect(
        this, &App::title_start_finished, this, [this] { start_tutorial(1); }, Qt::SingleShotConnection);
  }
  _watch->title_start();
}

// Applies the launch flags to the client, the feed and the start fields. Unknown arguments are
// passed over, and when a value flag is repeated the last one wins.
void App::_read_flags() {
  QString host_flag;
  bool host_given = false;
  for (const QString& arg : LaunchArgs::user()) {
    if (arg == QLatin1String("--sandbox") || arg == QLatin1String("--live")) {
      _live_start = true;
    } else if (arg == QLatin1String("--tutorial")) {
      _tutorial_flag = true;
    } else if (arg.startsWith(QLatin1String("--host="))) {
      // The number is the length of the prefix: "--host=abc" yields "abc". The other value flags
      // are cut in the same way.
      host_flag = arg.mid(7);
      // Kept apart from the text, so that "--host=" with nothing after it still counts as given
      // and replaces the default host.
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
  // The feed takes the host from the client after the flag is applied, so both talk to the same
  // one.
  _news->host = _client->host;
  app_log().info(QStringLiteral("Server %1 (%2)").arg(_client->host, _server_source),
                 {{QStringLiteral("event"), QStringLiteral("server_url")},
                  {QStringLiteral("host"), _client->host},
                  {QStringLiteral("source"), _server_source}});
}

// The profile's id comes first, then the client's player id. The result is empty when neither is
// known, including before the client exists.
QString App::viewer_id() const {
  const QString id = profile().id();
  if (!id.isEmpty()) return id;
  return _client ? _client->player_id() : QString();
}

// Returns -1 while the notifications have not been built yet.
int App::toast(const QString& message) { return _notes ? _notes->push_toast(message) : -1; }

// ---- Screens ------------------------------------------------------------------------------------

void App::show_screen(const QString& screen_name, bool live_flags) {
  const QString previous = _current;
  // Overlays go before the screen is freed, because some of them, such as the match's forms, are
  // layers of that screen.
  _overlays->close_all();
  // Retrying belongs to the title alone, and polling to the screens listed in PROMPT_SCREENS;
  // leaving them stops the work.
  if (screen_name != SCREEN_TITLE) stop_health_retry();
  if (!PROMPT_SCREENS.contains(screen_name)) stop_health_poll();
  _free_screen();
  // Set before the build, so listeners of match_built, lobby_built and games_built already see the
  // new name.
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
    // An unknown name also lands here, so the name stored above is put right to match the screen
    // that is built.
    _current = SCREEN_TITLE;
    _build_title();
  }

  // Runs once the new screen stands and _current is final, so the prompt and the poll go by the
  // new screen and not the old one.
  _watch->update_reload_prompt();
  _watch->schedule_poll();
  app_log().info(QStringLiteral("Screen %1 → %2").arg(previous.isEmpty() ? QStringLiteral("none") : previous, _current),
                 {{QStringLiteral("event"), QStringLiteral("screen_changed")},
                  {QStringLiteral("screen"), _current},
                  {QStringLiteral("from"), previous},
                  {QStringLiteral("live_flags"), live_flags}});
}

// Takes the current screen down and clears the pointers to it. With no screen up it only clears.
void App::_free_screen() {
  if (Control* old = _screen) {
    _screen_root->remove_child(old);
    old->hide();
    // Deletion waits for the event loop, since the call often comes from a signal of this very
    // screen, such as back_requested or match_left. Deleting it at once would destroy the sender
    // in the middle of its own signal; until then it is detached and hidden.
    old->deleteLater();
  }
  _screen = nullptr;
  // These point to the same object as _screen, so one left set would dangle after the deletion.
  _title = nullptr;
  _games = nullptr;
  _lobby = nullptr;
  _match = nullptr;
  _news_page = nullptr;
  _credits_page = nullptr;
}

// Puts a freshly made screen under the screen root, filling it.
static void place_screen(Control* root, Control* screen) {
  // Joins the root first, so the preset is applied to a screen that already has its parent.
  root->add_child(screen);
  screen->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
}

// Gives the match its client and flags and connects its signals before placing it, so it is fully
// set up when it enters the tree.
void App::_build_match(bool live_flags) {
  auto* match = new Main();
  match->client = _client;
  match->live_flags = live_flags;
  connect(match, &Main::match_left, this, [this] { show_screen(SCREEN_TITLE); });
  connect(match, &Main::title_requested, this, [this] { show_screen(SCREEN_TITLE); });
  connect(match, &Main::attention_wanted, this, &App::attention_wanted);
  // The in-match menu opens the same settings modal and suggestion form as the
  // title, as layers of the match screen.
  _overlays->wire_match_forms(match);
  // Both pointers are set before placement, so code that runs while the match enters the tree can
  // already find it.
  _match = match;
  _screen = match;
  place_screen(_screen_root, match);
  // Sent last, when listeners get a match that is in the tree.
  emit match_built(match);
}

// Builds the lobby without any data; show_lobby binds the view afterwards.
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
  connect(games, &GamesScreen::resume_requested, this, [this](const OwnMatchView& game) { resume_match(game); });
  connect(games, &GamesScreen::bot_requested, this, [this] { start_bot_match(); });
  place_screen(_screen_root, games);
  // Fills the page with the player's games already held by the play flows, so it has something to
  // show before polling brings an answer.
  games->apply_mine(my_games());
  games->set_resuming(resuming_id());
  games->focus_first();
  emit games_built(games);
  if (auto_start) games->start_polling();
}

// Builds the news page over the shared feed, which outlives it, so posts and the unread count
// carry over between visits.
void App::_build_news() {
  auto* page = new NewsScreen();
  page->setObjectName(QStringLiteral("NewsPage"));
  page->feed = _news;
  _news_page = page;
  _screen = page;
  connect(page, &NewsScreen::back_requested, this, [this] {
    show_screen(SCREEN_TITLE);
    // show_screen has made a new title by now, so the focus goes to that one; the check covers a
    // title that is not up.
    if (_title) _title->focus_news();
  });
  connect(page, &NewsScreen::link_clicked, this, &App::open_link);
  place_screen(_screen_root, page);
  page->focus_first();
  // Asked for only after the page is in place, so the page is there when an answer changes the
  // feed.
  _news->refresh(false);
}

// Follows the news page's pattern, including the return of the focus to the entry it was opened
// from, but needs no feed.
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

// Wires the title before placing it and fills it after. _title must be set first, as both helpers
// read it.
void App::_build_title() {
  auto* title = new TitleScreen();
  _title = title;
  _screen = title;
  _wire_title();
  place_screen(_screen_root, title);
  _setup_title();
}

// Qt drops these connections when the title is destroyed, so each new title has to be wired again.
// Lambdas stand where the called method needs a fixed argument or has defaults that a signal would
// not supply.
void App::_wire_title() {
  TitleScreen* t = _title;
  connect(t, &TitleScreen::play_pressed, _play, &PlayFlows::on_play_pressed);
  connect(t, &TitleScreen::vs_pressed, _play, &PlayFlows::on_vs_pressed);
  connect(t, &TitleScreen::lobby_pressed, _play, &PlayFlows::on_lobby_pressed);
  connect(t, &TitleScreen::fight_pressed, _play, &PlayFlows::on_fight_pressed);
  connect(t, &TitleScreen::tutorial_pressed, this, [this](int chapter) { start_tutorial(chapter); });
  connect(t, &TitleScreen::skip_pressed, this, [this] { open_skip_tutorial(); });
  connect(t, &TitleScreen::count_requested, this, [this] { _play->on_count_requested(); });
  connect(t, &TitleScreen::profile_pressed, this, [this] { open_drawer(); });
  connect(t, &TitleScreen::quit_pressed, this, &App::quit);
  connect(t, &TitleScreen::settings_pressed, this, [this] { open_settings(QStringLiteral("display")); });
  connect(t, &TitleScreen::update_pressed, _watch, &HealthWatch::on_update_pressed);
  connect(t, &TitleScreen::resume_pressed, this, [this](const OwnMatchView& game) { resume_match(game); });
  connect(t, &TitleScreen::abandon_pressed, this, [this](const OwnMatchView& game) { open_abandon_confirm(game); });
  connect(t, &TitleScreen::news_pressed, this, [this] { open_news(); });
  connect(t, &TitleScreen::credits_pressed, this, [this] { open_credits(); });
  connect(t, &TitleScreen::suggestions_pressed, this, [this] { open_suggestions(); });
}

// Pushes state kept elsewhere into the new title: news, health, profile and play state. A title is
// rebuilt at each visit and remembers nothing from the last.
void App::_setup_title() {
  TitleScreen* t = _title;
  t->set_news_unread(_news->unread_count());
  t->set_news_headline(news_headline());
  _watch->apply_to_title();
  t->set_profile(profile());
  _play->push_title_play_state();
  t->focus_first();
  if (auto_start) t->start_polling();
  // On a normal start _enter_tree shows the first title before it calls title_start, so this
  // branch serves the later returns to the title.
  if (_watch->title_started()) {
    // Put off, so the refresh does not run in the middle of building the screen.
    FrameClock::instance().defer(this, [this] { refresh_my_games(); });
    // Back on the title with the server offline, or with no answer known:
    // the title keeps asking until the server answers.
    _watch->title_shown();
  }
}

// A lobby already on screen is bound again in place, so an update does not rebuild the screen or
// close overlays.
LobbyScreen* App::show_lobby(const LobbyView& lobby) {
  if (_current != SCREEN_LOBBY || !_lobby) show_screen(SCREEN_LOBBY);
  // Looked at again after show_screen, since a listener of lobby_built may already have moved on
  // to another screen.
  if (!_lobby) return nullptr;
  _lobby->bind(lobby, viewer_id());
  _lobby->focus_first();
  return _lobby;
}

GamesScreen* App::show_games(const std::optional<QList<GameSummaryView>>& games,
                             const std::optional<GameCountsView>& counts) {
  if (_current != SCREEN_GAMES || !_games) show_screen(SCREEN_GAMES);
  if (!_games) return nullptr;
  // No list at all leaves the page as it is, whereas an empty list is applied and shows as no
  // games. Counts without a list are ignored.
  if (games) {
    _games->apply_games(*games, counts);
    _games->focus_first();
  }
  return _games;
}

NewsScreen* App::open_news() {
  // A page that is already up is returned as it stands, with no rebuild and no new refresh.
  if (_current != SCREEN_NEWS || !_news_page) show_screen(SCREEN_NEWS);
  return _news_page;
}

CreditsScreen* App::open_credits() {
  if (_current != SCREEN_CREDITS || !_credits_page) show_screen(SCREEN_CREDITS);
  return _credits_page;
}

// The modes drawer is part of the title, so any other screen is left for the title first.
ModesDrawer* App::open_modes(const QString& tab) {
  if (_current != SCREEN_TITLE || !_title) show_screen(SCREEN_TITLE);
  if (!_title) return nullptr;
  return _title->open_modes(tab);
}

void App::open_link(const QString& url) {
  // Records the address asked for, even if _open_external then refuses it or opening is switched
  // off.
  _last_opened_url = url;
  app_log().info(QStringLiteral("Opening a link %1").arg(url),
                 {{QStringLiteral("event"), QStringLiteral("link_opened")}, {QStringLiteral("url"), url}});
  _open_external(url);
}

// Links and download addresses come from files and from the server, so only
// web addresses ever reach the system's opener; anything else is logged.
bool App::_open_external(const QString& url) {
  // An empty address is turned down silently; only a non-empty one that fails the check is logged.
  if (url.isEmpty()) return false;
  if (!LinkOpener::is_openable(url)) {
    app_log().warn(QStringLiteral("Refused to open %1: only http and https addresses are opened").arg(url),
                   {{QStringLiteral("event"), QStringLiteral("link_refused")}, {QStringLiteral("url"), url}});
    return false;
  }
  // The switch is tested first, so with open_links off nothing is handed to the system and the
  // result is false.
  return open_links && LinkOpener::open(url);
}

// Gives the title of the first post in the feed's list, or an empty string when there is no feed
// or no post.
QString App::news_headline() const {
  if (!_news || _news->posts.isEmpty()) return QString();
  return NewsPostView(_news->posts.first()).title();
}

// ---- Reload prompt -------------------------------------------------------------------------------

// The chip at the top of the window that offers the web build's new version;
// the health watch decides when it shows.
void App::_build_reload_prompt() {
  auto* prompt = new HBoxContainer();
  prompt->setObjectName(QStringLiteral("ReloadPrompt"));
  // Called between the screen and overlay layers in _enter_tree, which puts the prompt above the
  // screen but beneath the overlays.
  add_child(prompt);
  prompt->set_anchors_and_offsets_preset(PRESET_TOP_WIDE);
  prompt->set_offset(SIDE_TOP, PROMPT_TOP);
  prompt->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  // Starts hidden and is shown later through the health watch.
  prompt->set_visible(false);
  _prompt = prompt;

  auto* chip = new PanelContainer();
  chip->setObjectName(QStringLiteral("Chip"));
  StyleBox style = UiTokens::subline_style();
  style.border_color = UiTokens::GOLD;
  // Adds to the style's own bottom margin instead of replacing it, so the chip grows by the height
  // of the gold band.
  style.content_margin[SIDE_BOTTOM] += UiTokens::GOLD_BAND;
  chip->set_style(style);
  prompt->add_child(chip);

  auto* line = new HBoxContainer();
  line->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  line->setObjectName(QStringLiteral("Line"));
  line->set_separation(14);
  chip->add_child(line);

  Label* text =
      TextStyle{.face = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD), .base = PROMPT_FONT, .ink = UiTokens::TEXT}
          .label(RELOAD_PROMPT_TEXT, QStringLiteral("Text"));
  text->set_v_size_flags(SIZE_SHRINK_CENTER);
  line->add_child(text);

  Button* reload = LobbyScreen::_gold_button(RELOAD_TEXT, PROMPT_BUTTON_FONT, PROMPT_BUTTON_HEIGHT);
  reload->setObjectName(QStringLiteral("Reload"));
  reload->set_custom_minimum_size({PROMPT_BUTTON_WIDTH, PROMPT_BUTTON_HEIGHT});
  // The button never takes the keyboard focus, so the prompt cannot pull it away from the screen
  // below.
  reload->set_focus_mode(FOCUS_NONE);
  reload->set_v_size_flags(SIZE_SHRINK_CENTER);
  connect(reload, &Button::pressed, this, [this] { reload_page(); });
  line->add_child(reload);
  _prompt_button = reload;
}

// False before the prompt is built, and also when the prompt's own flag is set but a parent is
// hidden, as isVisible covers the ancestors.
bool App::reload_prompt_visible() const { return _prompt && _prompt->isVisible(); }

// ---- The parts' operations, as the rest of the program calls them -------------------------------

GamesRouting* App::routing() const { return _play->routing(); }

// Passes on a reference to the watch's state and not a copy, so a caller that needs the old value
// after a change must copy it.
const HealthView& App::health() const { return _watch->health(); }
const std::optional<UpdateDemand>& App::upgrade() const { return _watch->upgrade(); }
bool App::title_started() const { return _watch->title_started(); }
void App::apply_health(const HealthView& answer, bool retrying) { _watch->apply(answer, retrying); }
QString App::footer_server_version(const HealthView& answer) { return HealthWatch::footer_server_version(answer); }
bool App::new_version_available() const { return _watch->new_version_available(); }
void App::reload_page() { _watch->reload_page(); }
void App::stop_health_retry() { _watch->stop_retry(); }
void App::stop_health_poll() { _watch->stop_poll(); }
bool App::is_retrying_health() const { return _watch->is_retrying(); }
bool App::is_polling_health() const { return _watch->is_polling(); }

bool App::joining() const { return _play->joining(); }
void App::set_joining(bool on) { _play->set_joining(on); }
const PlayerProfileView& App::profile() const { return _play->profile(); }
// Also a reference into the play flows; a later apply_my_games can change the list under a caller
// that holds it.
const QList<OwnMatchView>& App::my_games() const { return _play->my_games(); }
const QString& App::resuming_id() const { return _play->resuming_id(); }
bool App::bot_busy() const { return _play->bot_busy(); }
const QString& App::bot_busy_kind() const { return _play->bot_busy_kind(); }
bool App::quick_busy() const { return _play->quick_busy(); }
bool App::abandon_busy() const { return _play->abandon_busy(); }
// QCoro starts a task at the call itself, so callers that drop the returned task, such as the
// title's lambdas, still get the work done. Callers that need the end of it can await it.
QCoro::Task<void> App::quick_match() { return _play->quick_match(); }
QCoro::Task<void> App::start_bot_match(QString level) { return _play->start_bot_match(std::move(level)); }
QCoro::Task<void> App::start_tutorial(int chapter) { return _play->start_tutorial(chapter); }
// Takes the game by value because the signal handlers hold only a reference to their argument; the
// copy is then moved on.
QCoro::Task<void> App::resume_match(OwnMatchView game) { return _play->resume_match(std::move(game)); }
QCoro::Task<void> App::refresh_my_games() { return _play->refresh_my_games(); }
void App::apply_my_games(const QList<OwnMatchView>& games) { _play->apply_my_games(games); }
void App::apply_profile(const PlayerProfileView& new_profile) { _play->apply_profile(new_profile); }
OwnMatchView App::active_game() const { return _play->active_game(); }
OwnMatchView App::active_online_game() const { return _play->active_online_game(); }
OwnMatchView App::active_bot_game() const { return _play->active_bot_game(); }
void App::adopt_client_player() { _play->adopt_client_player(); }
bool App::take_resumed_lobby(const LobbyView& lobby) { return _play->take_resumed_lobby(lobby); }
void App::mark_tutorial(const QString& state) { PlayFlows::mark_tutorial(state); }

SignInDrawer* App::open_drawer(const QString& state, bool from_play, const QString& email, const QString& next) {
  return _overlays->open_drawer(state, from_play, email, next);
}
void App::close_drawer() { _overlays->close_drawer(); }
SignInDrawer* App::drawer() const { return _overlays->drawer(); }
SettingsPanel* App::open_settings(const QString& section) { return _overlays->open_settings(section); }
void App::close_settings() { _overlays->close_settings(); }
bool App::settings_open() const { return _overlays->settings_open(); }
SuggestionForm* App::open_suggestions() { return _overlays->open_suggestions(); }
void App::close_suggestions(bool refocus) { _overlays->close_suggestions(refocus); }
bool App::suggestions_open() const { return _overlays->suggestions_open(); }
SuggestionForm* App::suggestion_form() const { return _overlays->suggestion_form(); }
ResignPanel* App::open_abandon_confirm(const OwnMatchView& game) { return _overlays->open_abandon_confirm(game); }
void App::close_abandon_confirm() { _overlays->close_abandon_confirm(); }
bool App::abandon_confirm_open() const { return _overlays->abandon_confirm_open(); }
ResignPanel* App::open_skip_tutorial() { return _overlays->open_skip_tutorial(); }
void App::close_skip_tutorial(bool refocus) { _overlays->close_skip_tutorial(refocus); }
bool App::skip_tutorial_open() const { return _overlays->skip_tutorial_open(); }
ResignPanel* App::open_quit_confirm() { return _overlays->open_quit_confirm(); }
void App::close_quit_confirm(bool refocus) { _overlays->close_quit_confirm(refocus); }
bool App::quit_confirm_open() const { return _overlays->quit_confirm_open(); }
// Answers false when there are no overlays; the forwards around it use the pointer unchecked.
bool App::_cancel_confirm(QEvent* event) { return _overlays && _overlays->cancel_confirm(event); }
QString App::go_back() { return _overlays->go_back(); }
void App::quit() { _overlays->quit(); }
