// The input routing on the match screen itself, offline on the packaged
// battle: Escape backs out of an armed move, then the selection, then opens
// the menu; Tab with a move armed only selects; and the gallery of the
// connection banner and the timer warning over the battle screen.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QtTest>

#include "core/FrameClock.h"
#include "core/Rec.h"
#include "foundation/settings/SettingsStore.h"
#include "match/ConnectionBanner.h"
#include "match/Main.h"
#include "match/MatchInput.h"
#include "match/Selection.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

// The packaged battle, blue to act with blue-11 (on 4A) and blue-13 (on
// 6B), where blue-13 may also move onto blue-11's cell.
QString battle_fixture() {
  QFile file(test_support::source_dir() + "/data/fixtures/battle.json");
  if (!file.open(QIODevice::ReadOnly)) return {};
  QVariantMap state = Rec::parse_object(file.readAll());
  QVariantList cards = state.value("cards").toList();
  for (QVariant& c : cards) {
    QVariantMap card = c.toMap();
    if (card.value("id") == "blue-13") {
      QVariantList moves = card.value("legal_moves").toList();
      moves << QVariantMap{{"lane", 4}, {"column", "A"}, {"overwatch_damage", 0}, {"defeated", false}};
      card.insert("legal_moves", moves);
      c = card;
    }
  }
  state.insert("cards", cards);
  const QString path = test_support::test_home() + "/battle_step.json";
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return {};
  out.write(Rec::to_json(state));
  return path;
}

struct Screen {
  TestViewport ui;
  Main* main = nullptr;
  int menus = 0;
  explicit Screen(const QSize& size = {1600, 900}) : ui(size) {
    main = new Main();
    main->live_flags = false;
    main->fixture_path = battle_fixture();
    main->hooks.menu_requested = [this] { ++menus; };
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    ui.frame();
  }
  Selection* sel() const { return main->selection(); }
  QString cell_of(const QString& id) const {
    const CardView card = MatchStateView(main->bound_state()).card(id);
    return QString::number(card.lane()) + card.column();
  }
};

}  // namespace

class TestMatchInput : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() {
    _store = new SettingsStore();
    _store->open(QString(), true);
    _store->apply_all();
  }
  void cleanupTestCase() { delete _store; }

  void escape_backs_out_of_the_move_then_the_selection_then_opens_the_menu() {
    Screen s;
    s.sel()->on_card_selected("blue-13", "blue");
    s.sel()->on_move_requested();
    QCOMPARE(s.sel()->move_card_id(), QStringLiteral("blue-13"));
    s.ui.press(Qt::Key_Escape);
    QCOMPARE(s.sel()->move_card_id(), QString());
    QCOMPARE(s.sel()->selected_card_id(), QStringLiteral("blue-13"));
    QCOMPARE(s.menus, 0);
    s.ui.press(Qt::Key_Escape);
    QCOMPARE(s.sel()->selected_card_id(), QString());
    QCOMPARE(s.menus, 0);
    s.ui.press(Qt::Key_Escape);
    QCOMPARE(s.menus, 1);
  }

  // blue-11 stands on a cell blue-13 may move to. Picking blue-11 with
  // blue-13's move armed would move blue-13 there; Tab only selects it.
  void stepping_with_a_move_armed_ends_the_move_and_sends_nothing() {
    Screen s;
    LogCapture log;
    s.sel()->on_card_selected("blue-13", "blue");
    s.sel()->on_move_requested();
    QCOMPARE(s.sel()->move_card_id(), QStringLiteral("blue-13"));
    s.ui.press(Qt::Key_Tab);  // blue-13 is the last that can act: Tab wraps to blue-11
    QCOMPARE(s.sel()->selected_card_id(), QStringLiteral("blue-11"));
    QCOMPARE(s.sel()->move_card_id(), QString());
    QCOMPARE(s.cell_of("blue-13"), QStringLiteral("6B"));
    QCOMPARE(s.cell_of("blue-11"), QStringLiteral("4A"));
    QVERIFY(log.events("request_sent").isEmpty());
    // Shift+Tab goes back and wraps the other way.
    s.ui.press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(s.sel()->selected_card_id(), QStringLiteral("blue-13"));
  }

  void gallery_of_the_banner_and_the_timer_warning() {
    Screen s({1600, 900});
    s.main->preview_connection(ConnectionBanner::MODE_RECONNECTING, 74.3);
    s.ui.frames(10);
    QVERIFY(s.main->connection_blocks());
    const QImage reconnecting = s.ui->grab_image();
    s.main->preview_connection(ConnectionBanner::MODE_OPPONENT, 41.0);
    s.ui.frames(10);
    QVERIFY(!s.main->connection_blocks());
    const QImage away = s.ui->grab_image();
    s.main->preview_connection(QString(), 0);
    s.main->preview_timer(8.0);
    s.ui.frames(30);
    QCOMPARE(s.main->timer_warnings, QStringList{"10 seconds left. Your turn will be skipped."});
    const QImage warning = s.ui->grab_image();

    QImage sheet(reconnecting.width(), reconnecting.height() * 3, QImage::Format_ARGB32);
    QPainter p(&sheet);
    p.drawImage(0, 0, reconnecting);
    p.drawImage(0, reconnecting.height(), away);
    p.drawImage(0, reconnecting.height() * 2, warning);
    p.end();
    const QString dir = test_support::binary_dir() + "/gallery";
    QDir().mkpath(dir);
    QVERIFY(sheet.save(dir + "/connection.png"));
  }
};

QTEST_MAIN(TestMatchInput)
#include "test_match_input.moc"
