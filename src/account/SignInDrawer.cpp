/*
 * Builds the account drawer on the right edge and leads the player through guest start, sign-in,
 * account creation, profile editing, sign-out and deletion. The rows are created once; _show_state
 * then decides by state name which are visible, what they say and how the focus runs through them.
 * Requests to the client run in coroutines that set _busy, wait, check that the drawer still
 * exists, and then emit a signal or change state. Refused values arrive separately through
 * field_rejected and appear at their field or as a toast.
 */
#include "account/SignInDrawer.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

#include "account/DrawerLook.h"
#include "account/ProfileEditor.h"
#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/LineEdit.h"
#include "engine/NodePath.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/UiTokens.h"
#include "net/GameClient.h"
#include "net/PlayerProfileView.h"

namespace {

// Field names as field_rejected reports them. _on_field_rejected compares against these and then
// against ProfileEditor::SECTIONS.
const QString F_EMAIL = QStringLiteral("email");
const QString F_PASSWORD = QStringLiteral("password");
const QString F_NAME = QStringLiteral("name");

StyleBox panel_style() {
  StyleBox box;
  box.bg_color = UiTokens::BG_BAR;
  box.border[0] = UiTokens::BORDER;
  box.border_color = UiTokens::DRAWER_EDGE;
  box.shadow_color = QColor(0, 0, 0, 128);
  box.shadow_size = 30;
  // The shadow is pushed 24 px to the left, onto the area beside the panel. Index 0 is the left
  // side, and the equal content margin keeps the children off the border.
  box.shadow_offset = QPointF(-24, 0);
  box.content_margin[0] = UiTokens::BORDER;
  return box;
}

// A band with a 2 px line along one edge (top or bottom) and inner margins.
StyleBox band_style(const QColor& fill, bool line_on_top, double left, double top, double right, double bottom) {
  StyleBox box;
  box.bg_color = fill;
  // With a transparent fill the centre is not drawn at all, which leaves just the line.
  box.draw_center = fill.alpha() > 0;
  box.border_color = UiTokens::LINE_PANEL;
  // Sides are numbered left, top, right, bottom, so 1 is the top edge and 3 the bottom.
  box.border[line_on_top ? 1 : 3] = UiTokens::BORDER;
  box.set_content_margins(left, top, right, bottom);
  return box;
}

}  // namespace

// ---- Life in the tree -----------------------------------------------------------------------

SignInDrawer::SignInDrawer(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("SignInDrawer"));
  // The root covers the whole area but ignores the pointer. Clicks outside the panel are the
  // business of _dim.
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // _show_state touches controls from every part of the drawer, so all of them must exist before
  // it first runs.
  _build();
  _show_state(STATE_FIRST);
}

SignInDrawer::~SignInDrawer() {
  // The watches go first, so neither a frame nor a rejection can call into the drawer while it is
  // taken apart. Disconnecting a handle that was never connected does no harm in Qt.
  disconnect(_frame_watch);
  disconnect(_reject_watch);
  _keys.stop();
  // The controls go after this object's own part; take the focus out of them
  // first, so that no focus change reaches a handler of a drawer half gone,
  // and the editor's handlers go with the editor.
  if (QGraphicsScene* s = scene())
    if (QGraphicsItem* f = s->focusItem(); f && isAncestorOf(f)) s->setFocusItem(nullptr);
  delete _editor;
  _editor = nullptr;
}

void SignInDrawer::entered_scene() {
  // Escape reaches the drawer before any control, the text fields included.
  _keys.watch(scene());
  // The handle tests false while unconnected, so entering a scene again does not connect the slide
  // step twice.
  if (!_frame_watch)
    _frame_watch = connect(&FrameClock::instance(), &FrameClock::frame, this, [this] { _step_slide(); });
  // Made on entry, and only if client is set by then. This watch stays when the drawer leaves the
  // scene; _on_field_rejected checks for a scene itself.
  if (client && !_reject_watch)
    _reject_watch = connect(client, &GameClient::field_rejected, this, &SignInDrawer::_on_field_rejected);
}

void SignInDrawer::left_scene() {
  _keys.stop();
  disconnect(_frame_watch);
  _frame_watch = {};
}

// Handles only the cancel key and lets all others through. Repeats are used up without acting,
// because a held Escape would otherwise run from the delete page back to the profile and on to
// closing the drawer.
bool SignInDrawer::_on_scene_event(QEvent* event) {
  if (!scene() || !isVisible() || event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!FocusLinks::is_cancel(event)) return false;
  event->accept();
  // The shell may free the drawer on `closed`; nothing of it is touched after.
  if (!key->isAutoRepeat()) go_back();
  return true;
}

// ---- Building -------------------------------------------------------------------------------

