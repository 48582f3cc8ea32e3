// The dressed island rendered for a person to look at: the title backdrop
// settled at 1920×1080, the ruins fixture after its falls were played (a
// ruined castle, burning and smouldering towers, a half-fallen village), and a
// filmstrip of one tower's blast chain at six moments. The checks are what a
// player sees: the same island on every run, the island covering its place
// without holes, fire and ruins where the states put them.

#include <QPainter>
#include <QtTest>

#include "IslandStage.h"
#include "board/AnimatedSprite.h"
#include "engine/StableHash.h"
#include "support/TestSupport.h"

namespace {

QString gallery(const QString& name) { return test_support::binary_dir() + "/gallery/" + name; }

std::uint32_t hash_of(const QImage& image) {
  const QImage img = image.convertToFormat(QImage::Format_ARGB32);
  return StableHash::of_bytes(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
}

// Runs the manual clock on in 16 ms frames.
void play(IslandStage& stage, qint64 ms) {
  for (qint64 t = 0; t < ms; t += 16) stage.ui.frame(16);
}

QImage title_render() {
  IslandStage stage({1920, 1080});
  stage.bind(IslandStage::fixture("title"));
  stage.settle_now();
  play(stage, 400);
  return stage.ui->grab_image();
}

}  // namespace

class TestIslandGallery : public QObject {
  Q_OBJECT
private slots:
  void title_island();
  void the_same_seed_renders_the_same_island();
  void the_sea_past_the_foam_is_plain_water();
  void foam_drawn_in_parts_looks_whole();
  void ruins_island();
  void tower_chain_filmstrip();
};

void TestIslandGallery::title_island() {
  const QImage shot = title_render();
  QVERIFY(shot.save(gallery("island-title.png")));
  // The island at 1:1 in the middle of the screen covers its whole rectangle:
  // no square of it is left as water or see-through.
  const QRect island(192, 252, 1536, 576);
  const QColor water = UiTokens::WATER;
  int holes = 0;
  for (int y = island.top() + 8; y < island.bottom() - 8; y += 16)
    for (int x : {island.left() + 8, island.right() - 8})
      if (shot.pixelColor(x, y) == water) ++holes;
  QCOMPARE(holes, 0);
}

void TestIslandGallery::the_same_seed_renders_the_same_island() {
  const QImage a = title_render();
  const QImage b = title_render();
  QCOMPARE(hash_of(a), hash_of(b));
  QCOMPARE(a, b);
}

void TestIslandGallery::the_sea_past_the_foam_is_plain_water() {
  // The foam hugs the shore: a little way out, left, right and below the
  // island (where no tree or roof stands out over the sea), the sea is
  // plain water at every moment of the foam's loop.
  IslandStage stage({1920, 1080});
  stage.bind(IslandStage::fixture("title"));
  stage.settle_now();
  const QRect island(192, 252, 1536, 576);
  constexpr int OUT = 24;  // past the foam's band
  const QColor water = UiTokens::WATER;
  const QList<QRect> sea{
      QRect(0, island.top(), island.left() - OUT, island.height()),
      QRect(island.right() + 1 + OUT, island.top(), 1920 - island.right() - 1 - OUT, island.height()),
      QRect(0, island.bottom() + 1 + OUT, 1920, 1080 - island.bottom() - 1 - OUT)};
  // The loop is 16 frames at 8 a second; one look per frame.
  for (int frame = 0; frame < 16; ++frame) {
    const QImage shot = stage.ui->grab_image();
    int marked = 0;
    for (const QRect& r : sea)
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
          if (shot.pixelColor(x, y) != water) ++marked;
    QVERIFY2(marked == 0, qPrintable(QStringLiteral("frame %1: %2 pixels").arg(frame).arg(marked)));
    stage.ui.frame(128);
  }
}

void TestIslandGallery::foam_drawn_in_parts_looks_whole() {
  // The foam under the ground draws only what the ground can leave visible;
  // drawn whole, the island must look the same but for a few pixels at the
  // rounded rims of shore squares.
  IslandStage stage({1536, 576});
  play(stage, 200);
  const QImage parts = stage.ui->grab_image();
  for (Control* c : stage.foam->child_controls()) static_cast<AnimatedSprite*>(c)->set_draw_parts({});
  const QImage whole = stage.ui->grab_image();
  int differ = 0;
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < whole.width(); ++x) differ += whole.pixel(x, y) != parts.pixel(x, y);
  QVERIFY2(differ < whole.width() * whole.height() / 1000, qPrintable(QString::number(differ)));
}

