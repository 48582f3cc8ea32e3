/*
 * Runs one modal with three steps, of which at most one is shown: entering a code, entering a
 * password for a found game, and setting a password for a new one. The steps are built once, and
 * _show_step picks the visible one by name. Input changes the state members (_code, _error, _busy,
 * _turn_timer), then _refresh redraws the widgets from them. A submit sets _busy and emits a
 * request signal; whoever handles it answers through open_password, show_password_error, set_busy
 * or close. The code and an invite's password are kept across the steps, so going Back loses
 * neither.
 */
#include "online/JoinModal.h"

#include <QClipboard>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

#include "core/BidiText.h"
#include "core/Timer.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/LineEdit.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/UiTokens.h"
#include "net/GameSummaryView.h"
#include "online/LobbyScreen.h"
#include "online/SeatCard.h"

namespace {

// The loops over this list lay down a base look first; the hover overrides have to follow, or the
// base would overwrite them.
const Button::State ALL_STATES[] = {Button::STATE_NORMAL, Button::STATE_HOVER, Button::STATE_PRESSED,
                                    Button::STATE_DISABLED, Button::STATE_HOVER_PRESSED};

Control* spacer() {
  auto* s = new Control();
  s->setObjectName(QStringLiteral("Filler"));
  s->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  s->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  return s;
}

// Join and Create: the lobby's gold button with wider inner margins and a
// smaller corner radius.
Button* modal_gold(const QString& name, const QString& text) {
  Button* b = LobbyScreen::_gold_button(QStringLiteral("Join"), JoinModal::JOIN_FONT, JoinModal::CONTROL_HEIGHT);
  for (Button::State s : ALL_STATES) {
    // Edits a copy of the existing style, so the gold fill and border stay and just the side
    // margins (0 is left, 2 is right) and the radius change.
    StyleBox look = b->style(s);
    look.content_margin[0] = JoinModal::JOIN_PAD;
    look.content_margin[2] = JoinModal::JOIN_PAD;
    look.set_radius(JoinModal::ICON_RADIUS);
    b->set_style(s, look);
  }
  b->set_focus_style(LobbyScreen::_gold_ring(JoinModal::ICON_RADIUS));
  b->set_text(text);
  b->setObjectName(name);
  return b;
}

// Takes the child into a new container that itself has no parent yet; the caller must add it to a
// step.
MarginContainer* margin(Control* child, double l, double t, double r, double b) {
  auto* m = new MarginContainer();
  m->set_margins(l, t, r, b);
  m->add_child(child);
  return m;
}

Label* hint_label(const QString& text) {
  Label* hint =
      LobbyScreen::_label(text, UiTokens::body_font(UiTokens::FONT_BODY), JoinModal::HINT_FONT, UiTokens::CAPTION_LIST);
  hint->setObjectName(QStringLiteral("Hint"));
  // Wrapping lets a long error message grow downwards instead of widening the panel; the changed
  // minimum size then leads to _place_soon.
  hint->set_autowrap(Label::AUTOWRAP_WORD);
  return hint;
}

}  // namespace

// ---- Statics ---------------------------------------------------------------------------

QString JoinModal::clean_code(const QString& text) {
  // Reduces typed or pasted text to the bare code. If parse_invite yields "ab12-cd34" and
  // CODE_LENGTH is 8, the result is "AB12CD34"; text without usable characters gives an empty
  // string.
  const QString upper = LobbyScreen::parse_invite(text).code.toUpper();
  QString out;
  for (const QChar c : upper) {
    if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
      out += c;
      if (out.size() == CODE_LENGTH) break;
    }
  }
  return out;
}

// Expects a code without a dash: "AB12CD34" becomes "AB12-CD34", while four characters or fewer
// come back unchanged.
QString JoinModal::dashed(const QString& raw) {
  return raw.size() > 4 ? raw.left(4) + QLatin1Char('-') + raw.mid(4) : raw;
}

QString JoinModal::host_title(const GameSummaryView& game) {
  const QString name = game.host().username();
  return name.isEmpty() ? GENERIC_TITLE : QStringLiteral("%1's game").arg(BidiText::isolate(name));
}

// Without a code of its own, the game is shown by the start of its id: with a CODE_LENGTH of 8,
// "3fa9c01b77" gives "3FA9-C01B". A code that is present is returned as it came, with no dash
// added.
QString JoinModal::game_code(const GameSummaryView& game) {
  if (!game.code().isEmpty()) return game.code();
  return dashed(game.game_id().left(CODE_LENGTH).toUpper());
}

StyleBox JoinModal::_box(const QColor& fill, const QColor& edge, double radius, double pad, double border) {
  StyleBox box = StyleBox::flat(fill, radius);
  box.set_border(border, edge);
  box.set_content_margins(pad, 0, pad, 0);
  return box;
}

// Tries to put the panel's lower edge where the share kept for the on-screen keyboard begins. With
// a KEYBOARD_SHARE of 0.5, a modal 800 high and a panel 300 high give 100, which is then held
// between PANEL_TOP_MIN and PANEL_TOP. A panel too tall for the space ends up at PANEL_TOP_MIN.
double JoinModal::panel_top(double modal_height, double panel_height) {
  return std::clamp(modal_height * (1.0 - KEYBOARD_SHARE) - panel_height, double(PANEL_TOP_MIN), double(PANEL_TOP));
}