void SignInDrawer::_build() {
  // The editor comes first because its preview, name group and cosmetics are placed into the
  // drawer further on.
  _editor = new ProfileEditor(this);

  // Added before the preview and the panel, so both are drawn over it.
  _dim = new ColorRect(UiTokens::DRAWER_DIM, this);
  _dim->setObjectName(QStringLiteral("Dim"));
  _dim->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _dim->set_mouse_filter(MOUSE_FILTER_STOP);
  connect(_dim, &Control::gui_event, this, [this](QEvent* event) { _on_dim_input(event); });

  _preview = new Control(this);
  _preview->setObjectName(QStringLiteral("Preview"));
  _preview->set_anchors(0, 0, 1, 1);
  // The preview fills what the panel leaves free: the full width less WIDTH. _apply_slide moves
  // this right edge together with the panel.
  _preview->set_offsets(0, 0, -WIDTH, 0);
  _preview->set_mouse_filter(MOUSE_FILTER_IGNORE);
  Control* shown = _editor->preview();
  _preview->add_child(shown);
  shown->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  _panel = new PanelContainer(this);
  _panel->setObjectName(QStringLiteral("Panel"));
  _panel->set_style(panel_style());
  // Both horizontal anchors sit on the right edge, so the panel keeps its width and stays at that
  // edge when the window is resized.
  _panel->set_anchors(1, 0, 1, 1);
  _panel->set_offsets(-WIDTH, 0, 0, 0);
  auto* column = new VBoxContainer(_panel);
  column->setObjectName(QStringLiteral("Column"));
  column->set_separation(0);
  column->add_child(_build_header());
  column->add_child(_build_body());
  // Both feet live in the column, but _show_state shows at most one: the guest foot for signing
  // in, the profile foot while editing.
  column->add_child(_build_guest_foot());
  column->add_child(_build_profile_foot());
}

Control* SignInDrawer::_build_header() {
  _header = new PanelContainer();
  _header->setObjectName(QStringLiteral("Header"));
  _header->set_custom_minimum_size(QSizeF(0, HEADER_HEIGHT));
  _header->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _header->set_style(band_style(Qt::transparent, false, PAD_X, 0, 20, UiTokens::BORDER));
  auto* row = new HBoxContainer(_header);
  row->setObjectName(QStringLiteral("Row"));
  row->set_separation(14);
  _back = DrawerLook::icon_button(QStringLiteral("Back"), DrawerLook::ICON_BACK, BACK_TIP);
  connect(_back, &Button::pressed, this, [this] { go_back(); });
  row->add_child(_back);
  _title = DrawerLook::display_label(QString(), TITLE_FONT, UiTokens::TEXT);
  _title->setObjectName(QStringLiteral("Title"));
  _title->set_h_size_flags(SIZE_EXPAND_FILL);
  _title->set_vertical_alignment(Label::ALIGN_MIDDLE);
  row->add_child(_title);
  _step = DrawerLook::label(STEP_1, UiTokens::FONT_BODY, STEP_FONT, UiTokens::TEXT_MUTE);
  _step->setObjectName(QStringLiteral("Step"));
  _step->set_vertical_alignment(Label::ALIGN_MIDDLE);
  row->add_child(_step);
  _close = DrawerLook::icon_button(QStringLiteral("Close"), DrawerLook::ICON_CROSS, CLOSE_TIP);
  // Close leaves the drawer from any state, whereas Back goes through go_back and may only return
  // to the previous page.
  connect(_close, &Button::pressed, this, [this] { emit closed(); });
  row->add_child(_close);
  return _header;
}

