// Pictures of the coach's ribbon and end dialog on the phone match screen,
// at a wide and a narrow frame, into build/gallery/coach-ribbon-<n>.png
// (the narrow frame's end in "-narrow"): a chapter's first step, a step
// seen from the past, a checklist step, the More text unfolded, a ribbon
// dropped below the top bar, the armed end-turn prompt, a line long enough
// to move below the buttons, the largest text size, and the end dialog.
#include <QDir>
#include <QtTest>

#include "RibbonScreen.h"
#include "foundation/settings/SettingsStore.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"

namespace {

using T = TutorialCopy;

QString shot_path(int n, int width) {
  return QStringLiteral("%1/gallery/coach-ribbon-%2%3.png")
      .arg(test_support::binary_dir())
      .arg(n)
      .arg(width == 1300 ? QString() : QStringLiteral("-narrow"));
}

}  // namespace

class TestCoachRibbonGallery : public QObject {
  Q_OBJECT

  std::unique_ptr<SettingsStore> _store;

private slots:
  void initTestCase() {
    _store.reset(test_support::open_memory_settings());
    QDir().mkpath(test_support::binary_dir() + "/gallery");
  }
  void init() { _store->set_value("text_size", 100); }

  void ribbon_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("text_size");
    QTest::newRow("chapter start") << 1 << 20 << "" << 100;
    QTest::newRow("from the past") << 2 << 3 << "past" << 100;
    QTest::newRow("checklist") << 3 << 14 << "checklist" << 100;
    QTest::newRow("more open") << 4 << 17 << "more" << 100;
    QTest::newRow("dropped") << 5 << 33 << "drop" << 100;
    QTest::newRow("armed prompt") << 6 << 35 << "armed" << 100;
    QTest::newRow("long line") << 7 << 18 << "long" << 100;
    QTest::newRow("largest text") << 8 << 14 << "checklist" << 130;
    QTest::newRow("the first lesson") << 10 << 1 << "" << 100;
  }
  void ribbon() {
    QFETCH(int, n);
    QFETCH(int, step);
    QFETCH(QString, how);
    QFETCH(int, text_size);
    _store->set_value("text_size", text_size);
    for (int width : {1300, 1170}) {
      RibbonScreen s({width, 585});
      const bool next = T::is_info(step) || T::is_watch(step) || T::REVEAL_STEPS.contains(step);
      CoachRibbon::Fill fill =
          CoachRibbon::for_step(step, how == "past", next, step > 1, how == "checklist" ? " · 2 OF 3" : "");
      if (how == "armed") {
        const LessonView copy(T::step(step, true));
        fill = CoachRibbon::for_step(step, false, false, true, {}, true, copy.prompt_armed());
      }
      if (how == "long")
        fill.line = QStringLiteral(
            "A unit that has acted greys out for the round; when nobody on either side can "
            "act any more, the round ends and the towers count.");
      s.show(fill, how == "drop");
      if (how == "more") {
        QVERIFY(s.ribbon->press_more());
        s.place();
      }
      QVERIFY(s.ribbon->isVisible());
      QVERIFY(s.ui->grab_png(shot_path(n, width)));
    }
  }

  void end_dialog() {
    for (int width : {1300, 1170}) {
      RibbonScreen s({width, 585});
      s.dialog->fill_step(T::DONE_STEP);
      s.dialog->set_visible(true);
      s.dialog->place(QSizeF(width, 585), s.scale());
      s.ui.frames(2);
      QVERIFY(s.ui->grab_png(shot_path(9, width)));
    }
  }
};

QTEST_MAIN(TestCoachRibbonGallery)
#include "test_coach_ribbon_gallery.moc"
