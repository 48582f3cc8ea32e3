// Filmstrips of the board's animations for a person to look at:
// build/gallery/motion.png, one attack that kills its target sampled at eight
// times (the lunge, the hit with its flash and number, the fall and the
// sweep); build/gallery/motion-overkill.png, a blow bigger than a tower's
// health at four times; and build/gallery/reveal.png, a reveal at five times
// (ghosts, the puffs one after another, a bluff fading, the scene over). The
// checks are what a player must see in those frames.

#include <QPainter>
#include <QtTest>

#include "BoardStates.h"
#include "IslandStage.h"
#include "board/BoardCell.h"
#include "board/UnitToken.h"
#include "board/motion/UnitFx.h"
#include "foundation/settings/SettingsStore.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"

using namespace board_states;

namespace {

// Height in pixels of the caption band above a frame.
constexpr int CAPTION = 28;

// The frames in rows of `columns`, each with its caption written above.
QImage strip(const QList<QImage>& frames, const QStringList& captions, int columns) {
  // The first frame sets the cell size for the whole strip, so the list must not be empty and the
  // frames should be equally large. Captions are read by the same index and must be at least as
  // many.
  const QSize one = frames.first().size();
  const QSize cell(one.width(), one.height() + CAPTION);
  // Whole-number division rounded up: 8 frames in 4 columns give 11 / 4 = 2 rows, and 5 frames in
  // 1 column give 5.
  const int rows = (int(frames.size()) + columns - 1) / columns;
  QImage out(QSize(cell.width() * columns, cell.height() * rows), QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is filled before anything is drawn.
  out.fill(UiTokens::BG_PAGE);
  QPainter p(&out);
  QFont font = p.font();
  font.setPixelSize(18);
  p.setFont(font);
  for (int i = 0; i < frames.size(); ++i) {
    // Frame 5 of a four-column strip goes to column 1, row 1, counting from 0.
    const QPoint at((i % columns) * cell.width(), (i / columns) * cell.height());
    p.setPen(UiTokens::TEXT);
    p.drawText(QRect(at, QSize(cell.width(), CAPTION)), Qt::AlignCenter, captions[i]);
    p.drawImage(at + QPoint(0, CAPTION), frames[i]);
    p.setPen(UiTokens::LINE_PANEL);
    // An outline drawn by drawRect reaches one pixel past the rectangle's width and height, so
    // both are cut by one to keep it on the frame.
    p.drawRect(QRect(at + QPoint(0, CAPTION), one).adjusted(0, 0, -1, -1));
  }
  return out;
}

}  // namespace

// Each test binds a state to a fresh stage, starts an animation, then pins its clock to chosen
// times and grabs the same crop at each. No test waits for real time, so the frames do not depend
// on how fast the machine is. The settings store is the one thing they share.
class TestMotionGallery : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    // Set once before any test builds a stage, so the animations run at the same speed setting
    // throughout.
    _store->set_value("anim_speed", 1.0);
  }
  void cleanupTestCase() { delete _store; }

  void an_attack_with_a_fall() {
    IslandStage stage;
    BoardTerracesView* board = stage.board;
    // The archer a stands opposite b, which has exactly the 2 health that the blow takes; c is in
    // both states and stays out of the fight.
    const QVariantMap before = state({unit("a", "blue", 4, "B", {{"card_type", "archer"}}),
                                      unit("b", "red", 5, "B", {{"current_health", 2}}), unit("c", "red", 5, "A")});
    QVariantMap after = state({unit("a", "blue", 4, "B", {{"card_type", "archer"}}), unit("c", "red", 5, "A")});
    // The log tells the story in order, the attack before the fall. In its cells and card_ids the
    // attacker comes first and the target second.
    after.insert("battle_logs",
                 QVariantList{QVariantMap{{"kind", "attack"},
                                          {"team", "blue"},
                                          {"cells", QVariantList{cell(4, "B"), cell(5, "B")}},
                                          {"card_ids", QVariantList{"a", "b"}},
                                          {"amount", 2}},
                              QVariantMap{{"kind", "destroyed"}, {"cells", QVariantList{cell(5, "B")}}}});
    // The fallen card is no longer among the units of the new state, but it is still found here,
    // with 0 health.
    after.insert("trash", QVariantList{QVariantMap{{"id", "b"}, {"current_health", 0}}});
    board->bind_state(MatchStateView(before));
    // Motion is the difference between two pictures, so the old one is taken from the earlier
    // state, and the board is bound to the new state before play_motion starts.
    const MotionPicture old = BoardView::motion_picture(MatchStateView(before));
    board->bind_state(MatchStateView(after));
    QVERIFY(board->play_motion(BoardView::motion_changes(old, BoardView::motion_picture(MatchStateView(after))), "blue",
                               BoardView::story_beats(MatchStateView(after), 0)));

    const QRectF pair = board->cell_global_rect(4, "B").united(board->cell_global_rect(5, "B"));
    // The margins are shares of the two cells, widest above them, where the sweep and the number
    // need room. The crop is fixed before the loop so that the frames come out equally large, as
    // strip needs.
    const QRect crop =
        pair.adjusted(-pair.width() / 3, -pair.height() * 1.2, pair.width() / 2, pair.height() * 0.4).toAlignedRect();
    const QList<double> times{0.0, 0.06, 0.12, 0.26, 0.4, 0.63, 0.8, 0.93};
    QList<QImage> frames;
    QStringList captions;
    for (double t : times) {
      board->pin_motion_clock(t);
      frames.append(stage.ui->grab_image().copy(crop));
      captions.append(QString("%1 s").arg(t, 0, 'f', 2));
      // Comparing doubles with == is sound here, since t is a copy of the same literal in the
      // list.
      if (t == 0.26) {
        QCOMPARE(board->motion_numbers(), QStringList({"-2"}));
        QVERIFY(board->motion_kinds().contains("flash"));
      }
      if (t == 0.63) QVERIFY(board->motion_kinds().contains("fall"));
    }
    const QString out = test_support::binary_dir() + "/gallery/motion.png";
    // save returns false when the file cannot be written, for instance if the folder does not
    // exist, and that fails the test.
    QVERIFY(strip(frames, captions, 4).save(out));
    // At the lunge's peak the archer stands nearer its target than at rest;
    // at the end the fallen card is gone from its cell.
    auto redness = [&](const QImage& img) {
      // Adds up red minus blue over every second pixel of the crop's right half. Greys add nothing
      // and blues subtract, so the sum drops when the red card has gone.
      long sum = 0;
      for (int y = 0; y < img.height(); y += 2)
        for (int x = img.width() / 2; x < img.width(); x += 2) sum += qRed(img.pixel(x, y)) - qBlue(img.pixel(x, y));
      return sum;
    };
    QVERIFY(frames[0] != frames[2]);
    QVERIFY(redness(frames[0]) > redness(frames[7]));
    board->pin_motion_clock(-1);
    board->cut_motion();
  }

  void an_overkill_on_a_tower() {
    // A blow of 5 on a tower with 3 health left: the dial reads 3 until the
    // hit and empties at it, and the only number is the blow.
    IslandStage stage;
    BoardTerracesView* board = stage.board;
    const QVariantMap a = unit("a", "blue", 6, "B");
    // Builds the same tower with only its health changed, so the blow is the one difference
    // between the two states.
    auto tower_with = [](int hp) { return with(tower("red", 7, "B"), {{"current_health", hp}}); };
    const QVariantMap before = state({a}, {{"structures", QVariantMap{{"t", tower_with(3)}}}});
    QVariantMap after = state({a}, {{"structures", QVariantMap{{"t", tower_with(0)}}}});
    // The target is a tower, not a card, so the second card id is null and the target is known by
    // its cell. The amount is the full blow of 5, not the 3 health it could take.
    after.insert("battle_logs", QVariantList{QVariantMap{{"kind", "attack"},
                                                         {"team", "blue"},
                                                         {"cells", QVariantList{cell(6, "B"), cell(7, "B")}},
                                                         {"card_ids", QVariantList{"a", QVariant::fromValue(nullptr)}},
                                                         {"amount", 5}}});
    board->bind_state(MatchStateView(before));
    board->settle_structures(false);
    const MotionPicture old = BoardView::motion_picture(MatchStateView(before));
    board->bind_state(MatchStateView(after));
    QVERIFY(board->play_motion(BoardView::motion_changes(old, BoardView::motion_picture(MatchStateView(after))), "blue",
                               BoardView::story_beats(MatchStateView(after), 0)));
    // This has to follow play_motion, because the time passed in is the end of the beats that call
    // has just set up.
    board->settle_structures(true, board->motion_beats_end());
    const QRectF pair = board->cell_global_rect(6, "B").united(board->structure_global_rect("t"));
    const QRect crop = pair.adjusted(-20, -80, 20, 10).toAlignedRect();
    const QList<double> times{0.0, 0.12, 0.26, 0.5};
    QList<QImage> frames;
    QStringList captions;
    for (double t : times) {
      board->pin_motion_clock(t);
      frames.append(stage.ui->grab_image().copy(crop));
      captions.append(QString("%1 s").arg(t, 0, 'f', 2));
    }
    // Read with the clock still at the last time, 0.5 s. The number must be the blow, -5, and not
    // the health lost, which would be -3.
    QCOMPARE(board->motion_numbers(), QStringList({"-5"}));
    QVERIFY(strip(frames, captions, 4).save(test_support::binary_dir() + "/gallery/motion-overkill.png"));
    board->pin_motion_clock(-1);
    board->cut_motion();
  }

  void a_reveal() {
    IslandStage stage;
    BoardTerracesView* board = stage.board;
    const QVariantMap s = state(
        {unit("a", "blue", 3, "B"), unit("b", "blue", 3, "B"), unit("c", "red", 6, "A"), unit("d", "red", 7, "C")},
        {{"phase", "reveal"}});
    board->bind_state(MatchStateView(s));
    QVariantList rows;
    for (const char* id : {"a", "b", "c", "d", "e"}) {
      // There is no card e in the state, so its lookup comes back empty and a row is made up for
      // it, red in lane 8. It stands for the bluff, and begin_reveal gets its id separately.
      const QVariantMap card = GameStateFixture::card_by_id(s, id);
      rows.append(
          card.isEmpty()
              ? QVariantMap{{"id", id}, {"team", "red"}, {"lane", 8}, {"column", "B"}}
              : QVariantMap{{"id", id}, {"team", card["team"]}, {"lane", card["lane"]}, {"column", card["column"]}});
    }
    board->begin_reveal(card_rows(rows), {"e"}, 1);
    const QList<double> times{0.5, 1.1, 1.5, 1.9, 2.3};
    QList<QImage> frames;
    QStringList captions;
    // From lane 2 to lane 9, one lane beyond the outermost cards at either end, so ghosts and
    // puffs at the edges are not cut off.
    const QRect crop =
        board->cell_global_rect(2, "A").united(board->cell_global_rect(9, "C")).adjusted(0, -30, 0, 10).toAlignedRect();
    for (double t : times) {
      board->pin_reveal_clock(t);
      // A frame has to run after the clock is pinned, so that the scene moves to that time before
      // the picture is grabbed and the counts are read.
      stage.ui.frame(16);
      frames.append(stage.ui->grab_image().copy(crop));
      captions.append(QString("%1 s  puffs %2  ghosts %3")
                          .arg(t, 0, 'f', 1)
                          .arg(board->reveal_puffs_visible())
                          .arg(board->reveal_ghost_ids().size()));
      // At the start there are five ghosts for four real cards, since the bluff has one as well.
      if (t == 0.5) QCOMPARE(board->reveal_ghost_ids().size(), 5);
    }
    // The clock still stands at 2.3 s here: the reveal must have ended by itself and left no ghost
    // behind.
    QVERIFY(!board->reveal_active());
    QVERIFY(board->reveal_ghost_ids().isEmpty());
    QVERIFY(strip(frames, captions, 1).save(test_support::binary_dir() + "/gallery/reveal.png"));
    board->pin_reveal_clock(-1);
  }
};

QTEST_MAIN(TestMotionGallery)
#include "test_motion_gallery.moc"
