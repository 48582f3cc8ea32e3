/*
 * Paints one tall picture of the match chrome and saves it for a person to look at, after checking
 * a few facts about it by code. Each top bar comes from a full Main screen that runs in its own
 * short-lived viewport and leaves behind only an image strip and some values. The other pieces are
 * placed by hand on a page of 1600 by 2280, and the strips are painted into its image last.
 * Positions are fixed numbers that depend on one another, so moving one block means checking its
 * neighbours. Time comes from a manual clock shared by the whole test.
 */
#include <QDir>
#include <QPainter>
#include <QtTest>

#include "board/UnitToken.h"
#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/Viewport.h"
#include "engine/layout/MarginContainer.h"
#include "foundation/uikit/AvatarFrame.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "match/chrome/BattleLog.h"
#include "match/chrome/Crest.h"
#include "match/chrome/Hud.h"
#include "match/chrome/StackInspector.h"
#include "match/chrome/TurnTimer.h"
#include "state/GameStateFixture.h"
#include "state/LocalGameState.h"
#include "support/TestSupport.h"

// Renders the match chrome into build/gallery/chrome.png: the top of the real
// match screen (top bar, crest, opponent's avatar) in its moods, the timer's
// warning, the battle log with its drawer, the stack inspector over crowded
// cells, the crest, framed avatars and banners.
class TestChromeGallery : public QObject {
  Q_OBJECT

  ManualClockScope _clock;

  static Label* caption(Control* root, const QString& text, const QPointF& at) {
    auto* l = new Label(text, root);
    l->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD));
    UiTokens::set_font(l, 15);
    l->set_font_color(UiTokens::TEXT_MUTE);
    l->set_position(at);
    return l;
  }

  // The leading ":/" makes this a path in Qt's compiled-in resources, so it does not depend on the
  // working directory.
  static QVariantMap fixture(const QString& name) {
    return GameStateFixture::load_file(":/data/fixtures/" + name + ".json");
  }

  // The top of the match screen as a player sees it, 1600 wide: the top bar,
  // the crest in its corner and the opponent's avatar.
  static constexpr int STRIP = 136;
  // Plain copies of what the checks and the page need, because the screen they are read from is
  // gone when screen_top() returns.
  struct Top {
    QImage strip;
    QString turn;
    QString timer;
    bool pill = false;
  };
  // Runs one match screen to a settled state and returns its top 136 rows. The optional step gets
  // the live Main, for example to start the timer preview, and is skipped when empty.
  Top screen_top(const QString& fixture, const QString& viewer, const std::function<void(Main*)>& then = {}) {
    Viewport view;
    view.set_canvas_size({1600, 900});
    auto* main = new Main();
    // The fixture and the viewer are set before the screen joins the tree, so they are in place
    // from its first moment there.
    main->fixture_path = fixture;
    main->offline_viewer_team = viewer;
    view.root()->add_child(main);
    // Ten steps of 33 ms give the screen 330 ms before the optional step touches it; twenty more
    // give 660 ms for the result to play out before the grab.
    for (int i = 0; i < 10; ++i) _clock.advance(33);
    if (then) then(main);
    for (int i = 0; i < 20; ++i) _clock.advance(33);
    FrameClock::instance().flush_deferred();
    Hud* hud = main->hud();
    // The label and timer lookups are used unchecked, so the screen must have built its Hud by
    // now. The pill counts as shown when its rectangle is not empty.
    return {view.grab_image().copy(0, 0, 1600, STRIP), hud->find_as<Label>("Margin/Row/Turn/Label")->text(),
            hud->turn_timer()->label_text(), !hud->turn_timer()->pill_rect().isEmpty()};
  }

  // A patch of board with one cell lit the way the board lights a crowd, and the
  // cell's units on it.
  static QRectF board_patch(Control* area, const QRectF& patch, const QList<QVariantMap>& units, int crowd_col) {
    // Draws a patch of three columns by two rows and puts the units in the lower cell of
    // crowd_col, which must be 0 to 2; with another value the returned rectangle stays empty. The
    // result is in the coordinates of area, so a caller has to map it before using it elsewhere.
    auto* ground = new Panel(StyleBox::flat(QColor(0x3d, 0x6b, 0x3a), 10), area);
    ground->set_rect(patch);
    QRectF crowd;
    const double cw = patch.width() / 3, ch = patch.height() / 2;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) {
        // Each cell is inset by 3 on every side. A patch at {240, 150} of 420 by 160 has cells of
        // 140 by 80, so the lower middle one is {383, 233} with a size of 134 by 74.
        const QRectF cell(patch.left() + c * cw + 3, patch.top() + r * ch + 3, cw - 6, ch - 6);
        StyleBox look = StyleBox::flat(QColor(0x4f, 0x86, 0x45), 8);
        look.set_border(2, QColor(0x36, 0x5e, 0x32));
        if (r == 1 && c == crowd_col) {
          look.bg_color = QColor(0x5c, 0x8a, 0x4a);
          crowd = cell;
        }
        (new Panel(look, area))->set_rect(cell);
      }
    // The crowd highlight: gold at alpha 0.12 with a 4 px gold edge, radius 8.
    StyleBox lit = StyleBox::flat(QColor(0xf0, 0xc2, 0x4b, 31), 8);
    lit.set_border(4, UiTokens::GOLD);
    (new Panel(lit, area))->set_rect(crowd);
    int i = 0;
    for (const QVariantMap& card : units) {
      auto* token = new UnitToken(area);
      token->bind_card(CardView(card));
      // The board's world is drawn smaller than its art; so are these.
      token->set_pivot({0, 0});
      // The pivot at the top left corner makes the scaled token shrink towards its position, so
      // the position set below is where the drawn corner lands.
      token->set_uniform_scale(0.6);
      const QSizeF s = token->token_size() * 0.6;
      // Spreads the tokens evenly with a margin of 10 at both ends. In a cell 134 wide, three
      // tokens 54 wide start at 10, 40 and 70 and the last one ends at 124. The max() avoids a
      // division by zero when there is a single unit.
      token->set_position(
          {crowd.left() + 10 + i * (crowd.width() - 20 - s.width()) / std::max(1, int(units.size()) - 1),
           crowd.bottom() - s.height() - 10});
      ++i;
    }
    return crowd;
  }

  static QVariantList cards_at(const QVariantMap& state, int lane, const QString& column) {
    return GameStateFixture::cards_at(state, lane, column);
  }