// ---- Building ----------------------------------------------------------------------------

JoinModal::JoinModal(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("JoinModal"));
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _build();
  set_visible(false);
}

// Runs before the members are destroyed: child widgets are connected to handlers such as _refresh,
// and a focus change during teardown would otherwise reach them.
JoinModal::~JoinModal() { disconnect_descendants(); }

// Makes a square button without text whose sign is drawn by the hook: an arrow when back is true,
// a cross otherwise.
Button* JoinModal::_icon_button(const QString& name, bool back) {
  auto* b = new Button();
  b->setObjectName(name);
  b->set_custom_minimum_size(QSizeF(ICON_SIDE, ICON_SIDE));
  b->set_cursor_shape(Qt::PointingHandCursor);
  b->set_focus_mode(FOCUS_ALL);
  b->set_v_size_flags(SIZE_SHRINK_CENTER);
  for (Button::State s : ALL_STATES) b->set_style(s, _box(Qt::transparent, UiTokens::DIVIDER, ICON_RADIUS));
  b->set_style(Button::STATE_HOVER, _box(Qt::transparent, UiTokens::OUTLINE_BUTTON, ICON_RADIUS));
  b->set_style(Button::STATE_HOVER_PRESSED, _box(Qt::transparent, UiTokens::OUTLINE_BUTTON, ICON_RADIUS));
  b->set_focus_style(UiTokens::focus_ring_style(ICON_RADIUS));
  b->set_draw_hook([b, back](QPainter* p) {
    // Offsets are taken from the centre. In a button 40 wide and high the centre is (20, 20), so
    // the arrow tip lies at (11, 20), its shaft ends at (29, 20) and its barbs at (18, 13) and
    // (18, 27).
    const QPointF c = b->rect().center();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPen pen(b->tinted(b->is_hovered() ? UiTokens::TEXT_BRIGHT : UiTokens::TEXT_DIM), 2.5);
    pen.setCapStyle(Qt::RoundCap);
    p->setPen(pen);
    if (back) {
      const QPointF tip = c - QPointF(9, 0);
      p->drawLine(tip, tip + QPointF(18, 0));
      p->drawLine(tip, tip + QPointF(7, -7));
      p->drawLine(tip, tip + QPointF(7, 7));
    } else {
      p->drawLine(c + QPointF(-9, -9), c + QPointF(9, 9));
      p->drawLine(c + QPointF(9, -9), c + QPointF(-9, 9));
    }
    p->restore();
  });
  // The hook picks its colour from is_hovered, so a repaint is requested when the pointer enters
  // or leaves.
  connect(b, &Control::mouse_entered, b, [b] { b->queue_redraw(); });
  connect(b, &Control::mouse_exited, b, [b] { b->queue_redraw(); });
  return b;
}

// Adds the bar to the step at once, so it must be called before the step's other rows are added.
// An empty title makes no label, which leaves the Items row free for the password step's avatar
// and two text lines. title_label may be null.
PanelContainer* JoinModal::_header(Control* step, const QString& title, Label** title_label, bool with_back) {
  auto* header = new PanelContainer();
  header->setObjectName(QStringLiteral("Header"));
  StyleBox look = StyleBox::flat(UiTokens::BG_BAR);
  look.radius[0] = look.radius[1] = UiTokens::RADIUS_JOIN - 2;
  look.border[3] = 2;
  look.border_color = UiTokens::LINE_PANEL;
  look.set_content_margins(with_back ? HEADER_PAD_RIGHT : HEADER_PAD_LEFT, HEADER_PAD_Y, HEADER_PAD_RIGHT,
                           HEADER_PAD_Y);
  header->set_style(look);
  auto* row = new HBoxContainer(header);
  row->setObjectName(QStringLiteral("Items"));
  row->set_separation(HEADER_GAP);
  if (!title.isEmpty()) {
    Label* t = LobbyScreen::_label(title, UiTokens::display_font(400), TITLE_FONT, UiTokens::TEXT);
    t->setObjectName(QStringLiteral("Title"));
    t->set_v_size_flags(SIZE_SHRINK_CENTER);
    t->set_h_size_flags(SIZE_EXPAND_FILL);
    row->add_child(t);
    if (title_label) *title_label = t;
  }
  step->add_child(header);
  return header;
}

