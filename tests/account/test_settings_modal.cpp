/*
 * Opens the settings modal in a fresh view for each test and checks its geometry, its layers and
 * where focus and clicks end up. One store serves all tests, while the view is replaced around
 * each of them. Sizes are set on window and canvas together, so the expected positions can be
 * worked out from the box's 1040 by 660. Returning focus is deferred work, so those tests flush
 * the frame clock before they look.
 */
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "account/SettingsModal.h"
#include "account/SettingsPanel.h"
#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Viewport.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "support/MemorySettings.h"

// The settings modal: the box's fit in the phone layout, the scrim that
// swallows the pointer, its own notification layer and the focus trap.
class TestSettingsModal : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;
  std::unique_ptr<Viewport> _view;

  // Margin, section and link setting are assigned before the modal joins the tree, so that it is
  // built with them already in place.
  SettingsModal* open(double margin, const QString& section = "display") {
    auto* modal = new SettingsModal();
    modal->fit_margin = margin;
    modal->section = section;
    modal->open_links = false;
    _view->root()->add_child(modal);
    return modal;
  }

  void canvas(const QSize& size) {
    _view->resize(size);
    _view->set_canvas_size(size);
  }

  // Gives null both when nothing has focus and when the focused item is not a Control.
  Control* focused() const {
    QGraphicsItem* item = _view->graphics_scene()->focusItem();
    return item ? qobject_cast<Control*>(item->toGraphicsObject()) : nullptr;
  }

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  void init() {
    _view = std::make_unique<Viewport>();
    _view->show();
    canvas({1280, 800});
  }
  // Drops the view after each test, and so before cleanupTestCase deletes the store.
  void cleanup() { _view.reset(); }

  // The factor is the smaller of (width - 2 * margin) / 1040 and (height - 2 * margin) / 660. For
  // 1300 by 585 with margin 20 these are 1.21 and 0.826, so the height decides.
  void the_box_fits_the_layer_less_the_margin_data() {
    QTest::addColumn<QSize>("layer");
    QTest::addColumn<double>("margin");
    QTest::addColumn<double>("factor");
    // The margin the match screen gives in a phone-shaped window is proved
    // on the match screen itself (tests/shell/test_match_forms.cpp).
    QTest::newRow("bound by the height") << QSize(1300, 585) << 20.0 << (585 - 40.0) / 660;
    // The width would allow 2160 / 1040 = 2.077, the height only 1360 / 660 = 2.0606. The factor
    // may exceed 1.
    QTest::newRow("a larger room grows the box") << QSize(2200, 1400) << 20.0 << 2.0606;
    // The height leaves 8 / 660 = 0.012, far below the lower limit of 0.1 that applies instead.
    QTest::newRow("a tiny room keeps a tenth") << QSize(60, 40) << 16.0 << 0.1;
  }

  void the_box_fits_the_layer_less_the_margin() {
    QFETCH(QSize, layer);
    QFETCH(double, margin);
    QFETCH(double, factor);
    canvas(layer);
    SettingsModal* modal = open(margin);
    QVERIFY(qAbs(modal->fit_scale() - factor) < 0.001);
    // Scaled about its centre: still centred in the layer.
    QVERIFY(
        (modal->box()->global_rect().center() - QPointF(layer.width() / 2.0, layer.height() / 2.0)).manhattanLength() <
        1.0);
    // The layer follows the window.
    canvas(QSize(layer.width() * 2, layer.height() * 2));
    // Not strictly greater, because the tiny case stays at the limit: doubled to 120 by 80 it
    // still gives only 48 / 660 = 0.073.
    QVERIFY(modal->fit_scale() >= factor - 0.001);
  }

  // A margin of 0 turns fitting off, even if the layer is smaller than the box. Centring then
  // gives negative edges: (900 - 1040) / 2 = -70 and (600 - 660) / 2 = -30.
  void without_a_margin_the_box_keeps_its_size_and_overflows_evenly() {
    canvas({900, 600});
    SettingsModal* modal = open(0);
    QCOMPARE(modal->fit_scale(), 1.0);
    const QRectF box = modal->box()->global_rect();
    QCOMPARE(box.size(), QSizeF(1040, 660));
    QCOMPARE(box.left(), -70.0);
    QCOMPARE(box.top(), -30.0);
    QCOMPARE(modal->panel->global_rect(), box);
  }

  void the_layer_holds_scrim_box_and_its_own_notifications() {
    // An unknown section name falls back to "display".
    SettingsModal* modal = open(0, "no-such-section");
    QCOMPARE(modal->objectName(), QString("SettingsLayer"));
    QCOMPARE(modal->section, QString("display"));
    // The order matters as well as the count: later siblings are drawn over earlier ones, so the
    // box covers the scrim and notifications cover both.
    const QList<Control*> kids = modal->child_controls();
    QCOMPARE(kids.size(), 3);
    QCOMPARE(kids[0]->objectName(), QString("Scrim"));
    QCOMPARE(kids[1]->objectName(), QString("Box"));
    QCOMPARE(kids[2]->objectName(), QString("Notifications"));
    QCOMPARE(modal->panel->objectName(), QString("Settings"));
    QCOMPARE(modal->panel->notifications, modal->notes);
    QVERIFY(qAbs(modal->scrim()->color().alphaF() - UiTokens::SCRIM_ROUND) < 0.01);
    // The panel's toasts go to the modal's own layer.
    modal->panel->show_section("controls");
    // A slot has to be listening before a key is offered to it. F1 is refused, and that refusal
    // produces the toast read below.
    modal->panel->start_listening("ui_move", 0);
    modal->panel->offer_slot({{"key", "F1"}});
    modal->notes->flush();
    QCOMPARE(modal->notes->current_kind(), QString("toast"));
    QCOMPARE(modal->notes->current_text(), QString("F1 is reserved."));
  }

  void a_click_on_the_scrim_closes_nothing_and_reaches_nothing_below() {
    auto* below = new Button("Below", _view->root());
    below->set_rect({10, 10, 100, 40});
    SettingsModal* modal = open(0);
    QSignalSpy below_pressed(below, &Button::pressed);
    QSignalSpy closing(modal->panel, &SettingsPanel::close_requested);
    // The point (40, 30) lies inside the button below but outside the box, which starts at (120,
    // 70) in a 1280 by 800 layer. Only the scrim can stop the click there.
    _view->push_pointer(QEvent::MouseButtonPress, {40, 30}, Qt::LeftButton, Qt::LeftButton);
    _view->push_pointer(QEvent::MouseButtonRelease, {40, 30}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(below_pressed.count(), 0);
    QCOMPARE(closing.count(), 0);
    QVERIFY(!below->has_focus());
  }

  void focus_taken_below_returns_to_the_modal() {
    auto* below = new Button("Below", _view->root());
    below->set_rect({10, 10, 100, 40});
    SettingsModal* modal = open(0);
    SettingsPanel* panel = modal->panel;
    QCOMPARE(focused(), panel->nav_item("display"));
    QVERIFY(!SettingsPanel::ring_shown(focused()));

    // The last control focused inside comes back.
    panel->done_button()->grab_focus();
    below->grab_focus();
    // The control below really does get focus at first; the modal takes it back only when deferred
    // work runs.
    QCOMPARE(focused(), below);
    FrameClock::instance().flush_deferred();
    QCOMPARE(focused(), panel->done_button());
    QVERIFY(!SettingsPanel::ring_shown(focused()));

    // When that control is gone, the shown section's button takes it.
    panel->show_section("audio");
    // The volume row belongs to the audio section and goes away with it, so the remembered control
    // cannot be restored and the navigation button stands in.
    panel->focus_row("volume");
    panel->show_section("gameplay");
    below->grab_focus();
    FrameClock::instance().flush_deferred();
    QCOMPARE(focused(), panel->nav_item("gameplay"));
  }

  // Switching section and focusing again keeps the same panel object, so pointers to the panel
  // remain valid.
  void opening_again_only_switches_the_section() {
    SettingsModal* modal = open(0, "audio");
    SettingsPanel* panel = modal->panel;
    QCOMPARE(panel->section, QString("audio"));
    panel->show_section("controls");
    panel->focus_first();
    QCOMPARE(panel->section, QString("controls"));
    QCOMPARE(focused(), panel->nav_item("controls"));
    QCOMPARE(modal->panel, panel);
  }
};

QTEST_MAIN(TestSettingsModal)
#include "test_settings_modal.moc"
