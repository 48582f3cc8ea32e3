/*
 * Shows the confirmation sheet through a SheetHost and checks its words, geometry, keyboard use
 * and colours. The words come from a copy set on the panel before it is shown, or from the default
 * resign question, whose body follows bind_viewer. Tests reach the built nodes by path, so they
 * depend on node names and nesting as much as on the texts. One settings store serves the whole
 * run, with the text size set back before each test.
 */
#include <QtTest>

#include "SheetHost.h"
#include "engine/Label.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "panels/ResignPanel.h"
#include "panels/SheetButtons.h"
#include "support/MemorySettings.h"

// The two-button confirmation sheets: the words of every question asked with
// it, how the body wraps and where the buttons stand, and the shared looks.
class TestConfirmPanel : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  // QtTest runs this before each test function and again for each data row, so measured text does
  // not depend on what ran earlier.
  void init() { _store->set_value("text_size", 100); }

  // `ask` picks the copy in the test below. `node` is the object name of the whole sheet, and
  // `confirm_node` is both the name and the path step of the right-hand button, which need not
  // match its label.
  void every_question_shows_its_copy_data() {
    QTest::addColumn<QString>("ask");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("keep");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("confirm_node");
    QTest::newRow("resign") << "resign"
                            << "ResignConfirm"
                            << "Resign the match?"
                            << "Rodazo Zav wins right away. This counts as a loss."
                            << "Keep playing"
                            << "Resign"
                            << "Resign";
    QTest::newRow("quit while resigning is possible") << "quit_resigning"
                                                      << "QuitConfirm"
                                                      << "Quit Duneholme?"
                                                      << "Quitting counts as resigning: Rodazo Zav wins."
                                                      << "Keep playing"
                                                      << "Quit"
                                                      << "Quit";
    QTest::newRow("quit otherwise") << "quit"
                                    << "QuitConfirm"
                                    << "Quit Duneholme?"
                                    << ""
                                    << "Cancel"
                                    << "Quit"
                                    << "Quit";
    // skip_match_copy takes no name, so the one in these texts belongs to the copy itself.
    QTest::newRow("skip the tutorial in a match")
        << "skip_match"
        << "SkipConfirm"
        << "Skip the tutorial?"
        << "Keep playing this match against Rodazo Zav without the coach, or leave the game."
        << "Keep playing against Rodazo Zav"
        << "Leave"
        << "Leave";
    // Reuses the resign sheet's names: the button reads Abandon but its node is still Resign.
    QTest::newRow("abandon from the title") << "abandon"
                                            << "ResignConfirm"
                                            << "Abandon the match?"
                                            << "Rodazo Zav wins right away. This counts as a loss."
                                            << "Keep the match"
                                            << "Abandon"
                                            << "Resign";
    // Without a name this copy says "The other player", where the default resign body falls back
    // to a colour.
    QTest::newRow("abandon, no name") << "abandon_nameless"
                                      << "ResignConfirm"
                                      << "Abandon the match?"
                                      << "The other player wins right away. This counts as a loss."
                                      << "Keep the match"
                                      << "Abandon"
                                      << "Resign";
    QTest::newRow("skip the tutorial from the title")
        << "skip_tutorial"
        << "SkipTutorialConfirm"
        << "Skip the tutorial?"
        << "We strongly recommend you play the tutorial first. It takes a few minutes and covers every rule."
        << "Play the tutorial"
        << "Skip anyway"
        << "SkipAnyway";
  }
  void every_question_shows_its_copy() {
    QFETCH(QString, ask);
    SheetHost host;
    auto* panel = new ResignPanel();
    int width = ResignPanel::WIDTH;
    // The words are set before the sheet is shown; a copy set later is ignored, as
    // a_fixed_body_ignores_the_viewer checks. Resign keeps the default copy and is given just the
    // viewer and the opponent's name.
    if (ask == "resign") panel->bind_viewer("blue", "Rodazo Zav");
    if (ask == "quit_resigning") panel->set_copy(ResignPanel::quit_resigning_copy("Rodazo Zav"));
    if (ask == "quit") panel->set_copy(ResignPanel::quit_copy());
    if (ask == "skip_match") {
      panel->set_copy(ResignPanel::skip_match_copy());
      width = ResignPanel::SKIP_WIDTH;
    }
    if (ask == "abandon") panel->set_copy(ResignPanel::abandon_copy("Rodazo Zav"));
    if (ask == "abandon_nameless") panel->set_copy(ResignPanel::abandon_copy(""));
    if (ask == "skip_tutorial") panel->set_copy(ResignPanel::skip_tutorial_copy());
    host.show_confirm(panel, width);

    QTEST(panel->objectName(), "node");
    QTEST(panel->find_as<Label>("Title")->text(), "title");
    QFETCH(QString, body);
    auto* label = panel->find_as<Label>("Body");
    // The label exists even for an empty body, so it can be looked up and then checked for being
    // hidden.
    QCOMPARE(label->isVisible(), !body.isEmpty());
    // Wrapping puts line breaks into the label's text in place of spaces. Turning them back lets
    // the words be compared wherever the lines break.
    QCOMPARE(label->text().replace('\n', ' '), body);
    QTEST(panel->find_as<Label>("Actions/Keep/Sheet/Label")->text(), "keep");
    QFETCH(QString, confirm_node);
    QCOMPARE(panel->resign_button()->objectName(), confirm_node);
    // The red button has one layer more than Keep: its label sits in a Face inside the Sheet.
    QTEST(panel->find_as<Label>("Actions/" + confirm_node + "/Sheet/Face/Label")->text(), "confirm");

    // Each button answers with its own signal, once.
    QSignalSpy keep(panel, &ResignPanel::keep_pressed);
    QSignalSpy yes(panel, &ResignPanel::resign_pressed);
    host.click("Keep");
    QCOMPARE(keep.count(), 1);
    QCOMPARE(yes.count(), 0);
    // The panel reports the answer and stays up, so the second button can still be clicked after
    // Keep.
    host.click(confirm_node);
    QCOMPARE(yes.count(), 1);
    QCOMPARE(keep.count(), 1);

    // Nothing is cut: the buttons stand inside the sheet, at its right.
    const QRectF frame = host.layer->parchment()->frame()->global_rect();
    QVERIFY(frame.contains(panel->keep_button()->global_rect()));
    QVERIFY(frame.contains(panel->resign_button()->global_rect()));
    QCOMPARE(panel->resign_button()->global_rect().right(), panel->global_rect().right());
  }

  // A given name is used as it is; without one the body names the colour that is not the viewer's,
  // so a red viewer reads that Blue wins. An empty viewer is read like red.
  void default_body_names_the_winner_data() {
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("body");
    QTest::newRow("red viewer, no name") << "red"
                                         << ""
                                         << "Blue wins right away. This counts as a loss.";
    QTest::newRow("blue viewer, a name") << "blue"
                                         << "Rodazo Zav"
                                         << "Rodazo Zav wins right away. This counts as a loss.";
    QTest::newRow("blue viewer, no name") << "blue"
                                          << ""
                                          << "Red wins right away. This counts as a loss.";
    QTest::newRow("no viewer, no name") << ""
                                        << ""
                                        << "Blue wins right away. This counts as a loss.";
  }
  void default_body_names_the_winner() {
    QFETCH(QString, viewer);
    QFETCH(QString, other);
    QTEST(ResignPanel::body_text(viewer, other), "body");
  }

  // The gap is the same whichever text comes last. A hidden body must take up no room: if it did,
  // the second sheet's buttons would stand more than 28 px below the title.
  void buttons_stand_28_px_below_the_text() {
    SheetHost host;
    auto* with_body = new ResignPanel();
    host.show_confirm(with_body);
    const double below_body =
        with_body->keep_button()->global_rect().top() - with_body->find_as<Control>("Body")->global_rect().bottom();
    QCOMPARE(below_body, 28.0);

    SheetHost other;
    auto* bare = new ResignPanel();
    bare->set_copy(ResignPanel::quit_copy());
    other.show_confirm(bare);
    const double below_title =
        bare->keep_button()->global_rect().top() - bare->find_as<Control>("Title")->global_rect().bottom();
    QCOMPARE(below_title, 28.0);
  }

  void body_lines_stand_28_px_apart_and_wrap_at_496() {
    SheetHost host;
    auto* panel = new ResignPanel();
    panel->set_copy(ResignPanel::skip_tutorial_copy());
    host.show_confirm(panel);
    auto* body = panel->find_as<Label>("Body");
    const QStringList lines = body->text().split('\n');
    QVERIFY(lines.size() >= 2);
    QFont f = UiTokens::body_font(UiTokens::FONT_BODY);
    f.setPixelSize(ResignPanel::BODY_FONT);
    for (const QString& l : lines) QVERIFY(QFontMetricsF(f).horizontalAdvance(l) <= ResignPanel::INNER_WIDTH);
    QCOMPARE(body->line_height(), ResignPanel::BODY_LINE);
    // Two lines need at least 2 * BODY_LINE - 1; the spare pixel allows for rounding.
    QVERIFY(body->size().height() >= ResignPanel::BODY_LINE * lines.size() - 1);
  }

  void a_fixed_body_ignores_the_viewer() {
    SheetHost host;
    auto* panel = new ResignPanel();
    panel->set_copy(ResignPanel::quit_resigning_copy("Rodazo Zav"));
    host.show_confirm(panel);
    // quit_resigning_copy brings its own body, so a viewer bound later must not replace it with
    // the default one.
    panel->bind_viewer("red", "Someone");
    QCOMPARE(panel->body_shown().replace('\n', ' '), QStringLiteral("Quitting counts as resigning: Rodazo Zav wins."));
    // A copy after the build changes nothing.
    panel->set_copy(ResignPanel::quit_copy());
    QCOMPARE(panel->objectName(), QStringLiteral("QuitConfirm"));
    // Both copies name the node QuitConfirm, so the body tells them apart: quit_copy has none and
    // would have hidden the label.
    QVERIFY(panel->find_as<Control>("Body")->isVisible());

    SheetHost again;
    auto* plain = new ResignPanel();
    again.show_confirm(plain);
    // A panel that was never bound words its body as for a blue viewer, while body_text with an
    // empty viewer names Blue. Unlike a copy, binding still changes the default body after the
    // sheet is built.
    QCOMPARE(plain->body_shown(), QStringLiteral("Red wins right away. This counts as a loss."));
    plain->bind_viewer("red", "");
    QCOMPARE(plain->body_shown(), QStringLiteral("Blue wins right away. This counts as a loss."));
  }

  void a_long_keep_label_widens_its_button() {
    SheetHost host;
    auto* panel = new ResignPanel();
    panel->set_copy(ResignPanel::skip_match_copy());
    host.show_confirm(panel, ResignPanel::SKIP_WIDTH);
    SheetHost other;
    auto* plain = new ResignPanel();
    other.show_confirm(plain);
    // The keep button grows with its label, and it grows to the left: the next check finds the red
    // button still at the panel's right edge.
    QVERIFY(panel->keep_button()->size().width() > plain->keep_button()->size().width() + 100);
    QCOMPARE(panel->resign_button()->global_rect().right(), panel->global_rect().right());
    QCOMPARE(panel->keep_button()->size().height(), double(ResignPanel::BUTTON_HEIGHT));
  }

  void keyboard_reaches_the_buttons_only_when_focusable() {
    SheetHost host;
    auto* panel = new ResignPanel();
    host.show_confirm(panel);
    // Before make_focusable, neither focus_first nor Tab may give the buttons focus.
    panel->focus_first(true);
    QVERIFY(!panel->keep_button()->has_focus());
    host.view.push_key(Qt::Key_Tab);
    QVERIFY(!panel->keep_button()->has_focus() && !panel->resign_button()->has_focus());

    panel->make_focusable();
    QCOMPARE(panel->keep_button()->focus_mode(), Control::FOCUS_ALL);
    panel->focus_first(true);
    QVERIFY(panel->keep_button()->has_focus());
    QVERIFY(host.view.push_key(Qt::Key_Right));
    QVERIFY(panel->resign_button()->has_focus());
    // Focus stops at the ends: a further Right stays on the red button, and a further Left below
    // stays on Keep. The return values are left unchecked there, as the key moves nothing.
    host.view.push_key(Qt::Key_Right);
    QVERIFY(panel->resign_button()->has_focus());
    QVERIFY(host.view.push_key(Qt::Key_Left));
    QVERIFY(panel->keep_button()->has_focus());
    host.view.push_key(Qt::Key_Left);
    QVERIFY(panel->keep_button()->has_focus());
    QVERIFY(host.view.push_key(Qt::Key_Tab));
    QVERIFY(panel->resign_button()->has_focus());
    QSignalSpy yes(panel, &ResignPanel::resign_pressed);
    // Space presses the button that has focus, here the red one that Tab just reached.
    host.view.push_key(Qt::Key_Space);
    QCOMPARE(yes.count(), 1);
  }

  // The red button is an edge with a face inside it, and their numbers add up. The first and third
  // margins together match Keep's, 3 + 22 = 25, and the second and fourth both come to 7, as 3 + 4
  // and 7 + 0. The face's radius is the edge's less its border: 8 - 3 = 5.
  void shared_styles_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<double>("border_width");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QList<double>>("margins");
    QTest::newRow("keep") << "keep" << QColor(Qt::transparent) << QColor(0x3a, 0x2c, 0x1e) << 3.0 << 8.0
                          << QList<double>{25, 3, 25, 3};
    // Hovering changes just the fill: the border's brown at alpha 26 of 255, about a tenth.
    QTest::newRow("keep, hover") << "keep_hover" << QColor(0x3a, 0x2c, 0x1e, 26) << QColor(0x3a, 0x2c, 0x1e) << 3.0
                                 << 8.0 << QList<double>{25, 3, 25, 3};
    QTest::newRow("red edge") << "edge" << QColor(0x5e, 0x1d, 0x18) << QColor(0x3a, 0x16, 0x12) << 3.0 << 8.0
                              << QList<double>{3, 3, 3, 7};
    QTest::newRow("red face") << "face" << QColor(0x8a, 0x2f, 0x28) << QColor(Qt::transparent) << 0.0 << 5.0
                              << QList<double>{22, 4, 22, 0};
  }
  void shared_styles() {
    QFETCH(QString, which);
    const StyleBox s = which == "keep"         ? ResignPanel::keep_style(false)
                       : which == "keep_hover" ? ResignPanel::keep_style(true)
                       : which == "edge"       ? ResignPanel::resign_edge_style()
                                               : ResignPanel::resign_face_style();
    QFETCH(QColor, fill);
    QFETCH(QColor, border);
    QFETCH(double, border_width);
    QFETCH(double, radius);
    QFETCH(QList<double>, margins);
    QCOMPARE(s.bg_color, fill);
    QCOMPARE(s.border[0], border_width);
    QCOMPARE(s.border[3], border_width);
    // The face has no border, so the transparent colour in its row is not compared.
    if (border_width > 0) QCOMPARE(s.border_color, border);
    QCOMPARE(s.radius[0], radius);
    for (int i = 0; i < 4; ++i) QCOMPARE(s.content_margin[i], margins[i]);
  }

  void pointing_and_holding_change_the_faces() {
    SheetHost host;
    auto* panel = new ResignPanel();
    host.show_confirm(panel);
    auto* keep_face = panel->keep_button()->find_as<PanelContainer>("Sheet");
    auto* red_face = panel->resign_button()->find_as<Control>("Sheet");
    // A point on the red face beside its label.
    const QPoint probe = (red_face->global_rect().topLeft() + QPointF(8, 10)).toPoint();
    const QColor before = host.view.grab_image().pixelColor(probe);
    host.move_to(panel->keep_button()->global_rect().center());
    QCOMPARE(keep_face->style(), ResignPanel::keep_style(true));
    host.move_to(panel->resign_button()->global_rect().center());
    QCOMPARE(keep_face->style(), ResignPanel::keep_style(false));
    QCOMPARE(SheetButtons::tint(red_face), ResignPanel::RESIGN_HOVER);
    const QColor lit = host.view.grab_image().pixelColor(probe);
    QCOMPARE(before, UiTokens::RED_DEEP);
    // The tint multiplies the channels, and red is capped at 255 in case the factor takes it past.
    // Two steps either way allow for rounding.
    QVERIFY2(qAbs(lit.red() - qMin(255, qRound(before.red() * ResignPanel::RESIGN_HOVER))) <= 2,
             qPrintable(lit.name()));
    QVERIFY(qAbs(lit.green() - qRound(before.green() * ResignPanel::RESIGN_HOVER)) <= 2);
    const double top = red_face->global_rect().top();
    host.view.push_pointer(QEvent::MouseButtonPress, panel->resign_button()->global_rect().center(), Qt::LeftButton,
                           Qt::LeftButton);
    // Pressing moves the face down by PRESS_DY at once; no settle runs between the event and the
    // check.
    QCOMPARE(red_face->global_rect().top(), top + ResignPanel::PRESS_DY);
    host.view.push_pointer(QEvent::MouseButtonRelease, panel->resign_button()->global_rect().center(), Qt::LeftButton,
                           Qt::NoButton);
    QCOMPARE(red_face->global_rect().top(), top);
    // This point is off both buttons, and a tint of 1.0 leaves the colours unchanged.
    host.move_to({5, 5});
    QCOMPARE(SheetButtons::tint(red_face), 1.0);
  }
};

QTEST_MAIN(TestConfirmPanel)
#include "test_confirm_panel.moc"
