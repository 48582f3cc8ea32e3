// A player's name inside the program's own sentences, on the real screens:
// a name with a right-to-left override (or right-to-left letters) turns
// itself round, never the words after it.
#include <QTextLayout>
#include <QtTest>

#include "../online/LobbyFixtures.h"
#include "core/FrameClock.h"
#include "engine/Label.h"
#include "engine/NodePath.h"
#include "foundation/settings/SettingsStore.h"
#include "match/Main.h"
#include "match/input/ConnectionBanner.h"
#include "match/input/MatchInput.h"
#include "match/phase/GameOverFlow.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/PhaseFlow.h"
#include "net/LobbyView.h"
#include "net/PlayerProfileView.h"
#include "net/RematchView.h"
#include "online/LobbyScreen.h"
#include "panels/GameOverPanel.h"
#include "state/GameStateFixture.h"
#include "support/FakeLiveMatch.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

QVariantMap fixture(const QString& name) {
  return GameStateFixture::load_file(QStringLiteral(":/data/fixtures/%1.json").arg(name));
}

// The match screen seated as blue in the packaged battle, red named `name`.
struct Match {
  // Declared before ui, so it is destroyed after it: the screen under ui's root holds a pointer to
  // this client.
  FakeLiveMatch live;
  TestViewport ui{{1600, 900}};
  Main* main = nullptr;
  explicit Match(const QString& name, const QString& fixture_name = QStringLiteral("battle")) {
    QVariantMap state = fixture(fixture_name);
    // Red is the opponent, so on red's turn the turn line names the other player and not the
    // viewer.
    state["current_turn"] = "red";
    // QVariantMap is a value, so players and red are copies. The new name reaches the state
    // because red is put back into players, and players into the state.
    QVariantMap players = state.value("players").toMap();
    QVariantMap red = players.value("red").toMap();
    red["username"] = name;
    players["red"] = red;
    state["players"] = players;
    state["state_version"] = 1000;
    live.opponent = {{"username", name}};
    live.player = "p-me";
    main = new Main();
    // The client is set before the screen joins the tree. Deferred work is then flushed before
    // join_as delivers the state, so the screen is ready to receive it.
    main->client = &live;
    main->live_flags = false;
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    live.join_as("g1", "blue", state);
    ui.frames(10, 33);
  }
  // Gives null when the named control is absent or the path leads to no label. The test checks for
  // that before it reads any text.
  Label* label(const QString& under, const QString& path) const {
    auto* top = qobject_cast<Control*>(NodePath::find_descendant(main, under));
    return top ? top->find_as<Label>(path) : nullptr;
  }
};

// The drawn line of `label` that holds `words` (what follows the name),
// and whether they and the rest of the line read from left to right: each
// character to the right of the one before it.
bool read_on(const Label* label, const QString& words, QString* line_out) {
  *line_out = label->visible_lines().join(QStringLiteral(" | "));
  // Works on the lines as the label broke them, since a wrapped line is ordered by itself. The
  // first line that holds the words decides; all of them go to line_out for the failure message.
  for (const QString& line : label->visible_lines()) {
    const int from = int(line.indexOf(words));
    if (from < 0) continue;
    QFont font = label->text_font();
    font.setPixelSize(label->font_size());
    QTextLayout layout(line, font);
    layout.beginLayout();
    QTextLine drawn = layout.createLine();
    // Wide enough that the text cannot wrap a second time, so one QTextLine covers the whole
    // string.
    drawn.setLineWidth(1e6);
    layout.endLayout();
    // cursorToX gives places after bidirectional reordering, so a reversed stretch makes x fall as
    // i grows. The edge between name and words is left out, because a cursor there can belong to
    // either direction: with words at index 9, the first comparison is x(11) against x(10).
    for (int i = from + 2; i <= int(line.size()); ++i)
      if (drawn.cursorToX(i) <= drawn.cursorToX(i - 1)) return false;
    return true;
  }
  // Words that are on no drawn line, cut off or split by a wrap for instance, count as a failure
  // too.
  return false;
}

}  // namespace

