// The lobby screen: who sees what (host alone, the guest, both seated), the
// start button's states and the status line, the rail's rows and turn text,
// the invite writer and parser, the copy feedback on the clock, focus and
// the cancel key.
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

#include "LobbyFixtures.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/UiTokens.h"
#include "online/LobbyScreen.h"
#include "online/SeatCard.h"
#include "support/TestViewport.h"

using lobby_fixtures::lobby;
using lobby_fixtures::seat;

namespace {

const QString HOST_ID = "p-host";
const QString GUEST_ID = "p-guest";

// Passing either seat's id to bind() decides whose view is shown, so the same record can be tested
// from both sides.
QVariantMap host_seat(bool ready = false) { return seat(HOST_ID, "Hana", true, ready); }
QVariantMap guest_seat(bool ready = false, bool connected = true) {
  return seat(GUEST_ID, "Gus", false, ready, {{"connected", connected}});
}

}  // namespace

// Slots that need focus, keys, clicks, time or layout put the screen in a TestViewport. The others
// bind a bare LobbyScreen on the stack and read its state or activate a button directly.
class TestLobbyScreen : public QObject {
  Q_OBJECT
private slots:
  void host_alone_waits_with_start_off() {
    TestViewport ui({1600, 900});
    auto* screen = new LobbyScreen(ui.root());
    screen->bind(LobbyView(lobby(host_seat())), HOST_ID);
    screen->focus_first();
    QCOMPARE(screen->state(), LobbyScreen::STATE_HOSTING);
    QCOMPARE(screen->title_text(), QString("Your game"));
    // The path spells out the node names from the screen down to the label, so renaming or moving
    // one of those nodes means changing this string as well.
    QCOMPARE(screen->find_as<Label>("Frame/Row/Stage/FooterMargin/Footer/Status")->text(),
             QString("Waiting for a player to join. Copy the invite and send it to a friend."));
    QVERIFY(screen->start_button()->is_disabled());
    // With nobody to play against, the start button is disabled and also leaves the focus chain.
    // That is why the first focus falls on Copy invite and the chain below has two entries.
    QCOMPARE(screen->start_button()->focus_mode(), Control::FOCUS_NONE);
    QCOMPARE(screen->start_button()->text(), QString("Start match"));
    QVERIFY(screen->copy_button()->isVisible());
    QVERIFY(screen->copy_button()->has_focus());
    QVERIFY(!FocusLinks::ring_shown(screen->copy_button()));
    QVERIFY(screen->opponent_card()->is_empty());
    QCOMPARE(screen->opponent_card()->role_text(), QString("OPPONENT"));
    QCOMPARE(screen->you_card()->role_text(), QString("YOU · HOST"));
    // No tag is shown on either card while the host is alone. Both cards show one as soon as the
    // second seat is taken.
    QVERIFY(!screen->you_card()->tag_shown());
    QVERIFY(!screen->opponent_card()->tag_shown());
    QCOMPARE(screen->focus_controls(), (QList<Control*>{screen->back_button(), screen->copy_button()}));
    // Pressing the disabled start button sends nothing.
    QSignalSpy toggled(screen, &LobbyScreen::start_toggled);
    screen->start_button()->activate();
    QCOMPARE(toggled.count(), 0);
  }

  void guest_sees_the_hosts_game() {
    TestViewport ui({1600, 900});
    auto* screen = new LobbyScreen(ui.root());
    // It is the guest who looks at the lobby here. The "you" card follows the viewer and not the
    // host, so Gus is on it, and Hana moves to the opponent card with the role "HOST".
    screen->bind(LobbyView(lobby(host_seat(), guest_seat())), GUEST_ID);
    screen->focus_first();
    QCOMPARE(screen->state(), LobbyScreen::STATE_JOINED);
    QCOMPARE(screen->title_text(), QString("Hana's game"));
    QVERIFY(!screen->copy_button()->isVisible());
    QCOMPARE(screen->you_card()->role_text(), QString("YOU"));
    QCOMPARE(screen->you_card()->player_name(), QString("Gus"));
    QCOMPARE(screen->opponent_card()->role_text(), QString("HOST"));
    QVERIFY(screen->opponent_card()->avatar() != nullptr);
    QVERIFY(screen->you_card()->tag_shown());
    QVERIFY(screen->opponent_card()->tag_shown());
    QVERIFY(screen->start_button()->has_focus());
    // The copy button is hidden from a guest and so drops out of the chain, while the enabled
    // start button joins it.
    QCOMPARE(screen->focus_controls(), (QList<Control*>{screen->back_button(), screen->start_button()}));
  }

