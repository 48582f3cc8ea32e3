/*
 * Changes text size and animation speed in a live settings store and checks that controls already
 * on screen follow. Each test gets a fresh in-memory store, which UiTokens finds by itself;
 * writing a key through set() re-applies fonts over the open viewports before the call returns. A
 * control with a size of its own keeps an unscaled base, and its shown size is recomputed from
 * that base, while a control without one follows the theme. Viewports are local to the tests, so
 * they are gone before cleanup deletes the store.
 */
#include <QtTest>

#include <QGraphicsRectItem>

#include "core/Clock.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Theme.h"
#include "engine/Viewport.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/Ribbon.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "support/MemorySettings.h"

// A control that records, when the text-size hook reaches it, the font size
// its child label had by then.
class HookProbe : public Control {
  Q_OBJECT
public:
  explicit HookProbe(QGraphicsItem* parent = nullptr) : Control(parent) { child = new Label("x", this); }
  Label* child = nullptr;
  // One entry per call, so the list shows how often the hook ran as well as what it saw.
  QList<int> seen;
public slots:
  // Has to be a slot here, since the test covers the way of reaching the hook through the
  // meta-object.
  void _on_text_size_changed() { seen << child->font_size(); }
};

// A widget that measures its own text: its hook is a plain override of the
// control's, not a slot.
class MeasuringWidget : public Control {
public:
  explicit MeasuringWidget(QGraphicsItem* parent = nullptr) : Control(parent) { label = new Label("x", this); }
  Label* label = nullptr;
  QList<int> seen;
  // The class has no Q_OBJECT, so this hook can be reached only through the virtual call.
  void _on_text_size_changed() override { seen << label->font_size(); }
};

// Text sizes, animation speed and the fitting rules, read from a live
// settings store and re-applied over a live tree.
class TestTextSize : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

  // A failed QVERIFY returns from this helper only: the test is marked as failed, but its
  // remaining lines still run.
  void set(const QString& key, const QVariant& value) { QVERIFY(_store->set_value(key, value)); }

