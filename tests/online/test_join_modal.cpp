// The join modal: code cleaning and typing, Join at exactly eight characters,
// invite paste with its password carried into the password step, the
// password step's header and target, errors, the host step's timer, closing,
// placement above an on-screen keyboard and the focus chains.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "engine/Button.h"
#include "engine/LineEdit.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/UiTokens.h"
#include "online/JoinModal.h"
#include "support/TestViewport.h"

namespace {

// The record holds both a game_id and a code, and the two differ, so a test can tell which one a
// path used. The ID step must send "QRST-6789", while a password step opened from a card must send
// "abcdef12-9999".
QVariantMap private_game() {
  return {{"game_id", "abcdef12-9999"},
          {"code", "QRST-6789"},
          {"mode", "private"},
          {"has_password", true},
          {"host", QVariantMap{{"username", "Hana"}, {"avatar", "mage"}, {"frame", "gold"}}}};
}

// The viewport is declared before the modal because members are initialised in declaration order,
// and the modal's initialiser already calls ui.root(). Swapping the two lines would read an
// unconstructed viewport.
struct Modal {
  TestViewport ui{{1600, 1080}};
  JoinModal* modal = new JoinModal(ui.root());
};

}  // namespace

// Slots that drive the modal build their own Modal, so steps, codes and remembered invites do not
// leak between them. The system clipboard is the exception, as it outlives a slot. A slot ending
// in _data fills the rows for the slot of the same name, which then runs once per row.
class TestJoinModal : public QObject {
  Q_OBJECT
private slots:
  void clean_code_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::newRow("lower case with dash") << "abcd-2345"
                                          << "ABCD2345";
    // An invite has to be recognised before characters are stripped. Simply keeping the first
    // eight letters of this text would give "DUNEHOLM" instead of the code.
    QTest::newRow("invite") << "Duneholme game abcd-2345 · password x"
                            << "ABCD2345";
    // Blanks and punctuation drop out first, which leaves "abcd2345zz99". The upper-cased text is
    // then cut to eight characters.
    QTest::newRow("longer text") << "ab cd!23-45zz99"
                                 << "ABCD2345";
    // Nothing usable gives an empty string. The padding to eight places belongs to boxes_text(),
    // not to this function.
    QTest::newRow("blank") << "   "
                           << "";
  }
  void clean_code() {
    QFETCH(QString, text);
    QTEST(JoinModal::clean_code(text), "code");
  }

  void dashed_and_game_code() {
    QCOMPARE(JoinModal::dashed("ABCD2345"), QString("ABCD-2345"));
    // The dash goes in only when something follows the fourth character, so a code of exactly four
    // gets no trailing dash.
    QCOMPARE(JoinModal::dashed("ABCD"), QString("ABCD"));
    // Without a code in the record, the first eight characters of the game_id stand in: "abcdef12"
    // becomes "ABCD-EF12". The next check shows that a code in the record wins over this fallback.
    QCOMPARE(JoinModal::game_code(GameSummaryView(QVariantMap{{"game_id", "abcdef12-9999"}})), QString("ABCD-EF12"));
    QCOMPARE(JoinModal::game_code(GameSummaryView(private_game())), QString("QRST-6789"));
  }

  void typing_keeps_only_letters_and_digits() {
    Modal m;
    m.modal->open_id();
    QVERIFY(m.modal->id_field()->has_focus());
    // Focus and its ring are separate states. Opening the step focuses the field, so typing works
    // at once, but draws no ring.
    QVERIFY(!FocusLinks::ring_shown(m.modal->id_field()));
    // Ten keystrokes carry seven usable characters: the blank, the dash and the exclamation mark
    // are dropped, which leaves the code one short of complete.
    m.ui.type("ab c-d2!34");
    QCOMPARE(m.modal->code(), QString("ABCD234"));
    // boxes_text() pads with blanks to eight places, so seven characters come back followed by one
    // space.
    QCOMPARE(m.modal->boxes_text(), QString("ABCD234 "));
    QVERIFY(m.modal->id_join_button()->is_disabled());
    // A spy counts only what is emitted after it is made, so it has to exist before the first
    // Return. That press must send nothing, because seven characters are not a whole code.
    QSignalSpy join(m.modal, &JoinModal::id_join_requested);
    m.ui.press(Qt::Key_Return);
    QCOMPARE(join.count(), 0);
    m.ui.type("5");
    QVERIFY(!m.modal->id_join_button()->is_disabled());
    m.ui.type("9");  // a ninth character is dropped
    QCOMPARE(m.modal->code(), QString("ABCD2345"));
    QCOMPARE(m.modal->id_field()->text(), QString("ABCD2345"));
    m.ui.press(Qt::Key_Return);
    QCOMPARE(join.count(), 1);
    // The signal carries the dashed form, while code() and the field hold the eight characters
    // without a dash.
    QCOMPARE(join.at(0).at(0).toString(), QString("ABCD-2345"));
    // Submitting makes the modal busy by itself, and that disables Join although the code is still
    // complete.
    QVERIFY(m.modal->busy());
    QVERIFY(m.modal->id_join_button()->is_disabled());
    // Calling submit_id() directly goes round the disabled button, so this proves that the method
    // itself refuses a second request while one is running.
    m.modal->submit_id();  // busy: ignored
    QCOMPARE(join.count(), 1);
    // Ending the busy state works out the button again from the code. All eight characters are
    // still there, so Join comes back without any typing.
    m.modal->set_busy(false);
    QVERIFY(!m.modal->id_join_button()->is_disabled());
  }

  void invite_password_reaches_the_password_step() {
    Modal m;
    m.modal->open_id();
    // The paste button reads the system clipboard, so the text must be there before the click.
    QGuiApplication::clipboard()->setText("Duneholme game QRST-6789 · password sesame");
    QVERIFY(m.ui.click(m.modal->paste_button()));
    QCOMPARE(m.modal->code(), QString("QRST6789"));
    QSignalSpy join(m.modal, &JoinModal::id_join_requested);
    QVERIFY(m.ui.click(m.modal->id_join_button()));
    QCOMPARE(join.at(0).at(0).toString(), QString("QRST-6789"));
    // The shell answers 403: the password step opens from the ID step, filled in.
    m.modal->open_password(GameSummaryView(private_game()), true);
    // The second argument, true, marks the step as reached from the ID step. That shows Back and
    // makes the target the entered code instead of the game_id. The password is filled in because
    // the record's code matches the pasted invite.
    QCOMPARE(m.modal->step(), JoinModal::STEP_PASSWORD);
    QCOMPARE(m.modal->password_field()->text(), QString("sesame"));
    QVERIFY(m.modal->back_button()->isVisible());
    QVERIFY(m.modal->password_field()->has_focus());
    // Back leads the focus chain even though the password field has the focus. The cast gives both
    // sides of the comparison the same pointer type.
    QCOMPARE(m.modal->focus_controls().first(), static_cast<Control*>(m.modal->back_button()));
    QCOMPARE(m.modal->join_target(), QString("QRST-6789"));
    // Back keeps the code in the boxes.
    QVERIFY(m.ui.click(m.modal->back_button()));
    QCOMPARE(m.modal->step(), JoinModal::STEP_ID);
    QCOMPARE(m.modal->boxes_text(), QString("QRST6789"));
    // A changed code no longer matches the invite: the password step opens empty.
    m.modal->paste_text("QRST6788");
    // The boxes now hold QRST6788 while the record says QRST-6789. One differing character is
    // enough to keep "sesame" out of the field.
    m.modal->open_password(GameSummaryView(private_game()), true);
    QCOMPARE(m.modal->password_field()->text(), QString());
  }

  void paste_without_password_forgets_the_invite() {
    Modal m;
    m.modal->open_id();
    m.modal->paste_text("Duneholme game QRST-6789 · password sesame");
    // Both pastes name the same code, so a match on the code alone would still fill in "sesame".
    // The later paste has to replace the remembered password even when it brings none.
    m.modal->paste_text("Duneholme game QRST-6789");
    m.modal->open_password(GameSummaryView(private_game()), true);
    QCOMPARE(m.modal->password_field()->text(), QString());
  }

  void password_step_from_a_card() {
    Modal m;
    // Without the second argument the step counts as opened from a card: there is no Back button,
    // and the join target is the game_id.
    m.modal->open_password(GameSummaryView(private_game()));
    QCOMPARE(m.modal->header_title(), QString("Hana's game"));
    QCOMPARE(m.modal->header_code(), QString("QRST-6789"));
    QVERIFY(m.modal->avatar()->isVisible());
    QVERIFY(!m.modal->back_button()->isVisible());
    QCOMPARE(m.modal->join_target(), QString("abcdef12-9999"));
    QVERIFY(m.modal->password_join_button()->is_disabled());
    // The text is typed without a click first, so it arrives only if opening the step has put the
    // focus in the password field. Return submits from there too.
    m.ui.type("pw");
    QSignalSpy join(m.modal, &JoinModal::password_join_requested);
    m.ui.press(Qt::Key_Return);
    QCOMPARE(join.count(), 1);
    QCOMPARE(join.at(0).at(0).toString(), QString("abcdef12-9999"));
    QCOMPARE(join.at(0).at(1).toString(), QString("pw"));
    // Showing an error must also leave the modal not busy, or the player could not try again. It
    // colours the hint and the border, and returns the focus to the field.
    m.modal->show_password_error("Wrong password");
    QVERIFY(!m.modal->busy());
    QCOMPARE(m.modal->hint_text(), QString("Wrong password"));
    QCOMPARE(m.modal->hint_color(), UiTokens::RED_TEXT);
    QCOMPARE(m.modal->field_border(), UiTokens::RED);
    QVERIFY(m.modal->password_field()->has_focus());
    // The rejected password is left selected, so the next keystroke replaces it whole: typing "x"
    // gives "x", not "pwx".
    QCOMPARE(m.modal->password_field()->editor()->selectedText(), QString("pw"));
    m.ui.type("x");  // replaces the selected text and clears the error
    QCOMPARE(m.modal->password_field()->text(), QString("x"));
    QCOMPARE(m.modal->hint_text(), QString("Ask the host for the password."));
    QCOMPARE(m.modal->field_border(), UiTokens::BLUE);
  }

  void password_step_without_host() {
    Modal m;
    // With only a game_id in the record, the title falls back to a fixed text, the avatar is
    // hidden and the header code is derived from the id.
    m.modal->open_password(GameSummaryView(QVariantMap{{"game_id", "abcdef12-9999"}}));
    QCOMPARE(m.modal->header_title(), QString("Private game"));
    QVERIFY(!m.modal->avatar()->isVisible());
    QCOMPARE(m.modal->header_code(), QString("ABCD-EF12"));
  }

  void reveal_toggles_the_mask() {
    Modal m;
    m.modal->open_password(GameSummaryView(private_game()));
    QCOMPARE(m.modal->show_button()->text(), QString("Show"));
    QVERIFY(m.ui.click(m.modal->show_button()));
    // The button names what the next click will do, so "Hide" means that the password is readable
    // now.
    QCOMPARE(m.modal->show_button()->text(), QString("Hide"));
    // Going to another step and back must not leave a password readable, so opening the password
    // step resets the button to "Show".
    m.modal->open_host();
    m.modal->open_password(GameSummaryView(private_game()));
    QCOMPARE(m.modal->show_button()->text(), QString("Show"));
  }

  void host_step_and_its_timer() {
    Modal m;
    m.modal->open_host();
    QCOMPARE(m.modal->header_title(), QString("Host a private game"));
    QCOMPARE(m.modal->turn_timer(), QString("normal"));
    QVERIFY(m.ui.click(m.modal->timer_button("relaxed")));
    QCOMPARE(m.modal->turn_timer(), QString("relaxed"));
    // An unknown timer name is ignored. The earlier choice stays, rather than falling back to
    // "normal".
    m.modal->choose_timer("fast");
    QCOMPARE(m.modal->turn_timer(), QString("relaxed"));
    QVERIFY(m.modal->create_button()->is_disabled());
    // Typed text goes to the focused control, so the password field is given the focus explicitly
    // after the timer click.
    FocusLinks::give(m.modal->host_password_field(), false);
    m.ui.type("s3cret");
    QSignalSpy create(m.modal, &JoinModal::create_requested);
    QVERIFY(m.ui.click(m.modal->create_button()));
    QCOMPARE(create.count(), 1);
    QCOMPARE(create.at(0).at(0).toString(), QString("s3cret"));
    // The same call serves the password step and the host step. The typing that follows works
    // without another focus call, and it restores the host step's own hint.
    m.modal->show_password_error("Password too short");
    QCOMPARE(m.modal->hint_text(), QString("Password too short"));
    m.ui.type("longer one");
    QCOMPARE(m.modal->hint_text(), QString("Friends type it to join."));
    // Opening the host step again resets the timer.
    m.modal->open_host();
    QCOMPARE(m.modal->turn_timer(), QString("normal"));
  }

  void closing_paths() {
    Modal m;
    QSignalSpy closed(m.modal, &JoinModal::closed);
    m.modal->open_id();
    m.modal->paste_text("ABCD2345");
    m.ui.press(Qt::Key_Escape);
    QVERIFY(!m.modal->is_open());
    QVERIFY(!m.modal->isVisible());
    QCOMPARE(closed.count(), 1);
    // The argument true keeps the code from before. The plain open_id() at the end of this slot
    // starts with empty boxes.
    m.modal->open_id(true);
    QCOMPARE(m.modal->code(), QString("ABCD2345"));  // closing kept the code
    // A press inside the panel does not close; one on the scrim does.
    m.ui.frame();
    // The frame before this line lets the layout run, since the press is aimed from the panel's
    // real position. The offset of 200 across and 10 down lands inside the panel's top edge.
    const QRectF panel = m.modal->panel()->global_rect();
    m.ui.click_at(panel.topLeft() + QPointF(200, 10));
    QVERIFY(m.modal->is_open());
    // This point is in the bottom left corner of the 1600 x 1080 viewport, well clear of the
    // centred panel.
    m.ui.click_at(QPointF(5, 1075));
    QVERIFY(!m.modal->is_open());
    QCOMPARE(closed.count(), 2);
    m.modal->open_host();
    QVERIFY(m.ui.click(m.modal->close_button()));
    QCOMPARE(closed.count(), 3);
    // Closing a modal that is already closed emits nothing, so a listener hears one signal for
    // each real closing.
    m.modal->close();
    QCOMPARE(closed.count(), 3);
    m.modal->open_id();
    QCOMPARE(m.modal->code(), QString());
  }

  void placement_data() {
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("panel");
    QTest::addColumn<double>("top");
    // The three rows fit one rule: 0.54 of the height minus the panel height, held between 20 and
    // 210. Here 1080 * 0.54 - 300 is 283.2, which is capped at 210.
    QTest::newRow("1080 high") << 1080.0 << 300.0 << 210.0;
    // At this height 500 * 0.54 - 300 is -30, which would put the panel above the window, so the
    // lower limit of 20 applies.
    QTest::newRow("500 high") << 500.0 << 300.0 << 20.0;
    // 800 * 0.54 - 300 is 132, which lies between the limits. The panel's bottom edge then sits at
    // 54 % of the height, which leaves the space below it for a keyboard.
    QTest::newRow("in between") << 800.0 << 300.0 << 800 * 0.54 - 300;
  }
  void placement() {
    QFETCH(double, height);
    QFETCH(double, panel);
    QTEST(JoinModal::panel_top(height, panel), "top");
  }

  void panel_is_placed_in_the_modal() {
    Modal m;
    m.modal->open_id();
    m.ui.frame();
    const QRectF r = m.modal->panel()->rect_in_parent();
    QCOMPARE(r.width(), 840.0);
    // The panel is centred: (1600 - 840) / 2 is 380. At a width of 1000 the same sum gives 80.
    QCOMPARE(r.left(), 380.0);
    // The expected top uses the measured height, so the check survives changes to the panel's
    // content.
    QCOMPARE(r.top(), JoinModal::panel_top(1080, r.height()));
    m.ui->resize(1000, 500);
    // The new size reaches the panel's rectangle only after a frame has run the layout.
    m.ui.frame();
    QCOMPARE(m.modal->panel()->rect_in_parent().left(), 80.0);
    QCOMPARE(m.modal->panel()->rect_in_parent().top(), 20.0);
  }

  void focus_chains() {
    Modal m;
    m.modal->open_id();
    QCOMPARE(m.modal->focus_controls(), (QList<Control*>{m.modal->id_field(), m.modal->paste_button(),
                                                         m.modal->id_join_button(), m.modal->close_button()}));
    m.modal->open_host();
    const QList<Control*> host = m.modal->focus_controls();
    QCOMPARE(host.size(), 7);
    QCOMPARE(host.last(), static_cast<Control*>(m.modal->close_button()));
    // The walk starts on "off" so that Right has a neighbour to go to. Up must then leave the
    // focus in place, as it does not step through the timer row.
    FocusLinks::give(m.modal->timer_button("off"), false);
    m.ui.press(Qt::Key_Right);
    QVERIFY(m.modal->timer_button("normal")->has_focus());
    m.ui.press(Qt::Key_Up);
    QVERIFY(m.modal->timer_button("normal")->has_focus());
    FocusLinks::give(m.modal->close_button(), false);
    // Arrow keys stop at the end of the chain, while Tab goes round to the first control. The two
    // need separate handling.
    m.ui.press(Qt::Key_Right);  // stays on the last
    QVERIFY(m.modal->close_button()->has_focus());
    m.ui.press(Qt::Key_Tab);  // wraps
    QVERIFY(m.modal->host_password_field()->has_focus());
  }

  void the_code_field_rings_the_boxes_only_when_reached_by_key() {
    Modal m;
    m.modal->open_id();
    m.ui.frames(2);
    LineEdit* code = m.modal->id_field();
    QVERIFY(code->has_focus());
    // Just outside the row's left edge, halfway down: where the ring's stroke runs.
    const QRectF row = code->mapRectToScene(code->rect());
    const QPoint probe(int(row.left()) - UiTokens::FOCUS_RING_GAP - 1, int(row.center().y()));
    // Looking at the painted pixel proves where the ring is drawn, round the whole row of boxes,
    // which a focus flag could not show. A frame runs first so that the grab has the current
    // state. Each colour channel may be off by up to 40, which leaves room for blending at the
    // stroke's edge.
    const auto ring_shows = [&] {
      m.ui.frames(1);
      const QColor c = m.ui->grab_image().pixelColor(probe);
      return qAbs(c.red() - UiTokens::GOLD.red()) < 40 && qAbs(c.green() - UiTokens::GOLD.green()) < 40 &&
             qAbs(c.blue() - UiTokens::GOLD.blue()) < 40;
    };
    QVERIFY(!ring_shows());  // opening the step focuses the field quietly
    // Tab followed by Backtab returns to the field by key, which is the case that must show the
    // ring.
    m.ui.press(Qt::Key_Tab);
    QVERIFY(m.modal->paste_button()->has_focus());
    m.ui.press(Qt::Key_Backtab);
    QVERIFY(code->has_focus());
    QVERIFY(ring_shows());
    m.ui.press(Qt::Key_Tab);
    QVERIFY(!ring_shows());  // the ring leaves with the focus
    m.ui.click(code);
    QVERIFY(code->has_focus());
    QVERIFY(!ring_shows());  // a click puts the caret in without the ring
  }
};

// QTEST_MAIN supplies main(). The .moc include after it is needed because a class with Q_OBJECT is
// defined in this .cpp and not in a header.
QTEST_MAIN(TestJoinModal)
#include "test_join_modal.moc"