Control* SignInDrawer::_build_body() {
  auto* scroll = new ScrollContainer();
  scroll->setObjectName(QStringLiteral("Body"));
  scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  scroll->set_bar_colors(UiTokens::BG_WELL, UiTokens::OUTLINE_BUTTON);
  // relink_focus finds the scroll container as the grandparent of _body. Another layer between
  // them would stop focused controls from scrolling into view.
  auto* margin = new MarginContainer(scroll);
  margin->setObjectName(QStringLiteral("Margin"));
  margin->set_margins(PAD_X, 28, PAD_X, 28);
  _body = new VBoxContainer(margin);
  _body->setObjectName(QStringLiteral("Rows"));
  _body->set_separation(16);

  _jump_line = DrawerLook::label(JUMP_TEXT, UiTokens::FONT_BODY, BODY_FONT, UiTokens::TEXT_DIM, true);
  _jump_line->setObjectName(QStringLiteral("JumpLine"));
  _body->add_child(_jump_line);
  _guest_primary = DrawerLook::gold_button(QStringLiteral("GuestPrimary"), GUEST_TEXT);
  connect(_guest_primary, &Button::pressed, this, [this] { _play_as_guest(); });
  _body->add_child(_guest_primary);
  auto* rule = new ColorRect(UiTokens::LINE_PANEL);
  rule->setObjectName(QStringLiteral("Rule"));
  rule->set_custom_minimum_size(QSizeF(0, 2));
  _rule = rule;
  _body->add_child(_rule);
  _signin_link = DrawerLook::link(QStringLiteral("SignInLink"), SIGN_IN_TEXT, UiTokens::LINK);
  // Opens the sign-in fields within the first page instead of changing state. _signin_open stays
  // set, so coming back to the first page shows them again until a sign-out resets it.
  connect(_signin_link, &Button::pressed, this, [this] {
    _signin_open = true;
    _show_state(STATE_FIRST);
    FocusLinks::give(_email, false);
  });
  _have_row = DrawerLook::link_row(QStringLiteral("HaveRow"), nullptr, HAVE_TEXT, _signin_link);
  _body->add_child(_have_row);

  _email = DrawerLook::field(QStringLiteral("Email"));
  _email->editor()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
  _email_group = DrawerLook::field_group(QStringLiteral("EmailGroup"), EMAIL_CAPTION, _email);
  _email_error = DrawerLook::error_line(QStringLiteral("EmailError"));
  _email_group->add_child(_email_error);
  // The first edit removes the error, since the message was about the old text. The password field
  // does the same.
  connect(_email, &LineEdit::text_changed, this, [this] { DrawerLook::set_error(_email_error, QString()); });
  connect(_email, &LineEdit::text_submitted, this, [this] { FocusLinks::give(_password, false); });
  _body->add_child(_email_group);

  _password = DrawerLook::field(QStringLiteral("Password"));
  _password->set_secret(true);
  // The hints ask the platform's input method neither to predict nor to store what is typed.
  _password->editor()->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  _password_group = DrawerLook::field_group(QStringLiteral("PasswordGroup"), PASSWORD_CAPTION, _password);
  _hint = DrawerLook::label(PASSWORD_HINT, UiTokens::FONT_BODY, 15, UiTokens::TEXT_MUTE);
  _hint->setObjectName(QStringLiteral("Hint"));
  _password_group->add_child(_hint);
  _password_error = DrawerLook::error_line(QStringLiteral("PasswordError"));
  _password_group->add_child(_password_error);
  connect(_password, &LineEdit::text_changed, this, [this] { DrawerLook::set_error(_password_error, QString()); });
  connect(_password, &LineEdit::text_submitted, this, [this] { submit(); });
  _body->add_child(_password_group);

  _form_primary = DrawerLook::gold_button(QStringLiteral("FormPrimary"), SIGN_IN_TEXT);
  connect(_form_primary, &Button::pressed, this, [this] { submit(); });
  _body->add_child(_form_primary);

  _create_link = DrawerLook::link(QStringLiteral("CreateLink"), CREATE_LINK_TEXT, UiTokens::LINK);
  connect(_create_link, &Button::pressed, this, [this] {
    // One link serves both ways: from account creation it leads to sign-in, and from the first
    // page or sign-in it leads to creation.
    _show_state(_state == STATE_CREATE ? STATE_SIGNIN : STATE_CREATE);
    focus_first();
  });
  // The words beside the link are kept in _new_words because _show_state changes them with the
  // state.
  _new_row = DrawerLook::link_row(QStringLiteral("NewRow"), &_new_words, NEW_TEXT, _create_link);
  _body->add_child(_new_row);

  _guest_delete = DrawerLook::link(QStringLiteral("GuestDelete"), DELETE_LINK_TEXT, UiTokens::TEXT_DIM);
  connect(_guest_delete, &Button::pressed, this, [this] { open_delete(); });
  _body->add_child(_guest_delete);

  // The editor's groups become rows of this body, so the drawer decides when they are visible
  // while the editor keeps handling their content.
  _body->add_child(_editor->name_group());
  _body->add_child(_editor->cosmetics());

  _delete_text = DrawerLook::label(DELETE_TEXT_ACCOUNT, UiTokens::FONT_BODY, BODY_FONT, UiTokens::TEXT_DIM, true);
  _delete_text->setObjectName(QStringLiteral("DeleteText"));
  _body->add_child(_delete_text);
  _confirm = DrawerLook::field(QStringLiteral("Confirm"));
  _confirm->set_placeholder(DELETE_WORD);
  _confirm_group = DrawerLook::field_group(QStringLiteral("ConfirmGroup"), CONFIRM_CAPTION.arg(DELETE_WORD), _confirm);
  connect(_confirm, &LineEdit::text_changed, this, [this] { _update_delete_primary(); });
  // Enter comes here even while the button is disabled. _delete checks the typed word itself, so
  // Enter on an incomplete word does nothing.
  connect(_confirm, &LineEdit::text_submitted, this, [this] { _delete(); });
  _body->add_child(_confirm_group);
  _delete_primary = DrawerLook::danger_button(QStringLiteral("DeletePrimary"), DELETE_LINK_TEXT);
  connect(_delete_primary, &Button::pressed, this, [this] { _delete(); });
  _body->add_child(_delete_primary);
  return scroll;
}

