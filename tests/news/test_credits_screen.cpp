/*
 * Opens the credits page in an off-size test viewport and reads it back through its own accessors,
 * or sends it clicks and key presses. Page tests write a JSON file into one temporary folder
 * shared by the class, add a page that points at it to the viewport's root, and run frames before
 * they look, since layout, scrolling and focus settle there. The cutting of licence texts and the
 * loading of the packaged file are checked through static functions, without a page.
 */
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/NodePath.h"
#include "engine/TextureRect.h"
#include "engine/layout/GridContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/platform/LinkOpener.h"
#include "foundation/uikit/UiTokens.h"
#include "news/CreditsScreen.h"
#include "support/TestViewport.h"

// The credits page: its rail and sections from the data file, the grid's
// columns, link rows that pass on only secure addresses, the jump and the
// scroll spy, the licence folds and their text blocks, the keyboard and the
// phone layout.
class TestCreditsScreen : public QObject {
  Q_OBJECT

  QTemporaryDir _dir;

  // Gives back the full path, or an empty string when the file cannot be opened. A second call
  // with the same name replaces the content, and the file is flushed and closed when f goes out of
  // scope, so the path can be read as soon as this returns.
  QString write(const QString& name, const QVariant& content) {
    const QString path = _dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(QJsonDocument::fromVariant(content).toJson());
    return path;
  }

  // An invalid variant leaves the url key out, while a variant that holds a null pointer is valid
  // and is written as a JSON null. That way a test can tell a row with no address from one with an
  // explicit null.
  static QVariantMap row(const QString& name, const QVariant& url = QVariant(), const QString& meta = QString()) {
    QVariantMap r{{"name", name}};
    if (url.isValid()) r.insert("url", url);
    if (!meta.isEmpty()) r.insert("meta", meta);
    return r;
  }

  // The data holds one case for each rule tested below: a section with its own rail label and one
  // without, a null address, three spellings of a web address, a grid of nine rows without links,
  // and a plain string where a section map belongs.
  QString sample() {
    QVariantList names;
    for (int i = 0; i < 9; ++i) names << row(QStringLiteral("Name %1").arg(i));
    const QVariantList sections = {
        QVariantMap{
            {"key", "team"},
            {"title", "Made by"},
            {"nav", "Team"},
            {"rows", QVariantList{row("Maker", QVariant(), "Code"), row("Plain", QVariant::fromValue(nullptr))}}},
        QVariantMap{
            {"key", "links"},
            {"title", "Links"},
            {"rows", QVariantList{row("Secure", "https://example.org/a"), row("Plain web", "http://example.org/b"),
                                  row("Upper", "HTTPS://example.org/c")}}},
        QVariantMap{{"key", "people"}, {"title", "People"}, {"grid", true}, {"rows", names}},
        QStringLiteral("not a section"),
    };
    return write("credits.json", QVariantMap{{"sections", sections}});
  }

  // The path is set before the page joins the tree, so the page already has it when it is built,
  // and two frames then pass before a test measures anything.
  CreditsScreen* open(TestViewport& ui, const QString& path) {
    auto* page = new CreditsScreen();
    page->data_path = path;
    page->setObjectName(QStringLiteral("CreditsPage"));
    ui.root()->add_child(page);
    ui.frames(2);
    return page;
  }

private slots:
  void initTestCase() { QVERIFY(_dir.isValid()); }

