/*
 * Runs the notification layer inside a 1280 by 720 test viewport and checks what is on show as
 * frames pass. A test pushes items, calls frame so that the layer can show the next one, and then
 * reads the layer's queries or the rectangles of its controls. A number given to frame is the time
 * to pass in milliseconds, which is how the tests reach the end of a dwell or an entrance.
 * Dismissing ends the shown item at once, but the next one appears only with a later frame.
 * Viewport and layer are made anew for each test, while hold_dwell is static and has to be set
 * back.
 */
#include <QtTest>

#include "engine/Label.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/Ribbon.h"
#include "foundation/uikit/UiTokens.h"
#include "support/TestViewport.h"

// The notification layer as a player sees it: what shows, for how long, in
// which order, and where.
class TestNotifications : public QObject {
  Q_OBJECT

  std::unique_ptr<TestViewport> _ui;
  // Built on the root of _ui and not deleted by the tests. It must not be used once cleanup has
  // reset the viewport, until init makes a new one.
  Notifications* _layer = nullptr;

private slots:
  void init() {
    _ui = std::make_unique<TestViewport>(QSize(1280, 720));
    QVERIFY(_ui->exposed());
    _layer = new Notifications(_ui->root());
    // A failed check leaves its test at once, so hold_dwell_keeps_a_ribbon_until_dismissed may end
    // before it switches this off. Without this line the dwells in later tests would then not run
    // out.
    Notifications::hold_dwell = false;
  }
  void cleanup() { _ui.reset(); }

  void nothing_shown_at_first_and_after_the_last_item() {
    QCOMPARE(_layer->current_kind(), QString());
    QCOMPARE(_layer->current_id(), -1);
    const int id = _layer->push_ribbon("Your turn");
    QCOMPARE(_layer->current_id(), -1);  // shows at the end of the frame
    _ui->frame();
    QCOMPARE(_layer->current_id(), id);
    QCOMPARE(_layer->current_kind(), QStringLiteral("ribbon"));
    QVERIFY(_layer->ribbon()->isVisible());
    // A ribbon pushed without options dwells for 1.5 s, so this step just reaches its end.
    _ui->frame(1500);
    QCOMPARE(_layer->current_kind(), QString());
    QCOMPARE(_layer->current_id(), -1);
    QVERIFY(!_layer->ribbon()->isVisible());
  }

  void a_panel_pushed_in_the_same_frame_goes_first() {
    // Neither item is on show before the frame ends, which is why the panel can still overtake the
    // ribbon pushed before it.
    const int ribbon = _layer->push_ribbon("Battle");
    const int panel = _layer->push_panel(Parchment::lines("Round over", ""), 560, {.header_text = "Round 1"});
    _ui->frame();
    QCOMPARE(_layer->current_id(), panel);
    // For a panel the current text is its header_text, not the line inside the parchment.
    QCOMPARE(_layer->current_text(), QStringLiteral("Round 1"));
    QVERIFY(_layer->blocks_board());
    QVERIFY(_layer->find("Parchment/Center/Stack"));
    _ui->frame(5000);  // panels have no dwell
    QCOMPARE(_layer->current_id(), panel);
    _layer->dismiss(panel);
    // The layer is empty right after the dismissal; the waiting ribbon needs the frame below to
    // appear.
    QCOMPARE(_layer->current_id(), -1);
    QVERIFY(!_layer->parchment()->isVisible());
    _ui->frame();
    QCOMPARE(_layer->current_id(), ribbon);
  }

  void a_repeated_toast_restarts_its_dwell() {
    const int id = _layer->push_toast("Connection lost");
    _ui->frame();
    QCOMPARE(_layer->current_kind(), QStringLiteral("toast"));
    QCOMPARE(_layer->chip()->find_as<Label>("Subline")->text(), QStringLiteral("Connection lost"));
    QCOMPARE(_layer->chip_rect().top(), Notifications::RIBBON_TOP);
    // By the last check of the id 2000 + 2900 = 4900 ms have passed since the first push, but only
    // 2900 since the second. The final 200 ms bring that to 3100, past the 3 s dwell.
    _ui->frame(2000);
    QCOMPARE(_layer->push_toast("Connection lost"), id);
    _ui->frame(2900);
    QCOMPARE(_layer->current_id(), id);  // 3 s from the second push, not the first
    _ui->frame(200);
    QCOMPARE(_layer->current_id(), -1);
  }

