#include <QFile>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <memory>

#include "account/ProfileEditor.h"
#include "account/SignInDrawer.h"
#include "core/FrameClock.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "core/log/Log.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/LineEdit.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileCard.h"
#include "net/GameClient.h"
#include "support/LogCapture.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

// The log test searches the log for this text, so it has to be something that no log line would
// hold by chance.
const QString PASSWORD = QStringLiteral("hunter2-swordfish");
// Counts up over the whole run and is not reset in init(), so two tests can't be given the same
// address.
int g_serial = 0;

// A new address on every call: the stand-in server keeps its accounts for the whole run.
QString fresh_email() { return QStringLiteral("player%1@example.org").arg(++g_serial); }

}  // namespace

// The sign-in drawer and its profile editor, driven as the shell drives them
// (fields set, into the tree, open) against the stand-in server: first focus,
// the guest path, the delete confirmation, account creation with a rejected
// field, sign-out, the name check's delay and serial, owned and locked
// cosmetics, grid keys, the log, and one whole account's life.
class TestSignInDrawer : public QObject {
  Q_OBJECT

  StandInServer _server;
  // Owns the scene that the drawers are added to; made anew for every test.
  std::unique_ptr<TestViewport> _ui;
  // The drawer gets this as a raw pointer, so the client has to outlive it; cleanup() keeps that
  // order.
  std::unique_ptr<GameClient> _client;
  // Turns null when a test deletes the drawer itself, so the delete in cleanup() then does
  // nothing.
  QPointer<SignInDrawer> _drawer;
  // Names of the drawer's signals in the order they came. Tests compare the whole list, so an
  // extra or a missing signal fails as well as a wrong one.
  QStringList _signals;
  // The texts of the toasts, one for each "toast" entry in _signals.
  QStringList _toasts;

  // Client and profile are set before the drawer enters the tree, and the signals are connected
  // before it opens, so that one sent while opening is recorded too. A test that wants a second
  // drawer deletes the first, as _drawer keeps only the latest.
  SignInDrawer* open(const QString& state, const QString& email = {}, const QVariantMap& profile = {}) {
    auto* drawer = new SignInDrawer();
    drawer->client = _client.get();
    drawer->profile = PlayerProfileView(profile);
    _ui->root()->add_child(drawer);
    connect(drawer, &SignInDrawer::closed, this, [this] { _signals << "closed"; });
    connect(drawer, &SignInDrawer::finished, this, [this] { _signals << "finished"; });
    connect(drawer, &SignInDrawer::session_changed, this, [this] { _signals << "session_changed"; });
    connect(drawer, &SignInDrawer::account_deleted, this, [this] { _signals << "account_deleted"; });
    connect(drawer, &SignInDrawer::toast_requested, this, [this](const QString& m) {
      _signals << "toast";
      _toasts << m;
    });
    // The last argument is false here; the slide test passes true to watch the panel move in.
    drawer->open(state, email, false);
    // Runs what opening left queued on the frame clock, before the test looks at the drawer.
    FrameClock::instance().flush_deferred();
    _drawer = drawer;
    return drawer;
  }
  // The scene's focus item may be a plain item inside a control, so this climbs the parents to the
  // nearest Control. For an item that is no QGraphicsObject, toGraphicsObject() gives null, the
  // cast gives null too and the climb goes on. The result is null when nothing has focus or no
  // ancestor is a Control.
  Control* focused() const {
    QGraphicsItem* item = _ui->view().graphics_scene()->focusItem();
    while (item && !qobject_cast<Control*>(item->toGraphicsObject())) item = item->parentItem();
    return item ? qobject_cast<Control*>(item->toGraphicsObject()) : nullptr;
  }
  // An account on the server, made over its API.
  QVariantMap make_account(const QString& email) {
    // This goes past _client, so the account exists on the server while the client stays signed
    // out.
    return _server.call("POST", "/api/accounts", {{"email", email}, {"password", PASSWORD}});
  }
  // Callers pass the result of a qobject_cast, which is null when the control is no Button; the
  // first check then leaves this helper before b is used.
  void press(Button* b) {
    QVERIFY(b);
    QVERIFY(b->isVisible());
    // Sets the button off directly, without a mouse event. Tests that want a real click at the
    // control's place use _ui->click() instead.
    b->activate();
  }

  // A sign-in the stand-in answers only after 300 ms (with a rejection), so
  // the drawer stays busy while the test looks at it.
  SignInDrawer* sign_in_held_back() {
    // The forced answer has to be in place before the form is sent. Its "field" value is what puts
    // the message under the password field rather than elsewhere.
    _server.force("/api/sessions", 422, QVariantMap{{"detail", "Wrong e-mail or password."}, {"field", "password"}}, {},
                  300);
    SignInDrawer* d = open(SignInDrawer::STATE_SIGNIN, "ada@example.org");
    d->password_field()->set_text(PASSWORD);
    // The helper returns with the request still running, so callers check busy() first and have
    // 300 ms for what they want to see.
    press(d->form_primary());
    return d;
  }

private slots:
  // The server starts once for all tests; between them, cleanup() only resets it.
  void initTestCase() { QVERIFY(_server.start()); }

