#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "engine/Control.h"
#include "engine/SceneEventWatch.h"
#include "net/PlayerProfileView.h"

class Button;
class ColorRect;
class GameClient;
class HBoxContainer;
class Label;
class LineEdit;
class PanelContainer;
class ProfileEditor;
class QGraphicsScene;
class VBoxContainer;

// The drawer in which a player's identity on the server is made and changed:
// play as a guest, sign in, create an account in two steps, edit the profile,
// sign out, or delete the account (or the guest). It slides in from the right
// over the title screen as a 480 px panel above a dim backdrop.
//
//   auto* drawer = new SignInDrawer();
//   drawer->client = client;
//   drawer->profile = profile;             // set again whenever it changes
//   drawer->check_names = true;
//   overlay->add_child(drawer);
//   connect(drawer, &SignInDrawer::closed, shell, &Shell::close_drawer);  // and the other four
//   drawer->open(SignInDrawer::STATE_SIGNIN, client->load_email(), true);
//
// It reaches the server only through the client's account operations and
// reports back only by its five signals; it never changes screens and keeps
// nothing on disk. The typed password lives in its field (and, between the
// two creation steps, in one pending copy) and leaves only in a request body.
class SignInDrawer : public Control {
  Q_OBJECT
public:
  // States.
  static inline const QString STATE_FIRST = QStringLiteral("first");
  static inline const QString STATE_SIGNIN = QStringLiteral("signin");
  static inline const QString STATE_CREATE = QStringLiteral("create");
  static inline const QString STATE_STEP2 = QStringLiteral("step2");
  static inline const QString STATE_PROFILE = QStringLiteral("profile");
  static inline const QString STATE_DELETE = QStringLiteral("delete");
  // What step 2's primary button does.
  static inline const QString PATH_ACCOUNT = QStringLiteral("account");
  static inline const QString PATH_GUEST = QStringLiteral("guest");

  // Sizes and base font sizes (scaled by the text-size setting).
  static constexpr int WIDTH = 480;
  static constexpr int HEADER_HEIGHT = 72;
  static constexpr double SLIDE_SECONDS = 0.2;
  static constexpr int PAD_X = 30;
  static constexpr int FIELD_RADIUS = 8;
  static constexpr int TITLE_FONT = 28;
  static constexpr int STEP_FONT = 15;
  static constexpr int CAPTION_FONT = 15;
  static constexpr int FIELD_FONT = 18;
  static constexpr int BODY_FONT = 16;
  static constexpr int GOLD_FONT = 26;
  static constexpr int GUEST_FONT = 21;
  static constexpr int FIELD_HEIGHT = 50;
  static constexpr int GOLD_HEIGHT = 54;
  static constexpr int OUTLINE_HEIGHT = 46;
  static constexpr int ICON_SIDE = 40;
  static inline const QString DELETE_WORD = QStringLiteral("DELETE");

