// The board pictures come from code, so every build must draw them alike: two
// renders of the same picture give the same PNG bytes, and what the build
// packaged is exactly what the drawing code draws now.

#include <QtTest>

#include <QBuffer>
#include <QCryptographicHash>

#include "BoardArt.h"

namespace {

QByteArray png_of(const QImage& img) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return bytes;
}

const BoardPicture* find(const std::vector<BoardPicture>& all, const QString& path) {
  for (const BoardPicture& p : all)
    if (p.art.path == path) return &p;
  return nullptr;
}

}  // namespace

class TestBoardArtDeterminism : public QObject {
  Q_OBJECT

private slots:
  void two_renders_give_the_same_bytes_data();
  void two_renders_give_the_same_bytes();
  void every_board_picture_is_packaged_as_drawn();
};

void TestBoardArtDeterminism::two_renders_give_the_same_bytes_data() {
  QTest::addColumn<QString>("path");
  for (const char* path :
       {"assets/tiny-swords/units/red_lancer_idle.png", "assets/duneholme/terrain/elevated_grass_a.png",
        "assets/duneholme/terrain/blob_dirt_cracked_a.png", "assets/tiny-swords/fx/Explosion_02.png",
        "assets/tiny-swords/terrain/water_foam.png", "assets/duneholme/structures/castle_red.png",
        "assets/duneholme/village/monastery_blue.png", "assets/duneholme/decor/tree_pair_b.png"})
    QTest::newRow(path) << path;
}

void TestBoardArtDeterminism::two_renders_give_the_same_bytes() {
  QFETCH(QString, path);
  // Two manifests, as two runs of the generator would make them.
  const std::vector<BoardPicture> one = BoardArt::pictures(), two = BoardArt::pictures();
  const BoardPicture* a = find(one, path);
  const BoardPicture* b = find(two, path);
  QVERIFY(a && b);
  const QByteArray first = QCryptographicHash::hash(png_of(a->art.draw()), QCryptographicHash::Sha256);
  const QByteArray second = QCryptographicHash::hash(png_of(b->art.draw()), QCryptographicHash::Sha256);
  QCOMPARE(first.toHex(), second.toHex());
}

void TestBoardArtDeterminism::every_board_picture_is_packaged_as_drawn() {
  int checked = 0;
  for (const BoardPicture& pic : BoardArt::pictures()) {
    const QImage packaged = QImage(":/" + pic.art.path).convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = pic.art.draw().convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!packaged.isNull(), qPrintable(pic.art.path));
    QVERIFY2(packaged == drawn, qPrintable(pic.art.path));
    ++checked;
  }
  QVERIFY(checked > 130);
}

QTEST_MAIN(TestBoardArtDeterminism)
#include "test_board_art_determinism.moc"
