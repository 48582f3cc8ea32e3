#include <QGraphicsScene>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include <qcoro/qcorotask.h>

#include "ShellFixture.h"
#include "account/SettingsModal.h"
#include "account/SettingsPanel.h"
#include "board/BoardTerracesView.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "foundation/notify/Notifications.h"
#include "foundation/platform/LinkOpener.h"
#include "foundation/settings/SettingsStore.h"
#include "match/Main.h"
#include "match/phase/MatchOverlays.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/PhaseFlow.h"
#include "net/GameClient.h"
#include "news/NewsFeed.h"
#include "news/SuggestionForm.h"
#include "panels/MenuPanel.h"
#include "panels/ResignPanel.h"
#include "shell/App.h"
#include "shell/title/TitleScreen.h"
#include "state/GameStateFixture.h"
#include "support/AppTestAccess.h"
#include "support/LiveHarness.h"
#include "support/LogCapture.h"
#include "support/MemorySettings.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

// Own-match entries as the shell takes them.
QList<OwnMatchView> own_matches(const QVariantList& list) { return NetRecordView::views_of<OwnMatchView>(list); }

}  // namespace

// The application shell over the stand-in server: start-up and its flags,
// the health check with its retry and the update demands, the play flows and
// their guards, the player's games, back and quit, and the link opener.
class TestApp : public QObject {
  Q_OBJECT

  StandInServer _server;

  // One window with a settings store and the shell in it; the shell starts
  // (reads its flags, shows its first screen) when it is added.
  struct Shell : ShellFixture {
    // Fixes the window at 1600 by 900 so that a test can set the start and the tutorial state
    // without naming a size. The tutorial state is stored before the shell is created, so the
    // start-up already sees it.
    explicit Shell(const QStringList& args, bool auto_start = true, const QString& tutorial = QStringLiteral("skipped"))
        : ShellFixture(args, {1600, 900}, auto_start, tutorial) {}

    // Asked of the shell at each use, because it is null when the shell went straight to a match,
    // and a title kept in a variable would not outlast a change of screen.
    TitleScreen* title() const { return app->title(); }
  };

  // Needs a started server, so it is called from inside tests, after initTestCase. A shell made
  // without this flag takes its host from the settings instead.
  QString host_flag() const { return QStringLiteral("--host=") + _server.host(); }

  // A saved guest of the server, handed to the shell as a flag token.
  QVariantMap guest() { return _server.new_guest(); }
  // A session record holds `token` beside a nested `player` record. Given this flag, the shell
  // loads that guest's profile once the server is found online; without it the shell starts signed
  // out unless a token was saved before.
  static QString token_flag(const QVariantMap& session) {
    return QStringLiteral("--token=") + Rec::text(session, QStringLiteral("token"));
  }
  // Makes the match by calling the server directly as that guest, so the game already exists when
  // a shell starts and shows up there as a match to resume. The returned id is what the tests
  // compare the offer with.
  QString bot_game_for(const QVariantMap& session) {
    const QVariantMap made = _server.call("POST", QStringLiteral("/api/games/bot"), {{"level", "easy"}},
                                          Rec::text(session, QStringLiteral("token")));
    return Rec::text(made, QStringLiteral("game_id"));
  }

  // The confirm panel of that node name on screen, or nullptr.
  static ResignPanel* shown_panel(TestViewport& ui, const QString& name) {
    // Searches the whole scene, since the panel's parent is no concern of the tests. Items that
    // are not graphics objects give a null pointer here, which qobject_cast passes on as null.
    // Hidden panels are passed over, so a closed question that still exists does not count as
    // shown.
    for (QGraphicsItem* item : ui->graphics_scene()->items()) {
      auto* panel = qobject_cast<ResignPanel*>(item->toGraphicsObject());
      if (panel && panel->objectName() == name && panel->isVisible()) return panel;
    }
    return nullptr;
  }

  // Counts what the capture holds, which is how tests prove that something happened once or not at
  // all. Make the LogCapture before the Shell, or the records of the start-up are missed.
  static int count_events(const LogCapture& log, const QString& event) { return int(log.events(event).size()); }

private slots:
  // When this check fails, Qt Test runs none of the test functions, so a server that did not start
  // gives one failure and not a long row of time-outs.
  void initTestCase() { QVERIFY(_server.start()); }
  // Runs before each test function and each data row, and resets the state that outlives a Shell:
  // the home, the server and the static members of LaunchArgs. The empty minimum version demands
  // no update, so a test that wants an update demand or the reload prompt sets its own values over
  // these.
  void init() {
    test_support::reset_home();
    _server.reset();
    _server.control(QStringLiteral("config"), {{"min_client_version", ""}, {"release", false}});
    LaunchArgs::fake_web = false;
    LaunchArgs::reloads = 0;
  }
  // Qt Test runs this after a failed test too. That matters because a failing QVERIFY returns from
  // the test early, so clean-up written at the end of a test body would be skipped.
  void cleanup() {
    LaunchArgs::fake_web = false;
    // The link test installs a handler that holds a reference to one of its local lists. Dropping
    // it here keeps a later link from being written to a list that is gone.
    LinkOpener::set_handler({});
    LaunchArgs::clear_command_line_for_tests();
  }

  // ---- Start-up and flags ----------------------------------------------------------------------

  void live_goes_straight_to_the_game_without_a_health_request_data() {
    QTest::addColumn<QString>("flag");
    QTest::newRow("live") << "--live";
    QTest::newRow("sandbox") << "--sandbox";
  }

  // Both flags have to lead into the match during the constructor, hence the plain checks right
  // after it. The host flag names a working server on purpose: a stray request would arrive there
  // and be seen.
  void live_goes_straight_to_the_game_without_a_health_request() {
    QFETCH(QString, flag);
    LogCapture log;
    Shell s({host_flag(), flag});
    QCOMPARE(s.app->current_screen(), App::SCREEN_GAME);
    QVERIFY(!s.title());
    // One single record proves that the title was not shown on the way. Passing through it would
    // have logged a second change, and the first would read "none → title".
    const QList<LogRecord> screens = log.events(QStringLiteral("screen_changed"));
    QCOMPARE(screens.size(), 1);
    QCOMPARE(screens[0].value(QStringLiteral("message")).toString(), QStringLiteral("Screen none → game"));
    QCOMPARE(screens[0].value(QStringLiteral("live_flags")).toBool(), true);
    // Give a request every chance to go out; none may.
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    // The absence of a request cannot be awaited, so the loop above gives the event loop a fixed
    // number of turns before these checks. The server's own list is read as well as the shell's
    // state, because a request whose answer was ignored would leave no mark in the shell.
    QVERIFY(!s.app->title_started());
    QVERIFY(_server.seen(QStringLiteral("/health")).isEmpty());
    QVERIFY(_server.seen(QStringLiteral("/api/players/me")).isEmpty());
    QVERIFY(s.app->health().is_empty());
  }

  void no_flags_log_the_server_setting_then_show_the_title() {
    LogCapture log;
    // Turning auto_start off still lets the shell read its flags and show the title, as the checks
    // below confirm. The tests that feed in health or a profile by hand rely on this.
    Shell s({}, false);
    QCOMPARE(s.app->current_screen(), App::SCREEN_TITLE);
    QVERIFY(s.title());
    QStringList messages;
    // Keeps two kinds of records in the order they were logged and ignores whatever lies between
    // them. Comparing the whole list then checks the order too: the server line has to come before
    // the first screen.
    for (const LogRecord& r : log.records) {
      const QString event = r.value(QStringLiteral("event")).toString();
      if (event == QLatin1String("server_url") || event == QLatin1String("screen_changed"))
        messages << r.value(QStringLiteral("message")).toString();
    }
    const QString host = s.app->client()->host;
    QCOMPARE(messages,
             (QStringList{QStringLiteral("Server %1 (setting)").arg(host), QStringLiteral("Screen none → title")}));
    QCOMPARE(log.events(QStringLiteral("server_url"))[0].value(QStringLiteral("source")).toString(),
             QStringLiteral("setting"));
  }

