// The shell's routing of the games browser and the lobby: what each intent
// sends and where the player lands, the refusals shown in the join modal or
// as the quick-play toast, the taskbar attention, and two players meeting on
// the stand-in server from the first click to the match.
#include <QApplication>
#include <QClipboard>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/Clock.h"
#include "engine/Button.h"
#include "engine/LineEdit.h"
#include "engine/Viewport.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/FocusLinks.h"
#include "net/GameClient.h"
#include "net/LobbyView.h"
#include "online/GameCard.h"
#include "online/GamesScreen.h"
#include "online/JoinModal.h"
#include "online/LobbyScreen.h"
#include "shell/App.h"
#include "shell/GamesRouting.h"
#include "support/AppTestAccess.h"
#include "support/GameClientTestAccess.h"
#include "support/LogCapture.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

namespace {

// An empty chair. The variant is valid and holds a null pointer, so the seat's key stays in the
// lobby record with a null value instead of being left out.
const QVariant NUL = QVariant::fromValue(nullptr);

// With no name given the id doubles as the username, so a test that cares only about who sits
// where passes one string. The two flags are independent, and nothing here stops a record with two
// hosts.
QVariantMap seat(const QString& id, bool is_host, bool ready = false, const QString& name = QString()) {
  return {{"player_id", id}, {"is_host", is_host}, {"ready", ready}, {"username", name.isEmpty() ? id : name}};
}

// The defaults give a waiting casual game "g1" at version 1, with the same code whatever the game
// id. A test that feeds several records to one client has to raise the version itself, as
// attention_follows_the_lobby does with 2, 3, 4 and 5.
QVariantMap lobby(const QVariant& host, const QVariant& guest, const QString& status = "waiting",
                  const QString& game_id = "g1", qint64 version = 1) {
  return {{"game_id", game_id},       {"code", "ABCD-2345"}, {"mode", "casual"}, {"status", status},
          {"state_version", version}, {"host", host},        {"guest", guest}};
}

}  // namespace

// Each test makes its players with shell(), drives them with click() and type(), and waits with
// until(), which moves both the manual clock and Qt's event loop. Tests about a single event skip
// the server's part and feed records straight into the client through GameClientTestAccess. The
// server is started once and reset before each test, while shells, windows and clock last for one
// test.
class TestGamesRouting : public QObject {
  Q_OBJECT
  StandInServer _server;
  // Made in init() and dropped last in cleanup(), so the shells are still under the manual clock
  // while they are torn down.
  std::unique_ptr<ManualClockScope> _clock;
  // One window per player, each with its own shell.
  std::vector<std::unique_ptr<Viewport>> _windows;
  // These pointers own nothing. An App that is destroyed turns to null here instead of dangling,
  // which is what cleanup() tests before it asks a client to leave.
  QList<QPointer<App>> _apps;

  // One player's program: a shell filling its own window, signed in as a
  // fresh guest of the stand-in server, its window never focused.
  App* shell() {
    auto window = std::make_unique<Viewport>();
    window->resize(1600, 900);
    window->show();
    // On failure the local unique_ptr destroys the window and null is returned before an App
    // exists, so neither _windows nor _apps has a half-made entry.
    if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
    auto* app = new App();
    // Set, like the focus override below, before add_child puts the app in the window's tree, so
    // both already hold when it gets there. An override of 0 stands for a window without focus and
    // 1 for a focused one.
    app->auto_start = false;
    AppTestAccess::set_focus_override(*app, 0);
    window->root()->add_child(app);
    app->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    // Only ownership moves into the vector. The Viewport stays at its address, so later growth of
    // _windows does not disturb a shell made earlier in the same test.
    _windows.push_back(std::move(window));
    // One guest supplies both halves of the sign-in: the token goes to the client and the player
    // record becomes the shell's profile. Taken from two guests, the name and id the shell shows
    // would not be those the server knows the player by.
    const QVariantMap guest = _server.new_guest();
    app->client()->host = _server.host();
    app->client()->use_token(guest.value("token").toString());
    app->apply_profile(PlayerProfileView(guest.value("player").toMap()));
    _apps.append(app);
    return app;
  }

  static QGraphicsView* window_of(const Control* control) {
    return control && control->scene() && !control->scene()->views().isEmpty() ? control->scene()->views().constFirst()
                                                                               : nullptr;
  }
  // A left click at the centre of a control, in its player's window.
  static bool click(const Control* control) {
    QGraphicsView* view = window_of(control);
    // Failure is returned, not asserted, so callers wrap the call in QVERIFY and the report points
    // at their own line. A hidden control fails here, but a disabled one does not: the click is
    // still sent, and the caller has to check is_disabled() itself.
    if (!view || !control->isVisible()) return false;
    // With two players there are two windows, and activation has to follow the one being used
    // before its scene can handle the keyboard focus that a click may set.
    QApplication::setActiveWindow(view);
    // The event goes to the view at a point, not to the control, so Qt's own hit testing decides
    // who gets it. A control covered by another at its centre does not receive the click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(control->global_rect().center()));
    return true;
  }
  // Typed into the focused control of that player's window.
  static void type(const App* app, const QString& text) {
    // No target is named: the view hands the keys to its scene's focus item. A test must first
    // click a field, or open a step that takes the focus by itself, as the join-by-code step does
    // in private_game_with_a_password_and_the_relaxed_timer.
    QGraphicsView* view = window_of(app);
    QApplication::setActiveWindow(view);
    QTest::keyClicks(view, text);
  }
  void frame(qint64 ms = 16) { _clock->advance(ms); }