Control* SignInDrawer::_build_guest_foot() {
  _guest_foot = new PanelContainer();
  _guest_foot->setObjectName(QStringLiteral("GuestFoot"));
  _guest_foot->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _guest_foot->set_style(band_style(UiTokens::DRAWER_FOOT, true, PAD_X, 22, PAD_X, 26));
  auto* column = new VBoxContainer(_guest_foot);
  column->setObjectName(QStringLiteral("Column"));
  column->set_separation(12);
  auto* words = new VBoxContainer(column);
  words->setObjectName(QStringLiteral("Words"));
  words->set_separation(2);
  Label* head = DrawerLook::label(FOOT_TITLE, UiTokens::FONT_BODY_BOLD, 17, UiTokens::TEXT);
  head->setObjectName(QStringLiteral("Lead"));
  words->add_child(head);
  Label* text = DrawerLook::label(FOOT_TEXT, UiTokens::FONT_BODY, 15, UiTokens::TEXT_DIM, true);
  text->setObjectName(QStringLiteral("Text"));
  words->add_child(text);
  _guest_secondary = DrawerLook::outline_button(QStringLiteral("GuestSecondary"), GUEST_TEXT);
  connect(_guest_secondary, &Button::pressed, this, [this] { _play_as_guest(); });
  column->add_child(_guest_secondary);
  return _guest_foot;
}

Control* SignInDrawer::_build_profile_foot() {
  _profile_foot = new PanelContainer();
  _profile_foot->setObjectName(QStringLiteral("ProfileFoot"));
  _profile_foot->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _profile_foot->set_style(band_style(Qt::transparent, true, PAD_X, 20, PAD_X, 26));
  auto* column = new VBoxContainer(_profile_foot);
  column->setObjectName(QStringLiteral("Column"));
  column->set_separation(14);
  _profile_primary = DrawerLook::gold_button(QStringLiteral("ProfilePrimary"), SAVE_TEXT);
  // One button for saving a profile, starting to play as a guest and creating an account.
  // _show_state sets its words, and the flow picks the request from the state and path.
  connect(_profile_primary, &Button::pressed, this, [this] { _profile_primary_flow(); });
  column->add_child(_profile_primary);
  _later = DrawerLook::label(LATER_TEXT, UiTokens::FONT_BODY, 15, UiTokens::TEXT_MUTE);
  _later->setObjectName(QStringLiteral("Later"));
  _later->set_horizontal_alignment(Label::ALIGN_CENTER);
  column->add_child(_later);
  _sign_out_link = DrawerLook::link(QStringLiteral("SignOut"), SIGN_OUT_TEXT, UiTokens::RED_TEXT);
  connect(_sign_out_link, &Button::pressed, this, [this] { _sign_out(); });
  column->add_child(_sign_out_link);
  _delete_account = DrawerLook::link(QStringLiteral("DeleteAccount"), DELETE_LINK_TEXT, UiTokens::TEXT_DIM);
  connect(_delete_account, &Button::pressed, this, [this] { open_delete(); });
  column->add_child(_delete_account);
  return _profile_foot;
}

// ---- States ---------------------------------------------------------------------------------

bool SignInDrawer::profile_is_guest() const { return profile.is_guest(); }

void SignInDrawer::open(const QString& new_state, const QString& email, bool animate) {
  // The address must be in place before focus_first, which goes straight to the password when
  // signing in with an address already filled in.
  _email->set_text(email);
  _show_state(new_state);
  // Without animation the drawer starts fully open, and a start time of -1 tells _step_slide that
  // there is nothing to do.
  _slide = animate ? 0.0 : 1.0;
  _slide_start = animate ? Clock::now() : -1;
  // Applied at once, so an animated opening does not show the drawer at its old position until the
  // next frame.
  _apply_slide();
  focus_first();
}