  // A repeated flag overwrites the earlier one: of ports 1 and 2 the second stays, and the
  // --profile between them changes nothing. The news takes the same host as the client even though
  // --news gives it a file as its source.
  void the_last_host_flag_wins_for_the_client_and_the_news() {
    LogCapture log;
    Shell s({QStringLiteral("--host=http://127.0.0.1:1"), QStringLiteral("--profile=second"),
             QStringLiteral("--host=http://127.0.0.1:2"), QStringLiteral("--news=/tmp/feed.json")},
            false);
    QCOMPARE(s.app->client()->host, QStringLiteral("http://127.0.0.1:2"));
    QCOMPARE(s.app->news()->host, QStringLiteral("http://127.0.0.1:2"));
    QCOMPARE(s.app->news()->source, QStringLiteral("/tmp/feed.json"));
    QCOMPARE(s.app->client()->profile, QStringLiteral("second"));
    QCOMPARE(log.events(QStringLiteral("server_url"))[0].value(QStringLiteral("source")).toString(),
             QStringLiteral("flag"));
  }

  // ---- Health -------------------------------------------------------------------------------

  void the_retry_going_online_loads_the_session_and_the_games() {
    // The guest and its match are made before the shell, so that the session and the games are
    // there to be found as soon as the server answers.
    const QVariantMap session = guest();
    const QString game_id = bot_game_for(session);
    QVERIFY(!game_id.isEmpty());
    // Has to come before the Shell, which asks for the health as it starts. The forced reply
    // serves one request: nothing lifts it later, and yet the retry below gets a normal answer.
    _server.force(QStringLiteral("/health"), 503, QVariantMap{{"detail", "down"}});
    Shell s({host_flag(), token_flag(session)});
    QTRY_VERIFY(s.app->is_retrying_health());
    QVERIFY(!s.app->health().online());
    QVERIFY(s.title()->retrying());
    QVERIFY(!s.title()->online());
    // The token was given on the command line, but while the server counts as offline no profile
    // has been loaded with it.
    QVERIFY(s.app->profile().is_empty());

    // Moves the window's clock 10 ms past the retry interval, so the test does not sit through it;
    // an interval of 2.5 seconds would give 2510. The multiplication is done before the cast, so
    // fractions of a second are kept. This only sends the request: the answer still comes over the
    // network, hence the QTRY below.
    s.ui->frame(qint64(s.app->health_retry_seconds * 1000) + 10);
    QTRY_VERIFY(s.app->health().online());
    QVERIFY(!s.app->is_retrying_health());
    QTRY_VERIFY(!s.app->my_games().isEmpty());
    QCOMPARE(s.app->profile().id(), Rec::text(Rec::map(session, QStringLiteral("player")), QStringLiteral("id")));
    QVERIFY(s.title()->online());
    QVERIFY(!s.title()->retrying());
    QCOMPARE(s.title()->bot_resume_game().game_id(), game_id);
    QVERIFY(s.title()->is_bot_resume());
  }

  // Here the offline answer is taken in before the player leaves the title. Coming back therefore
  // restarts the retry within the call, with no new answer needed, and the checks after each
  // switch do not wait.
  void leaving_the_title_while_offline_stops_the_retry_and_coming_back_restarts_it() {
    _server.force(QStringLiteral("/health"), 503, QVariantMap{{"detail", "down"}});
    Shell s({host_flag()});
    QTRY_VERIFY(s.app->is_retrying_health());
    s.app->open_credits();
    QVERIFY(!s.app->is_retrying_health());
    s.app->show_screen(App::SCREEN_TITLE);
    QVERIFY(s.app->is_retrying_health());
    QVERIFY(s.title()->retrying());
  }

  // The first health answer is offline and comes while another page is
  // shown, so it is dropped; back on the title, with no answer known, the
  // title asks again until the server answers, and play opens.
  void an_offline_answer_met_on_another_page_is_retried_back_on_the_title_data() {
    QTest::addColumn<QString>("page");
    QTest::newRow("news") << "news";
    QTest::newRow("credits") << "credits";
  }
  void an_offline_answer_met_on_another_page_is_retried_back_on_the_title() {
    QFETCH(QString, page);
    _server.force(QStringLiteral("/health"), 503, QVariantMap{{"detail", "down"}});
    LogCapture log;
    Shell s({host_flag()});
    // The page is opened right after the start with no wait in between, so that the forced answer
    // finds the title already left.
    if (page == "news")
      s.app->open_news();
    else
      s.app->open_credits();
    QTRY_VERIFY(!log.with(QStringLiteral("path"), QStringLiteral("/health")).isEmpty());
    // Empty health means that no answer is known, which differs from a known offline one. The
    // return to the title has to start the retry from this state as well.
    QVERIFY(s.app->health().is_empty());
    // go_back returns a name for what it did. Text that is not empty means that the step back was
    // taken by something.
    QVERIFY(!s.app->go_back().isEmpty());
    QTRY_COMPARE(s.app->current_screen(), App::SCREEN_TITLE);
    QVERIFY(s.app->is_retrying_health());
    QVERIFY(s.title()->retrying());

    s.ui->frame(qint64(s.app->health_retry_seconds * 1000) + 10);
    QTRY_VERIFY(s.title()->online());
    QVERIFY(!s.app->is_retrying_health());
    QTRY_VERIFY(s.title()->play_button()->focus_mode() != Control::FOCUS_NONE);
    QVERIFY(s.title()->play_button()->tooltip_text().isEmpty());
  }

  // The server goes away after the title found it online. The first request
  // that finds no server tells the player what to do in plain words (the log
  // keeps the transport's reason), the footer turns offline at once, and the
  // title retries until the server is back.
  void a_server_lost_after_going_online_is_noticed_and_retried() {
    const QVariantMap session = guest();
    LogCapture log;
    Shell s({host_flag(), token_flag(session)});
    QTRY_VERIFY(s.title()->online());
    QTRY_VERIFY(!s.app->profile().is_empty());
    // Being online and having a profile is not yet enough for the click below: the card has to be
    // usable, which shows in its focus mode.
    QTRY_VERIFY(s.title()->vs_button()->focus_mode() != Control::FOCUS_NONE);
    const QString host = s.app->client()->host;
    s.app->client()->host = QStringLiteral("http://127.0.0.1:1");  // nothing listens there
    // Drops the records of the start-up, so that the first rest_failed record read below belongs
    // to the lost server.
    log.clear();

    QVERIFY(s.ui->click(s.title()->vs_button()));
    QTRY_VERIFY(!s.title()->online());
    QVERIFY(s.title()->retrying());
    QVERIFY(s.app->is_retrying_health());
    QVERIFY2(s.title()->footer_text().contains(QStringLiteral("retrying")), qPrintable(s.title()->footer_text()));
    // Notices wait in a queue. flush() brings the next one up, so that its text can be read at
    // once; the tests call it before they look at a toast or a confirm panel.
    s.app->notifications()->flush();
    QCOMPARE(s.app->notifications()->current_text(), QStringLiteral("Can't reach the server. Check your connection."));
    QVERIFY(!s.app->notifications()->waiting_texts().join(' ').contains(QStringLiteral("HTTP result")));
    const QList<LogRecord> failed = log.events(QStringLiteral("rest_failed"));
    QVERIFY(!failed.isEmpty());
    QVERIFY(failed.first().value(QStringLiteral("error")).toString().startsWith(QStringLiteral("HTTP result ")));

    s.app->client()->host = host;  // the server is back
    s.ui->frame(qint64(s.app->health_retry_seconds * 1000) + 10);
    QTRY_VERIFY(s.title()->online());
    QVERIFY(!s.title()->retrying());
    QVERIFY(!s.app->is_retrying_health());
  }