  // Runs frames until `done` holds (the stand-in server answers over loopback).
  bool until(const std::function<bool()>& done) {
    // The 10000 is real milliseconds, while each poll moves the manual clock by 1 ms, so 200 polls
    // are 200 ms to the shell however long they took. Events are processed between polls, which
    // lets network replies arrive. A timeout returns false, so the result belongs in a QVERIFY.
    return QTest::qWaitFor(
        [&] {
          frame(1);
          return done();
        },
        10000);
  }

  // The fields of every captured record that mention `text`.
  static QStringList logged(const LogCapture& log, const QString& text) {
    QStringList found;
    for (const LogRecord& record : log.records)
      for (const QString& key : record.keys()) {
        const QVariant value = record.value(key);
        // Strings are searched as they are. Other values are wrapped in a one-element list,
        // because a JSON document can be built from a list or a map but not from a bare number or
        // flag. The text of a nested map is therefore searched too, with its inner keys.
        const QString shown = value.typeId() == QMetaType::QString
                                  ? value.toString()
                                  : QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{value}).toJson());
        if (shown.contains(text, Qt::CaseInsensitive)) found << key + "=" + shown;
      }
    return found;
  }

  static QString name_of(App* app) { return app->profile().username(); }
  static QString toast_of(App* app) {
    // Empty both when nothing is shown and when the current notification is of another kind, so
    // comparing with an empty string checks that no toast is up at that moment.
    return app->notifications()->current_kind() == "toast" ? app->notifications()->current_text() : QString();
  }
  static QString rail_value(LobbyScreen* screen, const QString& name) {
    for (const auto& [row, value] : screen->rail_rows())
      if (row == name) return value;
    // A missing row gives a text that no expected value equals, so the comparison fails with a
    // readable reason and is not mistaken for a row with an empty value.
    return QStringLiteral("(no row)");
  }