// Shared by the password and host steps. The frame draws the box and the field inside has an empty
// style; the field and its Show button go back through the two pointers, which must not be null.
// step_name selects the submit that Enter triggers.
PanelContainer* JoinModal::_password_frame(LineEdit** field, Button** show, const QString& step_name) {
  auto* frame = new PanelContainer();
  frame->setObjectName(QStringLiteral("Field"));
  frame->set_h_size_flags(SIZE_EXPAND_FILL);
  frame->set_custom_minimum_size(QSizeF(0, CONTROL_HEIGHT));
  StyleBox look = _box(UiTokens::BG_WELL, UiTokens::DIVIDER, FIELD_RADIUS);
  look.set_content_margins(FIELD_PAD_LEFT, 0, FIELD_PAD_RIGHT, 0);
  frame->set_style(look);
  auto* row = new HBoxContainer(frame);
  row->setObjectName(QStringLiteral("Items"));
  auto* edit = new LineEdit();
  edit->setObjectName(QStringLiteral("PasswordField"));
  edit->set_secret(true);
  edit->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY));
  UiTokens::set_font(edit, MASK_FONT);
  edit->set_font_color(UiTokens::TEXT);
  edit->set_selection_color(UiTokens::LINE_CARD);
  edit->set_style(StyleBox());
  edit->set_h_size_flags(SIZE_EXPAND_FILL);
  edit->set_v_size_flags(SIZE_SHRINK_CENTER);
  row->add_child(edit);
  auto* reveal = new Button(SHOW_TEXT);
  reveal->setObjectName(QStringLiteral("Show"));
  reveal->set_cursor_shape(Qt::PointingHandCursor);
  reveal->set_focus_mode(FOCUS_ALL);
  reveal->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
  UiTokens::set_font(reveal, SHOW_FONT);
  reveal->set_custom_minimum_size(QSizeF(0, SHOW_HEIGHT));
  reveal->set_v_size_flags(SIZE_SHRINK_CENTER);
  for (Button::State s : ALL_STATES) {
    reveal->set_font_color(s, UiTokens::BLUE_TEXT);
    reveal->set_style(s, _box(Qt::transparent, Qt::transparent, SHOW_RADIUS, SHOW_PAD, 0));
  }
  reveal->set_style(Button::STATE_HOVER, _box(UiTokens::ROW_HOVER, Qt::transparent, SHOW_RADIUS, SHOW_PAD, 0));
  reveal->set_style(Button::STATE_HOVER_PRESSED, _box(UiTokens::ROW_HOVER, Qt::transparent, SHOW_RADIUS, SHOW_PAD, 0));
  reveal->set_focus_style(UiTokens::focus_ring_style(SHOW_RADIUS));
  connect(reveal, &Button::pressed, this, [edit, reveal] {
    // Reads the mask state from the editor itself, so there is no second flag to keep in step.
    // open_password and open_host therefore reset both the mask and this button's text.
    const bool masked = edit->editor()->echoMode() == QLineEdit::Password;
    edit->set_secret(!masked);
    reveal->set_text(masked ? HIDE_TEXT : SHOW_TEXT);
  });
  row->add_child(reveal);
  connect(edit, &LineEdit::text_changed, this, [this] {
    // An error belongs to the password that was refused, so the first edit removes it.
    _error.clear();
    _refresh();
  });
  connect(edit, &LineEdit::focus_entered, this, &JoinModal::_refresh);
  connect(edit, &LineEdit::focus_exited, this, &JoinModal::_refresh);
  connect(edit, &LineEdit::text_submitted, this, [this, step_name] {
    if (step_name == STEP_PASSWORD)
      submit_password();
    else
      submit_host();
  });
  *field = edit;
  *show = reveal;
  return frame;
}

// The scrim is created before the panel so that it lies beneath: a left press beside the panel
// reaches the scrim and closes the modal.
void JoinModal::_build() {
  _scrim = new ColorRect(UiTokens::JOIN_SCRIM, this);
  _scrim->setObjectName(QStringLiteral("Scrim"));
  _scrim->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _scrim->set_mouse_filter(MOUSE_FILTER_STOP);
  connect(_scrim, &Control::gui_event, this, [this](QEvent* event) {
    if (event->type() != QEvent::GraphicsSceneMousePress) return;
    if (static_cast<QGraphicsSceneMouseEvent*>(event)->button() != Qt::LeftButton) return;
    event->accept();
    close();
  });

  _panel = new PanelContainer(this);
  _panel->setObjectName(QStringLiteral("Panel"));
  StyleBox look = _box(UiTokens::BG_PANEL, UiTokens::DIVIDER, UiTokens::RADIUS_JOIN);
  look.shadow_color = UiTokens::MODAL_SHADOW;
  look.shadow_size = UiTokens::MODAL_SHADOW_SIZE;
  look.shadow_offset = UiTokens::MODAL_SHADOW_OFFSET;
  _panel->set_style(look);
  auto* stack = new VBoxContainer(_panel);
  stack->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  stack->setObjectName(QStringLiteral("Steps"));
  stack->set_separation(0);
  _id_step = _build_id_step();
  _password_step = _build_password_step();
  _host_step = _build_host_step();
  stack->add_child(_id_step);
  stack->add_child(_password_step);
  stack->add_child(_host_step);
  connect(_panel, &Control::minimum_size_changed, this, &JoinModal::_place_soon);
  // Comes last because _refresh, which it calls, reads widgets from the three steps.
  _show_step(STEP_NONE);
}