  // A saved guest whose session check at start-up gets no verdict (a server
  // error, no answer in time) is still this player's: the token is kept and
  // tried again, and a play flow goes on as that guest instead of registering
  // a new one over it.
  void a_saved_guest_outlives_a_failed_session_load_data() {
    // Crosses two failures with two ways to go on, which makes four rows, named for example
    // "time-out, play".
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("then");
    for (const char* failure : {"server error", "time-out"}) {
      for (const char* then : {"retry", "play"})
        QTest::addRow("%s, %s", failure, then) << QString(failure) << QString(then);
    }
  }
  void a_saved_guest_outlives_a_failed_session_load() {
    QFETCH(QString, failure);
    QFETCH(QString, then);
    const QVariantMap session = guest();
    const QString token = Rec::text(session, QStringLiteral("token"));
    const QString guest_id = Rec::text(Rec::map(session, QStringLiteral("player")), QStringLiteral("id"));
    const QString game_id = bot_game_for(session);
    QVERIFY(!game_id.isEmpty());
    // Saved through a client of its own and not passed as --token, because the test is about the
    // stored token. The shell below gets the host flag alone and has to find the guest by itself.
    GameClient().save_token(token);
    const QString me = QStringLiteral("/api/players/me");
    // Two ways to give no verdict: an error at once, or a good answer held back for 60000 ms, far
    // longer than the test runs. Its id, "late", is not the guest's, so the profile checks would
    // notice if it were taken in.
    if (failure == "server error")
      _server.force(me, 500, QVariantMap{{"detail", "database down"}});
    else
      _server.force(me, 200, QVariantMap{{"id", "late"}}, {}, 60000);
    LogCapture log;
    Shell s({host_flag()});
    QTRY_VERIFY(!_server.seen(me).isEmpty());
    // The time-out belongs to a request that is already out, so the server must have seen it
    // before the clock is moved. Moving it earlier would leave the request waiting with its full
    // time still ahead.
    if (failure == "time-out") s.ui->frame(GameClient::REQUEST_TIMEOUT_MSEC + 10);
    // The server's list shows that the request arrived; the client's log record shows that the
    // request has ended. Waiting for the record makes sure that the checks below look at the state
    // after the failure.
    QTRY_VERIFY(!log.with(QStringLiteral("path"), me).isEmpty());
    QVERIFY(s.app->profile().is_empty());
    // Checks both copies of the token: the one the client uses now and the one in storage. Losing
    // either would cost the player the guest, the first at once and the second at the next start.
    QCOMPARE(s.app->client()->token(), token);
    QCOMPARE(s.app->client()->load_token(), token);

    if (then == "retry") {
      s.ui->frame(qint64(s.app->health_retry_seconds * 1000) + 10);
      QTRY_COMPARE(s.app->profile().id(), guest_id);
      QTRY_VERIFY(s.title()->is_bot_resume());
      QCOMPARE(s.title()->bot_resume_game().game_id(), game_id);
    } else {
      // The clock is not moved in this branch, so the retry does not come to help. The play flow
      // has to settle the session itself, and the id below tells the saved guest from a newly
      // registered one.
      Button* play = s.title()->play_button();
      QTRY_VERIFY(play->focus_mode() != Control::FOCUS_NONE);
      QVERIFY(s.ui->click(play));
      QTRY_COMPARE(s.app->current_screen(), App::SCREEN_GAME);
      QCOMPARE(s.app->profile().id(), guest_id);
    }
    QCOMPARE(s.app->client()->token(), token);
    QCOMPARE(s.app->client()->load_token(), token);
  }

  // Parts are compared as numbers, and a missing part counts as zero: 1.2 against 1.2.0 is equal,
  // and 1.10 is above 1.9 because 10 is above 9, where a comparison of text would say the
  // opposite. The two unreadable cases differ on purpose: a minimum that cannot be read demands
  // nothing, while a client version that cannot be read counts as too old.
  void the_client_version_is_compared_with_the_minimum_data() {
    QTest::addColumn<QString>("have");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<bool>("update");
    QTest::newRow("1.2 against 1.2.0") << "1.2"
                                       << "1.2.0" << false;
    QTest::newRow("1.10 is above 1.9") << "1.10"
                                       << "1.9" << false;
    QTest::newRow("1.9 is below 1.10") << "1.9"
                                       << "1.10" << true;
    QTest::newRow("an empty minimum") << "0.1"
                                      << "" << false;
    QTest::newRow("an unreadable minimum") << "0.1"
                                           << "1.x" << false;
    QTest::newRow("an unreadable client") << "dev"
                                          << "1.0" << true;
  }

  void the_client_version_is_compared_with_the_minimum() {
    QFETCH(QString, have);
    QFETCH(QString, minimum);
    QFETCH(bool, update);
    Shell s({host_flag()}, false);
    // Set before apply_health, which makes the comparison. The "version" in the record below is
    // the server's own and plays no part in the demand.
    s.app->client()->app_version = have;
    s.app->apply_health(HealthView(QVariantMap{{"online", true},
                                               {"version", "2.0"},
                                               {"min_client_version", minimum},
                                               {"download_url", "https://duneholme.example/get"}}));
    QCOMPARE(s.app->upgrade().has_value(), update);
    QCOMPARE(s.title()->is_update(), update);
    if (update) {
      QCOMPARE(s.app->upgrade()->reason, QStringLiteral("Update required: v%1 or newer").arg(minimum));
      QCOMPARE(s.title()->update_url(), QStringLiteral("https://duneholme.example/get"));
    }
    // An offline answer keeps the update state; the next accepting answer clears it.
    s.app->apply_health(HealthView(QVariantMap{{"online", false}}));
    // Checked in the rows without an update as well, where an offline answer must not raise a
    // demand that was not there.
    QCOMPARE(s.app->upgrade().has_value(), update);
    s.app->apply_health(HealthView(QVariantMap{{"online", true}, {"min_client_version", ""}}));
    QVERIFY(!s.app->upgrade());
  }

  void an_update_demand_during_a_match_drops_it_and_shows_the_title_with_its_notice() {
    const QVariantMap session = guest();
    Shell s({host_flag(), token_flag(session)}, false);
    s.app->show_screen(App::SCREEN_GAME);
    // Gives the client a running match without playing one, so that there is something for the
    // update demand to drop.
    LiveHarness::hold_game(*s.app->client(), QStringLiteral("g-running"));
    QCOMPARE(s.app->client()->game_id(), QStringLiteral("g-running"));
    _server.control(QStringLiteral("config"),
                    {{"min_client_version", "99.0"}, {"download_url", "https://duneholme.example/download"}});
    // Any request the match makes now is refused with 426.
    const QVariant answer = QCoro::waitFor(s.app->client()->my_games(false));
    // A refused request gives a null answer. By the time waitFor returns, the shell has already
    // dropped the match and changed the screen, so the checks below need no waiting.
    QVERIFY(answer.isNull());
    QCOMPARE(s.app->current_screen(), App::SCREEN_TITLE);
    QVERIFY(s.app->client()->game_id().isEmpty());
    QVERIFY(s.title()->is_update());
    QCOMPARE(s.title()->update_url(), QStringLiteral("https://duneholme.example/download"));
    // A refusal of the version is an answer from a server that can be reached, so it must not
    // start the offline retry.
    QVERIFY(!s.app->is_retrying_health());

    // Outside a web page the update button opens the download page.
    emit s.title()->update_pressed(s.title()->update_url());
    QCOMPARE(AppTestAccess::last_opened_url(*s.app), QStringLiteral("https://duneholme.example/download"));
    QCOMPARE(LaunchArgs::reloads, 0);
  }