  void start_and_status_data() {
    QTest::addColumn<bool>("me_ready");
    QTest::addColumn<bool>("them_ready");
    QTest::addColumn<bool>("them_connected");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("focusable");
    // The flag sent is the opposite of the player's present one: 1 when not ready, 0 to undo when
    // ready, and -1 when the match is starting and a press must do nothing.
    QTest::addColumn<int>("emits");  // -1: nothing, else the ready flag sent
    QTest::addColumn<QString>("lobby_status");
    QTest::newRow("nobody ready") << false << false << true << "The match starts when both players press Start match."
                                  << "Start match" << true << true << 1 << "waiting";
    QTest::newRow("me ready") << true << false << true << "You're ready. Waiting for Gus to press Start match."
                              << "Waiting for Gus… · Undo" << true << true << 0 << "waiting";
    QTest::newRow("them ready") << false << true << true << "Gus is ready. The match starts when you are."
                                << "Start match" << true << true << 1 << "waiting";
    // Once the match is starting the button is disabled but stays focusable, unlike for a host
    // alone. A player who has just pressed it therefore does not lose the focus.
    QTest::newRow("both ready") << true << true << true << "Both players are ready. The match is starting."
                                << "Starting…" << false << true << -1 << "waiting";
    // The lobby's own "active" status counts as starting even when neither ready flag is set.
    QTest::newRow("active with nobody ready")
        << false << false << true << "Both players are ready. The match is starting."
        << "Starting…" << false << true << -1 << "active";
    // A lost connection changes the status line only. The button still offers the undo, so the
    // player can withdraw while waiting.
    QTest::newRow("they lost the connection")
        << true << false << false << "Gus lost the connection. Waiting for them to come back."
        << "Waiting for Gus… · Undo" << true << true << 0 << "waiting";
    // Both players being ready takes precedence over the lost connection, in the status line as
    // well as on the button.
    QTest::newRow("lost, but starting") << true << true << false << "Both players are ready. The match is starting."
                                        << "Starting…" << false << true << -1 << "waiting";
  }
  void start_and_status() {
    QFETCH(bool, me_ready);
    QFETCH(bool, them_ready);
    QFETCH(bool, them_connected);
    QFETCH(QString, lobby_status);
    QFETCH(int, emits);
    LobbyScreen screen;
    // The host is the viewer in every row, so me_ready goes to the host's seat and them_ready to
    // the guest's.
    screen.bind(
        LobbyView(lobby(host_seat(me_ready), guest_seat(them_ready, them_connected), {{"status", lobby_status}})),
        HOST_ID);
    // The status is checked twice, through the accessor and on the label, so a computed text that
    // never reached the label would be caught.
    QTEST(screen.status_text(), "status");
    QTEST(screen.find_as<Label>("Frame/Row/Stage/FooterMargin/Footer/Status")->text(), "status");
    QTEST(screen.start_button()->text(), "button");
    QTEST(!screen.start_button()->is_disabled(), "enabled");
    QTEST(screen.start_button()->focus_mode() == Control::FOCUS_ALL, "focusable");
    QSignalSpy toggled(&screen, &LobbyScreen::start_toggled);
    screen.start_button()->activate();
    if (emits < 0) {
      QCOMPARE(toggled.count(), 0);
    } else {
      QCOMPARE(toggled.count(), 1);
      // For a player who is already ready, emits is 0, so the comparison is false and the signal
      // must carry false, the undo.
      QCOMPARE(toggled.at(0).at(0).toBool(), emits == 1);
    }
  }