void SignInDrawer::_show_state(const QString& new_state) {
  static const QStringList known{STATE_FIRST, STATE_SIGNIN, STATE_CREATE, STATE_STEP2, STATE_PROFILE, STATE_DELETE};
  // An unknown name falls back to the first page, so _state is one of the six known values from
  // here on.
  _state = known.contains(new_state) ? new_state : STATE_FIRST;
  const bool first = _state == STATE_FIRST;
  const bool signin = _state == STATE_SIGNIN;
  const bool create = _state == STATE_CREATE;
  const bool step2 = _state == STATE_STEP2;
  const bool prof = _state == STATE_PROFILE;
  const bool del = _state == STATE_DELETE;
  const bool editing = step2 || prof;

  // 1. Dim and preview.
  _dim->set_color(editing ? UiTokens::DRAWER_DIM_PROFILE : UiTokens::DRAWER_DIM);
  _preview->set_visible(editing);
  // 2. Back or Close, and the header's left margin.
  const bool with_back = step2 || del;
  _back->set_visible(with_back);
  _close->set_visible(!with_back);
  _header->set_style(band_style(Qt::transparent, false, with_back ? 20 : PAD_X, 0, 20, UiTokens::BORDER));
  // 3. Title, step caption and the primary buttons' words.
  static const QHash<QString, QString> titles{{STATE_FIRST, TITLE_FIRST},     {STATE_SIGNIN, TITLE_SIGNIN},
                                              {STATE_CREATE, TITLE_CREATE},   {STATE_STEP2, TITLE_STEP2},
                                              {STATE_PROFILE, TITLE_PROFILE}, {STATE_DELETE, TITLE_DELETE}};
  _title->set_text(titles.value(_state));
  _step->set_visible(!prof && !del);
  _step->set_text(step2 ? STEP_2 : STEP_1);
  _form_primary->set_text(create ? CONTINUE_TEXT : SIGN_IN_TEXT);
  // Reads _step2_path, so open_step2 has to set the path before it shows the state.
  _profile_primary->set_text(prof ? SAVE_TEXT : _step2_path == PATH_GUEST ? PLAY_TEXT : TITLE_CREATE);
  // 4. Rows and feet.
  const bool form = signin || create || (first && _signin_open);
  _jump_line->set_visible(first);
  _guest_primary->set_visible(first);
  _rule->set_visible(first);
  _have_row->set_visible(first);
  _email_group->set_visible(form);
  _password_group->set_visible(form);
  _hint->set_visible(create);
  _form_primary->set_visible(form);
  _new_row->set_visible(first || signin || create);
  _new_words->set_text(create ? HAVE_TEXT : NEW_TEXT);
  _create_link->set_text(create ? SIGN_IN_INSTEAD : CREATE_LINK_TEXT);
  _guest_delete->set_visible(create && profile_is_guest());
  _editor->name_group()->set_visible(editing);
  _editor->cosmetics()->set_visible(editing);
  _delete_text->set_visible(del);
  _confirm_group->set_visible(del);
  _delete_primary->set_visible(del);
  _guest_foot->set_visible(signin);
  _profile_foot->set_visible(editing);
  _later->set_visible(step2);
  _sign_out_link->set_visible(prof);
  _delete_account->set_visible(prof);
  // 5. The warning and the delete button.
  _delete_text->set_text(profile_is_guest() ? DELETE_TEXT_GUEST : DELETE_TEXT_ACCOUNT);
  _update_delete_primary();
  // 6. The editor fills itself, or its errors go.
  if (editing)
    _editor->fill();
  else
    _editor->clear_errors();
  // 7. The focus chain.
  relink_focus();
}

Control* SignInDrawer::first_focus() const {
  if (_state == STATE_FIRST) return _signin_open ? static_cast<Control*>(_email) : _guest_primary;
  // An address that is already known leaves only the password to type.
  if (_state == STATE_SIGNIN) return _email->text().isEmpty() ? _email : _password;
  if (_state == STATE_CREATE) return _email;
  if (_state == STATE_DELETE) return _confirm;
  return _editor->name_field();
}

void SignInDrawer::focus_first(bool show_ring) {
  if (Control* c = first_focus()) FocusLinks::give(c, show_ring);
}

// Lists the controls of the current state in the order Tab visits them. It has to agree with what
// _show_state makes visible, otherwise the focus could land on a hidden control.
QList<Control*> SignInDrawer::focus_controls() const {
  QList<Control*> chain;
  if (_state == STATE_FIRST) {
    chain << _close << _guest_primary << _signin_link;
    if (_signin_open) chain << _email << _password << _form_primary;
    chain << _create_link;
  } else if (_state == STATE_SIGNIN) {
    chain << _close << _email << _password << _form_primary << _create_link << _guest_secondary;
  } else if (_state == STATE_CREATE) {
    chain << _close << _email << _password << _form_primary << _create_link;
    if (profile_is_guest()) chain << _guest_delete;
  } else if (_state == STATE_STEP2 || _state == STATE_PROFILE) {
    chain << (_state == STATE_STEP2 ? _back : _close) << _editor->name_field();
    chain << _editor->section_controls();
    chain << _profile_primary;
    if (_state == STATE_PROFILE) chain << _sign_out_link << _delete_account;
  } else if (_state == STATE_DELETE) {
    chain << _back << _confirm;
    // Joins the chain only while enabled, which is why _update_delete_primary links again when
    // that changes.
    if (!_delete_primary->is_disabled()) chain << _delete_primary;
  }
  return chain;
}