  // A refusal of this client's version that names no download address: the
  // title's notice says so without a button that could do nothing, and no
  // toast of the same refusal covers the notice.
  void an_update_demand_without_an_address_shows_the_notice_alone() {
    const QVariantMap session = guest();
    Shell s({host_flag(), token_flag(session)}, false);
    s.app->show_screen(App::SCREEN_GAME);
    LiveHarness::hold_game(*s.app->client(), QStringLiteral("g-running"));
    _server.control(QStringLiteral("config"), {{"min_client_version", "99.0"}, {"download_url", ""}});
    QVERIFY(QCoro::waitFor(s.app->client()->my_games(true)).isNull());
    QCOMPARE(s.app->current_screen(), App::SCREEN_TITLE);
    QVERIFY(s.title()->is_update());
    QVERIFY(s.title()->update_url().isEmpty());
    // Gives the title a few frames to lay itself out before visibility is read through the whole
    // chain of parents.
    s.ui->frames(4);
    QVERIFY(s.title()->update_notice()->is_visible_in_tree());
    QVERIFY(!s.title()->update_button()->is_visible_in_tree());
    QVERIFY(s.title()->update_button()->focus_mode() == Control::FOCUS_NONE);
    // Being hidden is not enough. A button that could still take the focus would be a stop for the
    // keyboard with nothing on screen to show for it.
    QVERIFY(!s.title()->update_button()->can_take_focus());
    s.app->notifications()->flush();
    QCOMPARE(s.app->notifications()->current_kind(), QString());
    QVERIFY(s.app->notifications()->waiting_texts().isEmpty());
    // Leaves a picture in the gallery folder for people to look at. The check covers the result of
    // grab_png, not the look of the picture.
    QVERIFY(
        s.ui->view().grab_png(test_support::binary_dir() + QStringLiteral("/gallery/update-notice-no-address.png")));
  }

  void a_web_build_polls_and_offers_the_reload_prompt_on_its_screens() {
    // Set before the Shell, so that the whole start-up takes itself for a web page. The server
    // then names a release far above this client's version, which is what brings the prompt up.
    LaunchArgs::fake_web = true;
    _server.control(QStringLiteral("config"), {{"version", "99.0.0"}, {"release", true}});
    LogCapture log;
    Shell s({host_flag()});
    QTRY_VERIFY(s.app->health().online());
    QVERIFY(s.app->new_version_available());
    QVERIFY(s.app->reload_prompt_visible());
    QVERIFY(s.app->is_polling_health());
    QCOMPARE(s.app->reload_prompt_button()->text(), App::RELOAD_TEXT);
    // The prompt can be clicked but does not take the keyboard focus away from the screen below
    // it.
    QCOMPARE(s.app->reload_prompt_button()->focus_mode(), Control::FOCUS_NONE);
    s.ui->frames(4);
    QVERIFY(s.ui->view().grab_png(test_support::binary_dir() + QStringLiteral("/gallery/reload-prompt.png")));

    // The prompt and the polling go together: both stop during a match, where a reload would
    // interrupt the player, and both come back on the games screen. There the prompt begins at the
    // rail's right edge, so that it does not cover the rail.
    s.app->show_screen(App::SCREEN_GAME);
    QVERIFY(!s.app->reload_prompt_visible());
    QVERIFY(!s.app->is_polling_health());
    s.app->show_screen(App::SCREEN_GAMES);
    QVERIFY(s.app->reload_prompt_visible());
    QCOMPARE(s.app->reload_prompt()->offset(Control::SIDE_LEFT), double(GamesScreen::RAIL_WIDTH));
    QVERIFY(s.app->is_polling_health());
    // Announced once, however often it shows.
    QCOMPARE(count_events(log, QStringLiteral("new_version")), 1);

    // A test has no page to reload, so the request is counted in LaunchArgs::reloads, which init()
    // sets back to zero.
    s.app->reload_prompt_button()->activate();
    QCOMPARE(LaunchArgs::reloads, 1);
    QCOMPARE(count_events(log, QStringLiteral("page_reload")), 1);
  }

  // The server says the same as in the web test, so the missing prompt and polling come from the
  // platform alone.
  void a_desktop_build_never_polls_nor_offers_the_reload_prompt() {
    _server.control(QStringLiteral("config"), {{"version", "99.0.0"}, {"release", true}});
    Shell s({host_flag()});
    QTRY_VERIFY(s.app->health().online());
    // Proves that the release did arrive. Without this the checks below would also pass on a shell
    // that had heard of no new version.
    QVERIFY(s.app->health().release());
    QVERIFY(!s.app->new_version_available());
    QVERIFY(!s.app->reload_prompt_visible());
    QVERIFY(!s.app->is_polling_health());
    s.app->show_screen(App::SCREEN_GAMES);
    QVERIFY(!s.app->is_polling_health());
  }

  // The web build and the high version would both allow the prompt, which leaves the type of
  // `release` as the one thing that holds it back: the text "true" is not taken for the boolean.
  void a_release_sent_as_text_offers_no_prompt() {
    LaunchArgs::fake_web = true;
    Shell s({host_flag()}, false);
    s.app->apply_health(HealthView(QVariantMap{{"online", true}, {"version", "99.0"}, {"release", "true"}}));
    QVERIFY(!s.app->new_version_available());
    QVERIFY(!s.app->reload_prompt_visible());
  }

  // ---- Play flows ---------------------------------------------------------------------------

  void play_pressed_twice_starts_one_game() {
    const QVariantMap session = guest();
    LogCapture log;
    Shell s({host_flag(), token_flag(session)});
    QTRY_VERIFY(s.title()->online());
    QTRY_VERIFY(!s.app->profile().is_empty());
    Button* play = s.title()->play_button();
    QVERIFY(play);
    QTRY_VERIFY(play->focus_mode() != Control::FOCUS_NONE);
    QVERIFY(s.ui->click(play));
    // Read right after the click with no waiting: the busy mark is set within the press itself. It
    // has to be, since the second press comes before any answer from the server.
    QCOMPARE(s.app->bot_busy_kind(), App::KIND_BOT);
    QCOMPARE(s.title()->play_busy(), App::KIND_BOT);
    // The card shows "Starting…" now; a second press is a second request the shell ignores.
    QVERIFY(s.ui->click(play));
    // Sends the signal past the button, so the guard in the shell is tested and not just the state
    // of the card.
    emit s.title()->play_pressed();
    QTRY_COMPARE(s.app->current_screen(), App::SCREEN_GAME);
    QCOMPARE(count_events(log, QStringLiteral("bot_match")), 1);
    QVERIFY(!s.app->bot_busy());
    QVERIFY(s.app->resuming_id().isEmpty());
    // The log counts the starts that the shell made; the server's list counts the games that
    // exist. Both have to say one.
    const QVariantMap mine =
        _server.call("GET", QStringLiteral("/api/games/mine"), {}, Rec::text(session, QStringLiteral("token")));
    QCOMPARE(Rec::list(mine, QStringLiteral("games")).size(), 1);
  }

  // The clock goes 100 ms past the limit after the join is complete. A time-out still armed by
  // then would throw the player out of a running match, so the screen and the game id must stay as
  // they were.
  void the_start_timeout_after_the_join_does_nothing() {
    const QVariantMap session = guest();
    LogCapture log;
    Shell s({host_flag(), token_flag(session)});
    QTRY_VERIFY(!s.app->profile().is_empty());
    s.app->start_bot_match(QStringLiteral("easy"));
    QTRY_COMPARE(s.app->current_screen(), App::SCREEN_GAME);
    QVERIFY(s.app->client()->is_joined());
    const QString joined = s.app->client()->game_id();
    s.ui->frame(qint64(App::START_TIMEOUT_SECONDS * 1000) + 100);
    QCOMPARE(count_events(log, QStringLiteral("start_timed_out")), 0);
    QCOMPARE(s.app->current_screen(), App::SCREEN_GAME);
    QCOMPARE(s.app->client()->game_id(), joined);
  }