  // Texts.
  static inline const QString TITLE_FIRST = QStringLiteral("Jump in");
  static inline const QString TITLE_SIGNIN = QStringLiteral("Sign in");
  static inline const QString TITLE_CREATE = QStringLiteral("Create account");
  static inline const QString TITLE_STEP2 = QStringLiteral("Your profile");
  static inline const QString TITLE_PROFILE = QStringLiteral("Profile");
  static inline const QString TITLE_DELETE = QStringLiteral("Delete account");
  static inline const QString STEP_1 = QStringLiteral("Step 1 of 2");
  static inline const QString STEP_2 = QStringLiteral("Step 2 of 2");
  static inline const QString JUMP_TEXT = QStringLiteral("Play now as a guest. You can save your progress later.");
  static inline const QString GUEST_TEXT = QStringLiteral("Play as guest");
  static inline const QString HAVE_TEXT = QStringLiteral("Have an account?");
  static inline const QString SIGN_IN_TEXT = QStringLiteral("Sign in");
  static inline const QString EMAIL_CAPTION = QStringLiteral("EMAIL");
  static inline const QString PASSWORD_CAPTION = QStringLiteral("PASSWORD");
  static inline const QString PASSWORD_HINT = QStringLiteral("At least 8 characters");
  static inline const QString CONTINUE_TEXT = QStringLiteral("Continue");
  static inline const QString NEW_TEXT = QStringLiteral("New here?");
  static inline const QString CREATE_LINK_TEXT = QStringLiteral("Create an account");
  static inline const QString SIGN_IN_INSTEAD = QStringLiteral("Sign in instead");
  static inline const QString DELETE_LINK_TEXT = QStringLiteral("Delete account");
  static inline const QString CONFIRM_CAPTION = QStringLiteral("TYPE %1 TO CONFIRM");
  static inline const QString FOOT_TITLE = QStringLiteral("Just want to play?");
  static inline const QString FOOT_TEXT = QStringLiteral("Play as a guest and save your progress later.");
  static inline const QString PLAY_TEXT = QStringLiteral("Play");
  static inline const QString SAVE_TEXT = QStringLiteral("Save");
  static inline const QString LATER_TEXT = QStringLiteral("You can change all of this later in Profile.");
  static inline const QString SIGN_OUT_TEXT = QStringLiteral("Sign out");
  static inline const QString BACK_TIP = QStringLiteral("Back");
  static inline const QString CLOSE_TIP = QStringLiteral("Close");
  static inline const QString DELETE_TAIL = QStringLiteral(
      "A match you are playing is resigned, and a lobby you host closes. Your past matches stay in other "
      "players' records as \"Deleted player\". This can't be undone.");
  static inline const QString DELETE_TEXT_ACCOUNT =
      QStringLiteral("This deletes your email and password and signs you out on every device. ") + DELETE_TAIL;
  static inline const QString DELETE_TEXT_GUEST =
      QStringLiteral("This deletes this guest and signs it out. ") + DELETE_TAIL;

  explicit SignInDrawer(QGraphicsItem* parent = nullptr);
  ~SignInDrawer() override;

  // Set by the shell before the drawer enters the tree (`profile` also
  // whenever its own profile changes while the drawer is open).
  QPointer<GameClient> client;
  PlayerProfileView profile;
  bool check_names = true;

  // Shows `new_state` with the e-mail field holding `email`, sliding in when
  // `animate`, and focuses the state's first control.
  void open(const QString& new_state, const QString& email = QString(), bool animate = true);
  QString state() const { return _state; }
  QString step2_path() const { return _step2_path; }
  bool signin_open() const { return _signin_open; }
  bool busy() const { return _busy; }
  // True for a profile whose `is_guest` is true.
  bool profile_is_guest() const;

  Control* first_focus() const;
  void focus_first(bool show_ring = false);
  QList<Control*> focus_controls() const;
  // Back (and Esc): step2 and delete go to their way back, any other state closes.
  void go_back();
  void open_step2(const QString& path, const QString& back_state);
  void open_delete();
  void set_confirm_text(const QString& text);
  bool delete_enabled() const;

  // The slide position, 0 (outside the window) to 1 (in place).
  double slide() const { return _slide; }
  // The name field and the cosmetics of the two profile states.
  ProfileEditor* editor() const { return _editor; }
  // Re-links the focus chain (the editor asks after folding a section).
  void relink_focus();
  // Runs the primary flow of the state shown (sign in, continue, play, create, save).
  void submit();

