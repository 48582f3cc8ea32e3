// The title screen's state, texts and enable rules: what each setter stores,
// what each card, chip and link shows, and which of them take the pointer and
// the focus. The controls are built and placed in TitleScreenLayout.cpp.
#include "shell/title/TitleScreen.h"

#include "core/BidiText.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "core/Timer.h"
#include "engine/Button.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "net/GameClient.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/TitleTutorial.h"

// The table is a function-local static, built once on the first call and returned by reference
// after that. Its keys are the level names that bot_level accepts from the saved setting.
const QHash<QString, TitleScreen::Bot>& TitleScreen::BOTS() {
  static const QHash<QString, Bot> table = {
      {QStringLiteral("easy"), {QStringLiteral("Zidero Vad"), QStringLiteral("militia"), UiTokens::TV_BOT_EASY}},
      {QStringLiteral("normal"), {QStringLiteral("Knight Aldric"), QStringLiteral("knight"), UiTokens::GOLD}},
      {QStringLiteral("hard"), {QStringLiteral("Warlord Morwen"), QStringLiteral("mage"), UiTokens::TV_BOT_HARD}},
  };
  return table;
}

// The poll timer is set to repeat and is wired here but left stopped, so no count is asked for
// until start_polling runs.
TitleScreen::TitleScreen(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Title"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  _poll = new Timer(this);
  _poll->setObjectName(QStringLiteral("Poll"));
  _poll->set_one_shot(false);
  _poll->set_wait_time(POLL_SECONDS);
  connect(_poll, &Timer::timeout, this, &TitleScreen::count_requested);
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
}

// Its controls report size changes to it while they are freed: cut them first.
TitleScreen::~TitleScreen() { disconnect_descendants(); }

// ---- Setters ----------------------------------------------------------------------

void TitleScreen::set_profile(const PlayerProfileView& profile) {
  _profile = profile;
  // The state word is worked out once here and compared again in chip_caption, so "guest" has to
  // be spelled the same in both places.
  if (profile.is_empty())
    _profile_state = QStringLiteral("out");
  else
    _profile_state = profile.is_account() ? QStringLiteral("account") : QStringLiteral("guest");
  _refresh();
}

void TitleScreen::set_health(bool is_online, const QString& server_version) {
  _online = is_online;
  _health_known = true;
  // The version is dropped when the server goes away, so footer_text cannot show a stale number.
  // Coming online also ends the retrying state, while going offline leaves that flag as it was.
  _server_version = is_online ? server_version : QString();
  if (is_online) _retrying = false;
  _refresh();
}

void TitleScreen::set_update(const QString& url, const QString& reason, bool required) {
  _update_url = url;
  // A url alone makes the update required, so the flag matters only when there is no url. With
  // neither, the reason is dropped as well.
  _update_required = required || !url.isEmpty();
  _update_reason = _update_required ? reason : QString();
  _refresh();
}

void TitleScreen::set_retrying(bool on) {
  _retrying = on;
  _refresh_footer();
}

void TitleScreen::set_resume(const OwnMatchView& game, const OwnMatchView& bot_game) {
  _resume_game = game;
  _bot_resume_game = bot_game;
  _refresh();
}

void TitleScreen::set_resuming_id(const QString& game_id) {
  _resuming_id = game_id;
  // The id is compared with the games stored at this moment and not again when they change, so
  // set_resume has to come first. An empty id, or one that fits neither game, leaves the screen
  // not resuming.
  _resuming = !game_id.isEmpty() && (game_id == _resume_game.game_id() || game_id == _bot_resume_game.game_id());
  _refresh();
}

void TitleScreen::set_open_count(int count) {
  _open_count = count;
  _refresh();
}

void TitleScreen::set_play_busy(bool on, const QString& kind) {
  // One string holds both facts: empty means idle, anything else is the kind being started. A
  // missing kind therefore becomes "bot", or the busy state would read as idle.
  _play_busy = on ? (kind.isEmpty() ? QStringLiteral("bot") : kind) : QString();
  _refresh();
}

void TitleScreen::set_quick_busy(bool on) {
  _quick_busy = on;
  _refresh();
}

void TitleScreen::set_news_unread(int count) {
  _news_unread = qMax(0, count);
  _refresh_news();
}

