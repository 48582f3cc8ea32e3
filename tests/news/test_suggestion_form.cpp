#include <QGraphicsScene>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorotimer.h>

#include <memory>

#include "account/SettingsPanel.h"
#include "core/FrameClock.h"
#include "core/log/Log.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/LineEdit.h"
#include "engine/NodePath.h"
#include "engine/TextEdit.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/UiTokens.h"
#include "net/GameClient.h"
#include "news/SuggestionForm.h"
#include "support/LogCapture.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

// The title screen's guest-session step as the shell hands it to the form:
// true at once with a profile, else a guest session first; false when none
// could be made (the shell shows the client's failure as a toast).
class App : public QObject {
public:
  GameClient* client = nullptr;
  QVariantMap profile;
  QStringList toasts;
  // Counts calls, not guests made: a call that finds a profile adds one too, so two sends give 2
  // with a single guest.
  int steps = 0;

  QCoro::Task<bool> _suggestion_session() {
    // The coroutine may resume after this object is gone. The guard lives in the coroutine frame,
    // so it can be tested after co_await before any member is touched.
    QPointer<App> self(this);
    ++steps;
    if (!profile.isEmpty()) co_return true;
    const QVariantMap player = co_await client->start_guest();
    if (!self) co_return false;
    if (player.isEmpty()) co_return false;
    // Storing the player is what makes the next call return true at the first check, without
    // another request.
    profile = player;  // apply_profile
    co_return true;
  }
};

// Builds a failed result in which the message appears twice: error reads "Not like that. (422)",
// while body["detail"] is the bare "Not like that.". The tests expect the bare text on screen, so
// a form showing error instead would fail them.
GameClient::RequestResult refused(int code, const QString& field, const QString& detail) {
  GameClient::RequestResult r;
  r.code = code;
  r.error = QStringLiteral("%1 (%2)").arg(detail).arg(code);
  r.body = QVariantMap{{"field", field}, {"detail", detail}};
  return r;
}

GameClient::RequestResult accepted() {
  GameClient::RequestResult r;
  r.ok = true;
  r.code = 201;
  r.body = QVariantMap{{"id", 7}};
  return r;
}

}  // namespace

// The suggestion form: the body it sends, the counter, Send's rule, the draft
// shared by every form of the run, the server's answers routed under the
// fields or into a toast, the keyboard, the lift above an on-screen keyboard,
// sends against the stand-in server, and a form freed while it sends.
class TestSuggestionForm : public QObject {
  Q_OBJECT

  std::unique_ptr<TestViewport> _ui;
  // Forms keep a raw pointer to this client, so a form has to be deleted before the client is.
  std::unique_ptr<GameClient> _client;
  Notifications* _host_notes = nullptr;
  // Turns null by itself once the form is destroyed, which is how tests check that a form is
  // really gone and how cleanup() avoids a second delete.
  QPointer<SuggestionForm> _form;
  int _closed = 0;
  int _sent = 0;
  StandInServer _server;

  // Opens a form as a host does: fields first, then into the tree, the two
  // signals closing it (and thanking on `sent`).
  SuggestionForm* open(const std::function<void(SuggestionForm*)>& setup = {}) {
    auto* form = new SuggestionForm();
    form->client = _client.get();
    // Setup has to run before add_child(): values such as account_email and game_id must be in
    // place when the form enters the tree.
    if (setup) setup(form);
    _ui->root()->add_child(form);
    connect(form, &SuggestionForm::closed, this, [this] {
      ++_closed;
      close_form();
    });
    connect(form, &SuggestionForm::sent, this, [this] {
      ++_sent;
      // The form leaves the scene first, and the thanks go to the host's notifications, because
      // the form's own ones would disappear with it.
      close_form();
      _host_notes->push_toast(SuggestionForm::THANKS);
    });
    _form = form;
    // Runs the work that entering the tree put off, so that callers can check focus and geometry
    // as soon as open() returns.
    FrameClock::instance().flush_deferred();
    return form;
  }
  // The host takes the form out of its overlay and frees it.
  void close_form() {
    // Calling this twice is harmless: after the first call the form has no scene, and a repeated
    // deleteLater() still deletes once. _form stays set until settle() has run.
    if (!_form) return;
    if (_form->scene()) _form->scene()->removeItem(_form);
    // This runs inside a signal the form is emitting, so deleting it at once would destroy an
    // object whose method is still on the stack.
    _form->deleteLater();
  }
  void settle() {
    FrameClock::instance().flush_deferred();
    // Deferred deletes wait for control to return to the event loop, which does not happen in the
    // middle of a test. Sending them by hand frees closed forms now; the null receiver means
    // objects of any kind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Control* focused() const {
    // The scene's focus item can be an inner item of a field, not the field itself, so the loop
    // climbs the parents to the nearest Control. The result is null when nothing has the focus or
    // no ancestor is a Control.
    QGraphicsItem* item = _ui->view().graphics_scene()->focusItem();
    while (item && !qobject_cast<Control*>(item->toGraphicsObject())) item = item->parentItem();
    return item ? qobject_cast<Control*>(item->toGraphicsObject()) : nullptr;
  }
  static Label* error_line(SuggestionForm* form, const QString& name) {
    return qobject_cast<Label*>(NodePath::find_descendant(form, name));
  }

private slots:
  void initTestCase() { QVERIFY(_server.start()); }

