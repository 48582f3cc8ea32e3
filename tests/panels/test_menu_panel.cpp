/*
 * Shows a MenuPanel in a SheetHost and compares its entries, looks, positions and signals with
 * what each form of the menu should give. The form depends on two inputs: the global
 * LaunchArgs::fake_web flag, set before the panel is made, and set_tutorial(), which may also
 * change on a living panel. Tests that press entries click them by name through the host and count
 * signals with spies. The rebuild test needs no host, since it compares button pointers and stored
 * state alone.
 */
#include <QtTest>

#include "SheetHost.h"
#include "core/LaunchArgs.h"
#include "engine/Label.h"
#include "engine/layout/PanelContainer.h"
#include "panels/MenuPanel.h"
#include "panels/ResignPanel.h"
#include "panels/SheetButtons.h"

// The in-match menu: which entries each build offers, in which look, and what
// each press answers; the Resign entry while resigning is not possible.
class TestMenuPanel : public QObject {
  Q_OBJECT

private slots:
  // QTest calls this after each test and each data row, even when a check has failed, so a web row
  // cannot turn the next one into a web build.
  void cleanup() { LaunchArgs::fake_web = false; }

  // The two inputs act independently: web drops Quit, and the tutorial drops Resign and puts Skip
  // first. The four rows cover each combination; web with tutorial, for example, leaves Skip,
  // Resume, Settings and Suggest.
  void entries_per_build_data() {
    QTest::addColumn<bool>("web");
    QTest::addColumn<bool>("tutorial");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("desktop") << false << false << QStringList{"Resume", "Settings", "Suggest", "Resign", "Quit"}
                             << QStringList{"Resume", "Settings", "Send a suggestion", "Resign", "Quit"};
    QTest::newRow("web") << true << false << QStringList{"Resume", "Settings", "Suggest", "Resign"}
                         << QStringList{"Resume", "Settings", "Send a suggestion", "Resign"};
    QTest::newRow("tutorial, desktop") << false << true << QStringList{"Skip", "Resume", "Settings", "Suggest", "Quit"}
                                       << QStringList{"Skip tutorial", "Resume", "Settings", "Send a suggestion",
                                                      "Quit"};
    QTest::newRow("tutorial, web") << true << true << QStringList{"Skip", "Resume", "Settings", "Suggest"}
                                   << QStringList{"Skip tutorial", "Resume", "Settings", "Send a suggestion"};
  }
  void entries_per_build() {
    QFETCH(bool, web);
    QFETCH(bool, tutorial);
    QFETCH(QStringList, names);
    QFETCH(QStringList, labels);
    // Has to come before the panel is created, since the entries depend on the flag.
    LaunchArgs::fake_web = web;
    SheetHost host;
    auto* menu = new MenuPanel();
    menu->set_tutorial(tutorial);
    // Compact follows the tutorial flag here, so the same rows also check both gaps.
    menu->set_compact(tutorial);
    host.show_menu(menu, tutorial);
    QCOMPARE(menu->objectName(), QStringLiteral("MenuPanel"));
    QCOMPARE(menu->entry_names(), names);
    QStringList shown;
    // Below zero, so that a first entry lying at 0 still passes the strict comparison; two entries
    // at the same height would fail it.
    double y = -1;
    for (Control* c : menu->child_controls()) {
      shown << c->objectName();
      QVERIFY(c->global_rect().top() > y);  // top to bottom in that order
      y = c->global_rect().top();
      QCOMPARE(c->size().width(), menu->size().width());
      QCOMPARE(c->size().height(), double(MenuPanel::BUTTON_HEIGHT));
      // The whole entry must lie within the parchment frame, so a menu too tall for its sheet
      // fails here.
      QVERIFY(host.layer->parchment()->frame()->global_rect().contains(c->global_rect()));
    }
    QCOMPARE(shown, names);
    QStringList texts;
    for (const QString& n : names) {
      // The label sits at Sheet/Label in most entries but at Sheet/Face/Label in Resign, so it is
      // searched for by name at any depth.
      auto* label = qobject_cast<Label*>(NodePath::find_descendant(menu->button(n), "Label"));
      QVERIFY(label);
      texts << label->text();
    }
    QCOMPARE(texts, labels);
    // Comparing two bools checks both directions: the button is missing in the tutorial and
    // present otherwise. Quit and web work the same way below.
    QCOMPARE(menu->button("Resign") == nullptr, tutorial);
    QCOMPARE(menu->button("Quit") == nullptr, web);
    if (tutorial) {
      auto* gold = menu->button("Skip")->find_as<PanelContainer>("Sheet");
      QCOMPARE(gold->style().bg_color, UiTokens::GOLD);
      QCOMPARE(gold->style().border_color, UiTokens::GOLD_EDGE);
      QCOMPARE(gold->find_as<Label>("Label")->font_color(), UiTokens::GOLD_INK);
      QCOMPARE(menu->separation(), double(MenuPanel::GAP_COMPACT));
    } else {
      // Resign has an extra Face layer between its sheet and its label. Checking the path first
      // keeps the next line from reading through a null pointer.
      QVERIFY(menu->button("Resign")->find("Sheet/Face/Label"));
      QCOMPARE(menu->find_as<Label>("Resign/Sheet/Face/Label")->font_color(), UiTokens::RIBBON_INK_RED);
      QCOMPARE(menu->separation(), double(MenuPanel::GAP));
    }
    QCOMPARE(menu->find_as<Label>("Resume/Sheet/Label")->font_color(), UiTokens::PARCHMENT_INK);
    QCOMPARE(host.layer->parchment()->header()->text(), QStringLiteral("Menu"));
  }