// Builds the code entry from one invisible LineEdit laid over a row of drawn boxes. The field
// handles keys, caret and focus; the boxes show _code, which _refresh copies into them.
Control* JoinModal::_build_id_step() {
  auto* step = new VBoxContainer();
  step->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  step->setObjectName(QStringLiteral("JoinById"));
  step->set_separation(0);
  PanelContainer* header = _header(step, ID_TITLE, nullptr, false);
  _id_close = _icon_button(QStringLiteral("Close"), false);
  connect(_id_close, &Button::pressed, this, &JoinModal::close);
  header->find_as<Control>(QStringLiteral("Items"))->add_child(_id_close);

  auto* row = new HBoxContainer();
  row->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  row->setObjectName(QStringLiteral("Row"));
  row->set_separation(ROW_GAP);
  step->add_child(margin(row, ROW_PAD_X, ROW_PAD_TOP, ROW_PAD_X, ROW_PAD_BOTTOM_ID));

  auto* boxes = new Control();
  boxes->setObjectName(QStringLiteral("Boxes"));
  // The boxes and the dash together make CODE_LENGTH + 1 pieces with CODE_LENGTH gaps between
  // them: eight boxes and a dash have eight gaps.
  boxes->set_custom_minimum_size(QSizeF(CODE_LENGTH * BOX_WIDTH + DASH_WIDTH + CODE_LENGTH * BOX_GAP, CONTROL_HEIGHT));
  double x = 0;
  for (int i = 0; i < CODE_LENGTH; ++i) {
    // Puts the dash before the fifth box, the same split that dashed makes.
    if (i == 4) {
      Label* dash =
          LobbyScreen::_label(QStringLiteral("–"), UiTokens::display_font(400), BOX_FONT, UiTokens::TEXT_MUTE);
      dash->setObjectName(QStringLiteral("Dash"));
      dash->set_horizontal_alignment(Label::ALIGN_CENTER);
      dash->set_vertical_alignment(Label::ALIGN_MIDDLE);
      boxes->add_child(dash);
      dash->set_rect(QRectF(x, 0, DASH_WIDTH, CONTROL_HEIGHT));
      x += DASH_WIDTH + BOX_GAP;
    }
    auto* box = new PanelContainer();
    box->setObjectName(QStringLiteral("Box%1").arg(i));
    box->set_mouse_filter(MOUSE_FILTER_IGNORE);
    Label* ch = LobbyScreen::_label(QString(), UiTokens::display_font(400), BOX_FONT, UiTokens::GOLD_ID);
    ch->setObjectName(QStringLiteral("Char"));
    ch->set_horizontal_alignment(Label::ALIGN_CENTER);
    ch->set_vertical_alignment(Label::ALIGN_MIDDLE);
    box->add_child(ch);
    boxes->add_child(box);
    box->set_rect(QRectF(x, 0, BOX_WIDTH, CONTROL_HEIGHT));
    x += BOX_WIDTH + BOX_GAP;
    _boxes << box;
    _box_labels << ch;
  }
  // Created after the boxes so that it lies on top and receives the clicks; its text, placeholder
  // and selection are transparent to leave the boxes visible.
  _code_field = new LineEdit(boxes);
  _code_field->setObjectName(QStringLiteral("Code"));
  _code_field->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _code_field->set_style(StyleBox());
  _code_field->set_font_color(Qt::transparent);
  _code_field->set_placeholder_color(Qt::transparent);
  _code_field->set_selection_color(Qt::transparent);
  _code_field->editor()->setContextMenuPolicy(Qt::NoContextMenu);
  _code_field->set_cursor_shape(Qt::IBeamCursor);
  _code_field->set_focus_style(UiTokens::focus_ring_style(BOX_RADIUS));
  _code_field->editor()->setStyleSheet(_code_field->editor()->styleSheet() +
                                       QStringLiteral(" QLineEdit { color: transparent; }"));
  connect(_code_field, &LineEdit::text_changed, this, &JoinModal::_on_code_edited);
  connect(_code_field, &LineEdit::text_submitted, this, &JoinModal::submit_id);
  connect(_code_field, &LineEdit::focus_entered, this, &JoinModal::_refresh);
  connect(_code_field, &LineEdit::focus_exited, this, &JoinModal::_refresh);
  row->add_child(boxes);
  row->add_child(spacer());

  _paste = new Button(QStringLiteral("Paste"));
  _paste->setObjectName(QStringLiteral("Paste"));
  _paste->set_custom_minimum_size(QSizeF(0, CONTROL_HEIGHT));
  _paste->set_cursor_shape(Qt::PointingHandCursor);
  _paste->set_focus_mode(FOCUS_ALL);
  _paste->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(_paste, PASTE_FONT);
  for (Button::State s : ALL_STATES) {
    _paste->set_font_color(s, UiTokens::TEXT);
    _paste->set_style(s, _box(Qt::transparent, UiTokens::OUTLINE_BUTTON, ICON_RADIUS, PASTE_PAD));
  }
  _paste->set_style(Button::STATE_HOVER, _box(Qt::transparent, UiTokens::GAME_CARD_HOVER, ICON_RADIUS, PASTE_PAD));
  _paste->set_style(Button::STATE_HOVER_PRESSED,
                    _box(Qt::transparent, UiTokens::GAME_CARD_HOVER, ICON_RADIUS, PASTE_PAD));
  _paste->set_focus_style(UiTokens::focus_ring_style(ICON_RADIUS));
  connect(_paste, &Button::pressed, this, [this] {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    paste_text(clipboard ? clipboard->text() : QString());
  });
  row->add_child(_paste);
  _id_join = modal_gold(QStringLiteral("IdJoin"), QStringLiteral("Join"));
  connect(_id_join, &Button::pressed, this, &JoinModal::submit_id);
  row->add_child(_id_join);
  step->add_child(margin(hint_label(ID_HINT), ROW_PAD_X, 0, ROW_PAD_X, HINT_PAD_BOTTOM));
  return step;
}

