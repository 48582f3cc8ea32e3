// Pictures of the coach on the phone match screen, a spread of steps in
// their forms (the column on the left, docked or tucked, and on the right,
// the ribbon, the end dialog) at a wide and a narrow phone:
// build/gallery/coach-phone-step-<n>-<width>.png.
#include <QtTest>

#include "PhoneCoachScreen.h"
#include "foundation/settings/SettingsStore.h"
#include "support/MemorySettings.h"

class TestCoachPhoneGallery : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }

  void steps_in_their_forms_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("step");
    for (int w : {1300, 1170}) {
      QTest::addRow("%d step 1", w) << w << "preparation"
                                    << "round4_ready" << 1;
      QTest::addRow("%d step 9", w) << w << "preparation"
                                    << "round4_ready" << 9;
      QTest::addRow("%d step 11", w) << w << "preparation"
                                     << "round4_ready" << 11;
      QTest::addRow("%d step 14", w) << w << "battle"
                                     << "end_turn_3" << 14;
      QTest::addRow("%d step 28", w) << w << "battle"
                                     << "end_turn_3" << 28;
      QTest::addRow("%d step 33", w) << w << "battle"
                                     << "end_turn_3" << 33;
      QTest::addRow("%d step 52", w) << w << "battle"
                                     << "end_turn_3" << 52;
      QTest::addRow("%d step 57", w) << w << "battle"
                                     << "done" << 57;
    }
  }
  void steps_in_their_forms() {
    QFETCH(int, width);
    QFETCH(QString, fixture);
    QFETCH(QString, key);
    QFETCH(int, step);
    _store->set_value("text_size", 100);
    PhoneCoachScreen s({width, 585}, PhoneCoachScreen::at(fixture, key, 3));
    QVERIFY(s.view(step));
    s.ui.frames(30, 20);
    QVERIFY(s.coach()->shown());
    const QString out =
        test_support::binary_dir() + QStringLiteral("/gallery/coach-phone-step-%1-%2.png").arg(step).arg(width);
    QVERIFY(s.ui->grab_png(out));
  }
};

QTEST_MAIN(TestCoachPhoneGallery)
#include "test_coach_phone_gallery.moc"