  void long_name_steps_the_waiting_font_down() {
    LobbyScreen screen;
    QVariantMap them = guest_seat();
    them["username"] = "Bartholomew the Unready of Far Dunes";
    screen.bind(LobbyView(lobby(host_seat(true), them)), HOST_ID);
    QVERIFY(screen.start_button()->text().startsWith("Waiting for Bartholomew"));
    // The uncut text would end in "· Undo", so an ellipsis at the very end proves that the text
    // was shortened.
    QVERIFY(screen.start_button()->text().endsWith("…"));
    // The shortened text is measured in the display font at size 15 and has to fit within 276
    // pixels.
    QVERIFY(UiTokens::text_width(screen.start_button()->text(), UiTokens::display_font(400), UiTokens::font_px(15)) <=
            276);
    QCOMPARE(UiTokens::font_bases(screen.start_button()).value("font_size").toInt(), UiTokens::MENU_MIN_FONT);
    QVariantMap short_name = guest_seat();
    short_name["username"] = "Al";
    // Binding a short name on the same screen must bring the larger font back, so the size has to
    // be worked out afresh at each bind and not merely lowered.
    screen.bind(LobbyView(lobby(host_seat(true), short_name)), HOST_ID);
    QCOMPARE(UiTokens::font_bases(screen.start_button()).value("font_size").toInt(), LobbyScreen::WAITING_FONT);
  }

  void turns_text_data() {
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<QString>("text");
    // The timer's name decides first: "off" wins even though 30 seconds are given.
    QTest::newRow("off whatever the seconds") << QVariantMap{{"turn_timer", "off"}, {"turn_seconds", 30}} << "Off";
    // This variant is present but holds a null pointer, which differs from the missing key in the
    // next row. Both must read as "Off" and not as "0s".
    QTest::newRow("null seconds") << QVariantMap{{"turn_timer", "normal"},
                                                 {"turn_seconds", QVariant::fromValue(nullptr)}}
                                  << "Off";
    QTest::newRow("missing seconds") << QVariantMap{{"turn_timer", "normal"}} << "Off";
    // The seconds are rounded, not truncated, as truncation would show "44s".
    QTest::newRow("44.6 rounds to 45") << QVariantMap{{"turn_timer", "relaxed"}, {"turn_seconds", 44.6}} << "45s";
    QTest::newRow("whole seconds") << QVariantMap{{"turn_timer", "normal"}, {"turn_seconds", 30}} << "30s";
  }
  void turns_text() {
    QFETCH(QVariantMap, payload);
    QTEST(LobbyScreen::turns_text(LobbyView(payload)), "text");
  }

  void rail_rows_follow_the_record() {
    LobbyScreen screen;
    screen.bind(LobbyView(lobby(host_seat())), HOST_ID);
    using Rows = QList<QPair<QString, QString>>;
    // A casual game without a timer has a single row. The password and turn rows appear only when
    // the record calls for them.
    QCOMPARE(screen.rail_rows(), (Rows{{"Mode", "Casual"}}));
    screen.bind(LobbyView(lobby(
                    host_seat(), QVariant(),
                    {{"mode", "private"}, {"has_password", true}, {"turn_timer", "relaxed"}, {"turn_seconds", 90}})),
                HOST_ID);
    QCOMPARE(screen.rail_rows(), (Rows{{"Mode", "Private"}, {"Password", "On"}, {"Turns", "90s"}}));
    QVERIFY(screen.find_as<Control>("Frame/Row/Rail/Items")->isVisible());
    // A viewer without a seat sees nothing of the game.
    screen.bind(LobbyView(lobby(host_seat())), "someone-else");
    // The same screen showed a full game a moment ago, so binding a viewer without a seat has to
    // clear the rows, title, cards and status rather than leave old ones standing.
    QCOMPARE(screen.state(), LobbyScreen::STATE_NONE);
    QVERIFY(screen.rail_rows().isEmpty());
    QCOMPARE(screen.title_text(), QString());
    QVERIFY(!screen.copy_button()->isVisible());
    // With the copy and start buttons out of play, Back is the one control left to take the focus.
    QCOMPARE(screen.first_focus(), static_cast<Control*>(screen.back_button()));
    QCOMPARE(screen.you_card()->role_text(), QString("YOU"));
    QVERIFY(screen.you_card()->is_empty());
    QCOMPARE(screen.status_text(), QString());
  }