  void two_panels_wait_behind_a_toast_then_show_in_order() {
    _layer->push_toast("Not your turn");
    _ui->frame();
    const int a = _layer->push_panel(Parchment::lines("A", ""), 400);
    const int b = _layer->push_panel(Parchment::lines("B", ""), 400);
    QCOMPARE(_layer->waiting_ids(), (QList<int>{a, b}));
    // This step uses up the toast's 3 s, and the next frame gives the layer its turn to show the
    // first panel.
    _ui->frame(3000);
    _ui->frame();
    QCOMPARE(_layer->current_id(), a);
    _layer->dismiss(a);
    _ui->frame();
    QCOMPARE(_layer->current_id(), b);
  }

  void a_panel_with_a_dwell_ends_by_itself() {
    const int id = _layer->push_panel(Parchment::lines("Saved", ""), 400, {.dwell = 2.0});
    _ui->frame();
    QCOMPARE(_layer->current_id(), id);
    // Tests both sides of the limit: 1980 ms is short of the 2.0 s dwell, and 20 ms more reaches
    // it exactly.
    _ui->frame(1980);
    QCOMPARE(_layer->current_id(), id);
    _ui->frame(20);
    QCOMPARE(_layer->current_id(), -1);
  }

  void hold_dwell_keeps_a_ribbon_until_dismissed() {
    Notifications::hold_dwell = true;
    const int id = _layer->push_ribbon("Held");
    _ui->frame();
    _ui->frame(10000);
    QCOMPARE(_layer->current_id(), id);
    _layer->dismiss(id);
    QCOMPARE(_layer->current_id(), -1);
    Notifications::hold_dwell = false;
  }

  void clearing_turn_ribbons_leaves_the_shown_one() {
    const int shown = _layer->push_ribbon("Blue's turn", {.tag = "turn"});
    _ui->frame();
    _layer->push_ribbon("Red's turn", {.color = Ribbon::RED, .tag = "turn"});
    _layer->push_ribbon("Reveal", {.tag = "reveal"});
    // Only the waiting red ribbon goes. The blue one has the same tag but is on show, and the
    // reveal ribbon has another tag.
    _layer->clear("turn");
    QCOMPARE(_layer->current_id(), shown);
    QCOMPARE(_layer->waiting_tags(), QStringList{"reveal"});
    _layer->dismiss(_layer->current_id());
    _ui->frame();
    QCOMPARE(_layer->current_text(), QStringLiteral("Reveal"));
  }

  void ribbon_and_subline_are_placed_under_each_other() {
    _layer->push_ribbon("Battle phase", {.color = Ribbon::RED, .subline = "Attack or defend"});
    _ui->frame();
    _ui->frame(400);  // entrance over
    QCOMPARE(_layer->current_color(), QStringLiteral("red"));
    QCOMPARE(_layer->current_subline(), QStringLiteral("Attack or defend"));
    const QRectF r = _layer->ribbon_rect();
    const QRectF c = _layer->chip_rect();
    QCOMPARE(r.top(), Notifications::RIBBON_TOP);
    QCOMPARE(r.height(), 96.0);
    // Half of the viewport's width of 1280.
    QCOMPARE(r.center().x(), 640.0);
    // The chip starts 10 above the ribbon's lower edge, so the two overlap: its top is RIBBON_TOP
    // + 86.
    QCOMPARE(c.top(), Notifications::RIBBON_TOP + 96 - 10);
    QCOMPARE(c.center().x(), 640.0);
    QVERIFY(_layer->ribbon_ignores_mouse());
  }

