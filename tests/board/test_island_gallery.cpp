// The dressed island rendered for a person to look at: the title backdrop
// settled at 1920×1080, the ruins fixture (ruined castle, burning towers, a
// half-fallen village), and a filmstrip of one tower's blast chain.

#include <QtTest>

#include "IslandStage.h"
#include "support/TestSupport.h"

class TestIslandGallery : public QObject {
  Q_OBJECT
private slots:
  void title_island();
};

void TestIslandGallery::title_island() {
  IslandStage stage({1920, 1080});
  stage.bind(IslandStage::fixture("title"));
  stage.settle_now();
  stage.ui.frame(16);
  const QString out = test_support::binary_dir() + "/gallery/island-title.png";
  QVERIFY(stage.ui->grab_png(out));
}

QTEST_MAIN(TestIslandGallery)
#include "test_island_gallery.moc"