  void invite_writer() {
    LobbyScreen screen;
    screen.bind(LobbyView(lobby(host_seat())), HOST_ID);
    // The password is stored even for a casual game, but invite_text() leaves it out, and the next
    // bind of a casual game drops it.
    screen.set_host_password("sesame");
    // A casual game never carries a password.
    QCOMPARE(screen.invite_text(), QString("Duneholme game ABCD-2345"));
    // Hosting a casual game forgets the password at the next bind.
    screen.bind(LobbyView(lobby(host_seat())), HOST_ID);
    QCOMPARE(screen.host_password(), QString());
    screen.bind(LobbyView(lobby(host_seat(), QVariant(), {{"mode", "private"}, {"has_password", true}})), HOST_ID);
    // The record says that the game has a password, but the screen's own copy was cleared by the
    // casual bind above. The invite then carries the code alone.
    QCOMPARE(screen.invite_text(), QString("Duneholme game ABCD-2345"));  // no known password
    screen.set_host_password("sesame");
    // Binding a private game again as its host keeps the stored password, so ordinary lobby
    // updates do not strip it from the invite.
    screen.bind(LobbyView(lobby(host_seat(), QVariant(), {{"mode", "private"}, {"has_password", true}})), HOST_ID);
    QCOMPARE(screen.invite_text(), QString("Duneholme game ABCD-2345 · password sesame"));
    // A guest's screen forgets the password.
    screen.bind(LobbyView(lobby(host_seat(), guest_seat(), {{"mode", "private"}})), GUEST_ID);
    QCOMPARE(screen.host_password(), QString());
  }