  void without_a_data_file_only_licences_remain_data() {
    QTest::addColumn<QString>("content");
    QTest::newRow("missing") << QString();
    QTest::newRow("not json") << QStringLiteral("{nope");
    QTest::newRow("not an object") << QStringLiteral("[1, 2]");
    QTest::newRow("sections not a list") << QStringLiteral("{\"sections\": 3}");
  }
  void without_a_data_file_only_licences_remain() {
    QFETCH(QString, content);
    QString path = _dir.filePath("absent.json");
    // A null string, not merely an empty one, selects the file that does not exist; the other rows
    // write their text to disk as it stands.
    if (!content.isNull()) {
      path = _dir.filePath("broken.json");
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content.toUtf8());
    }
    TestViewport ui({1600, 900});
    CreditsScreen* page = open(ui, path);
    QCOMPARE(page->section_keys(), QStringList{"licences"});
    // The licences do not come from the data file, so their section keeps its six folds whatever
    // is wrong with that file. The count is compared as the text the rail shows.
    QCOMPARE(page->nav_count("licences"), QStringLiteral("6"));
    QCOMPARE(page->active_section, QStringLiteral("licences"));
    // The rail's order matters here: Back comes first, then the section buttons.
    QCOMPARE(page->rail_controls(), (QList<Control*>{page->back_button(), page->nav_button("licences")}));
    QCOMPARE(page->row_names("licences").size(), 6);
    QCOMPARE(page->first_focus(), page->nav_button("licences"));
  }

  void sections_follow_the_file() {
    TestViewport ui({1600, 900});
    CreditsScreen* page = open(ui, sample());
    // Sections keep the order of the file and the licences close the list. The string entry at the
    // end of the sample adds no key.
    QCOMPARE(page->section_keys(), (QStringList{"team", "links", "people", "licences"}));
    // The rail takes the short nav label, while the heading on the page takes the title.
    auto* team_label = page->nav_button("team")->find_as<Label>("Content/Name");
    QCOMPARE(team_label->text(), QStringLiteral("Team"));
    QCOMPARE(page->section_title("team"), QStringLiteral("Made by"));
    QCOMPARE(page->nav_count("people"), QStringLiteral("9"));
    QCOMPARE(page->row_names("team"), (QStringList{"Maker", "Plain"}));
    // A null address is a plain row, not a stop.
    QVERIFY(!page->page_controls().contains(page->row_control("team", "Plain")));
    QCOMPARE(page->active_section, QStringLiteral("team"));
  }

  void grid_columns_follow_the_inner_width_data() {
    QTest::addColumn<int>("window_width");
    QTest::addColumn<int>("columns");
    // The rail takes 255 and the page's sides 45 each.
    QTest::newRow("inner 1080") << 255 + 90 + 1080 << 4;
    // The whole window is 255 + 90 + 710 = 1055 wide here and shows three columns; the row above
    // makes it 1425 and shows four.
    QTest::newRow("inner 710") << 255 + 90 + 710 << 3;
  }
  void grid_columns_follow_the_inner_width() {
    QFETCH(int, window_width);
    QFETCH(int, columns);
    TestViewport ui({window_width, 900});
    CreditsScreen* page = open(ui, sample());
    // The grid is looked up by node name below Frame, so renaming either node breaks this test and
    // not the page.
    auto* grid = qobject_cast<GridContainer*>(NodePath::find_descendant(page->find_as<Control>("Frame"), "Grid"));
    QVERIFY(grid);
    QCOMPARE(grid->columns(), columns);
  }

  void only_https_rows_are_passed_on() {
    TestViewport ui({1600, 900});
    CreditsScreen* page = open(ui, sample());
    QStringList emitted;
    // Two listeners hang on the same signal: this one records what the page emits, the later one
    // hands it to the link opener. Comparing both lists shows where an address was stopped.
    connect(page, &CreditsScreen::link_clicked, this, [&](const QString& url) { emitted << url; });
    QStringList opened;
    // The handler refers to a local list, so it must not stay installed after this test.
    LinkOpener::set_handler([&](const QUrl& url) {
      opened << url.toString();
      return true;
    });
    connect(page, &CreditsScreen::link_clicked, this, [](const QString& url) { LinkOpener::open(url); });

    // A row with an insecure address is still a stop for the keyboard and still shows its address
    // as a tooltip. Only activating it has no effect.
    auto* plain = qobject_cast<Button*>(page->row_control("links", "Plain web"));
    QVERIFY(plain);
    QVERIFY(page->page_controls().contains(plain));
    QCOMPARE(plain->focus_mode(), Control::FOCUS_ALL);
    QCOMPARE(plain->tooltip_text(), QStringLiteral("http://example.org/b"));
    plain->activate();
    // The scheme in capitals is held back as well: the page's check is stricter about case than
    // NewsBody::is_https, which accepts mixed case.
    qobject_cast<Button*>(page->row_control("links", "Upper"))->activate();
    QVERIFY(emitted.isEmpty());
    qobject_cast<Button*>(page->row_control("links", "Secure"))->activate();
    LinkOpener::set_handler({});
    QCOMPARE(emitted, QStringList{"https://example.org/a"});
    QCOMPARE(opened, QStringList{"https://example.org/a"});
  }

  void scrolling_to_the_bottom_lights_licences() {
    TestViewport ui({1600, 700});
    CreditsScreen* page = open(ui, sample());
    ScrollContainer* scroll = page->page_scroll();
    // Without room to scroll, top and bottom would be the same place and the checks below would
    // prove nothing, hence the lower window of 700.
    QVERIFY(scroll->max_scroll().y() > 0);
    scroll->set_scroll(QPointF(0, scroll->max_scroll().y()));
    QCOMPARE(page->active_section, QStringLiteral("licences"));
    scroll->set_scroll(QPointF(0, 0));
    QCOMPARE(page->active_section, QStringLiteral("team"));
  }

  void a_jump_holds_until_the_page_is_scrolled_away() {
    TestViewport ui({1600, 700});
    CreditsScreen* page = open(ui, sample());
    ScrollContainer* scroll = page->page_scroll();
    QVERIFY(ui.click(page->nav_button("people")));
    ui.frames(5);
    QCOMPARE(page->active_section, QStringLiteral("people"));
    // The jump aims at the section's top less a margin, kept inside the scroll range and cut to a
    // whole pixel: a difference of 512.7 would give 512, a negative one 0.
    const double expected =
        std::trunc(std::clamp(page->section_top("people") - CreditsScreen::JUMP_MARGIN, 0.0, scroll->max_scroll().y()));
    QCOMPARE(scroll->scroll().y(), expected);
    // A few frames later the jump still holds the page where it put it.
    ui.frames(3);
    QCOMPARE(scroll->scroll().y(), expected);
    QCOMPARE(page->active_section, QStringLiteral("people"));
    // Scrolled away, the spy chooses again: the last section past the line.
    scroll->set_scroll(scroll->scroll() - QPointF(0, 30));
    // Works out the spy's choice independently. Keys run from the top of the page down, so the
    // last one whose top lies above the line wins, and the first section stands when none does.
    QString spied = "team";
    for (const QString& key : page->section_keys()) {
      if (page->section_top(key) < scroll->scroll().y() + CreditsScreen::SPY_LINE) spied = key;
    }
    QCOMPARE(page->active_section, spied);
    // An unknown key must leave the page where it is, still 30 above the place the jump chose.
    page->jump_to("nowhere");
    QCOMPARE(scroll->scroll().y(), expected - 30);
  }

  void folds_fill_once_and_keep_their_body() {
    TestViewport ui({1600, 900});
    CreditsScreen* page = open(ui, sample());
    Button* fold = page->licence_button("components");
    auto* mark = fold->find_as<Label>("Pad/Line/Mark");
    auto* body = page->find_as<Control>("Frame");
    body = qobject_cast<Control*>(NodePath::find_descendant(body, "Text-components"));
    QVERIFY(body);
    // The body starts empty: a fold's text is built when it is first opened, not with the page.
    QVERIFY(body->child_controls().isEmpty());
    // A click needs the fold inside the visible part, and the frame after this lets the new scroll
    // position take effect.
    page->page_scroll()->ensure_control_visible(fold);
    ui.frame();
    QVERIFY(ui.click(fold));
    QVERIFY(page->is_licence_open("components"));
    QCOMPARE(mark->text(), CreditsScreen::OPEN_MARK);
    // The pointer is kept to be compared after closing and reopening; the same child again means
    // the text was reused and not built twice.
    Control* built = body->child_controls().value(0);
    QVERIFY(built);
    QVERIFY(page->licence_text("components").contains("Licence: "));
    page->toggle_licence("components");
    QCOMPARE(mark->text(), CreditsScreen::SHUT_MARK);
    // A shut fold reports no text although its built labels still exist.
    QVERIFY(page->licence_text("components").isEmpty());
    page->set_licence_open("components", true);
    QCOMPARE(body->child_controls(), QList<Control*>{built});

    // The packaged font licences are the OFL itself.
    page->set_licence_open("barlow", true);
    QVERIFY(page->licence_text("barlow").contains("SIL Open Font License"));
    page->set_licence_open("engine", true);
    QVERIFY(page->licence_text("engine").contains("GNU Lesser General Public License"));
    page->set_licence_open("texts", true);
    QVERIFY(page->licence_text("texts").contains("Permission is hereby granted"));
  }

  // The engine's fold is the toolkit's licence under its name; the packager's
  // notice around it would read as the game's own licence and points at files
  // of the machine the game was built on.
  void licence_folds_leave_out_the_packaging_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    // The line feed and the run of spaces are part of the match, so the centred heading of the
    // licence has to survive with its layout unchanged.
    QTest::newRow("engine") << "engine"
                            << "GNU LESSER GENERAL PUBLIC LICENSE\n                       Version 3";
    QTest::newRow("texts") << "texts"
                           << "Permission is hereby granted";
  }
  void licence_folds_leave_out_the_packaging() {
    QFETCH(QString, key);
    QFETCH(QString, shown);
    TestViewport ui({1600, 900});
    CreditsScreen* page = open(ui, sample());
    Button* fold = page->licence_button(key);
    page->page_scroll()->ensure_control_visible(fold);
    ui.frame();
    QVERIFY(ui.click(fold));
    const QString text = page->licence_text(key);
    QVERIFY2(text.contains(shown), qPrintable(text.left(400)));
    QVERIFY2(!text.contains("On Debian systems"), qPrintable(text.left(400)));
    QVERIFY(!text.contains("/usr/share/common-licenses"));
    // Checked for the engine alone, as its licence text should start without the notice that
    // surrounds it in a package. The first 600 characters are printed when it fails.
    if (key == "engine") QVERIFY2(!text.contains("This program is free software"), qPrintable(text.left(600)));
  }

  // The rows fix how paragraphs share a label. Two of 1400 fit together, 2802 characters with the
  // blank line between them, but two of 2000 do not. Three of 1400 give a pair and a single. A
  // lone paragraph of 4000 stays whole, so a label can be longer than the limit for joining.
  void licence_texts_are_cut_at_paragraphs_data() {
    QTest::addColumn<QList<int>>("paragraphs");
    QTest::addColumn<int>("labels");
    QTest::newRow("three of 2000") << QList<int>{2000, 2000, 2000} << 3;
    QTest::newRow("two of 1400") << QList<int>{1400, 1400} << 1;
    QTest::newRow("one of 4000") << QList<int>{4000} << 1;
    QTest::newRow("1400 1400 1400") << QList<int>{1400, 1400, 1400} << 2;
    QTest::newRow("empty") << QList<int>{} << 0;
  }
  void licence_texts_are_cut_at_paragraphs() {
    QFETCH(QList<int>, paragraphs);
    QFETCH(int, labels);
    QStringList parts;
    for (int n : paragraphs) parts << QString(n, QLatin1Char('x'));
    // White space is put around the text to show that it is trimmed and does not become a chunk of
    // its own.
    const QString text = QStringLiteral("  \n") + parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n ");
    const QStringList chunks = CreditsScreen::chunks(text);
    QCOMPARE(int(chunks.size()), labels);
    // Joining the chunks with blank lines gives the text back, which proves that cuts fall only
    // between paragraphs and that nothing is lost.
    QCOMPARE(chunks.join(QStringLiteral("\n\n")), parts.join(QStringLiteral("\n\n")));
  }

  void keys_walk_the_rail_and_the_page() {
    TestViewport ui({1600, 700});
    CreditsScreen* page = open(ui, sample());
    QSignalSpy back(page, &CreditsScreen::back_requested);
    page->back_button()->setFocus(Qt::TabFocusReason);
    // Back is the top of the rail, so Up stays there and does not wrap round.
    ui.press(Qt::Key_Up);
    QVERIFY(page->back_button()->has_focus());
    ui.press(Qt::Key_Down);
    QVERIFY(page->nav_button("team")->has_focus());
    // Right from a grid section's button goes to the first stop below it.
    page->nav_button("people")->setFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Right);
    // The nine names have no address and so no stops, which makes the first licence fold the next
    // one below the grid.
    QVERIFY(page->licence_button("engine")->has_focus());
    ui.press(Qt::Key_Left);
    // Left goes to the rail button of the active section, which need not be the button the focus
    // came from.
    QCOMPARE(page->first_focus(), page->nav_button(page->active_section));
    QVERIFY(page->first_focus()->has_focus());
    // Tab from the last fold wraps to Back.
    page->licence_button("symbols")->setFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Tab);
    QVERIFY(page->back_button()->has_focus());
    // Down on the last fold with its text open scrolls the page by 60.
    page->set_licence_open("symbols", true);
    // One frame lays out the opened text and the one after focusing lets the page follow the
    // focus. Reading the scroll position sooner would mix those moves into the 60 measured below.
    ui.frame();
    page->licence_button("symbols")->setFocus(Qt::TabFocusReason);
    ui.frame();
    const double before = page->page_scroll()->scroll().y();
    ui.press(Qt::Key_Down);
    QCOMPARE(page->page_scroll()->scroll().y(), before + 60);
    // The key scrolled the page and did not move the focus, so a reader can go on through a long
    // text with Down.
    QVERIFY(page->licence_button("symbols")->has_focus());
    QCOMPARE(back.count(), 0);
    ui.press(Qt::Key_Escape);
    QCOMPARE(back.count(), 1);
  }

  void escape_is_left_to_an_overlay_with_the_focus() {
    TestViewport ui({1600, 900});
    CreditsScreen* page = open(ui, sample());
    QSignalSpy back(page, &CreditsScreen::back_requested);
    auto* overlay = new Button(QStringLiteral("Overlay"));
    overlay->set_focus_mode(Control::FOCUS_ALL);
    // The overlay is a sibling of the page, not its child, so the page has to look at who holds
    // the focus before it takes Escape.
    ui.root()->add_child(overlay);
    overlay->setFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Escape);
    QCOMPARE(back.count(), 0);
    // With the focus on nothing at all, Escape belongs to the page again.
    overlay->clearFocus();
    ui.press(Qt::Key_Escape);
    QCOMPARE(back.count(), 1);
  }

  void a_wide_low_window_takes_the_phone_layout() {
    TestViewport ui({2400, 700});
    auto* page = new CreditsScreen();
    page->data_path = sample();
    // Set before the page joins the tree, so the first layout already sees a height of 700.
    page->window_height_override = 700;
    ui.root()->add_child(page);
    ui.frame();
    QVERIFY(page->phone);
    // The frame is scaled by height: 700 / 585 is about 1.2. Sizes checked below are the unscaled
    // ones.
    QCOMPARE(page->find_as<Control>("Frame")->scale_xy().x(), 700.0 / 585.0);
    QCOMPARE(page->nav_button("team")->custom_minimum_size().height(), UiTokens::PHONE_TOUCH);
    auto* crest = qobject_cast<Control*>(NodePath::find_descendant(page, "Crest"));
    QCOMPARE(crest->custom_minimum_size().width(), 90.0);
    // The real window grows by a single pixel, to 701, which gives the page a resize to react to.
    // The return to the wide layout therefore comes from the override of 900 and not from the
    // window.
    page->window_height_override = 900;
    ui.view().resize(2400, 701);
    ui.frame();
    QVERIFY(!page->phone);
    // The cast is needed because QCOMPARE wants both sides to have the same type.
    QCOMPARE(page->nav_button("team")->custom_minimum_size().height(), double(CreditsScreen::NAV_HEIGHT));
  }

  void the_packaged_file_builds_a_page() {
    const QVariantList sections = CreditsScreen::load_sections(CreditsScreen::DATA_PATH);
    // Reads the file that ships with the program, so a broken or emptied one fails here even
    // though the other tests use their own data.
    QVERIFY(sections.size() >= 3);
    QVERIFY(!CreditsScreen::notices().components().isEmpty());
  }
};

QTEST_MAIN(TestCreditsScreen)
#include "test_credits_screen.moc"