// Rebuilds all focus links from the current chain. It runs on every state change, so it must stand
// being called again on controls that are already linked.
void SignInDrawer::relink_focus() {
  const QList<Control*> chain = focus_controls();
  FocusLinks::link_tab_chain(chain);
  const QList<Button*> grid = _editor->cells(_editor->open_section());
  const int n = int(chain.size());
  Control* after_grid = nullptr;
  for (int i = 0; i < n; ++i) {
    Control* c = chain[i];
    auto* cell = qobject_cast<Button*>(c);
    // The cells of the open section are only noted here, since link_grid sets their links. An
    // empty grid contains no cell, so grid.last() is not reached for it.
    const bool in_grid = cell && grid.contains(cell) && (_state == STATE_STEP2 || _state == STATE_PROFILE);
    if (in_grid) {
      // Whatever follows the last cell is where the focus goes on leaving the grid.
      if (cell == grid.last()) after_grid = chain[(i + 1) % n];
      continue;
    }
    FocusLinks::set_side(c, SIDE_BOTTOM, chain[(i + 1) % n]);
    // Adding n keeps the index from going negative. With five controls, the one above the first is
    // (0 + 5 - 1) % 5 = 4, the last, and below the last comes (4 + 1) % 5 = 0.
    FocusLinks::set_side(c, SIDE_TOP, chain[(i + n - 1) % n]);
    if (qobject_cast<Button*>(c)) {
      // A button is its own neighbour to the left and right, so sideways keys do not carry the
      // focus away from the column.
      FocusLinks::set_side(c, SIDE_LEFT, c);
      FocusLinks::set_side(c, SIDE_RIGHT, c);
    }
  }
  if (_state == STATE_STEP2 || _state == STATE_PROFILE) _editor->link_grid(after_grid);
  // A control the keyboard reaches scrolls into the body's view.
  for (Control* c : chain) {
    // The property marks controls that are already connected. Without it, each new linking would
    // add one more scroll handler to the same control. Header and foot controls lie outside the
    // scrolled body and are skipped.
    if (c->property("drawer_follow").toBool() || !FocusLinks::is_inside(c, _body)) continue;
    c->setProperty("drawer_follow", true);
    QPointer<Control> target(c);
    connect(c, &Control::focus_entered, this, [this, target] {
      FrameClock::instance().defer(this, [this, target] {
        // The call is deferred, and the control may be gone by the time it runs.
        if (!target) return;
        auto* scroll = qobject_cast<ScrollContainer*>(_body->parent_control()->parent_control());
        if (scroll) scroll->ensure_control_visible(target);
      });
    });
  }
}

// Steps back one page from step two or from deletion, and closes from every other state. Whoever
// handles closed may free the drawer, so nothing may follow that emit.
void SignInDrawer::go_back() {
  if (_state == STATE_STEP2) {
    _show_state(_back_state);
    focus_first();
    return;
  }
  if (_state == STATE_DELETE) {
    _show_state(_delete_back);
    focus_first();
    return;
  }
  emit closed();
}

void SignInDrawer::open_step2(const QString& path, const QString& back_state) {
  // Anything but the guest path counts as the account path. Path and return state are set before
  // _show_state, which reads the path; the focus is left to the caller.
  _step2_path = path == PATH_GUEST ? PATH_GUEST : PATH_ACCOUNT;
  _back_state = back_state;
  _show_state(STATE_STEP2);
}

void SignInDrawer::open_delete() {
  // Without a profile there is nothing to delete.
  if (profile.is_empty()) return;
  // A repeated call keeps the first return state. Otherwise Back on the delete page would lead to
  // the delete page itself.
  if (_state != STATE_DELETE) _delete_back = _state;
  _confirm->set_text(QString());
  _show_state(STATE_DELETE);
  FocusLinks::give(_confirm, false);
}

void SignInDrawer::set_confirm_text(const QString& text) {
  _confirm->set_text(text);
  _update_delete_primary();
}

// Spaces around the word are forgiven, but its letters must match exactly, case included. A
// running request also blocks deletion.
bool SignInDrawer::delete_enabled() const { return _confirm->text().trimmed() == DELETE_WORD && !_busy; }

void SignInDrawer::_update_delete_primary() {
  const bool enabled = delete_enabled();
  // True when the button is about to change. If it is disabled now and should be enabled, both
  // sides are true, so it flips; if it is already enabled, they differ and the focus chain can
  // stay.
  const bool flipped = _delete_primary->is_disabled() == enabled;
  _delete_primary->set_disabled(!enabled);
  if (flipped && _state == STATE_DELETE) relink_focus();
}