private slots:
  void render_chrome() {
    Viewport view;
    view.set_canvas_size({1600, 2280});
    auto* page = new ColorRect(UiTokens::BG_PAGE, view.root());
    page->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    Control* root = view.root();

    // ---- The top of the match screen ------------------------------------------
    // Drawn from the real screen; pasted in once the rest is grabbed.
    const QList<std::pair<QString, Top>> tops = {
        {"Top bar: own turn (battle fixture, blue), the crest in its corner",
         screen_top(LocalGameState::BATTLE_FIXTURE, "blue")},
        {"Top bar: the opponent's turn (battle fixture, red)", screen_top(LocalGameState::BATTLE_FIXTURE, "red")},
        {"Top bar: turn timer with its warning pill",
         screen_top(LocalGameState::BATTLE_FIXTURE, "blue", [](Main* m) { m->preview_timer(8.0, 1.0); })},
        {"Top bar: preparation, the opponent still placing", screen_top(LocalGameState::PREPARATION_FIXTURE, "blue")},
        {"Top bar: game over (ruins fixture, red), under the Victory sheet's veil",
         screen_top(LocalGameState::RUINS_FIXTURE, "red")},
    };
    // One step is 24 for the caption, the strip itself and a gap of 12, which makes 172.
    const int top_step = 24 + STRIP + 12;
    for (int i = 0; i < tops.size(); ++i) caption(root, tops[i].first, {24, 10.0 + i * top_step});
    // Everything else stands below the strips.
    const double below = 10.0 + tops.size() * top_step - 650;
    // With five strips the offset is 10 + 860 - 650 = 220. The first caption in here, at 642, then
    // lands at 862, just under the last strip, which ends at 858. The height of 2060 reaches the
    // page's bottom edge at 2280.
    auto* rest = new Control(root);
    rest->set_rect({0, below, 1600, 2060});
    // From here on root means the shifted area, so all later positions are relative to it and not
    // to the page.
    root = rest;
    // The crest once more on its own, hovered: lifted, with its glow.
    caption(root, "Crest: at rest and hovered", {1420, 1700});
    auto* still = new Crest(root);
    still->set_position({1420, 1740});
    auto* lifted = new Crest(root);
    lifted->set_position({1420, 1890});
    lifted->set_hover(true);

    const QVariantMap battle = fixture("battle");

    // ---- Battle log with its drawer open -----------------------------------------
    caption(root, "Battle log, its full drawer open, a line pinned", {24, 642});
    auto* log = new BattleLog(root);
    // As high as in the match screen's bottom row: the status panel above the latest line.
    log->set_rect({20, 1116, 640, 224});
    log->bind_state(MatchStateView(battle), "blue");
    log->open_full();
    // The rows must be laid out before their centres can be used as click positions.
    FrameClock::instance().flush_deferred();
    // Pin a line that has cells, the way a player's click does.
    for (int i = log->pinned_index(); i < 0 && i > -40; --i) {
      // The search starts at pinned_index(), which is -1 while nothing is pinned, and that is also
      // the index of the newest entry. It walks back to -39 at most, and does not run at all if a
      // line is already pinned.
      Control* row = log->row_for(i);
      if (!row) continue;
      // Counting from the end does not give a place in the fixture's list, so the row's own
      // entry_index property is used to find its entry.
      const QVariantMap e = battle.value("battle_logs").toList().value(row->property("entry_index").toInt()).toMap();
      // A click on a line without cells would not pin, so such lines are passed over.
      if (e.value("cells").toList().isEmpty()) continue;
      const QPointF at = row->global_rect().center();
      view.push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
      view.push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
      break;
    }
    // Fails if none of the lines tried had both a row and cells, so the picture cannot silently
    // lose its pinned line.
    QVERIFY(log->pinned_index() >= 0);
    QVERIFY(!log->lit_cells().isEmpty());

    // ---- Stack inspectors over crowded cells -----------------------------------------
    caption(root, "Stack inspector: battle fixture, 5C (engaged dragons)", {700, 660});
    auto* area1 = new Control(root);
    area1->set_rect({680, 680, 900, 320});
    const QVariantList contested = cards_at(battle, 5, "C");
    QList<QVariantMap> contested_units;
    for (const QVariant& c : contested) contested_units << c.toMap();
    const QRectF cell1 = board_patch(area1, {240, 150, 420, 160}, contested_units, 1);
    auto* inspector1 = new StackInspector(area1);
    inspector1->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    // The inspector gets a function instead of a rectangle, so the cell is mapped to the scene
    // whenever it is asked for. Both captures are copies, since the lambda is kept beyond this
    // statement.
    inspector1->set_anchor_source([area1, cell1] { return area1->mapRectToScene(cell1); });
    inspector1->show_cell(5, "C", StructureView(), MatchStateView(battle).cards_at(5, "C"), "", "battle", "blue");
    inspector1->apply_selection("blue-9");
    inspector1->apply_lock("", "blue");

    const QVariantMap ruins = fixture("ruins");
    caption(root, "Stack inspector: ruins fixture, 7A (a crowd on a fallen tower), attack mode", {700, 1000});
    auto* area2 = new Control(root);
    area2->set_rect({680, 1020, 900, 560});
    const QVariantList crowd = cards_at(ruins, 7, "A");
    QList<QVariantMap> crowd_units;
    for (const QVariant& c : crowd) crowd_units << c.toMap();
    // This patch has cells of 160 by 125, so the crowd's cell is {383, 428} with a size of 154 by
    // 119.
    const QRectF cell2 = board_patch(area2, {220, 300, 480, 250}, crowd_units, 1);
    auto* inspector2 = new StackInspector(area2);
    inspector2->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    inspector2->set_anchor_source([area2, cell2] { return area2->mapRectToScene(cell2); });
    QVariantMap ruins_battle = ruins;
    ruins_battle["phase"] = "battle";
    inspector2->show_cell(7, "A", MatchStateView(ruins).structure_at(7, "A"), MatchStateView(ruins).cards_at(7, "A"),
                          "red_tower_A", "battle", "blue");
    inspector2->apply_selection("blue-28");
    inspector2->set_attack_targets({"red_tower_A"});
    // The card holds nothing but its legal targets, lanes 7 and 8 of column A; no other field is
    // needed to turn on attack mode. The first target is the cell on show, and the title check
    // below expects 7A.
    const CardView attacker(QVariantMap{{"legal_targets", QVariantList{QVariantMap{{"lane", 7}, {"column", "A"}},
                                                                       QVariantMap{{"lane", 8}, {"column", "A"}}}}});
    inspector2->set_attack_mode(true, attacker.legal_targets());

    // ---- Standalone timers, avatars, banners -------------------------------------------
    caption(root, "Turn timer: full, pulsing, preparation pill, compact pill", {24, 1352});
    // The deadline is 56 seconds after the server time and the warning starts 10 seconds before
    // the deadline. A remaining time of 56 therefore agrees with this state, while 9 and 6 fall
    // within the warning.
    const QVariantMap timer_state{{"server_time", "2026-03-14T18:22:45.000Z"},
                                  {"timers", QVariantMap{{"kind", "turn"},
                                                         {"team", "blue"},
                                                         {"seconds", 60},
                                                         {"deadline", "2026-03-14T18:23:41.000Z"},
                                                         {"warn_at", "2026-03-14T18:23:31.000Z"}}}};
    QVariantMap prep_timer = timer_state;
    prep_timer["timers"] = QVariantMap{{"kind", "prep"},
                                       {"seconds", 45},
                                       {"deadline", "2026-03-14T18:23:00.000Z"},
                                       {"warn_at", "2026-03-14T18:22:55.000Z"}};
    // The lambda copies root after it was pointed at the shifted area, so the timers share the
    // coordinates of the blocks around them. The seconds left are set by hand, apart from the
    // times in the state.
    auto timer_at = [root](const QPointF& at, const QVariantMap& state, double left) {
      auto* t = new TurnTimer(root);
      t->set_rect({at.x(), at.y(), 40, 40});
      t->bind_state(MatchStateView(state), "blue");
      t->pinned_left = left;
      return t;
    };
    timer_at({30, 1380}, timer_state, 56);
    timer_at({90, 1380}, timer_state, 9);
    TurnTimer* prep_pill = timer_at({150, 1380}, prep_timer, 12);
    prep_pill->pinned_reveal = 1;
    // The pill is opened by hand, because 12 seconds is still ahead of this state's warning, which
    // begins 5 seconds before the deadline.
    prep_pill->open_warning(TurnTimer::warning_text("prep", 12), "prep");
    TurnTimer* compact = timer_at({700, 1380}, timer_state, 6);
    // The compact flag is set before the warning opens, and the short text goes with it.
    compact->compact = true;
    compact->pinned_reveal = 1;
    compact->open_warning(TurnTimer::short_warning_text(6), "turn:blue");

    caption(root, "Framed avatars: steel, gold, amethyst, emerald; the match plate", {24, 1436});
    const QList<std::tuple<QString, QString, QString>> avatars = {{"knight", "steel", "blue"},
                                                                  {"dragon", "gold", "red"},
                                                                  {"mage", "amethyst", "blue"},
                                                                  {"archer", "emerald", "red"}};
    double x = 40;
    for (const auto& [avatar, frame, team] : avatars) {
      auto* a = new FramedAvatar(root);
      a->set_side(120);
      a->set_position({x, 1476});
      a->show_avatar(avatar, frame, team);
      // The small avatar is 60 wide under one of 120, so an offset of 30 centres it.
      auto* small = new FramedAvatar(root);
      small->set_side(60);
      small->set_position({x + 30, 1626});
      small->show_avatar(avatar == "knight" ? "bluff" : "militia", frame, team);
      x += 160;
    }
    auto* plate = new AvatarFrame(root);
    // Four avatars at steps of 160 leave x at 680, which puts the plate at 690.
    plate->set_position({x + 10, 1466});
    plate->bind("red", "mage", "gold", "Oskar", true);

    caption(root, "Profile banners: night, battlefield, gilded, twilight, grove; none in the picker", {24, 1700});
    double bx = 30;
    double by = 1730;
    // "none" is added by hand to show the dashed look of an empty choice, which set_dashed_none()
    // turns on before the banner is shown.
    for (const QString& key : ProfileBanner::ORDER + QStringList{"none"}) {
      auto* b = new ProfileBanner(root);
      b->set_position({bx, by});
      b->set_radius(12);
      b->set_dashed_none(true);
      b->show_banner(key);
      auto* name = new Label(ProfileBanner::banner_name(key), root);
      name->set_text_font(UiTokens::display_font(400));
      UiTokens::set_font(name, 18);
      name->set_shadow(QColor(0, 0, 0, 180), {0, 2});
      name->set_position({bx + 14, by + 10});
      bx += 256;
      // Wraps when the next banner, 240 wide, would pass x 1400, which keeps clear of the crests
      // at 1420. The row holds five, at 30, 286, 542, 798 and 1054; a sixth would end at 1550 and
      // moves down by 120.
      if (bx + 240 > 1400) {
        bx = 30;
        by += 120;
      }
    }

    // One last step of the clock, the deferred work and Qt's own event queue are all run, so that
    // nothing is still pending when the picture is grabbed.
    _clock.advance(16);
    FrameClock::instance().flush_deferred();
    QCoreApplication::processEvents();

    // What each piece shows, before the picture is judged by eye.
    QCOMPARE(tops[0].second.turn, QString("Your turn"));
    // The first two strips use the same fixture and differ only in the viewer, so the wording must
    // follow who is looking.
    QCOMPARE(tops[1].second.turn, QString("Wren's turn"));
    QCOMPARE(tops[4].second.turn, QString("You win"));
    QCOMPARE(tops[0].second.timer, QString("56"));
    // The plain strip must have no pill and the preview strip must have one; together they show
    // that the preview causes it.
    QVERIFY(!tops[0].second.pill);
    QVERIFY(tops[2].second.pill);
    QVERIFY(inspector1->isVisible() && inspector2->isVisible());
    QCOMPARE(inspector2->title_text(), QString("7A · pick a target"));

    QImage shot = view.grab_image();
    // The image must match the canvas one to one, because the strips and the pixel check below use
    // canvas positions as image pixels.
    QCOMPARE(shot.size(), QSize(1600, 2280));
    {
      // The inner block ends the painter before the image is saved and read. Strips go 24 below
      // their captions, at y 34, 206, 378, 550 and 722, so the pixel tested last, at y 48, is 14
      // rows into the first strip.
      QPainter p(&shot);
      for (int i = 0; i < tops.size(); ++i) p.drawImage(0, 10 + i * top_step + 24, tops[i].second.strip);
    }
    const QString dir = test_support::binary_dir() + "/gallery";
    // mkpath() also succeeds when the directory already exists, so a repeated run writes over the
    // earlier picture.
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(shot.save(dir + "/chrome.png"));
    // The top bar is drawn in its own colour, not the page's.
    QCOMPARE(shot.pixelColor(1000, 10 + 24 + 14), UiTokens::BG_BAR);
  }
};

QTEST_MAIN(TestChromeGallery)
#include "test_chrome_gallery.moc"