  void a_join_that_never_completes_times_out_with_a_toast() {
    const QVariantMap session = guest();
    LogCapture log;
    Shell s({host_flag(), token_flag(session)});
    QTRY_VERIFY(!s.app->profile().is_empty());
    // The server holds its answer to the join back.
    _server.control(QStringLiteral("freeze_acks"), {{"frozen", true}});
    s.app->start_bot_match(QStringLiteral("easy"));
    // Waits until the client is seated in the game being started. The next line waits for its
    // socket, so that the join's answer is the one thing still missing when the clock moves.
    QTRY_VERIFY(!s.app->resuming_id().isEmpty() && s.app->client()->game_id() == s.app->resuming_id());
    QTRY_VERIFY(s.app->client()->socket() && count_events(log, QStringLiteral("socket_connected")) > 0);
    QVERIFY(s.app->bot_busy());
    QCOMPARE(s.title()->play_busy(), App::KIND_BOT);
    // Closes in on the limit from both sides: first 100 ms short of it, where nothing may happen,
    // then 200 ms more, which is 100 ms past. A limit of 10 seconds would be looked at after 9900
    // and 10100 ms.
    s.ui->frame(qint64(App::START_TIMEOUT_SECONDS * 1000) - 100);
    QCOMPARE(count_events(log, QStringLiteral("start_timed_out")), 0);
    s.ui->frame(200);
    const QList<LogRecord> timed = log.events(QStringLiteral("start_timed_out"));
    QCOMPARE(timed.size(), 1);
    QCOMPARE(timed[0].value(QStringLiteral("kind")).toString(), App::KIND_BOT);
    // A time-out has to undo the whole start: the resume mark, the client's game and the busy
    // card. Any of them left behind would block the next start or show a match that is not there.
    QVERIFY(s.app->resuming_id().isEmpty());
    QVERIFY(s.app->client()->game_id().isEmpty());
    QVERIFY(!s.app->bot_busy());
    QVERIFY(s.title()->play_busy().isEmpty());
    s.app->notifications()->flush();
    QCOMPARE(s.app->notifications()->current_text(), App::START_TIMEOUT_TOAST);
    QCOMPARE(s.app->current_screen(), App::SCREEN_TITLE);
    _server.control(QStringLiteral("freeze_acks"), {{"frozen", false}});
  }

  void the_tutorial_flag_starts_chapter_one_once_the_title_has_started() {
    LogCapture log;
    // No token is given, so the profile found at the end is a guest made on the way. The tutorial
    // state is "new" in place of the usual "skipped", as for a player who has not met it yet.
    Shell s({host_flag(), QStringLiteral("--tutorial")}, true, QStringLiteral("new"));
    QTRY_COMPARE(s.app->current_screen(), App::SCREEN_GAME);
    QCOMPARE(count_events(log, QStringLiteral("tutorial_match")), 1);
    // The title start (health, then a guest for the tutorial) came first.
    QVERIFY(s.app->title_started());
    QVERIFY(!s.app->profile().is_empty());
  }

  void a_resume_whose_seating_fails_clears_the_mark_at_once() {
    const QVariantMap session = guest();
    LogCapture log;
    Shell s({host_flag(), token_flag(session)});
    QTRY_VERIFY(!s.app->profile().is_empty());
    s.app->resume_match(OwnMatchView(QVariantMap{{"game_id", "g_nosuchgame"}, {"status", "active"}}));
    QCOMPARE(s.app->resuming_id(), QStringLiteral("g_nosuchgame"));
    // The clock is not moved here, so the start time-out cannot be what clears the mark; the
    // failed seating does it. The count of zero below confirms this.
    QTRY_VERIFY(s.app->resuming_id().isEmpty());
    QVERIFY(s.title()->play_busy().isEmpty());
    QCOMPARE(count_events(log, QStringLiteral("start_timed_out")), 0);
    QCOMPARE(s.app->current_screen(), App::SCREEN_TITLE);
  }

  void resuming_a_game_still_waiting_for_its_guest_opens_its_lobby() {
    const QVariantMap session = guest();
    const QString token = Rec::text(session, QStringLiteral("token"));
    // Hosts the game on the server first, so that the client can really be seated in it and the
    // server has a lobby to report.
    const QVariantMap hosted = _server.call("POST", QStringLiteral("/api/games"), {{"mode", "casual"}}, token);
    const QString id = Rec::text(hosted, QStringLiteral("game_id"));
    QVERIFY(!id.isEmpty());
    Shell s({host_flag(), token_flag(session)});
    QTRY_VERIFY(!s.app->profile().is_empty());
    s.app->resume_match(OwnMatchView(QVariantMap{{"game_id", id}, {"status", "waiting"}}));
    QCOMPARE(s.app->resuming_id(), id);
    // The lobby change for that game ends the resume and shows its lobby.
    QTRY_COMPARE(s.app->current_screen(), App::SCREEN_LOBBY);
    QVERIFY(s.app->resuming_id().isEmpty());
    QVERIFY(s.app->lobby_screen());
    QCOMPARE(s.app->lobby_screen()->lobby().game_id(), id);
  }

  void a_bot_start_while_a_quick_match_is_out_is_ignored() {
    const QVariantMap session = guest();
    LogCapture log;
    Shell s({host_flag(), token_flag(session)});
    QTRY_VERIFY(!s.app->profile().is_empty());
    // The refusal is held back for 300 ms, so that the quick match is still out while the bot
    // match and the tutorial are tried. It is forced after the profile has loaded, since a shell
    // without one would ask to sign in first.
    _server.force(QStringLiteral("/api/games/quick"), 404, QVariantMap{{"detail", "No open game."}}, {}, 300);
    s.app->quick_match();
    QVERIFY(s.app->joining());
    QVERIFY(s.title()->quick_busy());
    s.app->start_bot_match(QStringLiteral("easy"));
    s.app->start_tutorial(1);
    QVERIFY(!s.app->bot_busy());
    QTRY_VERIFY(!s.app->joining());
    QCOMPARE(count_events(log, QStringLiteral("bot_match")), 0);
    QCOMPARE(count_events(log, QStringLiteral("tutorial_match")), 0);
    // The refusal reaches the player.
    s.app->notifications()->flush();
    QCOMPARE(s.app->notifications()->current_text(), QStringLiteral("No open game."));
    QCOMPARE(s.app->current_screen(), App::SCREEN_TITLE);
  }

  // Answers may arrive in another order than their requests went out. The shell has to keep the
  // answer to the latest request and drop an older one that comes in after it.
  void two_refreshes_of_the_players_games_the_later_wins() {
    const QVariantMap session = guest();
    const QString game_id = bot_game_for(session);
    Shell s({host_flag(), token_flag(session)});
    QTRY_COMPARE(s.app->my_games().size(), 1);
    // The first refresh is answered late, with a list the server no longer holds.
    const QVariantMap stale{{"game_id", "g-stale"}, {"status", "active"}};
    // Serves the first of the two requests below, 400 ms late; the second gets the server's true
    // list. Both lists hold one game, so it is the id and not the size that tells them apart.
    _server.force(QStringLiteral("/api/games/mine"), 200, QVariantMap{{"games", QVariantList{stale}}}, {}, 400);
    // A QCoro task runs as soon as it is called, up to its first wait, so the two requests go out
    // in this order before either is awaited.
    QCoro::Task<void> first = s.app->refresh_my_games();
    QCoro::Task<void> second = s.app->refresh_my_games();
    // The first answer comes last: the second has been applied by then.
    QCoro::waitFor(std::move(first));
    QCOMPARE(s.app->my_games().size(), 1);
    QCOMPARE(s.app->my_games()[0].game_id(), game_id);
  }