  void init() {
    test_support::reset_home();
    // The draft outlives the forms, so without this the text typed in one test would show up in
    // the next.
    SuggestionForm::clear_draft();
    _ui = std::make_unique<TestViewport>(QSize(1280, 800));
    // The keyboard lift tests count on this canvas height of 800.
    _ui->view().set_canvas_size({1280, 800});
    _host_notes = new Notifications(_ui->root());
    _host_notes->setObjectName("HostNotes");
    _client = std::make_unique<GameClient>();
    _client->host = _server.host();
    _closed = _sent = 0;
  }
  void cleanup() {
    // The form goes first, while the client and the scene it refers to still exist. A form that
    // only awaits its deferred delete is covered too, since deleting an object drops its posted
    // events.
    if (_form) delete _form;
    _client.reset();
    _ui.reset();
    // The server was started once for the whole run, so it is reset here and not stopped.
    _server.reset();
  }

  // ---- The body and Send's rule ---------------------------------------------------------------

  void send_needs_ten_characters_once_trimmed_and_the_text_goes_as_typed() {
    SuggestionForm* form = open();
    // Nineteen characters as typed but nine once trimmed, one short of the minimum. Adding "j"
    // makes ten trimmed characters, so the second half of the test sees Send switch on.
    const QString spaced = QString(10, ' ') + "abcdefghi";
    form->set_text(spaced);
    QVERIFY(!form->can_send());
    QVERIFY(form->send_button()->is_disabled());
    QCOMPARE(form->send_button()->focus_mode(), Control::FOCUS_NONE);
    QVERIFY(qAbs(form->send_button()->modulate().alphaF() - SuggestionForm::DISABLED_ALPHA) < 0.01);
    // A disabled Send must also leave the list that the keyboard walks, or Tab would stop on a
    // button that cannot be used.
    QVERIFY(!form->focus_controls().contains(form->send_button()));
    form->set_text(spaced + "j");
    QVERIFY(form->can_send());
    QVERIFY(!form->send_button()->is_disabled());
    QCOMPARE(form->send_button()->modulate().alphaF(), 1.0);
    QCOMPARE(form->focus_controls().last(), static_cast<Control*>(form->send_button()));
    // Trimming serves the length check alone: the body still carries the ten leading spaces.
    QCOMPARE(form->request_body().value("text").toString(), spaced + "j");
  }

  void the_request_body_data() {
    QTest::addColumn<bool>("contact");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("game_id");
    QTest::addColumn<QVariantMap>("body");
    // The spaces at both ends are there to show that the text goes out untouched, while the
    // address in the first row loses its spaces and tab.
    const QString text = "  The bridge tile needs a tooltip  ";
    QTest::newRow("contact on, address trimmed")
        << true << "  ada@example.org \t"
        << ""
        << QVariantMap{{"kind", "bug"}, {"text", text}, {"contact_ok", true}, {"contact_email", "ada@example.org"}};
    QTest::newRow("contact on, empty field")
        << true << ""
        << "" << QVariantMap{{"kind", "bug"}, {"text", text}, {"contact_ok", true}, {"contact_email", ""}};
    // With contact off the contact_email key is missing altogether, not empty. Whole maps are
    // compared, so a stray key would fail the row.
    QTest::newRow("contact off keeps the address out")
        << false << "ada@example.org"
        << "" << QVariantMap{{"kind", "bug"}, {"text", text}, {"contact_ok", false}};
    // The one row with a match id. The others show that an empty game_id adds no key to the body.
    QTest::newRow("from a match") << false << ""
                                  << "g-42"
                                  << QVariantMap{
                                         {"kind", "bug"}, {"text", text}, {"contact_ok", false}, {"game_id", "g-42"}};
  }