private slots:
  void initTestCase() { QVERIFY(_server.start()); }
  void init() {
    test_support::reset_home();
    _server.reset();
    _clock = std::make_unique<ManualClockScope>();
  }
  // Every lobby a test opened is left, so the next test finds no open game.
  void cleanup() {
    // leave() is awaited while the client still exists, so this loop must run before the windows
    // are cleared. Tests that set a game id by hand also pass through here with a game the server
    // never had, and the result is ignored for that reason too.
    for (const QPointer<App>& app : std::as_const(_apps))
      if (app && !app->client()->game_id().isEmpty()) QCoro::waitFor(app->client()->leave());
    _apps.clear();
    _windows.clear();
    _clock.reset();
  }

  // ---- Texts and rules -------------------------------------------------------

  void quick_empty_toast_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("toast");
    QTest::newRow("a sentence") << "No open games right now."
                                << "No open games right now. Host a game instead?";
    QTest::newRow("no full stop") << "Nobody is waiting"
                                  << "Nobody is waiting. Host a game instead?";
    QTest::newRow("blanks after the full stop") << "  Nobody is waiting. \n"
                                                << "Nobody is waiting. Host a game instead?";
    // One stop is taken off, giving "Wait..", and the stop that joins the question is put back, so
    // the player still sees three. Stripping every trailing stop would show "Wait." instead.
    QTest::newRow("only one full stop goes") << "Wait..."
                                             << "Wait... Host a game instead?";
  }
  void quick_empty_toast() {
    QFETCH(QString, server);
    // QTEST compares with the current row's value in the column of that name, so the expected text
    // needs no QFETCH.
    QTEST(GamesRouting::quick_empty_toast(server), "toast");
  }

  void lobby_attention_rule_data() {
    QTest::addColumn<QVariantMap>("before");
    QTest::addColumn<QVariantMap>("after");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<bool>("attention");
    // This record and the next share game, status and version, so a row built from them differs
    // only in who sits in the guest's chair.
    const QVariantMap me_alone = lobby(seat("me", true), NUL);
    const QVariantMap both = lobby(seat("me", true), seat("bo", false));
    QTest::newRow("an opponent sits down in my lobby") << me_alone << both << "me" << true;
    // The guest's chair is filled here just as in the row above. The answer turns because the
    // newcomer is the viewer, who needs no call to their own action.
    QTest::newRow("I sit down in theirs")
        << lobby(seat("bo", true), NUL) << lobby(seat("bo", true), seat("me", false)) << "me" << false;
    QTest::newRow("the opponent readies") << both << lobby(seat("me", true), seat("bo", false, true)) << "me" << true;
    QTest::newRow("the host readies, seen by the guest")
        << both << lobby(seat("me", true, true), seat("bo", false)) << "bo" << true;
    // The same two records as the row above, seen from the other side: bo is to be called when the
    // host readies, the host is not.
    QTest::newRow("my own ready") << both << lobby(seat("me", true, true), seat("bo", false)) << "me" << false;
    QTest::newRow("the opponent stays ready")
        << lobby(seat("me", true), seat("bo", false, true)) << lobby(seat("me", true, true), seat("bo", false, true))
        << "me" << false;
    QTest::newRow("the opponent unreadies")
        << lobby(seat("me", true), seat("bo", false, true)) << both << "me" << false;
    // The guest's ready flag goes from false to true, as when an opponent readies, but the chair
    // has changed hands from bo to cy. Comparing the flags without the player ids would wrongly
    // give true.
    QTest::newRow("someone else, already ready")
        << both << lobby(seat("me", true), seat("cy", false, true)) << "me" << false;
    // bo readies here too, yet the record is already active and the answer is false. The start of
    // the match makes a request of its own, counted at the end of two_players_meet_and_start.
    QTest::newRow("ready as the match starts")
        << both << lobby(seat("me", true, true), seat("bo", false, true), "active") << "me" << false;
    // Under one game id this would be the first row and give true. Records of two different games
    // are not read as a change in one lobby.
    QTest::newRow("another game") << me_alone << lobby(seat("me", true), seat("bo", false), "waiting", "g2") << "me"
                                  << false;
    // An empty map stands for having no earlier record. Both chairs are filled afterwards, but
    // with nothing to compare against, nobody counts as having just sat down.
    QTest::newRow("the first record") << QVariantMap() << both << "me" << false;
    QTest::newRow("the opponent left") << both << me_alone << "me" << false;
  }
  void lobby_attention_rule() {
    QFETCH(QVariantMap, before);
    QFETCH(QVariantMap, after);
    QFETCH(QString, viewer);
    QTEST(GamesRouting::lobby_wants_attention(LobbyView(before), LobbyView(after), viewer), "attention");
  }

  // ---- Taskbar attention through the shell -------------------------------------

  void attention_follows_the_lobby_data() {
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("flash");
    QTest::addColumn<int>("calls");
    QTest::newRow("window elsewhere") << 0 << true << 2;
    QTest::newRow("window focused") << 1 << true << 0;
    QTest::newRow("flashing off") << 0 << false << 0;
  }
  void attention_follows_the_lobby() {
    QFETCH(int, focus);
    QFETCH(bool, flash);
    QFETCH(int, calls);
    SettingsStore store;
    // Opened and filled before shell() makes the app, so the row's setting holds from the app's
    // first step.
    store.open(QString(), true);
    store.set_value("flash_taskbar", flash);
    App* app = shell();
    // Replaces the 0 that shell() sets, so that the focused row can differ.
    AppTestAccess::set_focus_override(*app, focus);
    GameClient& client = *app->client();
    const QString me = app->viewer_id();
    // Nothing was joined on the server, so the client's player and game are set by hand to agree
    // with the records fed below.
    GameClientTestAccess::set_player_id(client, me);
    GameClientTestAccess::set_game_id(client, "g1");
    const auto state = [&](const QVariantMap& record) {
      GameClientTestAccess::server_event(client, "lobby_state", record);
    };
    // Sent before show_lobby so that the client holds a record to show. It is also the earlier
    // state against which version 3 reads as an opponent sitting down.
    state(lobby(seat(me, true), NUL, "waiting", "g1", 2));
    app->show_lobby(LobbyView(client.lobby()));
    state(lobby(seat(me, true), seat("bo", false), "waiting", "g1", 3));              // sits down
    state(lobby(seat(me, true, true), seat("bo", false), "waiting", "g1", 4));        // my own ready
    state(lobby(seat(me, true, true), seat("bo", false, true), "waiting", "g1", 5));  // the opponent readies
    // With the window elsewhere and flashing on, version 3 adds one request, version 4 none and
    // version 5 one, which makes 2. A focused window or the setting turned off brings both down to
    // 0.
    QCOMPARE(AppTestAccess::attention_calls(*app), calls);
    // Both seats are ready after version 5, and the lobby says so in all three rows: the attention
    // rule governs the taskbar, not what the screen shows.
    QCOMPARE(app->lobby_screen()->status_text(), LobbyScreen::STATUS_STARTING);
  }

  void rematch_asks_once() {
    App* app = shell();
    GameClient& client = *app->client();
    const QString me = app->viewer_id();
    GameClientTestAccess::set_game_id(client, "g1");
    const auto rematch = [&](qint64 version, const QVariantList& requested) {
      GameClientTestAccess::server_event(
          client, "rematch_state",
          QVariantMap{{"game_id", "g1"}, {"state_version", version}, {"requested", requested}, {"left", {}}});
    };
    // Only the viewer has asked so far, and a player's own request does not call them back to the
    // window.
    rematch(1, {me});
    QCOMPARE(AppTestAccess::attention_calls(*app), 0);
    rematch(2, {me, "bo"});
    QCOMPARE(AppTestAccess::attention_calls(*app), 1);
    // A newer version with the same list. What counts is the opponent appearing in it, so a
    // repeated record must not ask a second time.
    rematch(3, {me, "bo"});
    QCOMPARE(AppTestAccess::attention_calls(*app), 1);
  }

  // ---- The browser's refusals -------------------------------------------------------

  void quick_play_with_nothing_open_offers_to_host() {
    App* app = shell();
    GamesScreen* games = app->show_games();
    QVERIFY(click(games->quick_button()));
    QVERIFY(until([&] { return !toast_of(app).isEmpty(); }));
    // The server's sentence and the offer to host are joined by GamesRouting::quick_empty_toast,
    // whose rules the table above checks.
    QCOMPARE(toast_of(app), QString("No open games right now. Host a game instead?"));
    QCOMPARE(app->current_screen(), App::SCREEN_GAMES);
    // The focus lands on the action the toast offers, so a keyboard player can take it up at once.
    QCOMPARE(FocusLinks::focused(games), games->host_card());
    QVERIFY(!app->joining());
  }

  void list_failures_are_reported_once_in_a_row() {
    App* app = shell();
    app->show_games();
    QSignalSpy failures(app->client(), &GameClient::action_failed);
    GamesRouting* routing = app->routing();
    _server.force("/api/games", 503, QVariantMap{{"detail", "Down"}}, {}, 0);
    // The routing's task is called directly and awaited, so its outcome is settled by the next
    // line without until().
    QCoro::waitFor(routing->on_list_requested(QString()));
    _server.force("/api/games", 503, QVariantMap{{"detail", "Down"}});
    QCoro::waitFor(routing->on_list_requested(QString()));
    QCOMPARE(failures.size(), 1);
    // No reply is forced for this request, so the list loads and the run of failures ends. The
    // count therefore goes 1 after two refusals in a row, stays at 1 here, and reaches 2 with the
    // next refusal.
    QCoro::waitFor(routing->on_list_requested(QString()));
    QVERIFY(app->games_screen()->loaded());
    _server.force("/api/games", 503, QVariantMap{{"detail", "Down"}});
    QCoro::waitFor(routing->on_list_requested(QString()));
    QCOMPARE(failures.size(), 2);
  }

  void hosting_twice_sends_one_request() {
    App* app = shell();
    GamesScreen* games = app->show_games();
    QVERIFY(click(games->host_card()));
    // Pressed again without waiting for the first answer, while the first request is still out.
    QVERIFY(click(games->host_card()));
    QVERIFY(until([&] { return app->current_screen() == App::SCREEN_LOBBY; }));
    for (int i = 0; i < 5; ++i) frame();
    // Asked of the server, not the shell: one open casual game shows that the second press hosted
    // nothing, which the lobby screen alone could not tell.
    QCOMPARE(_server.call("GET", "/api/games/counts").value("counts").toMap().value("casual").toInt(), 1);
  }

  // A join by code that the server refuses as private looks the code up among
  // the private games and opens the password step for it, keeping the typed code.
  void private_fallback_data() {
    // Names the kind of input, not its text. Both "lower" and "unlisted" paste the bare code in
    // lower case, and only "invite" pastes the whole sentence with the password.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("prefilled");
    QTest::newRow("a listed game, typed in lower case") << "lower" << true << "";
    QTest::newRow("an invite with its password") << "invite" << true << "sesame";
    QTest::newRow("a game the list does not show") << "unlisted" << false << "";
  }
  void private_fallback() {
    QFETCH(QString, typed);
    QFETCH(bool, listed);
    QFETCH(QString, prefilled);
    // A bare client without a shell plays the host, so the only screens in this test are those of
    // the joining player.
    GameClient host;
    host.host = _server.host();
    const QVariantMap host_guest = _server.new_guest();
    host.use_token(host_guest.value("token").toString());
    const QVariantMap hosted = QCoro::waitFor(host.create_lobby("private", "sesame", true, "normal"));
    QVERIFY(!hosted.isEmpty());
    QString code = LobbyView(hosted).code();
    if (!listed) {
      // No game has this code, and the forced 403 makes the join fail as a private game's would.
      // The host's real private game is still listed under its own code, so the lookup must not
      // settle for it.
      code = "ZZZZ-ZZZZ";
      _server.force("/api/games/ZZZZ-ZZZZ/join", 403, QVariantMap{{"detail", "This game needs a password."}});
    }

    App* app = shell();
    GamesScreen* games = app->show_games();
    QSignalSpy failures(app->client(), &GameClient::action_failed);
    JoinModal* modal = games->open_join_by_id();
    if (typed == "invite")
      modal->paste_text(QStringLiteral("Duneholme game %1 · password sesame").arg(code));
    else
      modal->paste_text(code.toLower());
    QVERIFY(click(modal->id_join_button()));
    QVERIFY(until([&] { return modal->step() == JoinModal::STEP_PASSWORD; }));
    QVERIFY(modal->from_id());
    QVERIFY(modal->back_button()->isVisible());
    // The code was pasted in lower case, so equality here also shows that the modal brings it to
    // the server's form.
    QCOMPARE(modal->header_code(), code);
    QCOMPARE(modal->game().code(), code);
    if (listed) {
      QCOMPARE(modal->game().game_id(), LobbyView(hosted).game_id());
      QCOMPARE(modal->header_title(), host_guest.value("player").toMap().value("username").toString() + "'s game");
    } else {
      // Where the lookup finds nothing, the modal goes on with a record that holds the code alone.
      // It has no host's name to put in the header, hence the generic title.
      QCOMPARE(modal->game().record(), (QVariantMap{{"code", code}}));
      QCOMPARE(modal->header_title(), JoinModal::GENERIC_TITLE);
    }
    QCOMPARE(modal->password_field()->text(), prefilled);
    // The refusal was turned into the next step, so it must not be announced as a failed action as
    // well.
    QCOMPARE(failures.size(), 0);
    QVERIFY(!app->joining());
    QCOMPARE(app->current_screen(), App::SCREEN_GAMES);
    // This client is not in _apps, so cleanup() would not leave its game, and the open private
    // game has to be closed here.
    QVERIFY(QCoro::waitFor(host.leave()));
  }

  void a_refused_host_password_shows_in_the_modal() {
    App* app = shell();
    GamesScreen* games = app->show_games();
    QSignalSpy failures(app->client(), &GameClient::action_failed);
    games->select_mode(GamesScreen::MODE_PRIVATE);
    JoinModal* modal = games->open_host_password();
    QVERIFY(click(modal->host_password_field()));
    // Three characters, one short of the minimum of four that the message states.
    type(app, "abc");
    QVERIFY(click(modal->create_button()));
    QVERIFY(until([&] { return !modal->error().isEmpty(); }));
    QCOMPARE(modal->error(), QString("Use a password of at least 4 characters."));
    QCOMPARE(modal->step(), JoinModal::STEP_HOST);
    QVERIFY(!modal->busy());
    // The modal is the one place that shows this error: no failure signal and no toast repeat it.
    QCOMPARE(failures.size(), 0);
    QCOMPARE(toast_of(app), QString());
    QVERIFY(!app->joining());
  }

  // A submit in the join modal while another join is still out (here a quick
  // play the server holds back) is dropped, and the modal stays usable: its
  // button can be pressed again, and once the other join is over that press
  // sends the request.
  void a_dropped_modal_submit_leaves_the_modal_usable_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("by code") << JoinModal::STEP_ID;
    QTest::newRow("with a password") << JoinModal::STEP_PASSWORD;
    QTest::newRow("hosting with a password") << JoinModal::STEP_HOST;
  }
  void a_dropped_modal_submit_leaves_the_modal_usable() {
    QFETCH(QString, step);
    App* app = shell();
    GamesScreen* games = app->show_games();
    // Held back for 1500 ms, which keeps joining() true while the modal is opened, filled in and
    // submitted. The steps up to the first submit have to fit in that time.
    _server.force("/api/games/quick", 404, QVariantMap{{"detail", "No open games right now."}}, {}, 1500);
    QVERIFY(click(games->quick_button()));
    QVERIFY(app->joining());

    JoinModal* modal = nullptr;
    Button* submit = nullptr;
    if (step == JoinModal::STEP_ID) {
      modal = games->open_join_by_id();
      modal->paste_text("ZZZZ-ZZZZ");
      submit = modal->id_join_button();
    } else if (step == JoinModal::STEP_PASSWORD) {
      // An id and a code are enough to open the password step. The id belongs to no game, so the
      // later submit that does go out cannot seat the player anywhere.
      modal = games->open_password(GameSummaryView(QVariantMap{{"game_id", "g-missing"}, {"code", "ZZZZ-ZZZZ"}}));
      QVERIFY(click(modal->password_field()));
      type(app, "sesame");
      submit = modal->password_join_button();
    } else {
      games->select_mode(GamesScreen::MODE_PRIVATE);
      modal = games->open_host_password();
      QVERIFY(click(modal->host_password_field()));
      type(app, "sesame");
      submit = modal->create_button();
    }
    QCOMPARE(modal->step(), step);
    QVERIFY(!submit->is_disabled());
    QVERIFY(click(submit));
    // A modal that went busy for a dropped submit would stay locked, since no answer would ever
    // come to release it.
    QVERIFY(!modal->busy());
    QVERIFY(!submit->is_disabled());
    QCOMPARE(modal->step(), step);
    QVERIFY(app->joining());  // the quick play is still the one out

    QVERIFY(until([&] { return !app->joining(); }));
    // The quick play's refusal belongs to the browser and must not move the modal off its step.
    QCOMPARE(modal->step(), step);
    QVERIFY(click(submit));
    // Checked straight after the click with no until() between: the modal and the shell are marked
    // busy as the request goes out, not when its answer comes.
    QVERIFY(modal->busy());
    QVERIFY(app->joining());
    // Lets the request finish inside the test. If the hosting row has opened a real lobby by then,
    // cleanup() finds its game id and leaves it.
    QVERIFY(until([&] { return !app->joining(); }));
  }

  // The player closes the password step while the join is out; the refusal
  // that comes after must leave the focus where the browser put it back, not
  // on the hidden field.
  void a_refusal_after_the_modal_closed_keeps_the_focus_on_the_browser() {
    App* app = shell();
    GamesScreen* games = app->show_games();
    // The 300 ms delay leaves room to close the modal before the refusal arrives.
    _server.force("/api/games/g-late/join", 403, QVariantMap{{"detail", "Wrong password."}}, {}, 300);
    games->focus_first();
    // Noted before the modal opens, because this is the control that has to have the focus back
    // after closing and still have it after the late refusal.
    Control* opener = FocusLinks::focused(games);
    QVERIFY(opener);
    JoinModal* modal = games->open_password(GameSummaryView(QVariantMap{{"game_id", "g-late"}, {"code", "LATE-LATE"}}));
    QVERIFY(click(modal->password_field()));
    type(app, "sesame");
    QVERIFY(click(modal->password_join_button()));
    QVERIFY(app->joining());
    QVERIFY(click(modal->close_button()));
    QCOMPARE(modal->step(), JoinModal::STEP_NONE);
    QCOMPARE(FocusLinks::focused(games), opener);
    QVERIFY(until([&] { return !app->joining(); }));
    // One more frame, so that a focus change put off until then would show in the checks below.
    frame();
    Control* focus = FocusLinks::focused(games);
    QVERIFY(focus);
    // Checked before the comparison with the opener so that a focus left on a hidden field fails
    // with that control's name.
    QVERIFY2(focus->is_visible_in_tree(), qPrintable(focus->objectName()));
    QCOMPARE(focus, opener);
    QVERIFY(!modal->isVisible());
    // Opened again, the step starts clean.
    modal = games->open_password(GameSummaryView(QVariantMap{{"game_id", "g-late"}, {"code", "LATE-LATE"}}));
    // The late "Wrong password." answered a step that was already closed, so it must not be
    // waiting in the new one.
    QCOMPARE(modal->error(), QString());
    QVERIFY(modal->password_field()->has_focus());
  }

  void a_cancel_away_from_the_lobby_changes_nothing() {
    App* app = shell();
    app->show_games();
    // Emitted by hand with the viewer in the guest's chair, so the record does concern them. Only
    // the screen they are on makes it go unremarked; a guest still in the lobby is told, as
    // host_closing_the_lobby_tells_the_guest shows.
    emit app->client()->lobby_cancelled(lobby(seat("ho", true), seat(app->viewer_id(), false)));
    QCOMPARE(app->current_screen(), App::SCREEN_GAMES);
    QCOMPARE(toast_of(app), QString());
  }

  void lost_seat_returns_to_the_browser() {
    App* app = shell();
    GameClient& client = *app->client();
    const QString me = app->viewer_id();
    GameClientTestAccess::set_player_id(client, me);
    GameClientTestAccess::set_game_id(client, "g1");
    GameClientTestAccess::server_event(client, "lobby_state", lobby(seat("ho", true), seat(me, false)));
    app->show_lobby(LobbyView(client.lobby()));
    // Version 2 keeps the game, the host and the waiting status. The lost seat can be read only
    // from the viewer's id no longer being in either chair.
    GameClientTestAccess::server_event(client, "lobby_state",
                                       lobby(seat("ho", true), seat("cy", false), "waiting", "g1", 2));
    QCOMPARE(app->current_screen(), App::SCREEN_LOBBY);  // left once the step is over
    frame();
    QCOMPARE(app->current_screen(), App::SCREEN_GAMES);
  }

  // A lobby change that reaches the match screen: a player seated in a waiting
  // lobby (a rematch they have not readied for) is taken to it; with the
  // client readying them itself, or with no seat, the match stays.
  void a_waiting_seat_seen_from_the_match_opens_the_lobby_data() {
    QTest::addColumn<bool>("auto_ready");
    QTest::addColumn<bool>("seated");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("screen");
    // The one row where all conditions hold: seated, waiting, and not readied by the client. Each
    // row below changes just one of them, and that is enough to keep the match on screen.
    QTest::newRow("seated, waiting") << false << true << "waiting" << App::SCREEN_LOBBY;
    QTest::newRow("the client readies itself") << true << true << "waiting" << App::SCREEN_GAME;
    QTest::newRow("no seat of mine") << false << false << "waiting" << App::SCREEN_GAME;
    QTest::newRow("the lobby has started") << false << true << "active" << App::SCREEN_GAME;
  }
  void a_waiting_seat_seen_from_the_match_opens_the_lobby() {
    QFETCH(bool, auto_ready);
    QFETCH(bool, seated);
    QFETCH(QString, status);
    QFETCH(QString, screen);
    App* app = shell();
    GameClient& client = *app->client();
    const QString me = app->viewer_id();
    app->show_screen(App::SCREEN_GAME);
    QCOMPARE(app->current_screen(), App::SCREEN_GAME);
    // Set before the event is delivered, since the decision is made from that one record.
    client.auto_ready = auto_ready;
    GameClientTestAccess::set_player_id(client, me);
    GameClientTestAccess::set_game_id(client, "g2");
    // Without a seat for the viewer the chair goes to "cy" and is not left empty, so the rows
    // differ in who sits there and not in whether the lobby is full.
    GameClientTestAccess::server_event(
        client, "lobby_state", lobby(seat("ho", true), seat(seated ? me : QStringLiteral("cy"), false), status, "g2"));
    frame();
    QCOMPARE(app->current_screen(), screen);
    // The lobby on screen must be the one from the event, "g2", and not merely some lobby.
    if (screen == App::SCREEN_LOBBY) QCOMPARE(app->lobby_screen()->lobby().game_id(), "g2");
  }

  // ---- Two players on the stand-in server ------------------------------------------

  void two_players_meet_and_start() {
    App* a = shell();
    App* b = shell();

    // A: quick match from the title, no game open, so A hosts one.
    a->quick_match();
    QVERIFY(until([&] { return a->current_screen() == App::SCREEN_LOBBY; }));
    LobbyScreen* a_lobby = a->lobby_screen();
    // From the title, a quick match with nothing open goes on to host a game. The browser's quick
    // button, by contrast, stays put and only offers it.
    QCOMPARE(a_lobby->state(), LobbyScreen::STATE_HOSTING);
    QVERIFY(click(a_lobby->copy_button()));
    // The clipboard is shared by both shells in this process, so the invite A copies here is the
    // very text B's paste button reads further down.
    const QString invite = QGuiApplication::clipboard()->text();
    QCOMPARE(invite, QStringLiteral("Duneholme game %1").arg(LobbyView(a_lobby->lobby()).code()));

    // B: the browser, Join by game ID, paste the invite, Join.
    GamesScreen* games = b->show_games();
    QVERIFY(click(games->join_id_button()));
    JoinModal* modal = games->join_modal();
    QVERIFY(click(modal->paste_button()));
    // The typed code goes through dashed() first, since the lobby's code is written with its dash.
    QCOMPARE(JoinModal::dashed(modal->code()), LobbyView(a_lobby->lobby()).code());
    QVERIFY(click(modal->id_join_button()));
    QVERIFY(until([&] { return b->current_screen() == App::SCREEN_LOBBY; }));
    LobbyScreen* b_lobby = b->lobby_screen();
    QCOMPARE(b_lobby->state(), LobbyScreen::STATE_JOINED);
    QCOMPARE(LobbyView(b_lobby->lobby()).game_id(), LobbyView(a_lobby->lobby()).game_id());

    // A hears B sit down: the taskbar is asked once.
    QVERIFY(until([&] { return LobbyView(a_lobby->lobby()).has_guest(); }));
    QCOMPARE(AppTestAccess::attention_calls(*a), 1);
    QCOMPARE(AppTestAccess::attention_calls(*b), 0);

    // B readies; A hears it and is asked again.
    QVERIFY(click(b_lobby->start_button()));
    QVERIFY(until([&] { return LobbyView(a_lobby->lobby()).guest().ready(); }));
    QCOMPARE(AppTestAccess::attention_calls(*a), 2);
    // B's seat reads as connected once B's live connection has joined the room.
    QVERIFY(until([&] { return a_lobby->status_text() == LobbyScreen::STATUS_THEY_READY.arg(name_of(b)); }));

    // A starts: both are in the match.
    QVERIFY(click(a_lobby->start_button()));
    // Each player hears of the start over their own connection, so both screens and both joins are
    // waited for before the two clients are compared.
    QVERIFY(until([&] {
      return a->current_screen() == App::SCREEN_GAME && b->current_screen() == App::SCREEN_GAME &&
             a->client()->is_joined() && b->client()->is_joined();
    }));
    QCOMPARE(a->client()->game_id(), b->client()->game_id());
    QCOMPARE(a->client()->team(), QString("blue"));
    QCOMPARE(b->client()->team(), QString("red"));
    // A's three are B sitting down, B readying and the start. B's own sitting down and readying
    // add nothing to B's count.
    QCOMPARE(AppTestAccess::attention_calls(*a), 3);  // the match start asks too
    QCOMPARE(AppTestAccess::attention_calls(*b), 2);  // A readying as it starts, and the start
  }

  void host_closing_the_lobby_tells_the_guest() {
    App* a = shell();
    App* b = shell();

    // B hosts a casual game from the browser's Host card.
    GamesScreen* b_games = b->show_games();
    QVERIFY(click(b_games->host_card()));
    QVERIFY(until([&] { return b->current_screen() == App::SCREEN_LOBBY; }));
    // Kept as a plain string now, because A's list is searched for it after B's screen has been
    // left alone for a while, and the id is what ties the two players' views together.
    const QString game_id = LobbyView(b->lobby_screen()->lobby()).game_id();

    // A finds it in the list and joins from its card.
    GamesScreen* a_games = a->show_games();
    QCoro::waitFor(a->routing()->on_list_requested(QString()));
    QVERIFY(a_games->card_for(game_id));
    a_games->activate_card(game_id);
    QVERIFY(until([&] { return a->current_screen() == App::SCREEN_LOBBY; }));
    // Both sides have to be settled before B leaves: B's lobby shows the guest, and A's live
    // connection is in the room. Without the second, the cancellation could go out before A is
    // there to hear it.
    QVERIFY(until([&] { return LobbyView(b->lobby_screen()->lobby()).has_guest() && a->client()->in_lobby_room(); }));

    // B leaves: the server cancels the lobby, and A is told who closed it.
    QVERIFY(click(b->lobby_screen()->back_button()));
    QVERIFY(until([&] { return b->current_screen() == App::SCREEN_GAMES; }));
    QVERIFY(until([&] { return a->current_screen() == App::SCREEN_GAMES; }));
    QCOMPARE(toast_of(a), QStringLiteral("%1 closed the lobby.").arg(name_of(b)));
    // The one who closed the lobby gets no toast about it.
    QCOMPARE(toast_of(b), QString());
    QVERIFY(a->client()->game_id().isEmpty());
  }

  void private_game_with_a_password_and_the_relaxed_timer() {
    // Started before either shell, so that sign-in and hosting are captured along with the join.
    LogCapture log;
    App* a = shell();
    App* b = shell();

    // A hosts a private game with a password and the relaxed timer.
    GamesScreen* a_games = a->show_games();
    QVERIFY(click(a_games->mode_button(GamesScreen::MODE_PRIVATE)));
    // In private mode the card opens the modal for a password and a timer, where in casual mode it
    // hosts at once.
    QVERIFY(click(a_games->host_card()));
    JoinModal* host_modal = a_games->join_modal();
    QCOMPARE(host_modal->step(), JoinModal::STEP_HOST);
    QVERIFY(click(host_modal->host_password_field()));
    type(a, "open sesame");
    QVERIFY(click(host_modal->timer_button(JoinModal::TIMER_RELAXED)));
    QVERIFY(click(host_modal->create_button()));
    QVERIFY(until([&] { return a->current_screen() == App::SCREEN_LOBBY; }));
    LobbyScreen* a_lobby = a->lobby_screen();
    QCOMPARE(a_lobby->host_password(), QString("open sesame"));
    const LobbyView hosted(a_lobby->lobby());
    QCOMPARE(hosted.turn_timer(), JoinModal::TIMER_RELAXED);
    // The invite carries the password, on purpose.
    QVERIFY(click(a_lobby->copy_button()));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Duneholme game %1 · password open sesame").arg(hosted.code()));

    // B finds it among the private games.
    GamesScreen* b_games = b->show_games();
    QVERIFY(click(b_games->mode_button(GamesScreen::MODE_PRIVATE)));
    QCoro::waitFor(b->routing()->on_list_requested(QString()));
    GameCard* card = b_games->card_for(hosted.game_id());
    QVERIFY(card);
    QVERIFY(GamesScreen::is_private(b_games->games().constFirst()));

    // B types its code: refused without the password, asked for it.
    QSignalSpy failures(b->client(), &GameClient::action_failed);
    QVERIFY(click(b_games->join_id_button()));
    JoinModal* modal = b_games->join_modal();
    // No field is clicked first: the step opened by the button already has the focus in its code
    // field.
    type(b, hosted.code());
    QVERIFY(click(modal->id_join_button()));
    QVERIFY(until([&] { return modal->step() == JoinModal::STEP_PASSWORD; }));
    QCOMPARE(modal->header_title(), name_of(a) + "'s game");

    // A wrong password is shown in the modal; the right one gets B in.
    QVERIFY(click(modal->password_field()));
    // One letter short of the real password, so it is long enough to be sent and is refused as
    // wrong. It also shares "sesam" with the right one, so the log search at the end covers both
    // attempts.
    type(b, "open sesam");
    QVERIFY(click(modal->password_join_button()));
    QVERIFY(until([&] { return !modal->error().isEmpty(); }));
    QCOMPARE(modal->error(), QString("Wrong password."));
    QCOMPARE(modal->step(), JoinModal::STEP_PASSWORD);
    type(b, "open sesame");  // the refused text is selected, so this replaces it
    QVERIFY(click(modal->password_join_button()));
    QVERIFY(until([&] { return b->current_screen() == App::SCREEN_LOBBY; }));
    // B was refused twice, once for lacking a password and once for a wrong one. Both were dealt
    // with inside the modal, so neither counts as a failed action.
    QCOMPARE(failures.size(), 0);

    LobbyScreen* b_lobby = b->lobby_screen();
    QCOMPARE(rail_value(b_lobby, "Password"), QString("On"));
    QCOMPARE(rail_value(b_lobby, "Turns"), QString("120s"));
    // B typed the password to get in, but only the host's lobby screen holds it, for use in the
    // invite.
    QCOMPARE(b_lobby->host_password(), QString());
    QVERIFY(until([&] { return LobbyView(a_lobby->lobby()).has_guest(); }));

    // The password went to the server and the clipboard, never into the log.
    QVERIFY(!log.records.isEmpty());
    QCOMPARE(logged(log, "sesam"), QStringList());
  }

  void connection_loss_in_the_lobby() {
    App* app = shell();
    GamesScreen* games = app->show_games();
    QVERIFY(click(games->host_card()));
    // The screen alone is not enough: the live connection must be in the room before there is one
    // to drop.
    QVERIFY(until([&] { return app->current_screen() == App::SCREEN_LOBBY && app->client()->in_lobby_room(); }));
    _server.control("drop", {{"player_id", app->client()->player_id()}, {"how", "close"}});
    QVERIFY(until([&] { return app->client()->reconnecting(); }));
    QCOMPARE(toast_of(app), GamesRouting::RECONNECTING_TOAST);
    QCOMPARE(app->current_screen(), App::SCREEN_LOBBY);

    // Giving up leaves the lobby for the title; elsewhere it moves nothing.
    emit app->client()->reconnect_failed(GameClient::RECONNECT_GAVE_UP);
    // The signal is emitted by hand, so the test does not have to sit through the client's own
    // retries.
    QCOMPARE(app->current_screen(), App::SCREEN_TITLE);
    app->show_games();
    emit app->client()->reconnect_failed(GameClient::RECONNECT_GAVE_UP);
    // The same signal with the browser on screen: the move to the title is tied to being in the
    // lobby, not to the failure itself.
    QCOMPARE(app->current_screen(), App::SCREEN_GAMES);
  }
};

// Creates the QApplication that the windows and the clipboard need, then runs the slots. The moc
// file is included below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestGamesRouting)
#include "test_games_routing.moc"