  void signing_out_empties_the_players_games() {
    Shell s({host_flag()}, false);
    s.app->apply_profile(PlayerProfileView(QVariantMap{{"id", "p1"}, {"is_guest", true}}));
    s.app->apply_my_games(
        own_matches(QVariantList{QVariantMap{{"game_id", "g1"}, {"status", "active"}},
                                 QVariantMap{{"status", "active"}}, QVariant(QStringLiteral("junk"))}));
    // Three entries go in and one stays: the record without a game_id and the plain text are
    // dropped without spoiling the rest of the list.
    QCOMPARE(s.app->my_games().size(), 1);
    // An empty profile stands for signing out. The games belong to the player who left, so they
    // and the title's offer have to go with it.
    s.app->apply_profile(PlayerProfileView(QVariantMap{}));
    QVERIFY(s.app->my_games().isEmpty());
    QVERIFY(s.title()->resume_game().is_empty());
  }

  void the_active_games_are_chosen_in_the_servers_order() {
    Shell s({host_flag()}, false);
    const QVariantMap waiting{{"game_id", "w"}, {"status", "waiting"}};
    const QVariantMap bot{{"game_id", "b"}, {"status", "active"}, {"opponent", QVariantMap{{"is_bot", true}}}};
    const QVariantMap first{{"game_id", "o1"}, {"status", "active"}, {"opponent", QVariantMap{{"username", "Ann"}}}};
    const QVariantMap second{{"game_id", "o2"}, {"status", "active"}};
    // The order is w, b, o1, o2. The online choice passes over the waiting game and the bot's and
    // takes o1 ahead of o2. The choice among both kinds takes b, since it stands before o1 in the
    // list.
    s.app->apply_my_games(own_matches(QVariantList{waiting, bot, first, second}));
    QCOMPARE(s.app->active_online_game().game_id(), QStringLiteral("o1"));
    QCOMPARE(s.app->active_bot_game().game_id(), QStringLiteral("b"));
    QCOMPARE(s.app->active_game().game_id(), QStringLiteral("b"));
  }

  // ---- Overlays, back and quit -----------------------------------------------------------------

  void back_on_the_title_asks_to_quit_and_a_second_back_closes_the_question() {
    Shell s({host_flag()}, false);
    QCOMPARE(s.app->go_back(), QStringLiteral("quit_confirm"));
    QVERIFY(s.app->quit_confirm_open());
    s.app->notifications()->flush();
    // The question is shown through the notification queue as a panel, so it cannot be found on
    // screen until the queue has been flushed.
    QCOMPARE(s.app->notifications()->current_kind(), QStringLiteral("panel"));
    auto* panel = shown_panel(*s.ui, QStringLiteral("QuitConfirm"));
    QVERIFY(panel);
    QCOMPARE(panel->title_text(), QStringLiteral("Quit Duneholme?"));
    QCOMPARE(s.app->go_back(), QStringLiteral("escape"));
    QVERIFY(!s.app->quit_confirm_open());
    // Two counts are checked: calls of the fixture's hook and the shell's own count of quits.
    // Neither asking nor closing the question may raise them.
    QCOMPARE(s.quits, 0);
    QCOMPARE(AppTestAccess::quit_count(*s.app), 0);
  }

  void the_quit_button_quits_at_once() {
    Shell s({host_flag()}, false);
    QVERIFY(s.ui->click(s.title()->quit_button()));
    QCOMPARE(s.quits, 1);
    QCOMPARE(AppTestAccess::quit_count(*s.app), 1);
    QVERIFY(!s.app->quit_confirm_open());
  }

  void the_cancel_key_closes_the_skip_question_before_the_quit_question() {
    Shell s({host_flag()}, false, QStringLiteral("new"));
    QVERIFY(s.app->open_quit_confirm());
    QVERIFY(s.app->open_skip_tutorial());
    // One press closes one question. The skip question was opened last and goes first, leaving the
    // quit question for the second press.
    s.ui->press(Qt::Key_Escape);
    QVERIFY(!s.app->skip_tutorial_open());
    QVERIFY(s.app->quit_confirm_open());
    s.ui->press(Qt::Key_Escape);
    QVERIFY(!s.app->quit_confirm_open());
  }

  // The e-mail counts only when there is no profile: with one saved the drawer offers signing in,
  // without one the first choice. A profile that lacks is_guest is treated as a guest's, so it is
  // offered an account and not shown as one.
  void the_drawer_opens_in_the_state_the_profile_asks_for_data() {
    QTest::addColumn<QVariantMap>("profile");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("state");
    QTest::newRow("nobody, no e-mail") << QVariantMap{} << "" << SignInDrawer::STATE_FIRST;
    QTest::newRow("nobody, a saved e-mail") << QVariantMap{} << "ann@duneholme.example" << SignInDrawer::STATE_SIGNIN;
    QTest::newRow("a guest") << QVariantMap{{"id", "p1"}, {"is_guest", true}} << "" << SignInDrawer::STATE_CREATE;
    QTest::newRow("a profile without the flag") << QVariantMap{{"id", "p1"}} << "" << SignInDrawer::STATE_CREATE;
    QTest::newRow("an account") << QVariantMap{{"id", "p1"}, {"is_guest", false}} << "" << SignInDrawer::STATE_PROFILE;
  }

  void the_drawer_opens_in_the_state_the_profile_asks_for() {
    QFETCH(QVariantMap, profile);
    QFETCH(QString, email);
    QFETCH(QString, state);
    Shell s({host_flag()}, false);
    // Saved before the drawer is asked for, because the state is chosen as it opens.
    if (!email.isEmpty()) s.app->client()->save_email(email);
    s.app->apply_profile(PlayerProfileView(profile));
    emit s.title()->profile_pressed();
    QVERIFY(s.app->drawer());
    QCOMPARE(s.app->drawer()->state(), state);
    QCOMPARE(s.app->drawer()->objectName(), QStringLiteral("SignInDrawer"));
  }

  void the_vs_card_without_a_profile_asks_to_sign_in_first() {
    const QVariantMap session = guest();
    LogCapture log;
    // A guest exists on the server, but its token is held back from the shell, which is therefore
    // online with no profile.
    Shell s({host_flag()});
    QTRY_VERIFY(s.title()->online());
    emit s.title()->vs_pressed();
    QVERIFY(s.app->drawer());
    // Closed without finishing: nothing starts.
    emit s.app->drawer()->closed();
    QVERIFY(!s.app->drawer());
    QVERIFY(!s.app->joining());
    QCOMPARE(count_events(log, QStringLiteral("quick_match")), 0);
    // Finished with a profile: the quick match starts and shows its lobby.
    emit s.title()->vs_pressed();
    // Does by hand what a sign-in in the drawer would do. The token and the profile must be in
    // place before finished() is sent, since the quick match goes on from there as that player.
    s.app->client()->use_token(Rec::text(session, QStringLiteral("token")));
    s.app->apply_profile(PlayerProfileView(Rec::map(session, QStringLiteral("player"))));
    emit s.app->drawer()->finished();
    QTRY_COMPARE(s.app->current_screen(), App::SCREEN_LOBBY);
    QCOMPARE(count_events(log, QStringLiteral("quick_match")), 1);
  }