// Gives _header no title, since this step fills the bar with the avatar, the host title and the
// code line.
Control* JoinModal::_build_password_step() {
  auto* step = new VBoxContainer();
  step->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  step->setObjectName(QStringLiteral("Password"));
  step->set_separation(0);
  PanelContainer* header = _header(step, QString(), nullptr, true);
  auto* items = header->find_as<Control>(QStringLiteral("Items"));
  _back = _icon_button(QStringLiteral("Back"), true);
  connect(_back, &Button::pressed, this, [this] { open_id(true); });
  items->add_child(_back);
  _host_avatar = new FramedAvatar();
  _host_avatar->setObjectName(QStringLiteral("HostAvatar"));
  _host_avatar->set_side(AVATAR_SIDE);
  _host_avatar->set_v_size_flags(SIZE_SHRINK_CENTER);
  items->add_child(_host_avatar);
  auto* titles = new VBoxContainer();
  titles->setObjectName(QStringLiteral("Titles"));
  titles->set_separation(2);
  titles->set_h_size_flags(SIZE_EXPAND_FILL);
  titles->set_v_size_flags(SIZE_SHRINK_CENTER);
  _password_title = LobbyScreen::_label(QString(), UiTokens::display_font(400), HOST_FONT, UiTokens::TEXT);
  _password_title->setObjectName(QStringLiteral("Title"));
  _password_title->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  // Lets the label see the pointer, which its tooltip needs: open_password stores the full title
  // there in case the ellipsis cuts it.
  _password_title->set_mouse_filter(MOUSE_FILTER_PASS);
  titles->add_child(_password_title);
  auto* sub = new HBoxContainer();
  sub->setObjectName(QStringLiteral("Sub"));
  sub->set_separation(0);
  _password_sub = LobbyScreen::_label(QStringLiteral("Private · "), UiTokens::body_font(UiTokens::FONT_BODY), SUB_FONT,
                                      UiTokens::TEXT_DIM);
  _password_code = LobbyScreen::_label(QString(), SeatCard::_spaced(UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 2),
                                       SUB_FONT, UiTokens::GOLD_ID);
  _password_code->setObjectName(QStringLiteral("Code"));
  sub->add_child(_password_sub);
  sub->add_child(_password_code);
  titles->add_child(sub);
  items->add_child(titles);
  _password_close = _icon_button(QStringLiteral("Close"), false);
  connect(_password_close, &Button::pressed, this, &JoinModal::close);
  items->add_child(_password_close);

  auto* row = new HBoxContainer();
  row->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  row->setObjectName(QStringLiteral("Row"));
  row->set_separation(ROW_GAP);
  step->add_child(margin(row, ROW_PAD_X, ROW_PAD_TOP, ROW_PAD_X, ROW_PAD_BOTTOM_PASSWORD));
  _password_frame_box = _password_frame(&_password_field, &_password_show, STEP_PASSWORD);
  row->add_child(_password_frame_box);
  _password_join = modal_gold(QStringLiteral("PasswordJoin"), QStringLiteral("Join"));
  connect(_password_join, &Button::pressed, this, &JoinModal::submit_password);
  row->add_child(_password_join);
  _password_hint = hint_label(PASSWORD_HINT);
  step->add_child(margin(_password_hint, ROW_PAD_X, 0, ROW_PAD_X, HINT_PAD_BOTTOM));
  return step;
}

Control* JoinModal::_build_host_step() {
  auto* step = new VBoxContainer();
  step->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  step->setObjectName(QStringLiteral("HostPrivate"));
  step->set_separation(0);
  PanelContainer* header = _header(step, HOST_TITLE, nullptr, false);
  _host_close = _icon_button(QStringLiteral("Close"), false);
  connect(_host_close, &Button::pressed, this, &JoinModal::close);
  header->find_as<Control>(QStringLiteral("Items"))->add_child(_host_close);

  auto* row = new HBoxContainer();
  row->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  row->setObjectName(QStringLiteral("Row"));
  row->set_separation(ROW_GAP);
  step->add_child(margin(row, ROW_PAD_X, ROW_PAD_TOP, ROW_PAD_X, ROW_PAD_BOTTOM_PASSWORD));
  _host_frame_box = _password_frame(&_host_field, &_host_show, STEP_HOST);
  row->add_child(_host_frame_box);
  _create = modal_gold(QStringLiteral("Create"), QStringLiteral("Create"));
  connect(_create, &Button::pressed, this, &JoinModal::submit_host);
  row->add_child(_create);

  auto* timers = new HBoxContainer();
  timers->setObjectName(QStringLiteral("TurnTimer"));
  timers->set_separation(TIMER_GAP);
  Label* label =
      LobbyScreen::_label(TIMER_LABEL, UiTokens::body_font(UiTokens::FONT_BODY), HINT_FONT, UiTokens::TEXT_DIM);
  label->set_custom_minimum_size(QSizeF(120, 0));
  label->set_v_size_flags(SIZE_SHRINK_CENTER);
  timers->add_child(label);
  // Paired by index with TIMER_CHOICES, so a new choice needs a name at the same place; names[i]
  // would otherwise run past the end.
  const QStringList names = {QStringLiteral("Off"), QStringLiteral("Normal"), QStringLiteral("Relaxed")};
  for (int i = 0; i < TIMER_CHOICES.size(); ++i) {
    auto* b = new Button(names[i]);
    b->setObjectName(QStringLiteral("Timer") + names[i]);
    b->set_custom_minimum_size(QSizeF(0, TIMER_HEIGHT));
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    b->set_cursor_shape(Qt::PointingHandCursor);
    b->set_focus_mode(FOCUS_ALL);
    b->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
    UiTokens::set_font(b, TIMER_FONT);
    b->set_focus_style(UiTokens::focus_ring_style(ICON_RADIUS));
    const QString choice = TIMER_CHOICES[i];
    connect(b, &Button::pressed, this, [this, choice] { choose_timer(choice); });
    timers->add_child(b);
    // Same order as TIMER_CHOICES, which _refresh and timer_button index in parallel.
    _timer_buttons << b;
  }
  Label* caption =
      LobbyScreen::_label(TIMER_CAPTION, UiTokens::body_font(UiTokens::FONT_BODY), SUB_FONT, UiTokens::CAPTION_LIST);
  caption->set_v_size_flags(SIZE_SHRINK_CENTER);
  timers->add_child(caption);
  step->add_child(margin(timers, ROW_PAD_X, 0, ROW_PAD_X, ROW_PAD_BOTTOM_PASSWORD));
  _host_hint = hint_label(HOST_HINT);
  step->add_child(margin(_host_hint, ROW_PAD_X, 0, ROW_PAD_X, HINT_PAD_BOTTOM));
  return step;
}