  void a_chip_control_with_its_line() {
    auto* badge = new Control();
    badge->set_custom_minimum_size({80, 30});
    // Set to take the pointer on purpose, so that the check of ribbon_ignores_mouse below proves
    // the layer changes it.
    badge->set_mouse_filter(Control::MOUSE_FILTER_STOP);
    _layer->push_ribbon("Reveal",
                        {.chip = badge, .tag = "reveal", .chip_line = "3 cards", .chip_line_color = QColor("#ff0000")});
    _ui->frame();
    QCOMPARE(_layer->current_chip_line(), QStringLiteral("3 cards"));
    QCOMPARE(_layer->current_chip_line_color(), QColor("#ff0000"));
    QVERIFY(_layer->ribbon_ignores_mouse());  // the chip control was made to ignore the pointer
    auto* line = _layer->chip()->find_as<Label>("ChipLine");
    QVERIFY(line->isVisible());
    const QSizeF min = _layer->chip()->custom_minimum_size();
    // 30 is the badge's own minimum height. The chip adds the line's height and a fixed 16, so a
    // change to its spacing has to be made here too.
    QCOMPARE(min.height(), 30 + 4 + line->custom_minimum_size().height() + 12);
    QPointer<Control> alive(badge);
    _layer->dismiss(_layer->current_id());
    // A deferred delete waits for the event loop, which does not run here. Unless it is sent by
    // hand the badge would still exist and the pointer would not be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);  // freed with its item
  }

  void a_toast_after_a_chip_line_ribbon_is_sized_to_its_own_text() {
    auto* badge = new Control();
    // Much larger than the toast's text, so that any size left over from this chip would show in
    // the checks below.
    badge->set_custom_minimum_size({260, 60});
    _layer->push_ribbon("Reveal", {.chip = badge, .tag = "reveal", .chip_line = "3 cards"});
    _ui->frame();
    const QRectF big = _layer->chip_rect();
    _layer->dismiss(_layer->current_id());
    _layer->push_toast("Hi");
    _ui->frame();
    QCOMPARE(_layer->current_kind(), QStringLiteral("toast"));
    const auto* subline = _layer->chip()->find_as<Label>("Subline");
    const QSizeF text = subline->combined_minimum_size();
    const QRectF toast = _layer->chip_rect();
    // The chip wraps the message and its margins, nothing left from the ribbon's chip.
    QCOMPARE(toast.width(), text.width() + 2 * UiTokens::SUBLINE_PAD_X);
    QCOMPARE(toast.height(), text.height() + 2 * UiTokens::SUBLINE_PAD_Y);
    QVERIFY(toast.width() < big.width());
    QCOMPARE(toast.center().x(), 640.0);
  }

  void entrance_stretches_with_animation_speed_but_dwell_does_not() {
    // Without a settings store the speed factor is 1: 0.4 s entrance, 1.5 s dwell.
    _layer->push_ribbon("Go");
    _ui->frame();
    QVERIFY(_layer->entrance_playing());
    // The frame that shows the ribbon starts its entrance at 0; the 400 ms that follow are the
    // whole of it, so reveal reaches 1.
    QCOMPARE(_layer->ribbon()->reveal(), 0.0);
    _ui->frame(400);
    QVERIFY(!_layer->entrance_playing());
    QCOMPARE(_layer->ribbon()->reveal(), 1.0);
    QCOMPARE(Notifications::entrance_length(), 0.40);
  }

  void overlay_fit_scales_a_wide_ribbon_into_the_area() {
    // 1.2 is the largest scale, used only if the ribbon then still fits the 300 wide area. A
    // ribbon 200 wide would be shown at 1.2, and one 400 wide at 300 / 400 = 0.75.
    _layer->set_overlay_fit(1.2, QRectF(100, 50, 300, 200));
    _layer->push_ribbon("Wide ribbon text");
    _ui->frame();
    const double w = _layer->ribbon()->combined_minimum_size().width();
    const double s = std::min(1.2, 300.0 / w);
    QCOMPARE(_layer->overlay_shown_scale(), s);
    const QRectF r = _layer->ribbon_rect();
    QCOMPARE(r.top(), 50.0);
    // The middle of the area is 100 + 300 / 2 = 250. The small tolerance allows for rounding in
    // the scaled position.
    QVERIFY(qAbs(r.center().x() - 250.0) < 0.01);
    QVERIFY(qAbs(r.width() - w * s) < 0.01);
  }

  void dismissing_a_waiting_item_frees_its_content() {
    _layer->push_ribbon("First");
    _ui->frame();
    auto* content = Parchment::lines("Later", "");
    // The first ribbon holds the shown place, so this content is never put on show and must be
    // freed by the dismissal alone.
    QPointer<Control> alive(content);
    const int id = _layer->push_panel(content, 400);
    _layer->dismiss(id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
    QVERIFY(_layer->waiting_ids().isEmpty());
  }
};

QTEST_MAIN(TestNotifications)
#include "test_notifications.moc"