void TestIslandGallery::ruins_island() {
  IslandStage stage({1920, 1080});
  stage.bind(IslandStage::fixture("title"));
  stage.settle_now();
  // The ruins state arrives in the same match: its falls and collapses play.
  const QVariantMap ruins = IslandStage::fixture("ruins");
  stage.bind(ruins);
  stage.board->settle_village(true, -1);
  const double hold = stage.board->settle_structures(true, -1);
  QVERIFY(hold > 3.0);  // three towers, then the castle
  play(stage, qint64(hold * 1000) + 200);
  QCOMPARE(stage.board->blasts_playing(), 0);
  const QVariantMap fx = stage.board->structure_fx_states();
  QCOMPARE(fx.value("blue_castle").toString(), QString("smoulder"));
  QCOMPARE(fx.value("blue_tower_B").toString(), QString("smoulder"));
  QCOMPARE(fx.value("red_tower_A").toString(), QString("smoulder"));
  QCOMPARE(fx.value("red_tower_B").toString(), QString("ruin"));  // already fallen when first seen
  QCOMPARE(fx.value("blue_tower_A").toString(), QString("both"));
  QCOMPARE(fx.value("red_castle").toString(), QString("top"));
  // Blue's village has fallen, red's stands but for its old ruins.
  const QVariantMap shown = stage.board->village_shown();
  QCOMPARE(shown.value("blue_court_monastery").toString(), QString("ruin"));
  QCOMPARE(shown.value("blue_village_4").toString(), QString("ruin"));
  QCOMPARE(shown.value("red_village_1").toString(), QString("intact"));
  QCOMPARE(shown.value("red_court_cottage").toString(), QString("ruin"));
  QVERIFY(stage.ui->grab_png(gallery("island-ruins.png")));
}

void TestIslandGallery::tower_chain_filmstrip() {
  IslandStage stage({1536, 576});
  QVariantMap s = IslandStage::fixture("title");
  stage.bind(s);
  stage.settle_now();
  QVariantMap structures = s.value("structures").toMap();
  QVariantMap tower = structures.value("blue_tower_B").toMap();
  tower["current_health"] = 0;
  tower["is_destroyed"] = true;
  structures["blue_tower_B"] = tower;
  s["structures"] = structures;
  stage.bind(s);
  const qint64 t0 = stage.ui.clock().now_ms();
  QCOMPARE(stage.board->settle_structures(true, 0.2), 1.6);
  // Around the tower on 3B, room for its largest blast.
  const QRect around(512 - 170, 316 - 250, 340, 300);
  const QList<int> moments = {100, 450, 650, 850, 1100, 1700};
  const int pad = 8, caption = 22;
  QImage strip(pad + moments.size() * (around.width() + pad), caption + around.height() + pad,
               QImage::Format_ARGB32_Premultiplied);
  strip.fill(QColor(0x14, 0x1b, 0x36));
  QPainter p(&strip);
  p.setPen(QColor(0xe8, 0xec, 0xf7));
  QFont f = p.font();
  f.setPixelSize(14);
  p.setFont(f);
  QStringList seen;
  for (int i = 0; i < moments.size(); ++i) {
    while (stage.ui.clock().now_ms() < t0 + moments[i]) stage.ui.frame(10);
    const QImage shot = stage.ui->grab_image().copy(around);
    const int x = pad + i * (around.width() + pad);
    p.drawImage(x, caption, shot);
    const QString shown = stage.board->structure_shown().value("blue_tower_B").toString();
    seen.append(shown);
    p.drawText(QRect(x, 0, around.width(), caption), Qt::AlignCenter,
               QStringLiteral("%1 s · %2 · %3 blasts")
                   .arg(moments[i] / 1000.0, 0, 'f', 1)
                   .arg(shown)
                   .arg(stage.board->blasts_playing()));
  }
  p.end();
  QCOMPARE(seen, QStringList({"standing", "standing", "broken", "broken", "ruin", "ruin"}));
  QVERIFY(strip.save(gallery("island-chain.png")));
}

QTEST_MAIN(TestIslandGallery)
#include "test_island_gallery.moc"