// ---- Steps -----------------------------------------------------------------------------

void JoinModal::_show_step(const QString& step) {
  // Set first, because _refresh and _relink_focus read _step to choose the error row and the focus
  // chain.
  _step = step;
  _id_step->set_visible(step == STEP_ID);
  _password_step->set_visible(step == STEP_PASSWORD);
  _host_step->set_visible(step == STEP_HOST);
  set_visible(!step.isEmpty());
  _refresh();
  _relink_focus();
  // Places the panel at once with the sizes known now, and once more from the timer in case the
  // layout changes them afterwards.
  _place();
  _place_soon();
}

// With keep false the modal starts empty. With keep true, as from the Back button, the code and
// the stored invite stay and the caret returns to the end of the code.
void JoinModal::open_id(bool keep) {
  if (!keep) {
    _invite_password.clear();
    _invite_code.clear();
    _set_code(QString());
  }
  _busy = false;
  _show_step(STEP_ID);
  FocusLinks::give(_code_field, false);
  _code_field->set_caret_column(int(_code.size()));
}

void JoinModal::open_password(const GameSummaryView& for_game, bool came_from_id) {
  // Stored before _show_step, since focus_controls reads _from_id; join_target reads both later.
  _game = for_game;
  _from_id = came_from_id;
  _busy = false;
  _error.clear();
  // The invite's password is filled in just when the code is still the one it came with. After an
  // invite for AB12CD34, changing the last character to 5 leaves the field empty.
  const bool from_invite = came_from_id && !_invite_code.isEmpty() && _code == _invite_code;
  _password_field->set_text(from_invite ? _invite_password : QString());
  _error.clear();
  // The player may have revealed the previous password, so mask and button text go back together.
  _password_field->set_secret(true);
  _password_show->set_text(SHOW_TEXT);
  const bool has_host = for_game.has_host();
  _host_avatar->set_visible(has_host);
  if (has_host) _host_avatar->show_avatar(for_game.host().avatar(), for_game.host().frame());
  const QString title = has_host ? host_title(for_game) : GENERIC_TITLE;
  _password_title->set_text(title);
  _password_title->set_tooltip_text(title);
  _password_code->set_text(game_code(for_game));
  // Uses the same condition as focus_controls, so a hidden Back button is not in the focus chain.
  _back->set_visible(came_from_id);
  _show_step(STEP_PASSWORD);
  FocusLinks::give(_password_field, false);
  _password_field->set_caret_column(int(_password_field->text().size()));
}

void JoinModal::open_host() {
  _busy = false;
  _error.clear();
  _host_field->clear();
  _error.clear();
  _host_field->set_secret(true);
  _host_show->set_text(SHOW_TEXT);
  // Each opening of this step starts from the normal timer; it is set before _show_step so that
  // _refresh marks the right button.
  _turn_timer = TIMER_NORMAL;
  _show_step(STEP_HOST);
  FocusLinks::give(_host_field, false);
}

// Does nothing when no step is open, so closed is emitted once per opening even if two close
// requests arrive. The modal is hidden before the signal goes out.
void JoinModal::close() {
  if (_step.isEmpty()) return;
  _busy = false;
  _error.clear();
  _show_step(STEP_NONE);
  emit closed();
}

// Submits raise the flag themselves; passing false here lets the player submit again.
void JoinModal::set_busy(bool value) {
  _busy = value;
  _refresh();
}

void JoinModal::show_password_error(const QString& message) {
  _busy = false;
  // The refusal can arrive after the player closed the modal or went back to
  // the ID step: there is no field on show to put it under, and the focus
  // stays where the player now is.
  LineEdit* field = _step == STEP_HOST ? _host_field : _step == STEP_PASSWORD ? _password_field : nullptr;
  if (field && isVisible()) _error = message;
  _refresh();
  if (!field || !isVisible()) return;
  FocusLinks::give(field, true);
  // Selecting the refused password lets the next key replace it, and that edit also clears the
  // error.
  field->select_all();
}

