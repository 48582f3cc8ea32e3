// The coach beside the round-end sheet on the real match screen, on the
// desktop and on both phones: a lesson read while the sheet is up outlines
// nothing the sheet lies over, since the player cannot see it there.
#include <QtTest>

#include "CoachScreen.h"
#include "PhoneCoachScreen.h"
#include "coach/Coach.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/Parchment.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

namespace {

QVariantMap lesson(const QString& name, const QString& key, int chapter, const QString& action, const QVariantMap& data,
                   qint64 version) {
  return CoachScreen::later(CoachScreen::tutorial(CoachScreen::fixture(name), key, chapter, action, data), version);
}

// The battle before the round's end, then the round's end itself: the coach
// stands at the first lesson the round end brings (17 or 44; 45 is one Next on).
QList<QVariantMap> round_of(int step) {
  if (step == 17)
    return {lesson("battle", "attack_militia", 1, "attack", {{"attacker_id", "blue-11"}, {"target_id", "red-10"}}, 50),
            lesson("round_end", "continue_1", 1, "end_round_complete", {}, 60)};
  return {
      lesson("battle", "attack_tower_2", 3, "attack", {{"attacker_id", "blue-11"}, {"target_id", "red_tower_A"}}, 50),
      lesson("round_end", "continue_3", 3, "end_round_complete", {}, 60)};
}

// Lets the sheet unroll and the coach take its place beside it.
template <typename S>
void unroll(S& s) {
  Notifications* layer = s.main->notifications();
  layer->flush();
  for (int i = 0; i < 500 && layer->entrance_playing(); ++i) s.ui.frame();
  s.ui.frames(5);
}

// The pixels of the sheet that the coach's outlines change: the screen with
// and without its outline layer, compared over the sheet.
template <typename S>
int outlined_over_the_sheet(S& s, QRect* where) {
  const QRectF sheet = s.main->notifications()->parchment()->stack_rect();
  *where = sheet.toAlignedRect().adjusted(1, 1, -1, -1);
  auto* pointer = s.coach()->template find_as<Control>(QStringLiteral("Pointer"));
  if (!pointer || !pointer->isVisible()) return -1;
  // The first picture of the screen settles what is drawn once it is shown.
  s.ui->grab_image();
  const QImage drawn = s.ui->grab_image().copy(*where);
  pointer->set_visible(false);
  const QImage bare = s.ui->grab_image().copy(*where);
  pointer->set_visible(true);
  return TestViewport::differing(drawn, bare);
}

// The round's end pushed to the screen and the coach at `step` beside its
// sheet: the pixels of the sheet its outlines change (-1 when it is not there).
template <typename S>
int at_the_round_end(S&& s, const QVariantMap& end, int step, QRect* where) {
  s.push(end);
  unroll(s);
  if (step == 45) s.coach()->press_next();
  s.ui.frames(2);
  if (!s.coach()->beside() || s.coach()->viewed_step() != step) return -1;
  return outlined_over_the_sheet(s, where);
}

}  // namespace

class TestCoachRoundEnd : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }

  void nothing_is_outlined_under_the_sheet_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("step");
    for (int step : {17, 44, 45}) {
      QTest::addRow("desktop, step %d", step) << 0 << step;
      for (int width : {1300, 1170}) QTest::addRow("%dx585, step %d", width, step) << width << step;
    }
  }
  void nothing_is_outlined_under_the_sheet() {
    QFETCH(int, width);
    QFETCH(int, step);
    const QList<QVariantMap> round = round_of(step);
    QRect where;
    const int changed = width == 0 ? at_the_round_end(CoachScreen(round[0]), round[1], step, &where)
                                   : at_the_round_end(PhoneCoachScreen({width, 585}, round[0]), round[1], step, &where);
    QVERIFY2(changed == 0, qPrintable(QStringLiteral("%1 pixels of the sheet (%2,%3 %4x%5) outlined")
                                          .arg(changed)
                                          .arg(where.x())
                                          .arg(where.y())
                                          .arg(where.width())
                                          .arg(where.height())));
  }
};

QTEST_MAIN(TestCoachRoundEnd)
#include "test_coach_round_end.moc"