private slots:
  void init() {
    // Comes before the theme call, which reads the text size from this store. The theme is shared
    // by all tests, so without that call a size left by the previous test would carry over.
    _store = test_support::open_memory_settings();  // under the application: the tokens find it
    UiTokens::apply_theme_text_size();              // the theme as the fresh store has it
  }
  void cleanup() {
    delete _store;
    _store = nullptr;
  }

  void font_px_and_number_px_data() {
    QTest::addColumn<int>("pct");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("number");
    // The font size is base * pct / 100 rounded to the nearest pixel: 17 * 0.9 = 15.3 gives 15,
    // and 17 * 1.15 = 19.55 gives 20.
    QTest::newRow("17 at 90") << 90 << 17 << 15 << 16;
    QTest::newRow("17 at 100") << 100 << 17 << 17 << 16;
    QTest::newRow("17 at 115") << 115 << 17 << 20 << 24;
    QTest::newRow("17 at 130") << 130 << 17 << 22 << 24;
    QTest::newRow("15 at 90 rounds up") << 90 << 15 << 14 << 16;
    // Number sizes are multiples of 8 and at least 8, so a font size of 1 still gives 8.
    QTest::newRow("1 at 90") << 90 << 1 << 1 << 8;
    // The number size is rounded from the font size, not from the raw product. 22 * 0.9 = 19.8
    // becomes 20, and 20 / 8 = 2.5 rounds up to 24; the raw 19.8 would have given 16.
    QTest::newRow("22 at 90") << 90 << 22 << 20 << 24;
    QTest::newRow("22 at 115") << 115 << 22 << 25 << 24;
    QTest::newRow("22 at 130") << 130 << 22 << 29 << 32;
    QTest::newRow("8 at 130") << 130 << 8 << 10 << 8;
    QTest::newRow("8 at 90") << 90 << 8 << 7 << 8;
  }
  void font_px_and_number_px() {
    QFETCH(int, pct);
    QFETCH(int, base);
    QFETCH(int, font);
    QFETCH(int, number);
    set("text_size", pct);
    QCOMPARE(UiTokens::text_size_pct(), pct);
    QCOMPARE(UiTokens::font_px(base), font);
    QCOMPARE(UiTokens::number_px(base), number);
  }

  void a_change_refonts_the_screen_without_drift() {
    Viewport view;
    view.set_canvas_size({800, 600});
    auto* name = new Label("Ann", view.root());
    UiTokens::set_font(name, 21);
    auto* score = new Label("12", view.root());
    UiTokens::set_number_font(score, 22);
    // The steps go up and down and repeat values on purpose. Scaling the shown size instead of the
    // base would gather rounding errors, while from base 21 the size at 130 is 27 both times and
    // at 100 it is 21 again.
    const QList<std::pair<int, std::pair<int, int>>> steps = {{130, {27, 32}}, {100, {21, 24}}, {90, {19, 24}},
                                                              {130, {27, 32}}, {115, {24, 24}}, {100, {21, 24}}};
    for (const auto& [pct, sizes] : steps) {
      set("text_size", pct);
      QCOMPARE(name->font_size(), sizes.first);
      QCOMPARE(score->font_size(), sizes.second);
    }
    // The base is still the size first given, whatever has been shown since.
    QCOMPARE(UiTokens::font_bases(name).value("font_size").toInt(), 21);
  }

  void number_font_reaches_buttons_too() {
    Viewport view;
    auto* count = new Button("3", view.root());
    UiTokens::set_number_font(count, 17);
    QCOMPARE(count->text_font().family(), UiTokens::number_font_native().family());
    // At 100 percent the base of 17 snaps to 16; at 130 it becomes 22 and snaps to 24.
    QCOMPARE(count->font_size(), 16);
    set("text_size", 130);
    QCOMPARE(count->font_size(), 24);
  }

  void the_hook_runs_after_the_whole_subtree() {
    Viewport view;
    auto* probe = new HookProbe(view.root());
    UiTokens::set_font(probe->child, 20);
    set("text_size", 130);
    // 20 * 1.3 = 26, so the child already had its new size when the parent's hook ran; a hook that
    // measures text relies on this. The single entry also shows that the hook runs once per
    // change, not once as a slot and again as an override.
    QCOMPARE(probe->seen, QList<int>{26});
  }

  void a_hook_override_runs_without_being_a_slot() {
    Viewport view;
    auto* w = new MeasuringWidget(view.root());
    UiTokens::set_font(w->label, 20);
    set("text_size", 130);
    // The same order and the same single call hold for a hook that is only a virtual override.
    QCOMPARE(w->seen, QList<int>{26});
  }

  // A label made from a style shows the style, its base scaled by the text
  // size it was made at, and keeps following the text size from that base.
  void a_label_from_a_style_shows_it_and_follows_the_text_size_data() {
    QTest::addColumn<int>("made_at");
    QTest::newRow("made at 100") << 100;
    QTest::newRow("made at 130") << 130;
    QTest::newRow("made at 90") << 90;
  }
  void a_label_from_a_style_shows_it_and_follows_the_text_size() {
    QFETCH(int, made_at);
    set("text_size", made_at);
    Viewport view;
    view.set_canvas_size({800, 600});
    // The base is given unscaled; label() applies the current text size when it makes the label.
    const TextStyle style{.face = UiTokens::display_font(700),
                          .base = 22,
                          .ink = UiTokens::GOLD,
                          .h_align = Label::ALIGN_CENTER,
                          .v_align = Label::ALIGN_MIDDLE,
                          .wrap = Label::AUTOWRAP_WORD,
                          .overrun = Label::OVERRUN_ELLIPSIS,
                          .outline = 3,
                          .outline_color = UiTokens::TV_INK};
    Label* label = style.label("Victory", "Title", view.root());
    QCOMPARE(label->objectName(), QString("Title"));
    QCOMPARE(label->parentItem(), view.root());
    QCOMPARE(label->text(), QString("Victory"));
    QCOMPARE(label->text_font().family(), UiTokens::display_font(700).family());
    QCOMPARE(label->text_font().weight(), UiTokens::display_font(700).weight());
    // Made at 130 percent the label shows 29 at once, from 22 * 1.3 = 28.6, without waiting for a
    // change.
    QCOMPARE(label->font_size(), UiTokens::font_px(22));
    QCOMPARE(label->font_color(), UiTokens::GOLD);
    QCOMPARE(label->horizontal_alignment(), Label::ALIGN_CENTER);
    QCOMPARE(label->vertical_alignment(), Label::ALIGN_MIDDLE);
    QCOMPARE(label->autowrap(), Label::AUTOWRAP_WORD);
    QCOMPARE(label->text_overrun(), Label::OVERRUN_ELLIPSIS);
    // Text from a style does not take the mouse, so clicks reach what lies beneath it.
    QCOMPARE(label->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
    for (int pct : {130, 100, 115}) {
      set("text_size", pct);
      QCOMPARE(label->font_size(), UiTokens::font_px(22));
    }
    // Still 22 for the label made at 130 or 90: the base is the style's, not the size shown when
    // the label was made.
    QCOMPARE(UiTokens::font_bases(label).value("font_size").toInt(), 22);
    // A style without a face or a size leaves the theme's, which follows too.
    Label* plain = TextStyle{}.label("Plain", QString(), view.root());
    QCOMPARE(plain->font_size(), UiTokens::font_px(UiTokens::FONT_SIZE));
    // The label must not count as having its own size, or it would stop following the theme.
    QVERIFY(!plain->has_own_font_size());
    QCOMPARE(plain->font_color(), Theme::default_font_color());
    set("text_size", 90);
    QCOMPARE(plain->font_size(), UiTokens::font_px(UiTokens::FONT_SIZE));
  }

  // Controls that never had a size of their own show the theme's size and
  // follow it, wherever they hang in the tree.
  void theme_sized_controls_follow_the_text_size_data() {
    QTest::addColumn<int>("pct");
    QTest::newRow("90") << 90;
    QTest::newRow("100") << 100;
    QTest::newRow("115") << 115;
    QTest::newRow("130") << 130;
  }
  void theme_sized_controls_follow_the_text_size() {
    QFETCH(int, pct);
    Viewport view;
    view.set_canvas_size({800, 600});
    auto* label = new Label("Plain", view.root());
    auto* button = new Button("Go", view.root());
    // A plain graphics item in between: the walk still reaches what it holds.
    auto* group = new QGraphicsRectItem(view.root());
    auto* nested = new Label("Nested", group);
    set("text_size", pct);
    // The casts give the list one element type, as a braced list cannot mix Label, Button and
    // Control pointers.
    for (const Control* c :
         {static_cast<Control*>(label), static_cast<Control*>(button), static_cast<Control*>(nested)})
      QCOMPARE(UiTokens::font_size_of(c), UiTokens::font_px(UiTokens::FONT_SIZE));
    set("text_size", 100);
    // At 100 percent the scaled size is the token itself, so this also shows that nothing drifted
    // on the way back.
    QCOMPARE(label->font_size(), UiTokens::FONT_SIZE);
    QCOMPARE(button->font_size(), UiTokens::FONT_SIZE);
    QCOMPARE(nested->font_size(), UiTokens::FONT_SIZE);
  }

  // Built at any text size, a theme-sized label keeps the theme's size after
  // adopt_fonts and a change; only a size set by hand becomes a base.
  void adopt_fonts_takes_only_sizes_set_by_hand_data() { theme_sized_controls_follow_the_text_size_data(); }
  void adopt_fonts_takes_only_sizes_set_by_hand() {
    QFETCH(int, pct);
    set("text_size", pct);
    Viewport view;
    auto* box = new Control(view.root());
    auto* plain = new Label("Plain", box);
    auto* fixed = new Label("Fixed", box);
    // Set by hand after the text size was changed, and taken as an unscaled base all the same: at
    // 130 percent this 22 becomes 29 after the refont.
    fixed->set_font_size(22);
    auto* fixed_button = new Button("Go", box);
    fixed_button->set_font_size(22);
    UiTokens::adopt_fonts(box);
    // No base is recorded for a label that only shows the theme's size. Recording one would freeze
    // a size that was already scaled, and the next change would scale it again.
    QVERIFY(UiTokens::font_bases(plain).isEmpty());
    QCOMPARE(UiTokens::font_bases(fixed).value("font_size").toInt(), 22);
    // No setting changes at this point, so the new bases are applied by calling refont directly.
    UiTokens::refont(box);
    QCOMPARE(plain->font_size(), UiTokens::font_px(UiTokens::FONT_SIZE));
    QCOMPARE(fixed->font_size(), UiTokens::font_px(22));
    QCOMPARE(fixed_button->font_size(), UiTokens::font_px(22));
    for (int other : {90, 100, 115, 130}) {
      set("text_size", other);
      QCOMPARE(plain->font_size(), UiTokens::font_px(UiTokens::FONT_SIZE));
      QCOMPARE(fixed->font_size(), UiTokens::font_px(22));
    }
  }

  void adopt_fonts_twice_rebases_nothing() {
    Viewport view;
    auto* box = new Control(view.root());
    auto* fixed = new Label("Fixed", box);
    fixed->set_font_size(30);
    UiTokens::adopt_fonts(box);
    set("text_size", 130);
    // 30 * 1.3 = 39. Were the second adoption to take this shown 39 as a new base, the label would
    // stay at 39 when the text size returns to 100.
    QCOMPARE(fixed->font_size(), 39);
    UiTokens::adopt_fonts(box);  // finds the mark, keeps base 30
    set("text_size", 100);
    QCOMPARE(fixed->font_size(), 30);
  }

  void clip_ellipsis_data() {
    QTest::addColumn<int>("pct");
    QTest::addColumn<bool>("always");
    QTest::addColumn<bool>("clips");
    // At 100 percent the layout is made for the text, so clipping is off unless the caller asks
    // for it at all sizes. Any other size clips, the smaller 90 included.
    QTest::newRow("100") << 100 << false << false;
    QTest::newRow("90") << 90 << false << true;
    QTest::newRow("115") << 115 << false << true;
    QTest::newRow("130") << 130 << false << true;
    QTest::newRow("always at 100") << 100 << true << true;
  }
  void clip_ellipsis() {
    QFETCH(int, pct);
    QFETCH(bool, always);
    QFETCH(bool, clips);
    Viewport view;
    auto* label = new Label("A long caption", view.root());
    // Called while the text size is still 100; the setting changes only afterwards, so clipping
    // has to follow the change. The label is returned, which lets the call be used inside an
    // expression.
    QCOMPARE(UiTokens::clip_ellipsis(label, always), label);
    set("text_size", pct);
    QCOMPARE(label->clip_text(), clips);
    QCOMPARE(label->text_overrun(), Label::OVERRUN_ELLIPSIS);
  }

  void anim_scale_data() {
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("scale");
    // The scale is one divided by the speed, so half speed doubles durations: 0.4 s becomes 0.8 s.
    QTest::newRow("slow") << 0.5 << 2.0;
    QTest::newRow("normal") << 1.0 << 1.0;
    QTest::newRow("fast") << 2.0 << 0.5;
  }
  void anim_scale() {
    QFETCH(double, speed);
    QFETCH(double, scale);
    set("anim_speed", speed);
    QCOMPARE(UiTokens::anim_scale(), scale);
    QCOMPARE(UiTokens::anim_duration(0.4), 0.4 * scale);
  }

  void animations_stretch_but_dwell_does_not_data() {
    QTest::addColumn<double>("speed");
    QTest::addColumn<int>("ribbon_ms");
    QTest::addColumn<int>("sheet_ms");
    // At normal speed the ribbon's entrance takes 400 ms and the sheet's 560 ms; the rows hold
    // those times doubled and halved.
    QTest::newRow("slow") << 0.5 << 800 << 1120;
    QTest::newRow("fast") << 2.0 << 200 << 280;
  }
  void animations_stretch_but_dwell_does_not() {
    QFETCH(double, speed);
    QFETCH(int, ribbon_ms);
    QFETCH(int, sheet_ms);
    set("anim_speed", speed);
    // Installed before the layer is made, so its animations and its timer run on manual time.
    ManualClockScope clock;
    Viewport view;
    view.set_canvas_size({1280, 720});
    auto* layer = new Notifications(view.root());
    const int id = layer->push_ribbon("Your turn");
    clock.advance(1);
    QVERIFY(layer->entrance_playing());
    // Brings the total to ribbon_ms - 1, the last millisecond of the entrance; the next step goes
    // one past its end.
    clock.advance(ribbon_ms - 2);
    QVERIFY(layer->entrance_playing());
    clock.advance(2);
    QVERIFY(!layer->entrance_playing());
    // Brings the total since the push to 1499 ms whatever the speed. The ribbon stays for 1500 ms
    // with its entrance included, so a slow entrance leaves less time standing still.
    clock.advance(1500 - ribbon_ms - 2);
    QCOMPARE(layer->current_id(), id);
    clock.advance(2);
    // -1 means that no ribbon is showing.
    QCOMPARE(layer->current_id(), -1);

    auto* sheet = new Parchment(view.root());
    sheet->show_panel(Parchment::lines("Hi", ""), 400, false, -1);
    sheet->play_entrance();
    clock.advance(sheet_ms - 1);
    QVERIFY(sheet->entrance_playing());
    clock.advance(2);
    QVERIFY(!sheet->entrance_playing());
  }

  void ribbon_grows_with_the_text_size() {
    Viewport view;
    auto* r = new Ribbon(view.root());
    r->configure("Victory", "teal", 96);
    const double before = r->minimum_size().width();
    set("text_size", 130);
    QCOMPARE(r->title_label()->font_size(), 52);
    // sheet_width takes the unscaled text size and scales it itself: 40 is passed in, yet the
    // result matches a title shown at 52. Passing 52 would scale twice.
    QCOMPARE(r->minimum_size().width(), double(Ribbon::sheet_width("Victory", 96, 40)));
    QVERIFY(r->minimum_size().width() > before);
  }

  void fit_name_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("px");
    QTest::addColumn<bool>("cut");
    // Names of up to 12 characters get 21 px, longer ones 17. The count alone decides the size,
    // and the width only decides whether the name is cut.
    QTest::newRow("12 characters") << "Twelve_chars" << 220.0 << 21 << false;
    QTest::newRow("13 characters") << "Thirteen_char" << 220.0 << 17 << false;
    QTest::newRow("cut when too wide") << "Ann" << 10.0 << 21 << true;
    // Counted in characters, not UTF-16 units: each of these is two units.
    QTest::newRow("12 wide characters") << QString::fromUcs4(U"\U0001F600").repeated(12) << 1000.0 << 21 << false;
    QTest::newRow("13 wide characters") << QString::fromUcs4(U"\U0001F600").repeated(13) << 1000.0 << 17 << false;
  }
  void fit_name() {
    QFETCH(QString, name);
    QFETCH(double, max);
    QFETCH(int, px);
    QFETCH(bool, cut);
    Label label;
    UiTokens::fit_name(&label, name, max);
    QCOMPARE(label.font_size(), px);
    // The label keeps the full name even when cut; clipping hides the end, and the tooltip shows
    // the whole.
    QCOMPARE(label.text(), name);
    QCOMPARE(label.tooltip_text(), name);
    QCOMPARE(UiTokens::name_cut(&label), cut);
    QCOMPARE(label.clip_text(), cut);
    // A cut name holds its place at exactly the maximum width, since a clipped label would
    // otherwise have nothing to keep it open. A name that fits gets no minimum.
    QCOMPARE(label.custom_minimum_size().width(), cut ? max : 0.0);
    QCOMPARE(label.mouse_filter(), Control::MOUSE_FILTER_PASS);
  }

  void fit_phone_frame_data() {
    QTest::addColumn<QSizeF>("canvas");
    QTest::addColumn<double>("window_h");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSizeF>("size");
    // The frame is laid out 585 px high and scaled up to the 600 px canvas. Its width is divided
    // by the same scale, 1280 / (600 / 585) = 1248, so the scaled frame covers the canvas exactly.
    QTest::newRow("phone") << QSizeF(1280, 600) << 600.0 << true << 600.0 / 585.0 << QSizeF(1248, 585);
    QTest::newRow("desktop") << QSizeF(1440, 900) << 900.0 << false << 1.0 << QSizeF(1440, 900);
  }
  void fit_phone_frame() {
    QFETCH(QSizeF, canvas);
    QFETCH(double, window_h);
    QFETCH(bool, phone);
    QFETCH(double, scale);
    QFETCH(QSizeF, size);
    Viewport view;
    view.set_canvas_size(canvas.toSize());
    auto* frame = new Control(view.root());
    QCOMPARE(UiTokens::fit_phone_frame(frame, canvas, window_h), phone);
    QCOMPARE(frame->scale_xy().x(), scale);
    // The size comes from a division, so it is compared with a small tolerance.
    QVERIFY(qAbs(frame->size().width() - size.width()) < 1e-6);
    QVERIFY(qAbs(frame->size().height() - size.height()) < 1e-6);
    QCOMPARE(frame->position(), QPointF(0, 0));
  }

  void setting_reads_the_store_and_logs_unknown_keys() {
    // The store already has a default of 100 for this key, so the fallback of 42 is not used.
    QCOMPARE(UiTokens::setting("text_size", 42).toInt(), 100);
    // Has to come before the call that logs. It also makes the test fail if the message never
    // appears.
    QTest::ignoreMessage(QtCriticalMsg, "Settings: unknown key nope");
    QVERIFY(!UiTokens::setting("nope", 42).isValid());  // the fallback is for a missing store only
  }
};

QTEST_MAIN(TestTextSize)
#include "test_text_size.moc"