class TestNamesInText : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  // The settings are opened and applied before any screen is built; cleanupTestCase frees them
  // after the last test.
  void initTestCase() {
    _store = test_support::open_memory_settings();
    _store->apply_all();
  }
  void cleanupTestCase() { delete _store; }

  // Qt Test pairs this with the test of the same name without _data. Five places with two names
  // each give ten rows.
  void the_words_after_a_name_read_as_written_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("words");
    // The places are plain C strings because addRow formats the row name printf-style with %s.
    const QList<QPair<const char*, QString>> places = {{"lobby title", "'s game"},
                                                       {"lobby status", " is ready."},
                                                       {"turn line", "'s turn"},
                                                       {"rematch note", " wants a rematch"},
                                                       {"opponent away", " disconnected."}};
    // U+202E turns the text after it right to left until something ends it. In the second name,
    // U+2069 comes first: it would close an isolate put round the name too early, and the override
    // would then run on into the words.
    for (const auto& [where, words] : places) {
      QTest::addRow("%s, an override", where) << where << QStringLiteral("Mal\u202Eory") << words;
      QTest::addRow("%s, a stray isolate end and an override", where)
          << where << QStringLiteral("Ed\u2069\u202Egar") << words;
    }
  }
  void the_words_after_a_name_read_as_written() {
    QFETCH(QString, where);
    QFETCH(QString, name);
    QFETCH(QString, words);
    // Both owners are declared outside the branches, so the screen that shown points into lives
    // until the last check.
    std::unique_ptr<TestViewport> ui;
    std::unique_ptr<Match> match;
    const Label* shown = nullptr;
    using lobby_fixtures::lobby;
    using lobby_fixtures::seat;
    if (where.startsWith("lobby")) {
      ui = std::make_unique<TestViewport>(QSize(1600, 900));
      auto* screen = new LobbyScreen(ui->root());
      if (where == "lobby title") {
        // The name belongs to the host and the lobby is seen by the guest, g. The status line
        // below is the reverse: the host, h, sees the guest's name.
        screen->bind(LobbyView(lobby(seat("h", name, true), seat("g", "Gus", false))), "g");
        shown = screen->find_as<Label>("Frame/Row/Rail/Items/Title");
      } else {
        screen->bind(LobbyView(lobby(seat("h", "Hana", true), seat("g", name, false, true))), "h");
        shown = screen->find_as<Label>("Frame/Row/Stage/FooterMargin/Footer/Status");
      }
      ui->frames(3);
    } else if (where == "turn line") {
      match = std::make_unique<Match>(name);
      shown = match->label("Hud", "Margin/Row/Turn/Label");
    } else if (where == "rematch note") {
      match = std::make_unique<Match>(name, QStringLiteral("ruins"));
      // The request comes from p-other and not from p-me, so the note speaks of the opponent by
      // name.
      match->main->phases()->preview_rematch(
          "p-me", PlayerProfileView(QVariantMap{{"username", name}}),
          RematchView(QVariantMap{{"requested", QVariantList{"p-other"}}, {"left", QVariantList{}}}));
      match->ui.frames(3);
      GameOverPanel* panel = match->main->phases()->flow()->game_over()->panel();
      // Ends the test here if there is no panel, before the next line uses it.
      QVERIFY(panel);
      shown = panel->find_as<Label>("Answer/Note");
    } else {
      match = std::make_unique<Match>(name);
      match->live.opponent_leaves(90);
      match->ui.frames(3);
      shown = qobject_cast<Label*>(NodePath::find_descendant(match->main->input()->banner(), "Title"));
    }
    // The null check comes first, so a wrong path fails with the place's name and not with a
    // crash.
    QVERIFY2(shown && shown->isVisible(), qPrintable(where));
    QString line;
    QVERIFY2(read_on(shown, words, &line), qPrintable(line));
  }
};

QTEST_MAIN(TestNamesInText)
#include "test_names_in_text.moc"
