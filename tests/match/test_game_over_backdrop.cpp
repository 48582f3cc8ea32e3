// The board behind the Defeat sheet after a castle falls: the grey picture is
// the very screen it was taken from, greyed, with the bottom row of panels
// where the player saw it. Pictures: build/gallery/match-gameover-<fixture>-<width>.png.
#include <QDir>
#include <QGraphicsEffect>
#include <QtTest>

#include "core/FrameClock.h"
#include "engine/ShaderMaterial.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "match/phase/BoardGrey.h"
#include "match/phase/GameOverFlow.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/PhaseFlow.h"
#include "state/GameStateFixture.h"
#include "support/FakeLiveMatch.h"
#include "support/MainTestAccess.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

QVariantMap fixture(const QString& name) {
  return GameStateFixture::load_file(QStringLiteral(":/data/fixtures/%1.json").arg(name));
}

QVariantMap with_castle(QVariantMap state, int health) {
  QVariantMap structures = state.value("structures").toMap();
  QVariantMap castle = structures.value("blue_castle").toMap();
  castle["current_health"] = health;
  castle["is_destroyed"] = health <= 0;
  structures["blue_castle"] = castle;
  state["structures"] = structures;
  return state;
}

// The last battle state before blue's castle falls, and the game over after it.
QPair<QVariantMap, QVariantMap> castle_falls(const QString& name) {
  QVariantMap before = fixture(name);
  before["phase"] = "battle";
  before["winner"] = QVariant();
  before["current_turn"] = "red";
  before = with_castle(before, 6);
  before["state_version"] = 500;
  QVariantMap after = with_castle(before, 0);
  after["phase"] = "game_over";
  after["winner"] = "red";
  QVariantList log = after.value("battle_logs").toList();
  log << QVariantMap{{"kind", "attack"}, {"text", "Red Mage hits the Blue castle for 6"}, {"team", "red"}}
      << QVariantMap{{"kind", "destroyed"}, {"text", "The Blue castle falls"}, {"team", "red"}}
      << QVariantMap{{"kind", "win"}, {"text", "Oskar wins: the Blue castle falls"}, {"team", "red"}};
  after["battle_logs"] = log;
  after["state_version"] = 501;
  return {before, after};
}

// The share of pixels of two pictures of one size whose colour differs by
// more than `tolerance` in any channel.
double share_differing(const QImage& a, const QImage& b, int tolerance) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  if (x.size() != y.size() || x.isNull()) return 1.0;
  qint64 off = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col)
      if (std::abs(qRed(p[col]) - qRed(q[col])) > tolerance || std::abs(qGreen(p[col]) - qGreen(q[col])) > tolerance ||
          std::abs(qBlue(p[col]) - qBlue(q[col])) > tolerance)
        ++off;
  }
  return double(off) / double(qint64(x.width()) * x.height());
}

}  // namespace

class TestGameOverBackdrop : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    _store->apply_all();
    QDir().mkpath(test_support::binary_dir() + "/gallery");
  }
  void cleanupTestCase() { delete _store; }

  void the_grey_after_a_fallen_castle_is_the_screen_behind_it_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QSize>("window");
    for (const QString& name : {QStringLiteral("battle"), QStringLiteral("ruins")})
      for (const QSize& size : {QSize(1920, 1080), QSize(1280, 720)})
        QTest::addRow("%s %dx%d", qPrintable(name), size.width(), size.height()) << name << size;
  }
  void the_grey_after_a_fallen_castle_is_the_screen_behind_it() {
    QFETCH(QString, fixture);
    QFETCH(QSize, window);
    FakeLiveMatch live;
    live.opponent = {{"username", "Oskar"}};
    TestViewport ui(window);
    auto* main = new Main();
    main->client = &live;
    main->live_flags = false;
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    ui.frame();
    const auto [before, after] = castle_falls(fixture);
    live.join_as("g1", "blue", before);
    ui.frames(30, 33);
    live.push(after);
    ui.frame();
    // The castle falls first; the sheet and its grey come when it has fallen.
    QVERIFY(MainTestAccess::fall_holding(*main));
    auto* grey = qobject_cast<BoardGrey*>(main->board_grey());
    QVERIFY(grey);
    QVERIFY(ui.frames_until([&] { return grey->isVisible(); }, 20000, 100));
    main->notifications()->flush();
    ui.frames(30, 33);
    QVERIFY(main->phases()->flow()->game_over()->open());
    ui->grab_image().save(QStringLiteral("%1/gallery/match-gameover-%2-%3.png")
                              .arg(test_support::binary_dir(), fixture)
                              .arg(window.width()));

    // The grey is taken again as on any change of its area, now that the
    // window has drawn the screen under it since the first take.
    grey->regrab();
    const QImage got = grey->picture().toImage();
    // The screen behind it in this same moment, with the grey and everything
    // above it (the sheet, the crest) hidden: as the window paints it, and
    // as the scene is drawn with no layer's kept picture.
    const QRect area = grey->global_rect().toAlignedRect();
    QList<QPair<QGraphicsItem*, qreal>> above;
    bool past = false;
    for (QGraphicsItem* sibling : main->childItems()) {
      if (sibling == grey) past = true;
      if (past && sibling->isVisible()) above.append({sibling, sibling->opacity()});
    }
    for (auto& [item, opacity] : above) item->setOpacity(0.0);
    const QImage window_shows = ui->viewport()->grab(area).toImage();
    QList<QGraphicsEffect*> kept;
    for (QGraphicsItem* item : ui->graphics_scene()->items())
      if (item->graphicsEffect() && item->graphicsEffect()->isEnabled()) kept << item->graphicsEffect();
    QVERIFY(!kept.isEmpty());
    for (QGraphicsEffect* e : kept) e->setEnabled(false);
    const QImage behind = ui->viewport()->grab(area).toImage();
    for (QGraphicsEffect* e : kept) e->setEnabled(true);
    for (auto& [item, opacity] : above) item->setOpacity(opacity);

    const double window_off = share_differing(window_shows, behind, 24);
    QVERIFY2(
        window_off < 0.01,
        qPrintable(QStringLiteral("%1 % of the window is not the scene under it").arg(window_off * 100, 0, 'f', 1)));
    ShaderMaterial shade(BoardGrey::SHADER);
    shade.set_shader_parameter(QStringLiteral("amount"), UiTokens::BOARD_GREY);
    const QImage expected = shade.apply(QPixmap::fromImage(behind)).toImage();
    const double grey_off = share_differing(got, expected, 24);
    QVERIFY2(grey_off < 0.01,
             qPrintable(
                 QStringLiteral("%1 % of the grey differs from the screen behind it").arg(grey_off * 100, 0, 'f', 1)));
  }
};

QTEST_MAIN(TestGameOverBackdrop)
#include "test_game_over_backdrop.moc"