  void invite_parser_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::newRow("private with password") << "Duneholme game ABCD-2345 · password sesame"
                                           << "ABCD-2345"
                                           << "sesame";
    // Blanks inside the password are kept, while the two at the end are trimmed away.
    QTest::newRow("password with blanks inside") << "Duneholme game ABCD-2345 · password open sesame  "
                                                 << "ABCD-2345"
                                                 << "open sesame";
    // Text that is not an invite comes back as the code just as it was given, without upper case
    // or a dash.
    QTest::newRow("bare code") << "abcd2345"
                               << "abcd2345"
                               << "";
    QTest::newRow("code only invite") << "Duneholme game ABCD-2345"
                                      << "ABCD-2345"
                                      << "";
    QTest::newRow("trailing newline") << "Duneholme game ABCD-2345\n"
                                      << "ABCD-2345"
                                      << "";
    QTest::newRow("surrounding whitespace") << "  \t Duneholme game   ABCD-2345 · password x\r\n"
                                            << "ABCD-2345"
                                            << "x";
    // Blanks around the dot are optional on both sides.
    QTest::newRow("dot touching the code") << "Duneholme game ABCD-2345·password pw"
                                           << "ABCD-2345"
                                           << "pw";
    // Words after the code break the match, so the whole text is returned as the code and the
    // password stays empty. Nothing is picked out of a partial match.
    QTest::newRow("extra words") << "Duneholme game ABCD-2345 see you there"
                                 << "Duneholme game ABCD-2345 see you there"
                                 << "";
    // A password has to stay on one line. A line break inside it makes the whole invite fail to
    // match, whereas one at the very end is trimmed.
    QTest::newRow("newline in the password") << "Duneholme game ABCD-2345 · password pa\nss"
                                             << "Duneholme game ABCD-2345 · password pa\nss"
                                             << "";
    // The fixed words are matched with their case, although the code itself may be typed in lower
    // case elsewhere.
    QTest::newRow("wrong case") << "duneholme game ABCD-2345"
                                << "duneholme game ABCD-2345"
                                << "";
  }
  void invite_parser() {
    QFETCH(QString, text);
    const LobbyScreen::Invite invite = LobbyScreen::parse_invite(text);
    QTEST(invite.code, "code");
    QTEST(invite.password, "password");
  }

  void invite_round_trip() {
    LobbyScreen screen;
    screen.bind(LobbyView(lobby(host_seat(), QVariant(), {{"mode", "private"}, {"code", "QRST-6789"}})), HOST_ID);
    // The password contains the separator itself. The parser has to split at the first dot and
    // keep the rest, or "p@ss" would come back alone. It is set after bind(), and invite_text()
    // picks it up when called.
    screen.set_host_password("p@ss · word");
    const LobbyScreen::Invite back = LobbyScreen::parse_invite(screen.invite_text());
    QCOMPARE(back.code, QString("QRST-6789"));
    QCOMPARE(back.password, QString("p@ss · word"));
  }

  void copy_feedback_runs_from_the_last_copy() {
    TestViewport ui({1600, 900});
    auto* screen = new LobbyScreen(ui.root());
    screen->bind(LobbyView(lobby(host_seat())), HOST_ID);
    QVERIFY(ui.click(screen->copy_button()));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Duneholme game ABCD-2345"));
    QCOMPARE(screen->copy_button()->text(), QString("Copied"));
    ui.frame(1000);
    screen->copy_invite();
    // The text must be gone 1.55 s after a copy, as checked at the end of this slot. A clock still
    // running from the first copy would therefore have expired by now, at 1.6 s.
    ui.frame(600);  // 1.6 s after the first copy
    QCOMPARE(screen->copy_button()->text(), QString("Copied"));
    // A rebind keeps the feedback.
    screen->bind(LobbyView(lobby(host_seat(), guest_seat())), HOST_ID);
    QCOMPARE(screen->copy_button()->text(), QString("Copied"));
    ui.frame(950);  // 1.55 s after the second
    QCOMPARE(screen->copy_button()->text(), QString("Copy invite"));
  }

  void focus_chain_wraps() {
    TestViewport ui({1600, 900});
    auto* screen = new LobbyScreen(ui.root());
    screen->bind(LobbyView(lobby(host_seat(), guest_seat())), HOST_ID);
    screen->focus_first();
    QVERIFY(screen->start_button()->has_focus());
    // The chain runs Back, Copy invite, Start. The focus begins on the last of them, so one Tab
    // wraps round to Back and, being a key press, shows the ring.
    ui.press(Qt::Key_Tab);
    QVERIFY(screen->back_button()->has_focus());
    QVERIFY(FocusLinks::ring_shown(screen->back_button()));
    ui.press(Qt::Key_Down);
    QVERIFY(screen->copy_button()->has_focus());
    // Left steps backwards just as Up does. From the first control Up wraps to the last, so arrow
    // keys go round here, whereas Right in the join modal stops at the end.
    ui.press(Qt::Key_Left);
    QVERIFY(screen->back_button()->has_focus());
    ui.press(Qt::Key_Up);
    QVERIFY(screen->start_button()->has_focus());
  }

  void cancel_key_goes_back() {
    TestViewport ui({1600, 900});
    auto* screen = new LobbyScreen(ui.root());
    screen->bind(LobbyView(lobby(host_seat())), HOST_ID);
    screen->focus_first();
    QSignalSpy back(screen, &LobbyScreen::back_requested);
    ui.press(Qt::Key_Escape);
    QCOMPARE(back.count(), 1);
    // The button and the cancel key raise the same signal, so the count goes from one to two.
    QVERIFY(ui.click(screen->back_button()));
    QCOMPARE(back.count(), 2);
  }

  void rail_title_wraps_before_it_is_cut_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("guest name, desktop") << "Guest 1003" << false << QStringList{"Guest 1003's", "game"};
    QTest::newRow("guest name, phone") << "Guest 1003" << true << QStringList{"Guest 1003's", "game"};
    // The expected list holds the lines as drawn. A title that fits stays on one line, while
    // "Guest 1003's game" breaks at its last blank.
    QTest::newRow("short name") << "Hana" << false << QStringList{"Hana's game"};
    // Too long for two lines: the second ends in an ellipsis.
    QTest::newRow("long name") << "Bartholomew Longfellow Smythe" << false << QStringList{};
  }
  void rail_title_wraps_before_it_is_cut() {
    QFETCH(QString, host);
    QFETCH(bool, phone);
    QFETCH(QStringList, lines);
    TestViewport ui({1600, 900});
    auto* screen = new LobbyScreen(ui.root());
    if (phone) {
      // The override and the real size are changed together, and before bind(), so the first
      // layout is already the phone's.
      screen->window_height_override = 400;
      ui->resize(1000, 400);
    }
    // The guest is the viewer because only then does the title carry the host's name. The host
    // would read "Your game".
    screen->bind(LobbyView(lobby(seat(HOST_ID, host, true), guest_seat())), GUEST_ID);
    ui.frames(2);
    QCOMPARE(screen->phone(), phone);
    auto* title = screen->find_as<Label>("Frame/Row/Rail/Items/Title");
    QVERIFY(title);
    const QString whole = host + "'s game";
    // The tooltip holds the uncut title, so a name that ends in an ellipsis can still be read in
    // full.
    QCOMPARE(title->tooltip_text(), whole);
    const QStringList shown = title->visible_lines();
    if (lines.isEmpty()) {
      // A title that is too long must use all the lines it is allowed before it is cut, and the
      // last one ends in the ellipsis character, 0x2026.
      QCOMPARE(shown.size(), LobbyScreen::TITLE_LINES);
      QVERIFY2(shown.last().endsWith(QChar(0x2026)), qPrintable(shown.join('|')));
    } else {
      QCOMPARE(shown, lines);
    }
    // Every line fits the label, and the label is tall enough for them and inside the rail.
    const QFontMetricsF metrics(title->text_font());
    // Each drawn line is measured in the label's own font. The half pixel allows for rounding
    // between the text width and the layout.
    for (const QString& line : shown)
      QVERIFY2(metrics.horizontalAdvance(line) <= title->size().width() + 0.5, qPrintable(line));
    QVERIFY(title->size().height() + 0.5 >= shown.size() * title->line_height());
    auto* rail = screen->find_as<Control>("Frame/Row/Rail");
    // Both rectangles are mapped to scene coordinates first, as the positions of the title and the
    // rail are otherwise relative to different parents.
    const QRectF inside(rail->mapToScene(QPointF(0, 0)), rail->size());
    QVERIFY(inside.contains(QRectF(title->mapToScene(QPointF(0, 0)), title->size())));
  }

  void phone_arrangement_and_back() {
    TestViewport ui({1600, 900});
    auto* screen = new LobbyScreen(ui.root());
    screen->bind(LobbyView(lobby(host_seat(), guest_seat())), HOST_ID);
    QVERIFY(!screen->phone());
    QCOMPARE(screen->you_card()->custom_minimum_size().width(), 450.0);
    // The override and the viewport's height agree at 400. The frame after the resize lets the
    // screen rearrange itself before anything is read.
    screen->window_height_override = 400;
    ui->resize(1000, 400);
    ui.frame();
    QVERIFY(screen->phone());
    QVERIFY(screen->you_card()->is_phone());
    QCOMPARE(screen->find_as<Control>("Frame/Row/Rail")->custom_minimum_size().width(), 232.0);
    // The phone card's width is checked as a range and not as a fixed number: at most 390, yet
    // above 100 so that a collapsed card fails.
    QVERIFY(screen->you_card()->custom_minimum_size().width() <= 390.0);
    QVERIFY(screen->you_card()->custom_minimum_size().width() > 100.0);
    // Going back to the desktop size on the same screen must restore the card's 450 and the rail's
    // 255, which shows that the phone sizes do not stick.
    screen->window_height_override = 900;
    ui->resize(1600, 900);
    ui.frame();
    QVERIFY(!screen->phone());
    QCOMPARE(screen->you_card()->custom_minimum_size().width(), 450.0);
    QCOMPARE(screen->find_as<Control>("Frame/Row/Rail")->custom_minimum_size().width(), 255.0);
  }
};

QTEST_MAIN(TestLobbyScreen)
#include "test_lobby_screen.moc"