void SignInDrawer::_set_busy(bool on) {
  // Set before the buttons are updated, because delete_enabled reads it. The delete button is left
  // out of the loop since it also depends on the typed word. Back and Close stay usable, so the
  // drawer can be closed while a request runs.
  _busy = on;
  for (Button* b : {_guest_primary, _guest_secondary, _form_primary, _profile_primary, _sign_out_link, _delete_account,
                    _guest_delete})
    b->set_disabled(on);
  _update_delete_primary();
}

void SignInDrawer::_clear_form_errors() {
  DrawerLook::set_error(_email_error, QString());
  DrawerLook::set_error(_password_error, QString());
}

Control* SignInDrawer::dim() const { return _dim; }

Control* SignInDrawer::control_named(const QString& name) const {
  return qobject_cast<Control*>(NodePath::find_descendant(this, name));
}

// ---- Pointer and slide ------------------------------------------------------------------------

bool SignInDrawer::_on_dim_input(QEvent* event) {
  if (event->type() != QEvent::GraphicsSceneMousePress) return false;
  auto* press = static_cast<QGraphicsSceneMouseEvent*>(event);
  if (press->button() != Qt::LeftButton) return false;
  // Accepted before the emit, because a handler of closed may free the drawer. Nothing of it is
  // used afterwards.
  event->accept();
  emit closed();
  return true;
}

void SignInDrawer::_step_slide() {
  // A negative start means that no slide is running, so an ordinary frame costs nothing more than
  // this test.
  if (_slide_start < 0) return;
  const double t = std::clamp(double(Clock::now() - _slide_start) / (SLIDE_SECONDS * 1000.0), 0.0, 1.0);
  // The slide starts fast and slows towards the end. Halfway through the time, t = 0.5 gives 1 -
  // 0.125 = 0.875, so the panel is already 87.5 percent open.
  _slide = 1.0 - std::pow(1.0 - t, 3.0);
  if (t >= 1.0) {
    _slide = 1.0;
    _slide_start = -1;
  }
  _apply_slide();
}

void SignInDrawer::_apply_slide() {
  // Measured from the right edge. At 0 the panel lies just outside it, and at 1 its left side is
  // at -WIDTH. The preview ends at the same value, so no gap opens between the two.
  const double left = -WIDTH * _slide;
  _panel->set_offsets(left, 0, left + WIDTH, 0);
  _preview->set_offsets(0, 0, left, 0);
  // White leaves the colours as they are, so only the alpha fades the dim and the preview in with
  // the slide.
  QColor fade(Qt::white);
  fade.setAlphaF(float(_slide));
  _dim->set_modulate(fade);
  _preview->set_modulate(fade);
}

// ---- Rejected fields --------------------------------------------------------------------------

void SignInDrawer::_on_field_rejected(const QString& field, const QString& message) {
  // The client's signal still arrives while the drawer is hidden or out of the scene, and is
  // ignored then.
  if (!scene() || !isVisible()) return;
  if (field == F_EMAIL || field == F_PASSWORD) {
    // Email and password are not sent until the second step, so a refusal can arrive when their
    // fields are no longer shown. The drawer goes back to the creation page with the typed values
    // restored.
    if (_state == STATE_STEP2 && _step2_path == PATH_ACCOUNT) {
      _email->set_text(_pending_email);
      _password->set_text(_pending_password);
      _show_state(STATE_CREATE);
    }
    // With no visible field to put the message at, it goes out as a toast so that it is not lost.
    // The name and cosmetics branches do the same.
    if (!_email_group->isVisible()) {
      emit toast_requested(message);
      return;
    }
    const bool email = field == F_EMAIL;
    DrawerLook::set_error(email ? _email_error : _password_error, message);
    FocusLinks::give(email ? _email : _password, false);
    return;
  }
  if (field == F_NAME) {
    if (!_editor->name_group()->isVisible()) {
      emit toast_requested(message);
      return;
    }
    _editor->show_name_error(message);
    FocusLinks::give(_editor->name_field(), false);
    return;
  }
  if (ProfileEditor::SECTIONS.contains(field)) {
    if (!_editor->cosmetics()->isVisible()) {
      emit toast_requested(message);
      return;
    }
    // The section is opened before its error is set, so the player sees the part the message is
    // about.
    _editor->open_cosmetic(field);
    _editor->set_section_error(field, message);
    return;
  }
  emit toast_requested(message);
}

// ---- Flows ------------------------------------------------------------------------------------

void SignInDrawer::submit() {
  if (_state == STATE_FIRST || _state == STATE_SIGNIN) {
    _sign_in();
  } else if (_state == STATE_CREATE) {
    _continue_to_step2();
  } else if (_state == STATE_STEP2 || _state == STATE_PROFILE) {
    _profile_primary_flow();
  } else if (_state == STATE_DELETE) {
    _delete();
  }
}