  void each_entry_answers_with_its_signal_once_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("tutorial");
    QTest::newRow("Skip") << "Skip" << true;
    QTest::newRow("Resume") << "Resume" << false;
    QTest::newRow("Settings") << "Settings" << false;
    QTest::newRow("Suggest") << "Suggest" << false;
    QTest::newRow("Resign") << "Resign" << false;
    QTest::newRow("Quit") << "Quit" << false;
  }
  void each_entry_answers_with_its_signal_once() {
    QFETCH(QString, name);
    QFETCH(bool, tutorial);
    SheetHost host;
    auto* menu = new MenuPanel();
    menu->set_tutorial(tutorial);
    host.show_menu(menu);
    // All six signals are watched in each row, so an entry that also sets off another entry's
    // signal is caught, not just one that stays silent.
    QSignalSpy skip(menu, &MenuPanel::skip_pressed);
    QSignalSpy resume(menu, &MenuPanel::resume_pressed);
    QSignalSpy settings(menu, &MenuPanel::settings_pressed);
    QSignalSpy suggest(menu, &MenuPanel::suggest_pressed);
    QSignalSpy resign(menu, &MenuPanel::resign_pressed);
    QSignalSpy quit(menu, &MenuPanel::quit_pressed);
    host.click(name);
    const QHash<QString, QSignalSpy*> spies{{"Skip", &skip},       {"Resume", &resume}, {"Settings", &settings},
                                            {"Suggest", &suggest}, {"Resign", &resign}, {"Quit", &quit}};
    for (auto it = spies.begin(); it != spies.end(); ++it) QCOMPARE(it.value()->count(), it.key() == name ? 1 : 0);
    // A mouse press must not leave keyboard focus on the entry.
    QVERIFY(!menu->button(name)->has_focus());
  }

  void a_disabled_resign_greys_out_and_stays_silent() {
    SheetHost host;
    auto* menu = new MenuPanel();
    host.show_menu(menu);
    menu->set_resign_enabled(false, "The game is over");
    Button* resign = menu->button("Resign");
    QVERIFY(resign->is_disabled());
    // Rounded to whole percent, because QColor stores alpha in limited precision and 0.45 does not
    // come back exactly.
    QCOMPARE(qRound(resign->modulate().alphaF() * 100), 45);
    QCOMPARE(resign->cursor_shape(), Qt::ArrowCursor);
    QCOMPARE(resign->tooltip_text(), QStringLiteral("The game is over"));
    QSignalSpy pressed(menu, &MenuPanel::resign_pressed);
    // Puts the pointer on the disabled entry, so that a hover tint would show if there were one.
    host.move_to(resign->global_rect().center());
    QCOMPARE(SheetButtons::tint(resign->find_as<Control>("Sheet")), 1.0);  // no hover form while off
    host.click("Resign");
    QCOMPARE(pressed.count(), 0);

    // Called without a reason, which must also clear the old tooltip.
    menu->set_resign_enabled(true);
    QVERIFY(!resign->is_disabled());
    QCOMPARE(resign->modulate().alphaF(), 1.0f);
    QCOMPARE(resign->cursor_shape(), Qt::PointingHandCursor);
    QCOMPARE(resign->tooltip_text(), QString());
    host.click("Resign");
    QCOMPARE(pressed.count(), 1);
  }

  void the_tutorial_form_rebuilds_only_on_a_change() {
    // No host takes this panel, so the test owns it and deletes it at the end.
    auto menu = std::make_unique<MenuPanel>();
    Button* resume = menu->button("Resume");
    // False is already the state of a new panel, so the button must be the very same object
    // afterwards.
    menu->set_tutorial(false);
    QCOMPARE(menu->button("Resume"), resume);
    // Given while Resign exists, then carried through the tutorial form, which has no Resign
    // button to hold it.
    menu->set_resign_enabled(false, "The match has not started");
    menu->set_compact(true);
    menu->set_tutorial(true);
    Button* tutorial_resume = menu->button("Resume");
    // A different pointer shows that the entries were rebuilt. The old one is only compared from
    // here on, as its button may be gone.
    QVERIFY(tutorial_resume != resume);
    QVERIFY(!menu->button("Resign"));
    menu->set_tutorial(true);
    QCOMPARE(menu->button("Resume"), tutorial_resume);
    // The compact gap was set before the rebuild and must survive it.
    QCOMPARE(menu->separation(), double(MenuPanel::GAP_COMPACT));
    // Back in the normal form, Resign keeps the state last given.
    menu->set_tutorial(false);
    QVERIFY(menu->button("Resign"));
    QVERIFY(menu->button("Resign")->is_disabled());
    QCOMPARE(menu->button("Resign")->tooltip_text(), QStringLiteral("The match has not started"));
    QCOMPARE(menu->entry_names(), (QStringList{"Resume", "Settings", "Suggest", "Resign", "Quit"}));
  }

  void compact_spacing_applies_at_once() {
    SheetHost host;
    auto* menu = new MenuPanel();
    host.show_menu(menu);
    const double gap = menu->button("Settings")->global_rect().top() - menu->button("Resume")->global_rect().bottom();
    QCOMPARE(gap, double(MenuPanel::GAP));
    menu->set_compact(true);
    // Lets the pending layout run, so the positions read next are the new ones.
    QCoreApplication::processEvents();
    const double narrow =
        menu->button("Settings")->global_rect().top() - menu->button("Resume")->global_rect().bottom();
    QCOMPARE(narrow, double(MenuPanel::GAP_COMPACT));
  }
};

QTEST_MAIN(TestMenuPanel)
#include "test_menu_panel.moc"