void JoinModal::set_phone(bool on) {
  _phone = on;
  const double show_h = on ? UiTokens::PHONE_TOUCH : SHOW_HEIGHT;
  _password_show->set_custom_minimum_size(QSizeF(0, show_h));
  _host_show->set_custom_minimum_size(QSizeF(0, show_h));
  for (Button* b : _timer_buttons) b->set_custom_minimum_size(QSizeF(0, on ? UiTokens::PHONE_TOUCH : TIMER_HEIGHT));
  for (LineEdit* f : {_password_field, _host_field}) f->set_v_size_flags(on ? SIZE_FILL : SIZE_SHRINK_CENTER);
  _place_soon();
}

// ---- The code ----------------------------------------------------------------------------

void JoinModal::_take_invite(const QString& text) {
  // Text without a password clears both members, so pasting a plain code forgets an earlier
  // invite. The code is stored in cleaned form, which makes it comparable with _code in
  // open_password.
  _invite_password = LobbyScreen::parse_invite(text).password;
  _invite_code = _invite_password.isEmpty() ? QString() : clean_code(text);
}

void JoinModal::_on_code_edited(const QString& text) {
  // set_text in _set_code raises text_changed again; the flag stops that from coming back in here.
  if (_setting_code) return;
  // Plain typing leaves a stored invite alone: deleting one character and typing it again restores
  // the match with _invite_code.
  if (!LobbyScreen::parse_invite(text).password.isEmpty()) _take_invite(text);
  _set_code(clean_code(text));
}

void JoinModal::_set_code(const QString& code) {
  _code = code;
  // Typing "ab" gives the code "AB", so the field is rewritten to match; equal text is left as it
  // is.
  if (_code_field->text() != code) {
    _setting_code = true;
    _code_field->set_text(code);
    _setting_code = false;
  }
  // The caret is held at the end, where _refresh marks the next free box.
  _code_field->set_caret_column(int(code.size()));
  _refresh();
}

void JoinModal::paste_text(const QString& text) {
  _take_invite(text);
  _set_code(clean_code(text));
  if (!_code_field->has_focus()) FocusLinks::give(_code_field, false);
}

void JoinModal::choose_timer(const QString& choice) {
  // An unknown choice is ignored, because _refresh would then find no button to mark.
  if (!TIMER_CHOICES.contains(choice)) return;
  _turn_timer = choice;
  _refresh();
}

// ---- Submits -----------------------------------------------------------------------------

QString JoinModal::join_target() const {
  // A game opened from elsewhere than the ID step is joined by its id. After the ID step, or
  // without an id, the code is used.
  const QString id = _game.game_id();
  if (!id.isEmpty() && !_from_id) return id;
  return game_code(_game);
}

void JoinModal::submit_id() {
  // Enter in the field arrives here without passing the button, so the conditions that disable the
  // button are checked again.
  if (_step != STEP_ID || _busy || _code.size() != CODE_LENGTH) return;
  // Raised before the signal, so a handler that answers at once can lower it again and a repeated
  // Enter is ignored.
  _busy = true;
  _refresh();
  emit id_join_requested(dashed(_code));
}

void JoinModal::submit_password() {
  if (_step != STEP_PASSWORD || _busy || _password_field->text().isEmpty()) return;
  _error.clear();
  _busy = true;
  _refresh();
  emit password_join_requested(join_target(), _password_field->text());
}

void JoinModal::submit_host() {
  if (_step != STEP_HOST || _busy || _host_field->text().isEmpty()) return;
  _error.clear();
  _busy = true;
  _refresh();
  // Carries the password; the chosen timer stays in _turn_timer.
  emit create_requested(_host_field->text());
}

// ---- Refresh, focus, placement ------------------------------------------------------------

void JoinModal::_refresh() {
  // Derives the look of the widgets from the state members and the focus. It changes no field
  // text, so it can be called from text and focus handlers without looping.
  const bool typing = _code_field->has_focus();
  // Index of the highlighted box: with eight boxes, three typed characters mark box 3, and a full
  // code keeps the mark on box 7.
  const int at = std::min(int(_code.size()), CODE_LENGTH - 1);
  for (int i = 0; i < CODE_LENGTH; ++i) {
    _box_labels[i]->set_text(i < _code.size() ? QString(_code[i]) : QString());
    _boxes[i]->set_style(_box(UiTokens::BG_WELL, typing && i == at ? UiTokens::BLUE : UiTokens::DIVIDER, BOX_RADIUS));
  }
  _id_join->set_disabled(_busy || _code.size() != CODE_LENGTH);
  _password_join->set_disabled(_busy || _password_field->text().isEmpty());
  _create->set_disabled(_busy || _host_field->text().isEmpty());

  auto frame_edge = [this](LineEdit* field, const QString& step) {
    if (_step == step && !_error.isEmpty()) return UiTokens::RED;
    return field->has_focus() ? UiTokens::BLUE : UiTokens::DIVIDER;
  };
  for (auto [frame, field, hint, step, text] :
       {std::tuple{_password_frame_box, _password_field, _password_hint, STEP_PASSWORD, PASSWORD_HINT},
        std::tuple{_host_frame_box, _host_field, _host_hint, STEP_HOST, HOST_HINT}}) {
    StyleBox look = frame->style();
    look.border_color = frame_edge(field, step);
    frame->set_style(look);
    const bool show_error = _step == step && !_error.isEmpty();
    hint->set_text(show_error ? _error : text);
    hint->set_font_color(show_error ? UiTokens::RED_TEXT : UiTokens::CAPTION_LIST);
  }

  for (int i = 0; i < _timer_buttons.size(); ++i) {
    Button* b = _timer_buttons[i];
    const bool chosen = TIMER_CHOICES[i] == _turn_timer;
    if (chosen) {
      for (Button::State s : ALL_STATES) {
        b->set_style(s, _box(UiTokens::PICK_BG, UiTokens::GOLD, ICON_RADIUS, 12));
        b->set_font_color(s, UiTokens::GOLD_ID);
      }
    } else {
      for (Button::State s : ALL_STATES) {
        b->set_style(s, _box(Qt::transparent, UiTokens::DIVIDER, ICON_RADIUS, 12));
        b->set_font_color(s, UiTokens::TEXT_DIM);
      }
      // Must follow the loop above, which has just given these three states the base look. The
      // chosen button has no such step and so looks the same when hovered.
      for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED}) {
        b->set_style(s, _box(UiTokens::ROW_HOVER, UiTokens::OUTLINE_BUTTON, ICON_RADIUS, 12));
        b->set_font_color(s, UiTokens::TEXT);
      }
    }
  }
}