  void init() {
    // The home is reset before the client is built, and the client gets its host before a test can
    // send a request.
    test_support::reset_home();
    _ui = std::make_unique<TestViewport>(QSize(1440, 900));
    // The canvas matches the viewport's size, so pixel positions in the tests, such as 1440 for
    // the right edge, hold without scaling.
    _ui->view().set_canvas_size({1440, 900});
    _client = std::make_unique<GameClient>();
    _client->host = _server.host();
    _signals.clear();
    _toasts.clear();
  }
  void cleanup() {
    // The drawer goes first because it holds a raw pointer to the client and sits in the
    // viewport's tree, both of which are destroyed next.
    delete _drawer;
    _client.reset();
    _ui.reset();
    _server.reset();
  }

  // ---- Opening ------------------------------------------------------------------------------

  void opened_in_signin_with_a_remembered_email_the_password_has_focus() {
    // With the address filled in, the password is the next thing to type. Without one, as in the
    // second half, the focus starts in the e-mail field.
    SignInDrawer* d = open(SignInDrawer::STATE_SIGNIN, "ada@example.org");
    QCOMPARE(d->email_field()->text(), QStringLiteral("ada@example.org"));
    QCOMPARE(focused(), static_cast<Control*>(d->password_field()));
    QCOMPARE(d->title_label()->text(), QStringLiteral("Sign in"));
    QVERIFY(d->control_named("GuestFoot")->isVisible());
    // Two drawers in one tree would compete for the scene's single focus item.
    delete d;
    SignInDrawer* empty = open(SignInDrawer::STATE_SIGNIN);
    QCOMPARE(focused(), static_cast<Control*>(empty->email_field()));
  }