  void settings_asked_for_twice_open_one_modal_on_the_second_section() {
    Shell s({host_flag()}, false);
    SettingsPanel* first = s.app->open_settings();
    QVERIFY(first);
    SettingsPanel* second = s.app->open_settings(QStringLiteral("audio"));
    QCOMPARE(second, first);
    QCOMPARE(first->section, QStringLiteral("audio"));
    int layers = 0;
    // The comparison adds one or zero, so this counts the layers of that name. Two layers would
    // mean that the second request stacked another modal on the first.
    for (Control* child : s.app->child_controls()) layers += child->objectName() == QLatin1String("SettingsLayer");
    QCOMPARE(layers, 1);
    // Directly above the notification layer, so it draws over everything.
    QCOMPARE(s.app->child_controls().last()->objectName(), QStringLiteral("SettingsLayer"));
    emit first->close_requested();
    QVERIFY(!s.app->settings_open());
  }

  void abandoning_a_match_takes_its_offer_off_the_title() {
    const QVariantMap session = guest();
    const QString game_id = bot_game_for(session);
    LogCapture log;
    Shell s({host_flag(), token_flag(session)});
    QTRY_VERIFY(s.title()->is_bot_resume());
    // Kept in a variable of its own, since the title's offer is gone after the match is abandoned
    // and the name in it is needed for the question's text.
    const OwnMatchView offer = s.title()->bot_resume_game();
    QCOMPARE(offer.game_id(), game_id);
    const QString bot = offer.opponent_name();
    QVERIFY(!bot.isEmpty());
    emit s.title()->abandon_pressed(offer);
    QVERIFY(s.app->abandon_confirm_open());
    s.app->notifications()->flush();
    ResignPanel* panel = shown_panel(*s.ui, QStringLiteral("ResignConfirm"));
    QVERIFY(panel);
    QCOMPARE(panel->title_text(), QStringLiteral("Abandon the match?"));
    QCOMPARE(panel->body_shown(), QStringLiteral("%1 wins right away. This counts as a loss.").arg(bot));
    emit panel->resign_pressed();
    QVERIFY(!s.app->abandon_confirm_open());
    QTRY_COMPARE(count_events(log, QStringLiteral("abandoned")), 1);
    // Taken off at once, and the refresh after it agrees.
    QTRY_VERIFY(!s.title()->is_bot_resume());
    QVERIFY(s.app->active_bot_game().is_empty());
    QCOMPARE(s.app->current_screen(), App::SCREEN_TITLE);
  }

  // "done" is final: a later "skipped" must not overwrite it, or a player who finished the
  // tutorial would lose that state. The second half stores "done" directly and then tries to mark
  // it skipped.
  void skipping_the_tutorial_marks_it_skipped_and_never_undoes_done() {
    Shell s({host_flag()}, false, QStringLiteral("new"));
    emit s.title()->skip_pressed();
    QVERIFY(s.app->skip_tutorial_open());
    s.app->notifications()->flush();
    ResignPanel* panel = shown_panel(*s.ui, QStringLiteral("SkipTutorialConfirm"));
    QVERIFY(panel);
    emit panel->resign_pressed();
    QVERIFY(!s.app->skip_tutorial_open());
    QCOMPARE(s.store->get_value(QStringLiteral("tutorial")).toString(), QStringLiteral("skipped"));
    s.store->set_value(QStringLiteral("tutorial"), QStringLiteral("done"));
    App::mark_tutorial(QStringLiteral("skipped"));
    QCOMPARE(s.store->get_value(QStringLiteral("tutorial")).toString(), QStringLiteral("done"));
  }

  void the_suggestion_form_hides_a_toast_and_makes_a_guest_before_it_sends() {
    Shell s({host_flag()}, false);
    s.app->apply_health(HealthView(QVariantMap{{"online", true}}));
    s.app->toast(QStringLiteral("Something happened."));
    s.app->notifications()->flush();
    QCOMPARE(s.app->notifications()->current_kind(), QStringLiteral("toast"));
    emit s.title()->suggestions_pressed();
    SuggestionForm* form = s.app->suggestion_form();
    QVERIFY(form);
    // Opening the form takes the toast away at once, with no flush or frame in between.
    QVERIFY(s.app->notifications()->current_kind().isEmpty());
    QVERIFY(form->account_email.isEmpty());
    QVERIFY(!s.app->open_suggestions());  // one form at a time
    // Nobody signed in: the form's step makes a guest first.
    QVERIFY(s.app->profile().is_empty());
    QVERIFY(QCoro::waitFor(form->before_send()));
    QVERIFY(!s.app->profile().is_empty());
    emit form->sent();
    QVERIFY(!s.app->suggestions_open());
    s.app->notifications()->flush();
    QCOMPARE(s.app->notifications()->current_text(), SuggestionForm::THANKS);
  }

  // The in-match menu's Settings and "Send a suggestion" open the shell's
  // modal and form as layers of the match screen; closing one brings the menu
  // back, and a sent suggestion thanks the player instead.
  void the_match_menu_opens_settings_and_suggestions_and_comes_back() {
    Shell s({host_flag(), QStringLiteral("--sandbox")});
    Main* match = s.app->match_screen();
    QVERIFY(match && match->phases());
    MatchOverlays* overlays = match->phases()->flow()->overlays();
    // Searches the scene at each call and keeps no pointer, because the menu is closed and opened
    // again several times during the test.
    auto menu = [&s]() -> MenuPanel* {
      for (QGraphicsItem* item : (*s.ui)->graphics_scene()->items())
        if (auto* panel = qobject_cast<MenuPanel*>(item->toGraphicsObject())) return panel;
      return nullptr;
    };
    // Looks below the match screen only, so finding a layer here also proves that it was opened on
    // the match and not on the shell.
    auto layer = [match](const char* name) { return match->find_as<Control>(QString::fromLatin1(name)); };

    QVERIFY(overlays->open_menu());
    s.ui->frames(2);
    QVERIFY(menu());
    emit menu()->settings_pressed();
    auto* modal = qobject_cast<SettingsModal*>(layer("SettingsLayer"));
    QVERIFY(modal && modal->isVisible() && modal->panel);
    QVERIFY(!overlays->menu_open());
    QCOMPARE(modal->panel->section, QStringLiteral("display"));
    modal->panel->show_section(QStringLiteral("audio"));
    emit modal->panel->close_requested();
    // Closing takes effect over the next frames, so both the layer's removal and the menu's return
    // are checked after them.
    s.ui->frames(2);
    QVERIFY(!layer("SettingsLayer"));
    QVERIFY(overlays->menu_open());

    // It reopens at the section shown last.
    QVERIFY(menu());
    emit menu()->settings_pressed();
    modal = qobject_cast<SettingsModal*>(layer("SettingsLayer"));
    QVERIFY(modal && modal->panel);
    QCOMPARE(modal->panel->section, QStringLiteral("audio"));
    emit modal->panel->close_requested();
    s.ui->frames(2);

    QVERIFY(overlays->menu_open());
    s.ui->frames(2);
    emit menu()->suggest_pressed();
    auto* form = qobject_cast<SuggestionForm*>(layer("SuggestionLayer"));
    QVERIFY(form && form->isVisible());
    QVERIFY(!overlays->menu_open());
    emit form->closed();
    s.ui->frames(2);
    QVERIFY(!layer("SuggestionLayer"));
    QVERIFY(overlays->menu_open());

    emit menu()->suggest_pressed();
    form = qobject_cast<SuggestionForm*>(layer("SuggestionLayer"));
    QVERIFY(form);
    // Sending differs from closing: the layer goes in both cases, but after a sent suggestion the
    // menu stays shut.
    emit form->sent();
    s.ui->frames(2);
    QVERIFY(!layer("SuggestionLayer"));
    QVERIFY(!overlays->menu_open());
  }