void TitleScreen::set_news_headline(const QString& text) {
  _news_headline = text;
  _refresh_news();
}

void TitleScreen::start_polling() {
  _poll->start(POLL_SECONDS);
  // The timer's first tick comes only after POLL_SECONDS, so the first request is sent by hand.
  emit count_requested();
}

// ---- Queries ------------------------------------------------------------------------

bool TitleScreen::is_resume() const { return !_resume_game.is_empty() && !_update_required && _online; }

bool TitleScreen::is_bot_resume() const { return !_bot_resume_game.is_empty() && !_update_required && _online; }

bool TitleScreen::settled() const { return TitleTutorial::settled(); }

QString TitleScreen::bot_level() {
  const QString level = Rec::text(UiTokens::setting(SettingsView::BOT_LEVEL, DEFAULT_BOT_LEVEL));
  return BOTS().contains(level) ? level : DEFAULT_BOT_LEVEL;
}

TitleScreen::Bot TitleScreen::bot_of(const QString& level) {
  // The inner lookup is the fallback: an unknown level such as "expert" gives the "normal" entry,
  // Knight Aldric.
  return BOTS().value(level, BOTS().value(DEFAULT_BOT_LEVEL));
}

QString TitleScreen::count_text(int count) {
  // A negative count means not known, which is different from zero: -1 gives no text, 0 gives "No
  // games open".
  if (count < 0) return QString();
  if (count == 0) return QStringLiteral("No games open");
  if (count == 1) return QStringLiteral("1 game open");
  return QStringLiteral("%1 games open").arg(count);
}

QString TitleScreen::resume_caption(const OwnMatchView& game) {
  QStringList parts;
  const QString name = game.opponent_name();
  if (!name.isEmpty()) parts << QStringLiteral("vs %1").arg(BidiText::isolate(name));
  // The condition tests whether a round is present, not its value, so round 0 would still be
  // written. The separator goes only between parts that exist: no name and round 3 gives just
  // "Round 3".
  if (const std::optional<qint64> round = game.round_part()) parts << QStringLiteral("Round %1").arg(*round);
  return parts.join(QStringLiteral(" · "));
}

QString TitleScreen::client_version() { return GameClient::client_version(); }

// ---- Drawer hosting -------------------------------------------------------------------

ModesDrawer* TitleScreen::open_modes(const QString& tab, bool show_ring) {
  // A drawer that is already open may still change tab after the server is lost, but a closed one
  // cannot be opened then.
  if (!_live() && !_modes_open) return nullptr;
  _drawer_tab = tab.isEmpty() ? (settled() ? ModesDrawer::TAB_BOT : ModesDrawer::TAB_TUTORIAL) : tab;
  // The saved level seeds the pick on the first opening only; later openings keep what the player
  // last picked.
  if (!_drawer_picked) {
    _drawer_pick = bot_level();
    _drawer_picked = true;
  }
  _modes_open = true;
  _refresh();
  if (_drawer) _give(_drawer->first_focus(), show_ring);
  return _drawer;
}

void TitleScreen::close_modes(bool refocus) {
  if (!_modes_open) return;
  _modes_open = false;
  _refresh();
  // The refresh runs with the flag already cleared, so the focus test sees the button as it is
  // with the drawer closed.
  if (refocus && _can_focus(modes_button())) _give(modes_button(), false);
}

void TitleScreen::_on_drawer_fight(const QString& level) {
  if (!_play_busy.isEmpty() || _resuming) return;
  _drawer_pick = level;
  // Closing without refocus keeps the focus off the Modes button, because it goes to the Play
  // button next. Both happen before the signal, so its receivers find the drawer already closed.
  close_modes(false);
  _give(play_button(), false);
  emit fight_pressed(level);
}

void TitleScreen::_on_drawer_tutorial(int chapter) {
  if (!_play_busy.isEmpty() || _resuming) return;
  close_modes(false);
  _give(play_button(), false);
  emit tutorial_pressed(chapter);
}

void TitleScreen::_on_drawer_picked() {
  if (!_drawer) return;
  _drawer_tab = _drawer->tab();
  _drawer_pick = _drawer->pick();
  // A chapter is remembered only once the player has chosen one, so a drawer's own default does
  // not overwrite the stored value.
  if (_drawer->chapter_chosen()) _drawer_chapter = _drawer->chapter();
  _wire_focus();
}