// Gives the controls of the open step in Tab order; the list is empty when the modal is closed.
QList<Control*> JoinModal::focus_controls() const {
  if (_step == STEP_ID) return {_code_field, _paste, _id_join, _id_close};
  if (_step == STEP_PASSWORD) {
    QList<Control*> chain;
    if (_from_id) chain << _back;
    chain << _password_field << _password_show << _password_join << _password_close;
    return chain;
  }
  if (_step == STEP_HOST) {
    QList<Control*> chain{_host_field, _host_show, _create};
    for (Button* b : _timer_buttons) chain << b;
    chain << _host_close;
    return chain;
  }
  return {};
}

void JoinModal::_relink_focus() {
  const QList<Control*> chain = focus_controls();
  FocusLinks::link_tab_chain(chain);
  const int n = int(chain.size());
  for (int i = 0; i < n; ++i) {
    // The ends point at themselves, so arrow keys do not wrap: of four controls, number 3 gets
    // min(4, 3) = 3 on its right. Up and down also stay put, which keeps the focus inside the
    // modal.
    FocusLinks::set_side(chain[i], SIDE_RIGHT, chain[std::min(i + 1, n - 1)]);
    FocusLinks::set_side(chain[i], SIDE_LEFT, chain[std::max(i - 1, 0)]);
    FocusLinks::set_side(chain[i], SIDE_TOP, chain[i]);
    FocusLinks::set_side(chain[i], SIDE_BOTTOM, chain[i]);
  }
}

void JoinModal::gui_input(QEvent* event) {
  if (is_open() && isVisible() && FocusLinks::is_cancel(event)) {
    event->accept();
    close();
    return;
  }
  Control::gui_input(event);
}

void JoinModal::resized_event() { _place(); }

void JoinModal::_place_soon() {
  // Repeated requests do no harm, since _place works from the current sizes.
  Timer::after(this, 0, [this] { _place(); });
}

void JoinModal::_place() {
  if (!_panel) return;  // resized while being built
  const QSizeF s = size();
  const double width = std::min(double(PANEL_WIDTH), s.width() - 2 * SIDE_MARGIN);
  // The width is set first because the wrapped hint's line count, and so the minimum height read
  // next, depends on it.
  _panel->set_size(QSizeF(width, 0));
  const double height = _panel->combined_minimum_size().height();
  const double top = panel_top(s.height(), height);
  // Rounds the left edge to a whole unit: a modal 1281 wide with a panel 560 wide gives 360.5, so
  // 361.
  _panel->set_rect(QRectF(std::round((s.width() - width) / 2), top, width, height));
}

// ---- Inspection ----------------------------------------------------------------------------

Button* JoinModal::show_button() const { return _step == STEP_HOST ? _host_show : _password_show; }

Button* JoinModal::close_button() const {
  if (_step == STEP_PASSWORD) return _password_close;
  if (_step == STEP_HOST) return _host_close;
  return _id_close;
}

Button* JoinModal::timer_button(const QString& choice) const {
  const int i = int(TIMER_CHOICES.indexOf(choice));
  return i < 0 ? nullptr : _timer_buttons[i];
}

QString JoinModal::boxes_text() const {
  QString out;
  // An empty box counts as a space, so the length stays CODE_LENGTH: with eight boxes "AB1" is
  // followed by five spaces. The dash is left out.
  for (Label* l : _box_labels) out += l->text().isEmpty() ? QStringLiteral(" ") : l->text();
  return out;
}

// This and the hint and border readers use the password step's widgets unless the host step is
// open.
QString JoinModal::header_title() const { return _step == STEP_HOST ? HOST_TITLE : _password_title->text(); }
QString JoinModal::header_code() const { return _password_code->text(); }
QString JoinModal::hint_text() const { return (_step == STEP_HOST ? _host_hint : _password_hint)->text(); }
QColor JoinModal::hint_color() const { return (_step == STEP_HOST ? _host_hint : _password_hint)->font_color(); }
QColor JoinModal::field_border() const {
  return (_step == STEP_HOST ? _host_frame_box : _password_frame_box)->style().border_color;
}