  // The names are looked up with control_named() and the result is used without a null check. A
  // control listed as hidden must therefore exist in that state and merely be invisible.
  void each_state_shows_its_title_and_controls_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("first") << "first"
                           << "Jump in"
                           << "Step 1 of 2" << QStringList{"Close", "JumpLine", "GuestPrimary", "HaveRow", "NewRow"}
                           << QStringList{"Back", "EmailGroup", "FormPrimary", "GuestFoot", "ProfileFoot", "Preview"};
    QTest::newRow("create") << "create"
                            << "Create account"
                            << "Step 1 of 2"
                            << QStringList{"EmailGroup", "PasswordGroup", "Hint", "FormPrimary", "NewRow"}
                            << QStringList{"GuestPrimary", "GuestFoot", "GuestDelete", "NameGroup"};
    // The empty step stands for a hidden step label: the test reads a label that isn't visible as
    // an empty string.
    QTest::newRow("profile") << "profile"
                             << "Profile"
                             << "" << QStringList{"Close",   "NameGroup",     "Cosmetics", "ProfileFoot",
                                                  "SignOut", "DeleteAccount", "Preview"}
                             << QStringList{"Back", "Step", "EmailGroup", "Later"};
  }
  void each_state_shows_its_title_and_controls() {
    QFETCH(QString, state);
    QFETCH(QString, title);
    QFETCH(QString, step);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    // All rows use the same full account. That is why "create" lists GuestDelete as hidden; the
    // guest's view of that state has its own test.
    SignInDrawer* d = open(state, {}, {{"username", "Ada"}, {"is_guest", false}});
    QCOMPARE(d->title_label()->text(), title);
    QCOMPARE(d->step_label()->isVisible() ? d->step_label()->text() : QString(), step);
    for (const QString& name : shown) QVERIFY2(d->control_named(name)->isVisible(), qPrintable(name));
    for (const QString& name : hidden) QVERIFY2(!d->control_named(name)->isVisible(), qPrintable(name));
  }

  // ---- Guest ----------------------------------------------------------------------------------

  void guest_back_and_guest_again_registers_once() {
    // Capturing starts before the first click, so that the registration event is among the
    // records.
    LogCapture log;
    SignInDrawer* d = open(SignInDrawer::STATE_FIRST);
    QVERIFY(_ui->click(d->control_named("GuestPrimary")));
    QTRY_COMPARE(d->state(), SignInDrawer::STATE_STEP2);
    QCOMPARE(d->step2_path(), SignInDrawer::PATH_GUEST);
    QCOMPARE(_signals, QStringList{"session_changed"});
    QCOMPARE(d->profile_primary()->text(), QStringLiteral("Play"));
    QCOMPARE(focused(), static_cast<Control*>(d->editor()->name_field()));
    QVERIFY(d->editor()->name_text().startsWith("Guest"));
    QVERIFY(_ui->click(d->back_button()));
    QCOMPARE(d->state(), SignInDrawer::STATE_FIRST);
    QVERIFY(_ui->click(d->control_named("GuestPrimary")));
    // Compared without waiting: the guest exists by now, so step 2 has to appear with no round
    // trip to the server.
    QCOMPARE(d->state(), SignInDrawer::STATE_STEP2);
    QCOMPARE(log.events("guest_registered").size(), 1);
    QCOMPARE(_signals, QStringList{"session_changed"});
    // Play sends all four keys although nothing changed.
    press(d->profile_primary());
    // The first session_changed is from registering the guest; the second and "finished" come from
    // Play saving the profile.
    QTRY_COMPARE(_signals, (QStringList{"session_changed", "session_changed", "finished"}));
    const QVariantMap body = Rec::parse_object(_server.seen("/api/players/me").value("body").toString().toUtf8());
    // A QVariantMap keeps its keys sorted, so the expected list is alphabetical whatever order the
    // keys were sent in.
    QCOMPARE(QStringList(body.keys()), (QStringList{"avatar", "banner", "frame", "username"}));
  }

  // ---- Delete ---------------------------------------------------------------------------------

  void delete_needs_the_word_exactly_data() {
    // Blanks around the word are forgiven; another letter case or an extra letter is not.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("blanks around") << " DELETE " << true;
    QTest::newRow("exact") << "DELETE" << true;
    QTest::newRow("lower case") << "delete" << false;
    QTest::newRow("mixed case") << "Delete" << false;
    QTest::newRow("one more") << "DELETEX" << false;
    QTest::newRow("empty") << "" << false;
  }
  void delete_needs_the_word_exactly() {
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    SignInDrawer* d = open(SignInDrawer::STATE_PROFILE, {}, {{"username", "Ada"}, {"is_guest", false}});
    press(qobject_cast<Button*>(d->control_named("DeleteAccount")));
    QCOMPARE(d->state(), SignInDrawer::STATE_DELETE);
    QCOMPARE(focused(), static_cast<Control*>(d->confirm_field()));
    QCOMPARE(d->delete_text()->text(), SignInDrawer::DELETE_TEXT_ACCOUNT);
    // type() sends keys to whatever has focus, so this relies on the focus check above. The
    // "empty" row sends no key and tests the field as it opens.
    _ui->type(typed);
    QCOMPARE(d->delete_enabled(), enabled);
    QCOMPARE(d->delete_primary()->is_disabled(), !enabled);
    // Until the word is right, the delete button is not just disabled but left out of the focus
    // chain, so the chain changes while the user types.
    QCOMPARE(d->focus_controls().contains(d->delete_primary()), enabled);
    d->go_back();
    QCOMPARE(d->state(), SignInDrawer::STATE_PROFILE);
  }

  void a_guest_sees_guest_delete_and_the_guest_warning() {
    // Guests are opened in create rather than profile, so this is where their delete button has to
    // be offered. It comes last in the focus chain.
    SignInDrawer* d = open(SignInDrawer::STATE_CREATE, {}, {{"username", "Guest 9"}, {"is_guest", true}});
    QVERIFY(d->control_named("GuestDelete")->isVisible());
    QCOMPARE(d->focus_controls().last(), d->control_named("GuestDelete"));
    press(qobject_cast<Button*>(d->control_named("GuestDelete")));
    QCOMPARE(d->delete_text()->text(), SignInDrawer::DELETE_TEXT_GUEST);
    // A profile without is_guest counts as an account inside the drawer.
    delete d;
    SignInDrawer* other = open(SignInDrawer::STATE_CREATE, {}, {{"username", "Ada"}});
    QVERIFY(!other->control_named("GuestDelete")->isVisible());
  }

  // ---- Creating an account ----------------------------------------------------------------------

  void continue_with_empty_fields_and_a_rejected_email_returns_to_create() {
    // Continue does not check the fields: empty ones get through to step 2, and no name is filled
    // in because there is no profile to take it from.
    SignInDrawer* d = open(SignInDrawer::STATE_CREATE);
    QCOMPARE(d->form_primary()->text(), QStringLiteral("Continue"));
    press(d->form_primary());
    QCOMPARE(d->state(), SignInDrawer::STATE_STEP2);
    QCOMPARE(d->step2_path(), SignInDrawer::PATH_ACCOUNT);
    QCOMPARE(d->editor()->name_text(), QString());
    QCOMPARE(d->profile_primary()->text(), QStringLiteral("Create account"));
    d->go_back();
    QCOMPARE(d->state(), SignInDrawer::STATE_CREATE);

    d->email_field()->set_text("not-an-address");
    d->password_field()->set_text(PASSWORD);
    press(d->form_primary());
    QCOMPARE(d->state(), SignInDrawer::STATE_STEP2);
    // Only this press sends the address off to be judged. The rejection then leads from step 2
    // back to create, where the e-mail field is.
    press(d->profile_primary());
    QTRY_VERIFY(!d->busy());
    QCOMPARE(d->state(), SignInDrawer::STATE_CREATE);
    QVERIFY(d->email_error()->isVisible());
    QCOMPARE(d->email_error()->text(), QStringLiteral("Enter a valid e-mail address."));
    QCOMPARE(d->email_field()->text(), QStringLiteral("not-an-address"));
    // Both inputs survive the return, so the user has to correct just the address.
    QCOMPARE(d->password_field()->text(), PASSWORD);
    // The typing below depends on this focus as well.
    QCOMPARE(focused(), static_cast<Control*>(d->email_field()));
    QVERIFY(_signals.isEmpty());
    // Typing clears the error line.
    _ui->type("x");
    QVERIFY(!d->email_error()->isVisible());
  }

  void rejections_route_to_their_field_or_a_toast() {
    // The rejections are emitted on the client directly, with no request. The profile state
    // matters: its e-mail group is hidden, so an "email" rejection becomes a toast here, while in
    // create it appears under the field.
    SignInDrawer* d = open(SignInDrawer::STATE_PROFILE, {}, {{"username", "Ada"}, {"is_guest", false}});
    emit _client->field_rejected("email", "Nope.");
    QCOMPARE(_toasts, QStringList{"Nope."});
    // A rejected cosmetic unfolds its section, as the error would otherwise sit in a folded one.
    emit _client->field_rejected("frame", "You don't own that frame.");
    QCOMPARE(d->editor()->open_section(), QStringLiteral("frame"));
    QCOMPARE(d->editor()->section_error("frame"), QStringLiteral("You don't own that frame."));
    emit _client->field_rejected("name", "That name is taken.");
    QCOMPARE(d->editor()->name_error()->text(), QStringLiteral("That name is taken."));
    QCOMPARE(focused(), static_cast<Control*>(d->editor()->name_field()));
    // The name field answers to "name". The profile's own key "username" is not routed to it and
    // ends up as a toast.
    emit _client->field_rejected("username", "Odd.");
    QCOMPARE(_toasts, (QStringList{"Nope.", "Odd."}));
  }

  // ---- Sign in and out ----------------------------------------------------------------------------

  void sign_out_leaves_the_drawer_in_signin_with_the_email_and_no_password() {
    const QString email = fresh_email();
    make_account(email);
    SignInDrawer* d = open(SignInDrawer::STATE_SIGNIN, email);
    d->password_field()->set_text("wrong password");
    press(d->form_primary());
    QTRY_VERIFY(!d->busy());
    // A rejected sign-in keeps the typed password; only a successful one empties the field, as
    // checked further down.
    QCOMPARE(d->password_field()->text(), QStringLiteral("wrong password"));
    QVERIFY(d->password_error()->isVisible());
    d->password_field()->set_text(PASSWORD);
    // The second try goes in by keyboard instead of the button, so both ways of submitting are
    // covered.
    _ui->press(Qt::Key_Return);
    QTRY_COMPARE(_signals, (QStringList{"session_changed", "finished"}));
    QCOMPARE(d->password_field()->text(), QString());
    delete d;

    _signals.clear();
    // No e-mail is passed in, so the address seen after signing out has to be the one the client
    // remembered from the sign-in.
    d = open(SignInDrawer::STATE_PROFILE, {}, _client->player());
    press(qobject_cast<Button*>(d->control_named("SignOut")));
    QTRY_COMPARE(_signals, QStringList{"session_changed"});
    QCOMPARE(d->state(), SignInDrawer::STATE_SIGNIN);
    QCOMPARE(d->email_field()->text(), email);
    QCOMPARE(d->password_field()->text(), QString());
    QVERIFY(d->profile.is_empty());
    QCOMPARE(focused(), static_cast<Control*>(d->password_field()));

    // With no e-mail remembered it shows first, folded.
    delete d;
    _signals.clear();
    // waitFor() runs the event loop until the coroutine ends, so the client has its guest before
    // the drawer opens.
    QVERIFY(!QCoro::waitFor(_client->start_guest()).isEmpty());
    // Clears the address remembered from the sign-in above; with it, signing out would lead to the
    // sign-in state again.
    _client->save_email({});
    d = open(SignInDrawer::STATE_PROFILE, {}, _client->player());
    press(qobject_cast<Button*>(d->control_named("SignOut")));
    QTRY_COMPARE(_signals, QStringList{"session_changed"});
    QCOMPARE(d->state(), SignInDrawer::STATE_FIRST);
    QVERIFY(!d->signin_open());
    QVERIFY(!d->email_field()->isVisible());
  }

  void escape_in_a_field_goes_back_and_the_dim_closes() {
    SignInDrawer* d = open(SignInDrawer::STATE_CREATE);
    press(d->form_primary());
    QCOMPARE(focused(), static_cast<Control*>(d->editor()->name_field()));
    // Escape takes one step back here and does not close the drawer, hence the empty signal list
    // after it.
    _ui->press(Qt::Key_Escape);
    QCOMPARE(d->state(), SignInDrawer::STATE_CREATE);
    QVERIFY(_signals.isEmpty());
    press(d->form_primary());
    // The panel sits at the right edge, so x = 100 hits the dim as long as the panel is narrower
    // than 1340 of the 1440 pixels. This closes from step 2 directly, without going back through
    // create.
    _ui->click_at(QPointF(100, 450));
    QCOMPARE(_signals, QStringList{"closed"});
  }

  void while_a_request_runs_only_closing_and_moving_stay_live() {
    SignInDrawer* d = sign_in_held_back();
    QVERIFY(d->busy());
    // These two would start another request. CreateLink only changes the state, so it stays usable
    // below.
    for (const char* name : {"FormPrimary", "GuestSecondary"})
      QVERIFY2(qobject_cast<Button*>(d->control_named(name))->is_disabled(), name);
    QVERIFY(!d->close_button()->is_disabled());
    QVERIFY(!qobject_cast<Button*>(d->control_named("CreateLink"))->is_disabled());
    _ui->press(Qt::Key_Escape);
    QCOMPARE(_signals, QStringList{"closed"});
    // The test only records "closed" and keeps the drawer, so the late rejection still arrives and
    // has to free the buttons and show its error.
    QTRY_VERIFY(!d->busy());
    QVERIFY(!d->form_primary()->is_disabled());
    QCOMPARE(d->password_error()->text(), QStringLiteral("Wrong e-mail or password."));
    QCOMPARE(d->password_field()->text(), PASSWORD);
  }

  // The chain's links name every stop; Tab passes over the ones a running
  // request disabled instead of stopping at the field before them.
  void tab_passes_over_the_buttons_a_running_request_disabled() {
    // The chain is close, e-mail, password, FormPrimary, CreateLink, GuestSecondary. With the two
    // request buttons disabled, Tab goes from password to CreateLink and then wraps to close;
    // Shift+Tab takes the same way back.
    SignInDrawer* d = sign_in_held_back();
    QVERIFY(d->busy());
    d->password_field()->grab_focus();
    _ui->press(Qt::Key_Tab);
    QCOMPARE(focused(), d->control_named("CreateLink"));
    _ui->press(Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<Control*>(d->close_button()));
    _ui->press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), d->control_named("CreateLink"));
    _ui->press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), static_cast<Control*>(d->password_field()));
    // Waits for the held-back answer, so that it doesn't arrive while the test is being torn down.
    QTRY_VERIFY(!d->busy());
  }

  void back_from_step2_keeps_what_was_typed_and_edits_are_refilled() {
    // Create keeps its fields, while step 2 is filled from the profile on each entry. So
    // "Somebody" and the dragon are dropped, and the avatar falls back to the knight, as this
    // profile names none.
    SignInDrawer* d = open(SignInDrawer::STATE_CREATE, {}, {{"username", "Guest 7"}, {"is_guest", true}});
    d->email_field()->set_text("ada@example.org");
    d->password_field()->set_text(PASSWORD);
    press(d->form_primary());
    QCOMPARE(d->editor()->name_text(), QStringLiteral("Guest 7"));
    d->editor()->set_name_text("Somebody");
    d->editor()->cell_for("avatar", "dragon")->activate();
    press(d->back_button());
    QCOMPARE(d->state(), SignInDrawer::STATE_CREATE);
    QCOMPARE(d->email_field()->text(), QStringLiteral("ada@example.org"));
    QCOMPARE(d->password_field()->text(), PASSWORD);
    press(d->form_primary());
    QCOMPARE(d->editor()->name_text(), QStringLiteral("Guest 7"));
    QCOMPARE(d->editor()->pick("avatar"), QStringLiteral("knight"));
  }

  void tab_walks_the_state_s_chain_and_wraps() {
    SignInDrawer* d = open(SignInDrawer::STATE_SIGNIN, "ada@example.org");
    const QList<Control*> chain = d->focus_controls();
    QCOMPARE(chain, (QList<Control*>{d->close_button(), d->email_field(), d->password_field(), d->form_primary(),
                                     d->control_named("CreateLink"), d->control_named("GuestSecondary")}));
    QCOMPARE(focused(), static_cast<Control*>(d->password_field()));
    _ui->press(Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<Control*>(d->form_primary()));
    _ui->press(Qt::Key_Tab);
    QCOMPARE(focused(), d->control_named("CreateLink"));
    _ui->press(Qt::Key_Down);
    QCOMPARE(focused(), d->control_named("GuestSecondary"));
    // The last stop has nothing to its right, so the focus stays; only Tab wraps round to the
    // close button.
    _ui->press(Qt::Key_Right);
    QCOMPARE(focused(), d->control_named("GuestSecondary"));
    _ui->press(Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<Control*>(d->close_button()));
    _ui->press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), d->control_named("GuestSecondary"));
    d->email_field()->grab_focus();
    _ui->press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), static_cast<Control*>(d->close_button()));
    // Down and Up walk the chain from a field as well.
    d->email_field()->grab_focus();
    _ui->press(Qt::Key_Down);
    QCOMPARE(focused(), static_cast<Control*>(d->password_field()));
    _ui->press(Qt::Key_Up);
    QCOMPARE(focused(), static_cast<Control*>(d->email_field()));
    // Checks the links themselves, not just key handling. The modulus joins the ends: with six
    // stops, the one at index 5 has to lead to index 0.
    for (int i = 0; i < chain.size(); ++i) QCOMPARE(chain[i]->find_next_focus(true), chain[(i + 1) % chain.size()]);
  }

  void the_drawer_slides_in_from_the_right() {
    // Built by hand because open() passes false for the animation. _drawer is set so that
    // cleanup() still deletes it.
    auto* d = new SignInDrawer();
    _ui->root()->add_child(d);
    _drawer = d;
    d->open(SignInDrawer::STATE_FIRST, {}, true);
    QCOMPARE(d->slide(), 0.0);
    // At the start the panel's left edge lies on the canvas's right edge, just out of sight.
    QCOMPARE(d->panel()->global_rect().left(), 1440.0);
    _ui->frame(100);
    // More than half the way is done after 100 ms and all of it after 200 ms, so the test pins the
    // rough pace and not the exact curve.
    QVERIFY(d->slide() > 0.5 && d->slide() < 1.0);
    _ui->frame(100);
    QCOMPARE(d->slide(), 1.0);
    QCOMPARE(d->panel()->global_rect().left(), 1440.0 - SignInDrawer::WIDTH);
  }

  // ---- The name check ---------------------------------------------------------------------------

  void the_name_check_waits_for_a_pause_and_drops_a_late_answer() {
    SignInDrawer* d = open(SignInDrawer::STATE_PROFILE, {}, {{"username", "Ada"}, {"is_guest", false}});
    ProfileEditor* e = d->editor();
    QSignalSpy done(e, &ProfileEditor::name_check_done);
    QCOMPARE(focused(), static_cast<Control*>(e->name_field()));
    _ui->type("x");
    // Typing restarts the wait. After "y" and 300 ms, 500 ms have passed since "x", yet the check
    // still waits; 150 ms more bring it to 450 ms after "y" and it goes out. The delay therefore
    // has to lie between 300 and 450 ms after the last key.
    _ui->frame(200);
    _ui->type("y");
    _ui->frame(300);
    QVERIFY(e->name_check_waiting());
    QCOMPARE(done.count(), 0);
    _ui->frame(150);
    QVERIFY(!e->name_check_waiting());
    QTRY_COMPARE(done.count(), 1);
    // The signal's argument tells whether the answer was used: true here, false for the late one
    // below.
    QCOMPARE(done.at(0).at(0).toBool(), true);
    // Shows that the query carries the finished text and not the state after the first key.
    QCOMPARE(_server.seen("/api/players/name-available").value("query").toString(), QStringLiteral("?name=Adaxy"));
    QVERIFY(e->available_label()->isVisible());
    QCOMPARE(e->preview_card()->host_name(), QStringLiteral("Adaxy"));

    // An answer that arrives after a further edit is not shown, even when the
    // text reads the same again.
    _server.force("/api/players/name-available", 200,
                  QVariantMap{{"name", "Adaxyz"}, {"available", false}, {"reason", "That name is taken."}}, {}, 300);
    _ui->type("z");
    // Long enough for the check to go out, while its answer is held back for 300 ms. Backspace and
    // "z" then restore the same text, so comparing names could not tell that the answer is
    // outdated.
    _ui->frame(450);
    QVERIFY(!e->name_check_waiting());
    _ui->press(Qt::Key_Backspace);
    _ui->type("z");
    QTRY_COMPARE(done.count(), 2);
    QCOMPARE(done.at(1).at(0).toBool(), false);
    QVERIFY(!e->name_error()->isVisible());
    QVERIFY(!e->available_label()->isVisible());

    // Back to the profile's own name: the waiting check is stopped.
    e->set_name_text("Ada");
    QVERIFY(!e->name_check_waiting());
  }

  void an_unavailable_name_without_a_reason_shows_nothing() {
    SignInDrawer* d = open(SignInDrawer::STATE_PROFILE, {}, {{"username", "Ada"}, {"is_guest", false}});
    // The result is handed in directly, with no request. With no reason given there is no text to
    // show, so the error line stays hidden.
    d->editor()->apply_name_check(NameCheckView(QVariantMap{{"available", false}}));
    QVERIFY(!d->editor()->name_error()->isVisible());
    QVERIFY(!d->editor()->available_label()->isVisible());
    // This answer is for Bob while the field reads Ada, so it must not mark the name as available.
    d->editor()->apply_name_check(NameCheckView(QVariantMap{{"name", "Bob"}, {"available", true}}));
    QVERIFY(!d->editor()->available_label()->isVisible());
  }

  // ---- Cosmetics ------------------------------------------------------------------------------------

  void without_an_owned_record_exactly_the_paid_cosmetics_are_locked() {
    SignInDrawer* d = open(SignInDrawer::STATE_PROFILE, {}, {{"username", "Ada"}, {"is_guest", false}});
    ProfileEditor* e = d->editor();
    const QStringList locked{"frame/gold",    "frame/amethyst",  "frame/emerald", "banner/battlefield",
                             "banner/gilded", "banner/twilight", "banner/grove"};
    // Filled in the order of SECTIONS and their items, so the comparison with locked also fixes
    // that order: frames before banners, and no avatar at all.
    QStringList seen;
    for (const QString& kind : ProfileEditor::SECTIONS)
      for (const QString& item : ProfileEditor::section_items(kind)) {
        if (!e->owns(kind, item)) seen << kind + "/" + item;
        // Ownership, the locked look and the tooltip have to agree for each item, so a cell can't
        // look free and be locked.
        QCOMPARE(e->is_locked_look(kind, item), !e->owns(kind, item));
        QCOMPARE(e->cell_for(kind, item)->tooltip_text() == ProfileEditor::LOCKED_TIP, !e->owns(kind, item));
      }
    QCOMPARE(seen, locked);
    // Activating a locked cell changes nothing: the pick stays at steel, the default for a profile
    // without a frame.
    e->cell_for("frame", "gold")->activate();
    QCOMPARE(e->pick("frame"), QStringLiteral("steel"));
    e->cell_for("banner", "night")->activate();
    e->cell_for("avatar", "mage")->activate();
    // All four keys are returned, with the untouched name and frame among them, to match what Play
    // sends.
    QCOMPARE(e->profile_changes(),
             (QVariantMap{{"username", "Ada"}, {"avatar", "mage"}, {"frame", "steel"}, {"banner", "night"}}));
    QCOMPARE(e->preview_card()->avatar()->avatar(), QStringLiteral("mage"));
  }

  void an_empty_owned_list_locks_the_current_pick_too() {
    // The list of frames exists but is empty, which differs from having no owned record: here even
    // steel is locked.
    SignInDrawer* d =
        open(SignInDrawer::STATE_PROFILE, {},
             {{"username", "Ada"}, {"frame", "gold"}, {"owned", QVariantMap{{"frames", QVariantList{}}}}});
    ProfileEditor* e = d->editor();
    // The profile's frame stays picked although it is no longer owned; locking does not replace
    // it.
    QCOMPARE(e->pick("frame"), QStringLiteral("gold"));
    for (const QString& frame : ProfileEditor::section_items("frame")) QVERIFY(e->is_locked_look("frame", frame));
    QVERIFY(e->owns("avatar", "dragon"));
    QVERIFY(e->owns("banner", "none"));
  }

  void down_from_the_first_row_of_frames_reaches_emerald_data() {
    // The three starting cells are the columns of the first row, and emerald is in the second.
    // Down must reach it from the second and third column as well, not only from straight above.
    QTest::addColumn<QString>("from");
    QTest::newRow("first column") << "steel";
    QTest::newRow("second column") << "gold";
    QTest::newRow("third column") << "amethyst";
  }
  void down_from_the_first_row_of_frames_reaches_emerald() {
    QFETCH(QString, from);
    SignInDrawer* d = open(SignInDrawer::STATE_PROFILE, {}, {{"username", "Ada"}, {"is_guest", false}});
    ProfileEditor* e = d->editor();
    // The section has to be open before its cells are given focus. Locked frames can take focus
    // too: gold, amethyst and emerald are locked for this profile.
    e->toggle_section("frame");
    QCOMPARE(e->open_section(), QStringLiteral("frame"));
    e->cell_for("frame", from)->grab_focus();
    _ui->press(Qt::Key_Down);
    QCOMPARE(focused(), static_cast<Control*>(e->cell_for("frame", "emerald")));
    _ui->press(Qt::Key_Down);
    QCOMPARE(focused(), static_cast<Control*>(e->header_button("banner")));
    e->cell_for("frame", "steel")->grab_focus();
    _ui->press(Qt::Key_Up);
    QCOMPARE(focused(), static_cast<Control*>(e->header_button("frame")));
    // Folded, the chain goes from header to header.
    e->toggle_section("frame");
    // Read again after folding, since the chain follows what is on show.
    const QList<Control*> chain = d->focus_controls();
    const int at = int(chain.indexOf(e->header_button("avatar")));
    QCOMPARE(chain.mid(at, 3),
             (QList<Control*>{e->header_button("avatar"), e->header_button("frame"), e->header_button("banner")}));
  }

  // ---- The log ------------------------------------------------------------------------------------

  void the_log_of_a_sign_in_and_a_rejected_create_holds_no_password() {
    Log::reset_for_tests();
    // The command line is set before Log::setup() so that debug logging is on; the more gets
    // logged, the more the search below covers.
    LaunchArgs::set_command_line_for_tests({"duneholme", "--log-level=debug"});
    Log::setup();
    LogCapture log;
    const QString email = fresh_email();
    make_account(email);
    SignInDrawer* d = open(SignInDrawer::STATE_SIGNIN, email);
    // The wrong password contains the right one, so a single search finds either of them in the
    // log.
    d->password_field()->set_text(PASSWORD + "x");
    press(d->form_primary());
    QTRY_VERIFY(!d->busy());
    d->password_field()->set_text(PASSWORD);
    press(d->form_primary());
    QTRY_COMPARE(_signals, (QStringList{"session_changed", "finished"}));
    delete d;
    d = open(SignInDrawer::STATE_CREATE, {}, {});
    d->email_field()->set_text(email);
    d->password_field()->set_text(PASSWORD);
    // The first press only moves to step 2; the second sends the request, which is rejected
    // because the address is taken.
    press(d->form_primary());
    press(d->profile_primary());
    QTRY_VERIFY(!d->busy());
    QCOMPARE(d->email_error()->text(), QStringLiteral("That e-mail already has an account."));
    // Writes out what is still buffered before the file is read.
    Log::flush();

    QFile file(Log::file_path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Proves that the failed requests were logged, so that the searches below don't pass merely
    // because the log is empty.
    QVERIFY(text.contains("rest_failed"));
    // No field value either: neither the password nor the e-mail address.
    for (const QString& typed : {PASSWORD, email}) {
      QVERIFY2(!text.contains(typed.toUtf8()), qPrintable(typed));
      // The captured records are searched apart from the file, in their JSON form, so a value
      // inside a record's fields is found too.
      for (const LogRecord& r : log.records) QVERIFY(!Rec::to_json(r.to_map()).contains(typed.toUtf8()));
    }
    QVERIFY(!log.records.isEmpty());
    // The log and the command line are shared by the whole process, so both are put back for the
    // tests that follow.
    Log::reset_for_tests();
    LaunchArgs::clear_command_line_for_tests();
  }

  // ---- One account's life -------------------------------------------------------------------------

  void an_account_from_a_guest_to_its_deletion() {
    const QString email = fresh_email();
    SignInDrawer* d = open(SignInDrawer::STATE_FIRST);
    press(qobject_cast<Button*>(d->control_named("GuestPrimary")));
    QTRY_COMPARE(d->state(), SignInDrawer::STATE_STEP2);
    // Kept to show later that creating the account turns this guest into an account under the same
    // id, rather than adding a second player.
    const QString guest_id = d->profile.id();

    delete d;
    // The shell opens a guest in create.
    _signals.clear();
    d = open(SignInDrawer::STATE_CREATE, {}, _client->player());
    d->email_field()->set_text(email);
    d->password_field()->set_text(PASSWORD);
    // Enter in the e-mail field only moves on to the password.
    _ui->press(Qt::Key_Return);
    QCOMPARE(focused(), static_cast<Control*>(d->password_field()));
    QCOMPARE(d->state(), SignInDrawer::STATE_CREATE);
    _ui->press(Qt::Key_Return);
    QCOMPARE(d->state(), SignInDrawer::STATE_STEP2);
    QVERIFY2(d->editor()->name_text().startsWith("Guest"), qPrintable(Rec::to_json(d->profile.record())));
    d->editor()->set_name_text("Ada Lovelace");
    press(d->profile_primary());
    // Creating an account over a guest reports one session change and then finishes.
    QTRY_COMPARE(_signals, (QStringList{"session_changed", "finished"}));
    QCOMPARE(_client->player().value("id").toString(), guest_id);
    QCOMPARE(_client->player().value("is_guest").toBool(), false);
    QCOMPARE(_client->player().value("username").toString(), QStringLiteral("Ada Lovelace"));
    delete d;

    _signals.clear();
    d = open(SignInDrawer::STATE_PROFILE, {}, _client->player());
    press(qobject_cast<Button*>(d->control_named("SignOut")));
    // Waits on the state and leaves _signals alone, so the list compared below starts with the
    // session_changed of this sign-out.
    QTRY_COMPARE(d->state(), SignInDrawer::STATE_SIGNIN);
    QVERIFY(_client->token().isEmpty());
    // Only the password is entered, as the drawer already holds the remembered address.
    d->password_field()->set_text(PASSWORD);
    press(d->form_primary());
    QTRY_COMPARE(_signals, (QStringList{"session_changed", "session_changed", "finished"}));
    delete d;

    _signals.clear();
    d = open(SignInDrawer::STATE_PROFILE, {}, _client->player());
    d->editor()->cell_for("avatar", "dragon")->activate();
    d->editor()->toggle_section("banner");
    d->editor()->cell_for("banner", "none")->activate();
    press(d->profile_primary());
    QTRY_COMPARE(_signals, (QStringList{"session_changed", "finished"}));
    QCOMPARE(_client->player().value("avatar").toString(), QStringLiteral("dragon"));
    QCOMPARE(_client->player().value("banner").toString(), QStringLiteral("none"));
    delete d;

    _signals.clear();
    d = open(SignInDrawer::STATE_PROFILE, {}, _client->player());
    // Copied before the deletion so that the server can be asked with the old token afterwards.
    const QString token = _client->token();
    press(qobject_cast<Button*>(d->control_named("DeleteAccount")));
    d->set_confirm_text("DELETE");
    // Return confirms from the field, without pressing the delete button.
    _ui->press(Qt::Key_Return);
    // Deleting sends this one signal alone, with no session_changed beside it.
    QTRY_COMPARE(_signals, QStringList{"account_deleted"});
    QVERIFY(d->profile.is_empty());
    int status = 0;
    _server.call("GET", "/api/players/me", {}, token, &status);
    // Asked past the client: 401 shows that the server itself no longer accepts the token, not
    // just that the client forgot it.
    QCOMPARE(status, 401);
    QCOMPARE(_client->load_email(), QString());
  }
};

// Supplies main() and runs the private slots as tests. The .moc include below is needed because a
// class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestSignInDrawer)
#include "test_signin_drawer.moc"