void TitleScreen::_on_vs() {
  // The return covers the busy case too: while a match can be resumed, a press never falls through
  // to starting a new one.
  if (is_resume()) {
    if (!_resuming) emit resume_pressed(_resume_game);
    return;
  }
  if (!_quick_busy) emit vs_pressed();
}

void TitleScreen::_on_play() {
  if (is_bot_resume()) {
    if (!_resuming) emit resume_pressed(_bot_resume_game);
    return;
  }
  if (_play_busy.isEmpty()) emit play_pressed();
}

void TitleScreen::_on_setting_changed(const QString& key) {
  // bot_level matters here because play_caption names the saved bot.
  if (key == QStringLiteral("tutorial") || key == QStringLiteral("bot_level") || key == TitleTutorial::CHAPTERS_KEY)
    _refresh();
}

// ---- Texts -------------------------------------------------------------------------------

QString TitleScreen::footer_text() const {
  QString text = QStringLiteral("v%1").arg(client_version());
  // The update branch comes first, so neither Online nor Offline is shown beside an update. Before
  // the first health report the text is the client version alone.
  if (_update_required) {
    if (!_phone && !_server_version.isEmpty()) text += QStringLiteral(" · server v%1").arg(_server_version);
    text += QStringLiteral(" · %1").arg(_update_reason.isEmpty() ? QStringLiteral("Update required") : _update_reason);
  } else if (!_health_known) {
  } else if (_online) {
    if (!_phone) text += QStringLiteral(" · server v%1").arg(_server_version);
    text += QStringLiteral(" · Online");
  } else {
    text += QStringLiteral(" · Offline");
    if (_retrying) text += QStringLiteral(" · retrying…");
  }
  return text;
}

QString TitleScreen::news_badge_text() const {
  if (_news_unread <= 0) return QString();
  // The cap starts above BADGE_MAX: 99 shows "99" and 100 shows "99+".
  return _news_unread > BADGE_MAX ? QStringLiteral("%1+").arg(BADGE_MAX) : QString::number(_news_unread);
}

QString TitleScreen::vs_word() const { return is_resume() ? RESUME_NAME : VS_WORD; }

QString TitleScreen::vs_caption() const {
  if (is_resume()) {
    // The id is checked as well as the flag, since the game being resumed may be the bot match,
    // and then this card keeps its opponent and round.
    if (_resuming && _resuming_id == _resume_game.game_id()) return RESUMING_TEXT;
    return resume_caption(_resume_game);
  }
  if (!settled()) return _phone ? LOCKED_TEXT_SHORT : LOCKED_TEXT;
  if (_quick_busy) return FINDING_TEXT;
  if (_open_count >= 0) return QStringLiteral("%1 · %2").arg(QUICK_TEXT, count_text(_open_count));
  return QUICK_TEXT;
}

QString TitleScreen::play_name() const { return is_bot_resume() ? RESUME_NAME : PLAY_NAME; }

QString TitleScreen::play_caption() const {
  if (is_bot_resume()) {
    if (_resuming && _resuming_id == _bot_resume_game.game_id()) return RESUMING_TEXT;
    return resume_caption(_bot_resume_game);
  }
  // Busy is tested before the tutorial state, so starting the tutorial also shows "Starting…" in
  // place of the invitation to start it.
  if (!_play_busy.isEmpty()) return STARTING_TEXT;
  if (!settled()) return TUTORIAL_CAPTION;
  return QStringLiteral("vs %1").arg(bot_of(bot_level()).name);
}

QString TitleScreen::chip_name() const {
  if (_profile.is_empty()) return SIGN_IN_TEXT;
  return _profile.username();
}

QString TitleScreen::chip_caption() const {
  if (_profile.is_empty()) return _phone ? SIGN_IN_CAPTION_SHORT : SIGN_IN_CAPTION;
  if (_profile_state == QStringLiteral("guest")) return _phone ? GUEST_CAPTION_SHORT : GUEST_CAPTION;
  return QStringLiteral("%1W %2L").arg(_profile.wins_part()).arg(_profile.losses_part());
}