  void the_request_body() {
    QFETCH(bool, contact);
    QFETCH(QString, email);
    QFETCH(QString, game_id);
    QFETCH(QVariantMap, body);
    SuggestionForm* form = open([&](SuggestionForm* f) { f->game_id = game_id; });
    form->set_kind("bug");
    form->set_text(body.value("text").toString());
    form->email_field()->set_text(email);
    // The click toggles the box, which starts unticked, so it is made just for the rows that want
    // contact on.
    if (contact) QVERIFY(_ui->click(form->contact_box()));
    QCOMPARE(form->contact_box()->is_pressed(), contact);
    QCOMPARE(form->request_body(), body);
  }

  void a_kind_outside_the_list_is_ignored() {
    SuggestionForm* form = open();
    form->set_kind("balance");
    // An unknown kind neither replaces the current one nor falls back to the default: "balance"
    // set before it stays.
    form->set_kind("wish");
    QCOMPARE(form->kind, QString("balance"));
    QVERIFY(_ui->click(form->kind_button("other")));
    QCOMPARE(form->kind, QString("other"));
    QCOMPARE(form->request_body().value("kind").toString(), QString("other"));
  }

  void the_counter_turns_red_above_the_maximum_and_send_stays_on_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("red");
    QTest::newRow("at the maximum") << 1000 << false;
    // The limit is inclusive: 1000 characters keep the caption colour and 1001 turn the counter
    // red.
    QTest::newRow("one above") << 1001 << true;
  }

  void the_counter_turns_red_above_the_maximum_and_send_stays_on() {
    QFETCH(int, length);
    QFETCH(bool, red);
    SuggestionForm* form = open();
    QCOMPARE(form->counter_text(), QString("0 / 1000"));
    form->set_text(QString(length, 'x'));
    QCOMPARE(form->counter_text(), QString("%1 / 1000").arg(length));
    QCOMPARE(form->counter_color(), red ? QColor(UiTokens::PARCHMENT_RED) : QColor(UiTokens::PARCHMENT_CAPTION));
    // Being over the maximum is a warning and does not block. The body then holds 1001 characters,
    // so nothing is cut off on the way out.
    QVERIFY(form->can_send());
    QCOMPARE(form->request_body().value("text").toString().size(), length);
  }

  void the_counter_counts_characters_not_code_units() {
    SuggestionForm* form = open();
    // The four bytes are one character outside the basic plane, which QString stores as two code
    // units. With the space and the six letters that makes 8 characters, while size() would say 9.
    form->set_text(QString::fromUtf8("\xF0\x9F\x8F\xB0 castle"));
    QCOMPARE(form->counter_text(), QString("8 / 1000"));
  }

  // ---- The draft ----------------------------------------------------------------------------------

  void what_was_typed_comes_back_in_the_next_form() {
    SuggestionForm* form = open([](SuggestionForm* f) { f->account_email = "ada@example.org"; });
    QCOMPARE(form->email_field()->text(), QString("ada@example.org"));
    QVERIFY(_ui->click(form->kind_button("balance")));
    QVERIFY(_ui->click(form->text_box()));
    _ui->type("Archers cost too little");
    QVERIFY(_ui->click(form->contact_box()));
    QVERIFY(_ui->click(form->email_field()));
    _ui->type(".uk");
    _ui->press(Qt::Key_Escape);
    QCOMPARE(_closed, 1);
    settle();
    QVERIFY(!_form);

    // The second form gets another account address on purpose: an address the player has edited
    // must win over the one from the account.
    form = open([](SuggestionForm* f) { f->account_email = "someone@else.org"; });
    QCOMPARE(form->kind, QString("balance"));
    QCOMPARE(form->text_box()->text(), QString("Archers cost too little"));
    QCOMPARE(form->counter_text(), QString("23 / 1000"));
    QVERIFY(form->contact_box()->is_pressed());
    QCOMPARE(form->email_field()->text(), QString("ada@example.org.uk"));
  }

  void an_address_only_filled_in_is_filled_in_again_from_the_account() {
    SuggestionForm* form = open([](SuggestionForm* f) { f->account_email = "ada@example.org"; });
    form->set_text("Something to say");
    QVERIFY(_ui->click(form->cancel_button()));
    QCOMPARE(_closed, 1);
    settle();
    // An address the player never touched is not kept in the draft. Keeping it would show the old
    // account's address after a change of account.
    QVERIFY(!SuggestionForm::draft().contains("email"));
    form = open([](SuggestionForm* f) { f->account_email = "grace@example.org"; });
    QCOMPARE(form->email_field()->text(), QString("grace@example.org"));
    QCOMPARE(form->text_box()->text(), QString("Something to say"));
  }

  void an_emptied_address_stays_empty_even_when_signed_in() {
    SuggestionForm* form = open([](SuggestionForm* f) { f->account_email = "ada@example.org"; });
    QVERIFY(_ui->click(form->email_field()));
    // Selecting everything and deleting it counts as an edit. The draft must therefore tell an
    // emptied address from one never edited, or the next form would fill the account's address in
    // again.
    form->email_field()->select_all();
    _ui->press(Qt::Key_Backspace);
    QCOMPARE(form->email_field()->text(), QString());
    form->cancel();
    settle();
    form = open([](SuggestionForm* f) { f->account_email = "ada@example.org"; });
    QCOMPARE(form->email_field()->text(), QString());
  }

  void an_accepted_send_starts_the_next_form_afresh() {
    _client->suggestion_hook = [](const QVariantMap&) { return accepted(); };
    SuggestionForm* form = open([](SuggestionForm* f) { f->account_email = "ada@example.org"; });
    form->set_kind("bug");
    form->set_text("The log skips round two");
    QVERIFY(_ui->click(form->contact_box()));
    QVERIFY(_ui->click(form->email_field()));
    // One typed letter makes the address an edited one, so it would come back in the next form if
    // the accepted send did not clear the draft.
    _ui->type("x");
    // waitFor() spins an event loop until the send has finished, so the results can be checked on
    // the next line.
    QCoro::waitFor(form->send());
    QCOMPARE(_sent, 1);
    QVERIFY(SuggestionForm::draft().isEmpty());
    settle();
    QCOMPARE(_host_notes->current_text(), SuggestionForm::THANKS);

    // With the draft empty, the defaults return: kind "idea", no text, contact off, and the
    // address taken from the new account.
    form = open([](SuggestionForm* f) { f->account_email = "grace@example.org"; });
    QCOMPARE(form->kind, QString("idea"));
    QCOMPARE(form->text_box()->text(), QString());
    QCOMPARE(form->counter_text(), QString("0 / 1000"));
    QVERIFY(!form->contact_box()->is_pressed());
    QCOMPARE(form->email_field()->text(), QString("grace@example.org"));
  }

  void a_refused_send_keeps_the_draft() {
    _client->suggestion_hook = [](const QVariantMap&) { return refused(422, "text", "Tell us a little more."); };
    SuggestionForm* form = open();
    // Exactly ten characters, the smallest text that can be sent, so the refusal comes from the
    // answer and not from the form's own rule.
    form->set_text("Ten chars!");
    QCoro::waitFor(form->send());
    QCOMPARE(_sent, 0);
    QCOMPARE(SuggestionForm::draft().value("text").toString(), QString("Ten chars!"));
    // After a refusal the form must be usable again at once, with busy cleared and Send enabled
    // for another try.
    QVERIFY(!form->busy);
    QVERIFY(form->can_send());
  }

  // ---- The server's answers -----------------------------------------------------------------------

  void field_names_map_to_error_lines_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key");
    // The one name that changes: "email" becomes contact_email, the key used in the body, so both
    // names lead to the same error line. The rest map to themselves.
    QTest::newRow("email") << "email"
                           << "contact_email";
    QTest::newRow("contact_email") << "contact_email"
                                   << "contact_email";
    QTest::newRow("text") << "text"
                          << "text";
    QTest::newRow("kind") << "kind"
                          << "kind";
    QTest::newRow("game_id") << "game_id"
                             << "game_id";
  }

  void field_names_map_to_error_lines() {
    QFETCH(QString, field);
    QFETCH(QString, key);
    QCOMPARE(SuggestionForm::_error_key(field), key);
  }

  void a_named_field_shows_its_message_below_it_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("line");
    QTest::newRow("email") << "email"
                           << "EmailError";
    QTest::newRow("text") << "text"
                          << "TextError";
    QTest::newRow("kind") << "kind"
                          << "KindError";
  }

  void a_named_field_shows_its_message_below_it() {
    QFETCH(QString, field);
    QFETCH(QString, line);
    _client->suggestion_hook = [field](const QVariantMap&) { return refused(422, field, "Not like that."); };
    SuggestionForm* form = open();
    form->set_text("Enough text to send");
    const double sheet_before = form->parchment()->frame_height();
    QCoro::waitFor(form->send());
    QCOMPARE(form->error_text(field), QString("Not like that."));
    QVERIFY(error_line(form, line)->isVisible());
    QCOMPARE(error_line(form, line)->text(), QString("Not like that."));
    // A message shown under its field must not appear a second time as a toast, neither from the
    // host nor from the form itself.
    QCOMPARE(_host_notes->current_kind(), QString());
    QCOMPARE(form->notes->current_kind(), QString());
    // The sheet takes its new height in deferred work, so measuring before this call could still
    // give the old one.
    settle();
    // The sheet grew to hold the line; the lines stay until the next send starts.
    QVERIFY(form->parchment()->frame_height() > sheet_before);
    // The second refusal names a field without a line of its own. That leaves the first line with
    // no new message, so its disappearance shows that starting a send clears old errors.
    _client->suggestion_hook = [](const QVariantMap&) { return refused(422, "other", "Later."); };
    QCoro::waitFor(form->send());
    QCOMPARE(form->error_text(field), QString());
    QVERIFY(!error_line(form, line)->isVisible());
  }

  void a_field_the_form_does_not_show_becomes_a_toast_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("toast");
    QTest::newRow("game_id") << "game_id" << 422 << "That match is over."
                             << "That match is over.";
    QTest::newRow("no field") << "" << 500 << "Server trouble."
                              << "Server trouble.";
    QTest::newRow("no answer") << "" << 0 << ""
                               << "Couldn't reach the server. Try again.";
  }

  void a_field_the_form_does_not_show_becomes_a_toast() {
    QFETCH(QString, field);
    QFETCH(int, code);
    QFETCH(QString, detail);
    QFETCH(QString, toast);
    _client->suggestion_hook = [=](const QVariantMap&) {
      // A default result has code 0 and no message, which stands for no answer at all; the form
      // then has to supply its own sentence.
      if (code == 0) return GameClient::RequestResult{};
      return refused(code, field, detail);
    };
    SuggestionForm* form = open();
    form->set_text("Enough text to send");
    QCoro::waitFor(form->send());
    settle();
    QCOMPARE(form->notes->current_kind(), QString("toast"));
    QCOMPARE(form->notes->current_text(), toast);
    // The toast replaces the error lines, so each of these names must report no message.
    for (const char* f : {"kind", "text", "email", "game_id"}) QCOMPARE(form->error_text(f), QString());
  }

  void an_error_line_wraps_at_the_inner_width_and_keeps_its_message() {
    const QString message =
        "This address cannot take mail from us: check the part after the at sign, and whether the name before it "
        "is spelt the way your provider spells it.";
    SuggestionForm* form = open();
    form->show_error("email", message);
    Label* line = error_line(form, "EmailError");
    QVERIFY(line->text().contains('\n'));
    // Each line break takes the place of one space, so turning the breaks back into spaces must
    // give the message again without a lost or doubled character.
    QCOMPARE(QString(line->text()).replace('\n', ' '), message);
    for (const QString& l : line->text().split('\n'))
      QVERIFY(UiTokens::text_width(l, line->text_font(), line->font_size()) <= SuggestionForm::INNER_WIDTH + 1);
    // The unwrapped message is kept beside the wrapped text, since the text itself now contains
    // breaks that belong to this width.
    QCOMPARE(line->property(Parchment::UNWRAPPED_META).toString(), message);
    // An empty message is how a line is cleared: it hides the label and error_text() goes back to
    // empty.
    form->show_error("email", "");
    QVERIFY(!line->isVisible());
    QCOMPARE(form->error_text("email"), QString());
  }

  // ---- Keyboard -----------------------------------------------------------------------------------

  void tab_skips_send_while_it_cannot_send() {
    SuggestionForm* form = open();
    QCOMPARE(focused(), static_cast<Control*>(form->text_box()));
    form->kind_button("idea")->setFocus(Qt::TabFocusReason);
    // Going backwards from the first control wraps to the last one that takes the focus. That is
    // Cancel here, because Send is disabled while the text is empty.
    _ui->press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), static_cast<Control*>(form->cancel_button()));
    _ui->press(Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<Control*>(form->kind_button("idea")));
    _ui->press(Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<Control*>(form->text_box()));
    _ui->press(Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<Control*>(form->email_field()));
    _ui->press(Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<Control*>(form->contact_box()));
    _ui->press(Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<Control*>(form->cancel_button()));
    // Right leads from Cancel to Send, but a disabled Send gives it nowhere to go. The same key
    // reaches Send once the text is long enough.
    _ui->press(Qt::Key_Right);
    QCOMPARE(focused(), static_cast<Control*>(form->cancel_button()));

    form->set_text("Long enough to send now");
    _ui->press(Qt::Key_Right);
    QCOMPARE(focused(), static_cast<Control*>(form->send_button()));
    _ui->press(Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<Control*>(form->kind_button("idea")));
    // The row: Left and Right walk it and stop at its ends.
    _ui->press(Qt::Key_Left);
    QCOMPARE(focused(), static_cast<Control*>(form->kind_button("idea")));
    for (int i = 0; i < 4; ++i) _ui->press(Qt::Key_Right);
    QCOMPARE(focused(), static_cast<Control*>(form->kind_button("other")));
    // Up from the row of kinds wraps round to the last control, which is Send now that it is
    // enabled.
    _ui->press(Qt::Key_Up);
    QCOMPARE(focused(), static_cast<Control*>(form->send_button()));
  }

  void enter_in_the_address_sends_and_the_focus_waits_on_cancel() {
    _server.force("/api/suggestions", 201, QVariantMap{{"id", 3}}, {}, 400);
    // The client gets a token beforehand and the form has no before_send step, so the key press
    // leads straight to the suggestion request.
    _client->use_token(_server.new_guest().value("token").toString());
    SuggestionForm* form = open();
    form->set_text("Please add a replay button");
    QVERIFY(_ui->click(form->email_field()));
    _ui->press(Qt::Key_Return);
    // These checks must come before QTRY_COMPARE, which runs the event loop and lets the answer
    // end the busy state.
    QVERIFY(form->busy);
    QCOMPARE(form->send_button()->text(), SuggestionForm::SENDING_TEXT);
    QVERIFY(form->send_button()->is_disabled());
    // The address field keeps the focus; Send was never focused.
    QCOMPARE(focused(), static_cast<Control*>(form->email_field()));
    QTRY_COMPARE(_sent, 1);
  }

  void send_by_keyboard_moves_the_focus_to_cancel_while_it_runs() {
    _server.force("/api/suggestions", 201, QVariantMap{{"id", 3}}, {}, 400);
    _client->use_token(_server.new_guest().value("token").toString());
    SuggestionForm* form = open();
    form->set_text("Please add a replay button");
    SettingsPanel::give_focus(form->send_button(), true);
    _ui->press(Qt::Key_Space);
    QVERIFY(form->busy);
    // Send becomes disabled while it holds the focus, so the focus has to move to a control that
    // still works.
    QCOMPARE(focused(), static_cast<Control*>(form->cancel_button()));
    QVERIFY(!SettingsPanel::ring_shown(form->cancel_button()));
    // Pressing Send again does nothing while the first send runs.
    form->send_button()->activate();
    QTRY_COMPARE(_sent, 1);
    QCOMPARE(_client->last_suggestion().value("text").toString(), QString("Please add a replay button"));
  }

  void a_click_beside_the_sheet_does_nothing() {
    // A button of the screen below, in the window's corner.
    auto* below = new Button("Below");
    below->set_rect({4, 4, 80, 40});
    _ui->root()->add_child(below);
    // Placed first among the root's children and added before the form opens, the button lies
    // under the form.
    _ui->root()->move_child(below, 0);
    QSignalSpy pressed(below, &Button::pressed);
    SuggestionForm* form = open();
    // The point lies inside the button's rectangle, which spans 4 to 84 across and 4 to 44 down.
    // The button stays unpressed because the form takes the click, and the form neither closes nor
    // loses its focus.
    _ui->click_at({30, 20});
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(_closed, 0);
    QVERIFY(_form);
    QCOMPARE(focused(), static_cast<Control*>(form->text_box()));
  }

  // ---- Keyboard lift ------------------------------------------------------------------------------

  void the_lift_rests_a_field_twelve_above_the_keyboard_data() {
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("keyboard");
    QTest::addColumn<double>("lift");
    // With a height of 800 the keyboard's top is at 500. The field must end 12 above it, at 488,
    // so 600 - 488 = 112.
    QTest::newRow("the field's bottom at 600") << 550.0 << 600.0 << 300.0 << 112.0;
    // The full lift would again be 112, but the field's top may not rise past 12, and 100 - 12 =
    // 88 is the smaller value.
    QTest::newRow("a top 100 below the form's top stops the rise") << 100.0 << 600.0 << 300.0 << 88.0;
    // The bottom at 400 is already above 488, so the result is 0 and never a negative lift that
    // would push the sheet down.
    QTest::newRow("a field above the keyboard stays") << 200.0 << 400.0 << 300.0 << 0.0;
    QTest::newRow("no keyboard") << 550.0 << 600.0 << 0.0 << 0.0;
  }

  void the_lift_rests_a_field_twelve_above_the_keyboard() {
    QFETCH(double, top);
    QFETCH(double, bottom);
    QFETCH(double, keyboard);
    QFETCH(double, lift);
    QCOMPARE(SuggestionForm::lift_for(800, 800, keyboard, top, bottom), lift);
  }

  void the_sheet_rises_while_a_field_has_the_focus_over_a_keyboard() {
    SuggestionForm* form = open([](SuggestionForm* f) { f->keyboard_height_override = 300; });
    QVERIFY(_ui->click(form->email_field()));
    // Measured before the next frame, while the sheet is still at rest. The expected lift and the
    // later return to this place both depend on it.
    const QRectF rest = form->email_field()->global_rect();
    _ui->frame();
    const double expected = SuggestionForm::lift_for(800, 800, 300, rest.top(), rest.bottom());
    QVERIFY(expected > 0);
    QCOMPARE(form->lift(), expected);
    QVERIFY(qAbs(form->email_field()->global_rect().bottom() - (rest.bottom() - expected)) < 0.01);
    // The strip along the bottom covers what the risen scrim left bare.
    QVERIFY(form->lift_scrim()->isVisible());
    QVERIFY(qAbs(form->lift_scrim()->global_rect().height() - expected) < 0.01);
    QCOMPARE(form->lift_scrim()->global_rect().bottom(), 800.0);
    // A second frame keeps the lift (it is measured without itself).
    _ui->frame();
    QCOMPARE(form->lift(), expected);

    // The focus leaves the fields: the sheet drops back.
    SettingsPanel::give_focus(form->cancel_button(), false);
    _ui->frame();
    QCOMPARE(form->lift(), 0.0);
    QVERIFY(!form->lift_scrim()->isVisible());
    QCOMPARE(form->email_field()->global_rect(), rest);
  }

  void on_a_phone_the_sheet_fits_and_toasts_grow_with_it() {
    _ui = std::make_unique<TestViewport>(QSize(1300, 585));
    _ui->view().set_canvas_size({1300, 585});
    // The old notifications hung on the root of the viewport just replaced, so the pointer has to
    // be renewed along with it.
    _host_notes = new Notifications(_ui->root());
    SuggestionForm* form = open([](SuggestionForm* f) { f->fit_scale = SuggestionForm::PHONE_FIT; });
    Parchment* sheet = form->parchment();
    const double scale = sheet->shown_scale();
    QVERIFY(scale > 0 && scale < 1);
    const QRectF stack = sheet->stack_rect();
    // The sheet with all that is stacked on it must keep the margin at the top and bottom of the
    // 585 high canvas, with one unit allowed for rounding.
    QVERIFY(stack.top() >= Parchment::FIT_MARGIN - 1 && stack.bottom() <= 585 - Parchment::FIT_MARGIN + 1);
    form->notes->push_toast("Couldn't reach the server. Try again.");
    settle();
    // A sheet drawn smaller than life leaves the toasts at their own size.
    QCOMPARE(form->notes->overlay_shown_scale(), 1.0);
  }

  // ---- Against the stand-in server ----------------------------------------------------------------

  void a_send_to_the_server_is_refused_under_a_field_then_accepted() {
    App app;
    app.client = _client.get();
    SuggestionForm* form =
        open([&](SuggestionForm* f) { f->before_send = [&app] { return app._suggestion_session(); }; });
    form->set_kind("bug");
    form->set_text("The ribbon hides the board");
    QVERIFY(_ui->click(form->contact_box()));
    QVERIFY(_ui->click(form->email_field()));
    _ui->type("nobody");
    QVERIFY(_ui->click(form->send_button()));
    QTRY_VERIFY(!form->busy);
    // The title's step made a guest first; the server did not like the address.
    QCOMPARE(app.steps, 1);
    QVERIFY(!app.profile.isEmpty());
    QVERIFY(!form->error_text("email").isEmpty());
    // Both names are turned into the same key, so either one reads the same line.
    QCOMPARE(form->error_text("contact_email"), form->error_text("email"));
    QCOMPARE(_sent, 0);
    QCOMPARE(SuggestionForm::draft().value("email").toString(), QString("nobody"));

    QVERIFY(_ui->click(form->email_field()));
    _ui->type("@example.org");
    QVERIFY(_ui->click(form->send_button()));
    QTRY_COMPARE(_sent, 1);
    // The step runs before each send, but the second time it finds the profile and returns without
    // making another guest.
    QCOMPARE(app.steps, 2);
    QVERIFY(SuggestionForm::draft().isEmpty());
    const QVariantMap seen = _server.seen("/api/suggestions");
    // The request must carry the token of the guest made by the step, not go out without one.
    QCOMPARE(seen.value("bearer").toString(), _client->token());
    const QVariantMap body = QJsonDocument::fromJson(seen.value("body").toString().toUtf8()).toVariant().toMap();
    QCOMPARE(body, (QVariantMap{{"kind", "bug"},
                                {"text", "The ribbon hides the board"},
                                {"contact_ok", true},
                                {"contact_email", "nobody@example.org"}}));
    settle();
    QCOMPARE(_host_notes->current_text(), SuggestionForm::THANKS);
  }

  void a_guest_step_that_fails_stops_the_send_quietly() {
    // Makes the guest request fail, so start_guest() yields an empty player and the step returns
    // false.
    _server.force("/api/players", 503, QVariantMap{{"detail", "Down for a moment"}});
    App app;
    app.client = _client.get();
    QStringList failures;
    connect(_client.get(), &GameClient::action_failed, this, [&](const QString& m) { failures << m; });
    SuggestionForm* form =
        open([&](SuggestionForm* f) { f->before_send = [&app] { return app._suggestion_session(); }; });
    form->set_text("Long enough to send");
    QVERIFY(_ui->click(form->send_button()));
    QTRY_VERIFY(!form->busy);
    // The failure is reported once, through the client's signal that the shell turns into a toast.
    // A toast from the form as well would say it twice.
    QCOMPARE(failures.size(), 1);
    QCOMPARE(form->notes->current_kind(), QString());
    QVERIFY(_server.seen("/api/suggestions").isEmpty());
    QVERIFY(form->can_send());
  }

  // ---- Closing while a send runs ------------------------------------------------------------------

  void a_form_freed_while_its_send_runs_touches_nothing() {
    LogCapture log;
    _client->use_token(_server.new_guest().value("token").toString());
    _server.force("/api/suggestions", 201, QVariantMap{{"id", 9}}, {}, 300);
    SuggestionForm* form = open();
    form->set_text("Freed before the answer");
    QVERIFY(_ui->click(form->send_button()));
    QVERIFY(form->busy);
    _ui->press(Qt::Key_Escape);
    QCOMPARE(_closed, 1);
    settle();
    QVERIFY(!_form);
    // The server accepts after the form is gone: the answer is dropped.
    QTRY_COMPARE(log.events("suggestion_sent").size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(_sent, 0);
    // An accepted send normally empties the draft, but that is the form's work, and the form was
    // gone, so the text is kept.
    QCOMPARE(SuggestionForm::draft().value("text").toString(), QString("Freed before the answer"));
  }

  void a_form_taken_out_of_the_tree_while_its_send_runs_shows_nothing() {
    LogCapture log;
    _client->use_token(_server.new_guest().value("token").toString());
    _server.force("/api/suggestions", 422, QVariantMap{{"field", "game_id"}, {"detail", "Gone."}}, {}, 300);
    SuggestionForm* form = open();
    QSignalSpy sent(form, &SuggestionForm::sent);
    form->set_text("Removed before the answer");
    QVERIFY(_ui->click(form->send_button()));
    // Out of the scene but not deleted, so the send can still finish and clear busy. The refusal
    // names game_id, which would give a toast in a form still shown. cleanup() frees the form
    // through _form.
    _ui->view().graphics_scene()->removeItem(form);
    QTRY_VERIFY(!form->busy);
    QCoreApplication::processEvents();
    QCOMPARE(sent.count(), 0);
    QCOMPARE(form->notes->current_kind(), QString());
    QCOMPARE(form->notes->waiting_kinds(), QStringList());
  }

  void a_form_freed_during_the_guest_step_touches_nothing() {
    auto done = std::make_shared<bool>(false);
    SuggestionForm* form = open([done](SuggestionForm* f) {
      // A step that outlives the form: it holds its own state.
      f->before_send = [done]() -> QCoro::Task<bool> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        *done = true;
        co_return true;
      };
    });
    form->set_text("Freed during the step");
    QVERIFY(_ui->click(form->send_button()));
    QVERIFY(form->busy);
    // Closes the form while the step is still in its 100 ms sleep, so the step ends after settle()
    // has freed the form.
    form->cancel();
    settle();
    QVERIFY(!_form);
    QTRY_VERIFY(*done);
    QCoreApplication::processEvents();
    // The step ended with true, which would normally start the request, but no form is left to
    // send it.
    QVERIFY(_client->last_suggestion().isEmpty());
  }
};

// The test class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included at the end of that same file.
QTEST_MAIN(TestSuggestionForm)
#include "test_suggestion_form.moc"