  void back_in_a_match_is_passed_to_the_match_screen() {
    Shell s({host_flag()}, false);
    s.app->show_screen(App::SCREEN_GAME);
    QVERIFY(s.app->match_screen());
    QString asked;
    s.app->match_screen()->hooks.go_back = [&asked] {
      asked = QStringLiteral("asked");
      return QStringLiteral("drawer");
    };
    // The shell puts "game:" before whatever the match screen answers, so "drawer" becomes
    // "game:drawer". The caller can tell from this that the match took the step.
    QCOMPARE(s.app->go_back(), QStringLiteral("game:drawer"));
    QCOMPARE(asked, QStringLiteral("asked"));
    QVERIFY(!s.app->quit_confirm_open());
  }

  void back_from_the_news_page_focuses_the_titles_news_entry() {
    Shell s({host_flag()}, false);
    NewsScreen* page = s.app->open_news();
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("NewsPage"));
    QCOMPARE(s.app->open_news(), page);  // already shown: nothing rebuilt
    emit page->back_requested();
    QCOMPARE(s.app->current_screen(), App::SCREEN_TITLE);
    QVERIFY(s.title()->news_button());
    // The screen changes within the signal, but the focus arrives later, so this check has to
    // wait.
    QTRY_VERIFY(s.title()->news_button()->has_focus());
  }

  // Keeping the same screen object is the point: a rebuilt one would lose what the player was
  // doing in it. The version is optional in the record, and -1 stands in for a missing one so that
  // the comparison fails clearly.
  void showing_the_lobby_again_only_rebinds_it() {
    Shell s({host_flag()}, false);
    const QVariantMap first{{"game_id", "g1"}, {"status", "waiting"}, {"code", "ABCD-2345"}};
    LobbyScreen* lobby = s.app->show_lobby(LobbyView(first));
    QVERIFY(lobby);
    QVariantMap second = first;
    second.insert("state_version", 2);
    QCOMPARE(s.app->show_lobby(LobbyView(second)), lobby);
    QCOMPARE(lobby->lobby().state_version().value_or(-1), 2);
  }

  void the_browser_and_the_lobby_stand_on_the_still_island() {
    Shell s({host_flag()}, false);
    const QVariantMap fixture = GameStateFixture::load_file(TitleScreen::FIXTURE);
    // Without this, a fixture that failed to load would be compared with an empty board below and
    // the test could pass on nothing.
    QVERIFY(!fixture.isEmpty());
    // Each screen goes when the next is shown, so each is looked at while it shows.
    const auto stands_on_the_island = [&](Control* backdrop) {
      QVERIFY(backdrop);
      auto* board = backdrop->find_as<BoardTerracesView>(BoardTerracesView::NODE_NAME);
      QVERIFY(board);
      QCOMPARE(board->snapshot().record(), fixture);
      s.ui->frame(16);
      QCOMPARE(board->size(), backdrop->size());
      // Walks the board and everything below it with a list of controls still to visit. Each must
      // refuse the focus and ignore the mouse, so that the scenery takes no input from the screen
      // in front of it.
      QList<Control*> todo{board};
      while (!todo.isEmpty()) {
        Control* c = todo.takeLast();
        QVERIFY2(!c->can_take_focus() && c->mouse_filter() == Control::MOUSE_FILTER_IGNORE,
                 qPrintable(board->path_to(c)));
        todo << c->child_controls();
      }
    };
    s.app->show_screen(App::SCREEN_GAMES);
    QVERIFY(s.app->games_screen());
    stands_on_the_island(s.app->games_screen()->backdrop());
    // A failing QVERIFY inside the lambda returns from the lambda alone. The test has to ask for
    // the failure itself, or it would carry on with the lobby.
    if (QTest::currentTestFailed()) return;
    LobbyScreen* lobby =
        s.app->show_lobby(LobbyView(QVariantMap{{"game_id", "g1"}, {"status", "waiting"}, {"code", "ABCD-2345"}}));
    QVERIFY(lobby);
    stands_on_the_island(lobby->backdrop());
  }

  // Three overlays are open at the same time, so the switch has to close the whole set and not
  // just the one on top.
  void a_screen_switch_closes_every_overlay() {
    Shell s({host_flag()}, false);
    QVERIFY(s.app->open_drawer());
    QVERIFY(s.app->open_settings());
    QVERIFY(s.app->open_quit_confirm());
    s.app->open_news();
    QVERIFY(!s.app->drawer());
    QVERIFY(!s.app->settings_open());
    QVERIFY(!s.app->quit_confirm_open());
    QCOMPARE(s.app->current_screen(), App::SCREEN_NEWS);
  }

  void a_deleted_account_ends_on_the_title_with_its_toast() {
    Shell s({host_flag()}, false);
    s.app->apply_profile(PlayerProfileView(QVariantMap{{"id", "p1"}, {"is_guest", false}, {"email", "a@b.example"}}));
    s.app->apply_my_games(own_matches(QVariantList{QVariantMap{{"game_id", "g1"}, {"status", "active"}}}));
    SignInDrawer* drawer = s.app->open_drawer();
    QVERIFY(drawer);
    QCOMPARE(drawer->state(), SignInDrawer::STATE_PROFILE);
    // Leaves the title, so that ending there is a real change of screen. The switch closes the
    // drawer, which is why it is opened again and the old pointer replaced before the signal is
    // sent.
    s.app->open_credits();
    drawer = s.app->open_drawer();
    emit drawer->account_deleted();
    QCOMPARE(s.app->current_screen(), App::SCREEN_TITLE);
    QVERIFY(!s.app->drawer());
    QVERIFY(s.app->profile().is_empty());
    QVERIFY(s.app->my_games().isEmpty());
    s.app->notifications()->flush();
    QCOMPARE(s.app->notifications()->current_text(), QStringLiteral("Your account was deleted."));
    QCOMPARE(s.title()->profile_state(), QStringLiteral("out"));
  }

  // ---- Links -------------------------------------------------------------------------------

  void only_web_links_are_opened_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://duneholme.example/news" << true;
    QTest::newRow("http") << "http://duneholme.example/news" << true;
    QTest::newRow("a local file") << "file:///etc/passwd" << false;
    QTest::newRow("a script") << "javascript:alert(1)" << false;
    QTest::newRow("a program") << "/usr/bin/xterm" << false;
  }

  void only_web_links_are_opened() {
    QFETCH(QString, url);
    QFETCH(bool, opened);
    QStringList handed;
    // Takes the place of the system's opener, so that no browser starts. Returning true reports
    // the link as handled.
    LinkOpener::set_handler([&handed](const QUrl& u) {
      handed << u.toString();
      return true;
    });
    LogCapture log;
    Shell s({host_flag()}, false);
    // The fixture turns links off; this test needs them on, since it is about what reaches the
    // opener.
    s.app->open_links = true;
    s.app->open_link(url);
    // The shell notes the address it was asked for even when it is refused, and link_opened is
    // logged for both outcomes too. What shows whether a link really went out is `handed`,
    // together with the link_refused record.
    QCOMPARE(AppTestAccess::last_opened_url(*s.app), url);
    QCOMPARE(handed.size(), opened ? 1 : 0);
    QCOMPARE(count_events(log, QStringLiteral("link_opened")), 1);
    const QList<LogRecord> refused = log.events(QStringLiteral("link_refused"));
    QCOMPARE(refused.size(), opened ? 0 : 1);
    // Read only for a refused link, since the list is empty otherwise and the index would be out
    // of range.
    if (!opened) QCOMPARE(refused[0].value(QStringLiteral("level")).toString(), QStringLiteral("warn"));
  }
};

// Supplies main() with the Qt application object that the window needs. The class is declared in a
// .cpp file, so the output of moc has to be included after it, or the test slots could not be
// found.
QTEST_MAIN(TestApp)
#include "test_app.moc"