  // Controls, for the shell's focus and for inspection.
  // The control of that node name anywhere below the drawer, or nullptr.
  Control* control_named(const QString& name) const;
  Control* dim() const;
  PanelContainer* panel() const { return _panel; }
  Label* title_label() const { return _title; }
  Label* step_label() const { return _step; }
  Button* back_button() const { return _back; }
  Button* close_button() const { return _close; }
  LineEdit* email_field() const { return _email; }
  LineEdit* password_field() const { return _password; }
  LineEdit* confirm_field() const { return _confirm; }
  Label* email_error() const { return _email_error; }
  Label* password_error() const { return _password_error; }
  Button* form_primary() const { return _form_primary; }
  Button* profile_primary() const { return _profile_primary; }
  Button* delete_primary() const { return _delete_primary; }
  Label* delete_text() const { return _delete_text; }

signals:
  // The player dismissed the drawer: Close, a click on the dim, or Back/Esc at its first level.
  void closed();
  // A sign-in, an account creation, a guest's "Play" or a profile "Save" succeeded.
  void finished();
  // The session changed: a guest was made, signed in, account created, profile saved, signed out.
  void session_changed();
  // A rejection of a field the drawer cannot show where it is.
  void toast_requested(const QString& message);
  // The account or the guest was deleted.
  void account_deleted();

protected:
  void entered_scene() override;
  void left_scene() override;

private:
  friend class ProfileEditor;

  // Escape, heard from the scene before any control.
  bool _on_scene_event(QEvent* event);
  void _build();
  Control* _build_header();
  Control* _build_body();
  Control* _build_guest_foot();
  Control* _build_profile_foot();
  void _show_state(const QString& new_state);
  void _set_busy(bool on);
  void _update_delete_primary();
  void _step_slide();
  void _apply_slide();
  void _on_field_rejected(const QString& field, const QString& message);
  bool _on_dim_input(QEvent* event);
  void _clear_form_errors();

  QCoro::Task<void> _play_as_guest();
  QCoro::Task<void> _sign_in();
  void _continue_to_step2();
  QCoro::Task<void> _profile_primary_flow();
  QCoro::Task<void> _sign_out();
  QCoro::Task<void> _delete();

  QString _state;
  QString _step2_path = PATH_ACCOUNT;
  QString _back_state = STATE_FIRST;
  QString _delete_back = STATE_PROFILE;
  bool _signin_open = false;
  bool _busy = false;
  QString _pending_email;
  QString _pending_password;
  double _slide = 1.0;
  qint64 _slide_start = -1;
  bool _built = false;
  bool _delete_was_enabled = false;

  ColorRect* _dim = nullptr;
  Control* _preview = nullptr;
  PanelContainer* _panel = nullptr;
  PanelContainer* _header = nullptr;
  Button* _back = nullptr;
  Label* _title = nullptr;
  Label* _step = nullptr;
  Button* _close = nullptr;
  VBoxContainer* _body = nullptr;
  Label* _jump_line = nullptr;
  Button* _guest_primary = nullptr;
  Control* _rule = nullptr;
  HBoxContainer* _have_row = nullptr;
  Button* _signin_link = nullptr;
  VBoxContainer* _email_group = nullptr;
  LineEdit* _email = nullptr;
  Label* _email_error = nullptr;
  VBoxContainer* _password_group = nullptr;
  LineEdit* _password = nullptr;
  Label* _hint = nullptr;
  Label* _password_error = nullptr;
  Button* _form_primary = nullptr;
  HBoxContainer* _new_row = nullptr;
  Label* _new_words = nullptr;
  Button* _create_link = nullptr;
  Button* _guest_delete = nullptr;
  Label* _delete_text = nullptr;
  VBoxContainer* _confirm_group = nullptr;
  LineEdit* _confirm = nullptr;
  Button* _delete_primary = nullptr;
  PanelContainer* _guest_foot = nullptr;
  Button* _guest_secondary = nullptr;
  PanelContainer* _profile_foot = nullptr;
  Button* _profile_primary = nullptr;
  Label* _later = nullptr;
  Button* _sign_out_link = nullptr;
  Button* _delete_account = nullptr;
  ProfileEditor* _editor = nullptr;

  SceneEventWatch _keys{[this](QEvent* event) { return _on_scene_event(event); }};
  QMetaObject::Connection _frame_watch;
  QMetaObject::Connection _reject_watch;
};