QCoro::Task<void> SignInDrawer::_play_as_guest() {
  if (_busy) co_return;
  // Taken before the wait, so that Back from step two returns to the page where the button was
  // pressed.
  const QString way_back = _state;
  // With a profile at hand no new guest is started, for instance after going back from step two
  // and pressing the button again.
  if (!profile.is_empty()) {
    open_step2(PATH_GUEST, way_back);
    FocusLinks::give(_editor->name_field(), false);
    co_return;
  }
  if (!client) co_return;
  // The drawer can be destroyed while the coroutine waits. Each wait below, and each signal
  // followed by more work, is therefore followed by a check of self before a member is touched.
  QPointer<SignInDrawer> self(this);
  _set_busy(true);
  const PlayerProfileView player(co_await client->start_guest());
  if (!self) co_return;
  _set_busy(false);
  // An empty answer means failure. The page stays as it is, with its buttons enabled for another
  // try.
  if (player.is_empty()) co_return;
  // Set before the signal and before step two opens, because both may read the new profile.
  profile = player;
  emit session_changed();
  if (!self) co_return;
  open_step2(PATH_GUEST, way_back);
  FocusLinks::give(_editor->name_field(), false);
}

QCoro::Task<void> SignInDrawer::_sign_in() {
  if (_busy || !client) co_return;
  QPointer<SignInDrawer> self(this);
  _clear_form_errors();
  _set_busy(true);
  const PlayerProfileView player(co_await client->sign_in(_email->text(), _password->text()));
  if (!self) co_return;
  _set_busy(false);
  if (player.is_empty()) co_return;
  // Cleared only on success, so a failed attempt leaves the typed password in its field.
  _password->clear();
  emit session_changed();
  if (!self) co_return;
  emit finished();
}

// Sends nothing yet. The two values are kept aside until step two asks for the account together
// with the name and looks, so any refusal of them also comes at that point.
void SignInDrawer::_continue_to_step2() {
  _clear_form_errors();
  _pending_email = _email->text();
  _pending_password = _password->text();
  open_step2(PATH_ACCOUNT, STATE_CREATE);
  FocusLinks::give(_editor->name_field(), false);
}

QCoro::Task<void> SignInDrawer::_profile_primary_flow() {
  if (_busy || !client) co_return;
  if (_state != STATE_STEP2 && _state != STATE_PROFILE) co_return;
  QPointer<SignInDrawer> self(this);
  _editor->clear_errors();
  _set_busy(true);
  PlayerProfileView player;
  // Only step two on the account path creates an account. A guest in step two and a player editing
  // a profile already have one to update, so they send just the editor's changes.
  if (_state == STATE_STEP2 && _step2_path == PATH_ACCOUNT) {
    player = PlayerProfileView(co_await client->create_account(
        _pending_email, _pending_password, _editor->name_text(), _editor->pick(ProfileEditor::AVATAR),
        _editor->pick(ProfileEditor::FRAME), _editor->pick(ProfileEditor::BANNER)));
  } else {
    player = PlayerProfileView(co_await client->update_me(_editor->profile_changes()));
  }
  if (!self) co_return;
  _set_busy(false);
  if (player.is_empty()) co_return;
  // Kept until the request succeeds, because _on_field_rejected puts it back into the password
  // field after a refusal.
  _pending_password.clear();
  emit session_changed();
  if (!self) co_return;
  emit finished();
}

QCoro::Task<void> SignInDrawer::_sign_out() {
  if (_busy || !client) co_return;
  QPointer<SignInDrawer> self(this);
  _set_busy(true);
  const bool ok = co_await client->sign_out();
  if (!self) co_return;
  _set_busy(false);
  if (!ok) co_return;
  // Emptied before the signal, so that handlers and the next _show_state no longer see the old
  // player.
  profile = {};
  emit session_changed();
  if (!self) co_return;
  // client is tested again because handlers of session_changed have run since the first test.
  const QString email = client ? client->load_email() : QString();
  _email->set_text(email);
  _password->clear();
  _signin_open = false;
  // With a remembered address the player lands on the sign-in page with the focus on the password;
  // without one, on the first page.
  _show_state(email.isEmpty() ? STATE_FIRST : STATE_SIGNIN);
  focus_first();
}

QCoro::Task<void> SignInDrawer::_delete() {
  // delete_enabled also covers _busy, so a second press during the request does nothing.
  if (!delete_enabled() || !client) co_return;
  QPointer<SignInDrawer> self(this);
  _set_busy(true);
  const bool ok = co_await client->delete_account();
  if (!self) co_return;
  _set_busy(false);
  if (!ok) co_return;
  profile = {};
  // The last step, with no member used after it, so a handler is free to delete the drawer.
  emit account_deleted();
}
