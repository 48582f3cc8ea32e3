/*
 * Builds the two-seat waiting room and keeps it in step with the lobby record. The constructor
 * makes the widgets once; after that bind() stores a new record and the viewer's ID, works out
 * whether the viewer is hosting, joined or not seated, and refreshes the rail, the seat cards, the
 * footer button and the focus links from that. The text and state functions read the stored record
 * instead of the widgets. Pressing a button changes no lobby state here: the screen emits a
 * signal, and the result appears with the next bind(). Resizing goes through _layout(), which
 * switches between desktop and phone sizes.
 */
#include "online/LobbyScreen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <cmath>

#include "core/BidiText.h"
#include "core/Timer.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/Viewport.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "net/LobbySeatView.h"
#include "net/LobbyView.h"
#include "online/BackdropCover.h"
#include "online/GamesScreen.h"
#include "online/SeatCard.h"

namespace {

// The lobby record's turn keys: the timer's name ("off", "normal", "relaxed")
// and the turn length in seconds.

QColor mixed(const QColor& a, const QColor& b, double t) {
  // Blends channel by channel, alpha included: t = 0 gives a and t = 1 gives b. A channel at 0.5
  // blended towards white with t = 0.08 becomes 0.54. Keep t between 0 and 1, because fromRgbF
  // expects channels in that range.
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

const Button::State ALL_STATES[] = {Button::STATE_NORMAL, Button::STATE_HOVER, Button::STATE_PRESSED,
                                    Button::STATE_DISABLED, Button::STATE_HOVER_PRESSED};

HBoxContainer* rail_row(const QString& name, const QString& key, const QColor& value_color) {
  // The value label starts empty and is filled later by set_row_value, which finds it by the
  // object name "Value". The row has no parent yet, so the caller must add it to a container.
  auto* row = new HBoxContainer();
  row->setObjectName(name);
  row->set_separation(LobbyScreen::RAIL_ROW_GAP);
  Label* k =
      LobbyScreen::_label(key, UiTokens::body_font(UiTokens::FONT_BODY), LobbyScreen::ROW_FONT, UiTokens::TEXT_DIM);
  k->setObjectName(QStringLiteral("Key"));
  Label* v =
      LobbyScreen::_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), LobbyScreen::ROW_FONT, value_color);
  v->setObjectName(QStringLiteral("Value"));
  row->add_child(k);
  row->add_child(v);
  return row;
}

void set_row_value(HBoxContainer* row, const QString& value) {
  // A row without a label of that name is left as it is, without any message, so renaming the
  // label in rail_row would leave the values blank.
  if (auto* v = row->find_as<Label>(QStringLiteral("Value"))) v->set_text(value);
}

StyleBox ready_look(bool hover) {
  // The side margins of 12 are counted again in _fit_waiting_font, which takes 24 off the button's
  // width; change them together.
  StyleBox box = StyleBox::flat(UiTokens::OK_BG, UiTokens::RADIUS_PANEL);
  if (hover) box.bg_color = mixed(UiTokens::OK_BG, Qt::white, 0.08);
  box.set_border(UiTokens::BORDER, UiTokens::OK_EDGE);
  box.set_content_margins(12, 0, 12, 0);
  return box;
}

}  // namespace

// ---- Shared builders ---------------------------------------------------------------

Label* LobbyScreen::_label(const QString& text, const QFont& font, int font_size, const QColor& color) {
  return TextStyle{.face = font, .base = font_size, .ink = color}.label(text);
}

StyleBox LobbyScreen::_gold_ring(int radius) {
  StyleBox ring = UiTokens::focus_ring_style(radius);
  ring.expand[3] += UiTokens::GOLD_BAND;
  return ring;
}

void LobbyScreen::_apply_gold(Button* button) {
  // Sets the colours, the styles and the focus ring together, so it also undoes the green look
  // that _refresh_footer may have put on the same button. The disabled state uses the same gold,
  // faded towards the page colour.
  for (Button::State s :
       {Button::STATE_NORMAL, Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    button->set_font_color(s, UiTokens::GOLD_INK);
  button->set_font_color(Button::STATE_DISABLED, mixed(UiTokens::GOLD_INK, UiTokens::BG_PAGE, 0.3));
  StyleBox normal = UiTokens::gold_style(UiTokens::GOLD, UiTokens::RADIUS_PANEL);
  StyleBox hover = UiTokens::gold_style(UiTokens::GOLD_HOVER, UiTokens::RADIUS_PANEL);
  StyleBox off = UiTokens::gold_style(mixed(UiTokens::GOLD, UiTokens::BG_PAGE, 0.35), UiTokens::RADIUS_PANEL);
  off.border_color = mixed(UiTokens::GOLD_EDGE, UiTokens::BG_PAGE, 0.35);
  button->set_style(Button::STATE_NORMAL, normal);
  button->set_style(Button::STATE_HOVER, hover);
  button->set_style(Button::STATE_PRESSED, hover);
  button->set_style(Button::STATE_HOVER_PRESSED, hover);
  button->set_style(Button::STATE_DISABLED, off);
  button->set_focus_style(_gold_ring(UiTokens::RADIUS_PANEL));
}

Button* LobbyScreen::_gold_button(const QString& text, int font_size, double height) {
  auto* button = new Button(text);
  // A minimum width of 0 leaves the width to the text and the container. The button is returned
  // without a parent, so the caller has to place it.
  button->set_custom_minimum_size(QSizeF(0, height));
  button->set_cursor_shape(Qt::PointingHandCursor);
  button->set_focus_mode(FOCUS_ALL);
  button->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(button, font_size);
  _apply_gold(button);
  return button;
}

Button* LobbyScreen::_text_button(const QString& text, const QFont& font, int font_size, const QColor& color) {
  auto* button = new Button(text);
  button->set_cursor_shape(Qt::PointingHandCursor);
  button->set_focus_mode(FOCUS_ALL);
  button->set_text_font(font);
  UiTokens::set_font(button, font_size);
  for (Button::State s : {Button::STATE_NORMAL, Button::STATE_PRESSED}) button->set_font_color(s, color);
  for (Button::State s : {Button::STATE_HOVER, Button::STATE_HOVER_PRESSED}) button->set_font_color(s, UiTokens::TEXT);
  // One style serves all the states, so the text keeps its margins and does not shift when the
  // pointer enters or presses.
  StyleBox empty;
  empty.set_content_margins(4, 0, 4, 0);
  for (Button::State s : ALL_STATES) button->set_style(s, empty);
  button->set_focus_style(UiTokens::focus_ring_style(4));
  return button;
}

StyleBox LobbyScreen::_copy_style(const QColor& edge) {
  StyleBox box = StyleBox::flat(UiTokens::PICK_BG, COPY_RADIUS);
  box.set_border(UiTokens::BORDER, edge);
  box.set_content_margins(12, 0, 12, 0);
  return box;
}

void LobbyScreen::draw_dashed_round_rect(QPainter* painter, const QRectF& rect, double radius, const QColor& color,
                                         double width, double dash, double gap) {
  // The pen is centred on the path, so moving the path in by half the pen width keeps the whole
  // stroke inside rect.
  const QRectF r = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
  if (r.width() <= 0 || r.height() <= 0) return;
  // The radius shrinks with the inset and may not exceed half the shorter side, or the corners
  // would overlap. For a 100 by 40 rectangle with width 2 and radius 12, the path is 98 by 38 and
  // the radius is min(11, 19) = 11.
  const double rr = std::max(0.0, std::min(radius - width / 2, std::min(r.width(), r.height()) / 2));
  // Corners clockwise from the top right; each a quarter circle in 6 steps.
  struct Corner {
    QPointF centre;
    double start_deg;
  };
  // The painter's y axis points down, so -90 degrees is the top of a circle and growing angles run
  // clockwise. The straight sides need no points of their own: they are the segments from the end
  // of one corner to the start of the next.
  const Corner corners[] = {{QPointF(r.right() - rr, r.top() + rr), -90},
                            {QPointF(r.right() - rr, r.bottom() - rr), 0},
                            {QPointF(r.left() + rr, r.bottom() - rr), 90},
                            {QPointF(r.left() + rr, r.top() + rr), 180}};
  QList<QPointF> points;
  for (const Corner& c : corners) {
    for (int i = 0; i <= 6; ++i) {
      const double a = (c.start_deg + 15.0 * i) * M_PI / 180.0;
      points << c.centre + QPointF(std::cos(a) * rr, std::sin(a) * rr);
    }
  }
  // Repeating the first point closes the outline with the last straight side.
  points << points.first();

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  QPen pen(color, width);
  // Any other cap would lengthen the dashes by half the pen width at both ends and eat into the
  // gaps.
  pen.setCapStyle(Qt::FlatCap);
  painter->setPen(pen);
  bool drawing = true;
  // What is left of the current dash or gap, carried over from segment to segment so that the
  // pattern runs evenly round the corners. With dash 6 and gap 4, a segment of 8 draws 6 and skips
  // 2, and the next segment begins with the remaining 2 of the gap. Dash and gap must not both be
  // zero, or the walk would not advance.
  double left = dash;
  for (int i = 0; i + 1 < points.size(); ++i) {
    QPointF a = points[i];
    const QPointF b = points[i + 1];
    double seg = std::hypot(b.x() - a.x(), b.y() - a.y());
    // The small tolerance absorbs rounding left by the subtractions. It also passes over segments
    // of no length, which occur when the radius is 0, and so avoids dividing by zero below.
    while (seg > 1e-9) {
      const double take = std::min(left, seg);
      const QPointF to = a + (b - a) * (take / seg);
      if (drawing) painter->drawLine(a, to);
      a = to;
      seg -= take;
      left -= take;
      if (left <= 1e-9) {
        drawing = !drawing;
        left = drawing ? dash : gap;
      }
    }
  }
  painter->restore();
}

// ---- The screen ---------------------------------------------------------------------

LobbyScreen::LobbyScreen(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("LobbyScreen"));
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  // The order matters: bind() writes into the widgets that _build() makes. Binding an empty lobby
  // puts the screen in its unseated state, with the rail rows hidden and both cards empty.
  _build();
  bind({}, QString());
  _layout();
}

// Child items are deleted by the base class, after this part of the object has gone, so their
// signals must be cut off first.
LobbyScreen::~LobbyScreen() { disconnect_descendants(); }

void LobbyScreen::_build() {
  const GamesScreen::ScreenLayers layers = GamesScreen::screen_layers(this);
  _backdrop = layers.backdrop;
  _frame = layers.frame;
  HBoxContainer* row = layers.row;

  // Rail: Back, rule, title, rows, filler, game ID, Copy invite.
  _rail = GamesScreen::rail_panel();
  row->add_child(_rail);
  // Used without a null check, so the panel from rail_panel() must contain a BoxContainer named
  // "Items".
  auto* items = _rail->find_as<BoxContainer>(QStringLiteral("Items"));
  _back = GamesScreen::rail_back_button();
  connect(_back, &Button::pressed, this, &LobbyScreen::back_requested);
  items->add_child(_back);
  items->add_child(GamesScreen::rail_rule());
  _title = _label(QString(), UiTokens::display_font(400), TITLE_FONT, UiTokens::TEXT);
  _title->setObjectName(QStringLiteral("Title"));
  // A host's name fills the rail's width quickly: the title takes a second
  // line before it is cut, and the tooltip still holds all of it.
  _title->set_autowrap(Label::AUTOWRAP_WORD_SMART);
  _title->set_max_lines_visible(TITLE_LINES);
  _title->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  _title->set_mouse_filter(MOUSE_FILTER_PASS);
  items->add_child(_title);
  auto* rows_margin = new MarginContainer();
  rows_margin->set_margins(0, TITLE_GAP, 0, 0);
  items->add_child(rows_margin);
  _rows = new VBoxContainer(rows_margin);
  _rows->setObjectName(QStringLiteral("Rows"));
  _rows->set_separation(ROW_GAP);
  _mode_row = rail_row(QStringLiteral("ModeRow"), QStringLiteral("Mode"), UiTokens::TEXT);
  _password_row = rail_row(QStringLiteral("PasswordRow"), QStringLiteral("Password"), UiTokens::GOLD_ID);
  _turns_row = rail_row(QStringLiteral("TurnsRow"), QStringLiteral("Turns"), UiTokens::TEXT);
  _rows->add_child(_mode_row);
  _rows->add_child(_password_row);
  _rows->add_child(_turns_row);
  // Takes up the spare height, which pushes the game ID and the copy button to the bottom of the
  // rail.
  auto* filler = new Control();
  filler->set_mouse_filter(MOUSE_FILTER_IGNORE);
  filler->set_v_size_flags(SIZE_EXPAND_FILL);
  items->add_child(filler);

  _game_id = new PanelContainer();
  _game_id->setObjectName(QStringLiteral("GameId"));
  _game_id->set_mouse_filter(MOUSE_FILTER_IGNORE);
  StyleBox well = StyleBox::flat(UiTokens::BG_WELL, ID_RADIUS);
  well.set_border(UiTokens::BORDER, UiTokens::DIVIDER);
  well.set_content_margins(ID_PAD_X, ID_PAD_Y, ID_PAD_X, ID_PAD_Y);
  _game_id->set_style(well);
  auto* id_column = new VBoxContainer(_game_id);
  id_column->set_separation(ID_GAP);
  Label* caption =
      _label(QStringLiteral("GAME ID"), SeatCard::_spaced(UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 1),
             ID_CAPTION_FONT, UiTokens::TEXT_MUTE);
  caption->setObjectName(QStringLiteral("Caption"));
  id_column->add_child(caption);
  _code = _label(QString(), SeatCard::_spaced(UiTokens::display_font(400), 1), ID_FONT, UiTokens::GOLD_ID);
  _code->setObjectName(QStringLiteral("Code"));
  // An ID has no spaces to break at, so it may wrap between any two characters.
  _code->set_autowrap(Label::AUTOWRAP_ARBITRARY);
  _code->set_max_lines_visible(ID_LINES);
  _code->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  id_column->add_child(_code);
  // The room for the ID is known once the layout has given the label a width, so the fitting is
  // repeated whenever that width changes.
  connect(_code, &Control::resized, this, &LobbyScreen::_fit_code);
  items->add_child(_game_id);

  _copy = new Button(COPY_TEXT);
  _copy->setObjectName(QStringLiteral("CopyInvite"));
  _copy->set_custom_minimum_size(QSizeF(0, COPY_HEIGHT));
  _copy->set_cursor_shape(Qt::PointingHandCursor);
  _copy->set_focus_mode(FOCUS_ALL);
  _copy->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(_copy, COPY_FONT);
  for (Button::State s : ALL_STATES) _copy->set_font_color(s, UiTokens::TEXT);
  _copy->set_style(Button::STATE_NORMAL, _copy_style(UiTokens::OUTLINE_BUTTON));
  _copy->set_style(Button::STATE_HOVER, _copy_style(UiTokens::GOLD));
  _copy->set_style(Button::STATE_PRESSED, _copy_style(UiTokens::GOLD));
  _copy->set_style(Button::STATE_HOVER_PRESSED, _copy_style(UiTokens::GOLD));
  _copy->set_focus_style(UiTokens::focus_ring_style(COPY_RADIUS));
  connect(_copy, &Button::pressed, this, &LobbyScreen::copy_invite);
  items->add_child(_copy);

  // Stage: the seats with "VS" between them, then the footer.
  auto* stage = new VBoxContainer();
  stage->setObjectName(QStringLiteral("Stage"));
  stage->set_separation(0);
  stage->set_h_size_flags(SIZE_EXPAND_FILL);
  row->add_child(stage);
  _seats_margin = new MarginContainer(stage);
  _seats_margin->setObjectName(QStringLiteral("SeatsMargin"));
  _seats_margin->set_v_size_flags(SIZE_EXPAND_FILL);
  _seats = new HBoxContainer(_seats_margin);
  _seats->setObjectName(QStringLiteral("Seats"));
  _seats->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  _you = new SeatCard();
  _you->setObjectName(QStringLiteral("You"));
  _vs = _label(QStringLiteral("VS"), UiTokens::display_font(400), VS_FONT, UiTokens::GOLD);
  _vs->setObjectName(QStringLiteral("VS"));
  _vs->set_v_size_flags(SIZE_SHRINK_CENTER);
  _opponent = new SeatCard();
  _opponent->setObjectName(QStringLiteral("Opponent"));
  _seats->add_child(_you);
  _seats->add_child(_vs);
  _seats->add_child(_opponent);

  auto* footer_margin = new MarginContainer(stage);
  footer_margin->setObjectName(QStringLiteral("FooterMargin"));
  footer_margin->set_margins(FOOTER_PAD_X, FOOTER_PAD_TOP, FOOTER_PAD_X, FOOTER_PAD_BOTTOM);
  auto* footer = new HBoxContainer(footer_margin);
  footer->setObjectName(QStringLiteral("Footer"));
  footer->set_separation(FOOTER_GAP);
  _status = _label(QString(), UiTokens::body_font(UiTokens::FONT_BODY), STATUS_FONT, UiTokens::TEXT_SOFT);
  _status->setObjectName(QStringLiteral("Status"));
  _status->set_autowrap(Label::AUTOWRAP_WORD);
  _status->set_h_size_flags(SIZE_EXPAND_FILL);
  _status->set_v_size_flags(SIZE_SHRINK_CENTER);
  footer->add_child(_status);
  _start = new Button(START_TEXT);
  _start->setObjectName(QStringLiteral("StartMatch"));
  _start->set_custom_minimum_size(QSizeF(START_WIDTH, START_HEIGHT));
  _start->set_text_font(UiTokens::display_font(400));
  // A long opponent name in the waiting text must not stretch the button beyond START_WIDTH, the
  // width _fit_waiting_font measures against.
  _start->set_clip_text(true);
  _start->set_v_size_flags(SIZE_SHRINK_CENTER);
  connect(_start, &Button::pressed, this, &LobbyScreen::_on_start_pressed);
  footer->add_child(_start);

  _phone = true;  // so the first layout sets every desktop size
  // A resize that arrives before this point finds no widgets, and _layout() turns back while this
  // flag is false.
  _built = true;
}

void LobbyScreen::set_backdrop(Control* board) {
  if (!board) return;
  _backdrop->add_child(board);
  // Comes after add_child so that the new board is there to be fitted.
  BackdropCover::refit(_backdrop);
  // The board behind the lobby is a picture: nothing in it takes focus or the pointer.
  board->make_inert();
}

// ---- Binding -------------------------------------------------------------------------

// The first taken seat, host before guest, whose player is (or is not) the viewer.
LobbySeatView LobbyScreen::_my_seat() const { return _seat_where(true); }
LobbySeatView LobbyScreen::_other_seat() const { return _seat_where(false); }

LobbySeatView LobbyScreen::_seat_where(bool viewer) const {
  // The comparison below keeps the seat whose "is the viewer's" answer equals the argument. If
  // nothing matches, an empty seat is returned, which callers detect with is_empty(). For a viewer
  // who sits in neither seat, _my_seat() is empty and _other_seat() gives the host when there is
  // one.
  const std::pair<bool, LobbySeatView> seats[] = {{_lobby.has_host(), _lobby.host()},
                                                  {_lobby.has_guest(), _lobby.guest()}};
  for (const auto& [taken, seat] : seats)
    if (taken && (seat.player_id() == _viewer_id) == viewer) return seat;
  return {};
}

void LobbyScreen::bind(const LobbyView& lobby, const QString& viewer_id) {
  _lobby = lobby;
  _viewer_id = viewer_id;
  const LobbySeatView mine = _my_seat();
  // A lobby in which the viewer has no seat counts as no lobby at all, so the rail rows and the
  // start button stay off.
  if (_lobby.is_empty() || mine.is_empty())
    _state = STATE_NONE;
  else
    _state = mine.is_host() ? STATE_HOSTING : STATE_JOINED;
  const bool private_game = _lobby.mode() == MODE_PRIVATE;
  // The password is dropped once it cannot belong to an invite from this viewer. It is kept in
  // STATE_NONE, so one that is set before the hosted lobby arrives is still there when the invite
  // is copied.
  if (_state == STATE_JOINED || (_state == STATE_HOSTING && !private_game)) _host_password.clear();
  _refresh_rail();
  _refresh_seats();
  _refresh_footer();
  _relink_focus();
}

// Needs no refresh, because the password is read when the invite text is built and is not shown on
// the screen.
void LobbyScreen::set_host_password(const QString& password) { _host_password = password; }

bool LobbyScreen::starting() const {
  if (_state == STATE_NONE) return false;
  const LobbySeatView other = _other_seat();
  if (other.is_empty()) return false;
  // An active lobby counts as starting whatever the ready marks say; otherwise both players must
  // be ready.
  return _lobby.is_active() || (_my_seat().ready() && other.ready());
}

// Goes false as soon as both are ready, so readiness cannot be withdrawn from then on. While just
// the viewer is ready it stays true, and a press takes the readiness back.
bool LobbyScreen::start_enabled() const { return _state != STATE_NONE && !_other_seat().is_empty() && !starting(); }

// ---- Texts ---------------------------------------------------------------------------

QString LobbyScreen::title_text() const {
  if (_state == STATE_HOSTING) return QStringLiteral("Your game");
  // Isolating the name keeps one written right to left from reordering the text around it.
  if (_state == STATE_JOINED) return QStringLiteral("%1's game").arg(BidiText::isolate(_lobby.host().username()));
  return {};
}

QString LobbyScreen::turns_text(const LobbyView& lobby) {
  const std::optional<double> seconds = lobby.turn_seconds();
  // A missing turn length reads the same as a timer that is switched off. Otherwise the seconds
  // are rounded to a whole number, so 44.6 becomes "45s".
  if (lobby.timer_off() || !seconds) return QStringLiteral("Off");
  return QStringLiteral("%1s").arg(qRound64(*seconds));
}

QList<QPair<QString, QString>> LobbyScreen::rail_rows() const {
  QList<QPair<QString, QString>> rows;
  // These rows follow the same conditions that _refresh_rail() uses to show its widgets, so a rule
  // changed in one place has to be changed in the other.
  if (_state == STATE_NONE) return rows;
  const LobbyView& view = _lobby;
  rows.append(
      {QStringLiteral("Mode"), view.mode() == MODE_PRIVATE ? QStringLiteral("Private") : QStringLiteral("Casual")});
  if (view.has_password()) rows.append({QStringLiteral("Password"), QStringLiteral("On")});
  if (_lobby.has_turn_timer()) rows.append({QStringLiteral("Turns"), turns_text(_lobby)});
  return rows;
}

QString LobbyScreen::status_text() const {
  if (_state == STATE_NONE) return {};
  const LobbySeatView them = _other_seat();
  // The order of the tests decides the message. A lost connection is reported only while the match
  // is not starting. By the time the ready marks are tested, both players being ready has already
  // been answered by STATUS_STARTING, so at most one of them is ready.
  if (them.is_empty()) return STATUS_ALONE;
  const bool is_starting = starting();
  if (!them.connected() && !is_starting) return STATUS_LOST.arg(BidiText::isolate(them.username()));
  if (is_starting) return STATUS_STARTING;
  if (_my_seat().ready()) return STATUS_YOU_READY.arg(BidiText::isolate(them.username()));
  if (them.ready()) return STATUS_THEY_READY.arg(BidiText::isolate(them.username()));
  return STATUS_NOBODY_READY;
}

// ---- Invite --------------------------------------------------------------------------

QString LobbyScreen::invite_text() const {
  const LobbyView& view = _lobby;
  // A public game's invite carries the code alone, even if a password is still stored.
  return invite_for(view.code(), view.mode() == MODE_PRIVATE ? _host_password : QString());
}

QString LobbyScreen::invite_for(const QString& code, const QString& password) {
  QString text = INVITE_PREFIX + QLatin1Char(' ') + code;
  // Both values go in through one arg() call, so a password that itself contains "%1" is not
  // expanded. The wording must stay within the pattern in parse_invite, or a pasted invite would
  // be taken whole as a code.
  if (!password.isEmpty()) text += QStringLiteral(" %1 password %2").arg(QChar(0x00B7), password);
  return text;
}

LobbyScreen::Invite LobbyScreen::parse_invite(const QString& text) {
  // Leading blanks, the two words, the code (which gives a touching dot
  // back), then optionally "· password" and a password that holds no line
  // break, then trailing blanks.
  static const QRegularExpression invite(
      QStringLiteral("\\A\\s*Duneholme game\\s+(\\S+?)(?:\\s*%1\\s*password\\s+([^\\r\\n]+))?\\s*\\z")
          .arg(QChar(0x00B7)));
  const QRegularExpressionMatch m = invite.match(text);
  // Text that is not an invite is treated as a bare ID, so pasting just the code works too. The
  // pattern is anchored at both ends, so an invite with other words around it also lands here.
  if (!m.hasMatch()) return {text.trimmed(), QString()};
  // The password group runs to the end of its line and so picks up trailing blanks, which are
  // removed here. "Duneholme game AB12CD34 · password tin cup " gives the code AB12CD34 and the
  // password "tin cup", with its inner space kept.
  QString password = m.captured(2);
  while (!password.isEmpty() && password.back().isSpace()) password.chop(1);
  return {m.captured(1), password};
}

void LobbyScreen::copy_invite() {
  // The button is visible to a host alone, so this also stops a direct call in any other state.
  if (!_copy->isVisible()) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(invite_text());
  _copy->set_text(COPIED_TEXT);
  // Makes the latest copy decide when the label changes back. After two quick presses the first
  // timer holds 1 while the counter stands at 2, so it does nothing, and the second one restores
  // the text.
  const quint64 serial = ++_copy_serial;
  Timer::after(this, COPIED_SECONDS, [this, serial] {
    if (serial == _copy_serial && _copy) _copy->set_text(COPY_TEXT);
  });
}

// ---- Refresh -------------------------------------------------------------------------

void LobbyScreen::_refresh_rail() {
  const QString title = title_text();
  _title->set_text(title);
  _title->set_tooltip_text(title);
  _title->set_visible(!title.isEmpty());
  const bool seated = _state != STATE_NONE;
  const LobbyView& view = _lobby;
  _mode_row->set_visible(seated);
  set_row_value(_mode_row, view.mode() == MODE_PRIVATE ? QStringLiteral("Private") : QStringLiteral("Casual"));
  _password_row->set_visible(seated && view.has_password());
  set_row_value(_password_row, QStringLiteral("On"));
  _turns_row->set_visible(seated && _lobby.has_turn_timer());
  set_row_value(_turns_row, turns_text(_lobby));
  _game_id->set_visible(seated);
  _code->set_text(view.code());
  // Called directly because a new ID can arrive without changing the label's width, in which case
  // the resized signal would not trigger it.
  _fit_code();
  _copy->set_visible(_state == STATE_HOSTING);
  // A lobby update may arrive while the copied notice is showing; the notice is left for its timer
  // to clear.
  if (_copy->text() != COPIED_TEXT) _copy->set_text(COPY_TEXT);
}

void LobbyScreen::_refresh_seats() {
  const LobbySeatView mine = _my_seat();
  const LobbySeatView other = _other_seat();
  const bool both = !mine.is_empty() && !other.is_empty();
  // The viewer gets the first card whether they are host or guest, so the cards follow the viewer
  // and not the order of seats in the record.
  if (mine.is_empty())
    _you->show_empty(QStringLiteral("YOU"));
  else
    _you->show_seat(mine, mine.is_host() ? QStringLiteral("YOU · HOST") : QStringLiteral("YOU"), false, both);
  if (other.is_empty())
    _opponent->show_empty(QStringLiteral("OPPONENT"));
  else
    _opponent->show_seat(other, other.is_host() ? QStringLiteral("HOST") : QStringLiteral("OPPONENT"), true, both);
}

void LobbyScreen::_refresh_footer() {
  _status->set_text(status_text());
  const bool is_starting = starting();
  const bool enabled = start_enabled();
  const bool ready = _my_seat().ready();
  // Green covers two cases: the match is starting, or the viewer is ready and waiting. The
  // disabled style is green as well, because the button is disabled while the match starts.
  if (is_starting || (enabled && ready)) {
    for (Button::State s : ALL_STATES) _start->set_font_color(s, UiTokens::OK_MENU_TEXT);
    _start->set_style(Button::STATE_NORMAL, ready_look(false));
    _start->set_style(Button::STATE_PRESSED, ready_look(false));
    _start->set_style(Button::STATE_DISABLED, ready_look(false));
    _start->set_style(Button::STATE_HOVER, ready_look(true));
    _start->set_style(Button::STATE_HOVER_PRESSED, ready_look(true));
    _start->set_focus_style(UiTokens::focus_ring_style(UiTokens::RADIUS_PANEL));
  } else {
    // Resets whatever look the last refresh left behind. The dark disabled style must follow it,
    // because _apply_gold sets a disabled style of its own; it shows when there is no opponent to
    // start with.
    _apply_gold(_start);
    StyleBox dark = StyleBox::flat(QColor(0x1a, 0x21, 0x40), UiTokens::RADIUS_PANEL);
    dark.set_border(UiTokens::BORDER, UiTokens::DIVIDER);
    _start->set_style(Button::STATE_DISABLED, dark);
    _start->set_font_color(Button::STATE_DISABLED, UiTokens::VERSION_TEXT);
  }
  if (is_starting) {
    _start->set_text(STARTING_TEXT);
    UiTokens::set_font(_start, WAITING_FONT);
  } else if (enabled && ready) {
    _fit_waiting_font();
  } else {
    _start->set_text(START_TEXT);
    UiTokens::set_font(_start, START_FONT);
  }
  _start->set_disabled(!enabled);
  // The button stays focusable while the match starts, although it is disabled, so focus does not
  // jump away at that moment.
  _start->set_focus_mode(enabled || is_starting ? FOCUS_ALL : FOCUS_NONE);
  _start->set_cursor_shape(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // Covers an opponent who leaves while the button has focus: Back takes over, so the keyboard is
  // not left on a button that has stopped working.
  if (!enabled && !is_starting && _start->has_focus()) FocusLinks::give(_back, false);
}

void LobbyScreen::_fit_waiting_font() {
  const QString text = WAITING_TEXT.arg(BidiText::isolate(_other_seat().username()));
  int size = WAITING_FONT;
  const QFont face = UiTokens::display_font(400);
  // The 24 is the left and right margin of 12 each in ready_look.
  const double room = START_WIDTH - 24;
  while (size > UiTokens::MENU_MIN_FONT && UiTokens::text_width(text, face, UiTokens::font_px(size)) > room) --size;
  UiTokens::set_font(_start, size);
  // Still too wide at the least size: the text ends in an ellipsis.
  _start->set_text(UiTokens::cut_to_width(text, &face, UiTokens::font_px(size), room));
}

void LobbyScreen::_fit_code() {
  const double room = _code->size().width();
  // Before the first layout the label has no width, and fitting to it would shrink the ID to its
  // least size for nothing.
  if (room <= 0) return;
  // The largest size at which the whole ID stands on one line in its well.
  int size = ID_FONT;
  const QFont face = _code->text_font();
  while (size > ID_FONT_MIN && UiTokens::text_width(_code->text(), face, UiTokens::font_px(size)) > room) --size;
  // A new font can resize the label, which calls this function again through the resized signal.
  // Skipping an unchanged size ends that cycle.
  if (UiTokens::font_px(size) != _code->font_size()) UiTokens::set_font(_code, size);
}

void LobbyScreen::_on_text_size_changed() {
  _fit_code();
  // The waiting state is recognised by its opening words, so WAITING_TEXT has to keep them for the
  // text to be fitted again.
  if (_start && _start->text().startsWith(QStringLiteral("Waiting for "))) _fit_waiting_font();
}

void LobbyScreen::_on_start_pressed() {
  if (!start_enabled()) return;
  // Sends the readiness the viewer wants, the opposite of the current one. The button keeps its
  // look until a bind() brings the changed seat.
  emit start_toggled(!_my_seat().ready());
}

// ---- Focus and keys ---------------------------------------------------------------------

Control* LobbyScreen::first_focus() const {
  // The start button comes first even while it is disabled for a starting match, which matches the
  // focus mode set in _refresh_footer().
  if (start_enabled() || starting()) return _start;
  if (_state == STATE_HOSTING) return _copy;
  return _back;
}

void LobbyScreen::focus_first(bool show_ring) { FocusLinks::give(first_focus(), show_ring); }

QList<Control*> LobbyScreen::focus_controls() const {
  // Listed in the order of the screen, since _relink_focus() turns this order into the Tab and
  // arrow order.
  QList<Control*> chain{_back};
  if (_state == STATE_HOSTING) chain << _copy;
  if (start_enabled() || starting()) chain << _start;
  return chain;
}

void LobbyScreen::_relink_focus() {
  // All three buttons are cleared first, including those that will not be in the new chain, so no
  // old link leads to a hidden or disabled button.
  for (Control* c : {static_cast<Control*>(_back), static_cast<Control*>(_copy), static_cast<Control*>(_start)}) {
    c->set_focus_next(QString());
    c->set_focus_previous(QString());
    for (Side s : {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM}) c->set_focus_neighbor(s, QString());
  }
  const QList<Control*> chain = focus_controls();
  FocusLinks::link_tab_chain(chain);
  const int n = int(chain.size());
  for (int i = 0; i < n; ++i) {
    Control* next = chain[(i + 1) % n];
    // Adding n keeps the index from going negative: with three buttons, the one before index 0 is
    // (0 + 3 - 1) % 3 = 2. With Back alone, every direction leads back to itself.
    Control* prev = chain[(i + n - 1) % n];
    FocusLinks::set_side(chain[i], SIDE_BOTTOM, next);
    FocusLinks::set_side(chain[i], SIDE_RIGHT, next);
    FocusLinks::set_side(chain[i], SIDE_TOP, prev);
    FocusLinks::set_side(chain[i], SIDE_LEFT, prev);
  }
}

void LobbyScreen::gui_input(QEvent* event) {
  if (isVisible() && FocusLinks::is_cancel(event)) {
    event->accept();
    emit back_requested();
    return;
  }
  Control::gui_input(event);
}

// ---- Layout ----------------------------------------------------------------------------

double LobbyScreen::window_height() const {
  // A positive override wins, then the viewport's height; the control's own height serves while it
  // is in no viewport.
  if (window_height_override > 0) return window_height_override;
  if (Viewport* view = Viewport::of(this)) return view->height();
  return size().height();
}

QVariant LobbyScreen::itemChange(GraphicsItemChange change, const QVariant& value) {
  const QVariant out = Control::itemChange(change, value);
  // A viewport can be found once the item is in a scene, so the hooks are made here and not in the
  // constructor. The flag is set only when one is found: a later scene change tries again if need
  // be, and re-entering a scene does not connect twice.
  if (change == ItemSceneHasChanged && !_viewport_hooked) {
    if (Viewport* view = Viewport::of(this)) {
      _viewport_hooked = true;
      // With nothing focused the cancel key reaches nobody's handler; take it here.
      connect(view, &Viewport::unhandled_key, this, [this](QKeyEvent* event) {
        // This signal concerns the whole viewport, so a hidden lobby must not react to it.
        if (isVisible() && FocusLinks::is_cancel(event)) {
          event->accept();
          emit back_requested();
        }
      });
      // The window can change height without resizing this control, and the choice between phone
      // and desktop depends on that height.
      connect(view, &Viewport::canvas_resized, this, [this] { _layout(); });
    }
  }
  return out;
}

void LobbyScreen::resized_event() { _layout(); }

void LobbyScreen::_layout() {
  if (!_built || size().height() <= 0) return;
  const bool phone = UiTokens::fit_phone_frame(_frame, size(), window_height());
  // Holds the settings that depend on the mode alone, so a resize within the same mode leaves them
  // untouched.
  if (phone != _phone) {
    _phone = phone;
    _rail->set_custom_minimum_size(QSizeF(phone ? PHONE_RAIL_WIDTH : GamesScreen::RAIL_WIDTH, 0));
    _copy->set_custom_minimum_size(QSizeF(0, phone ? UiTokens::PHONE_TOUCH : COPY_HEIGHT));
    const int pad = phone ? PHONE_STAGE_PAD : STAGE_PAD;
    _seats_margin->set_margins(pad, pad, pad, 0);
    _seats->set_separation(phone ? PHONE_VS_GAP : VS_GAP);
    UiTokens::set_font(_vs, phone ? PHONE_VS_FONT : VS_FONT);
    _vs->set_shadow(UiTokens::VS_SHADOW, QPointF(0, phone ? PHONE_VS_DROP : VS_DROP));
    _you->set_phone(phone);
    _opponent->set_phone(phone);
  }
  // The card widths depend on the frame's width, so they are worked out on every phone layout.
  // This has to follow the block above, because the font set there changes the minimum width of
  // "VS".
  if (_phone) {
    const double frame_w = _frame->size().width();
    const double room =
        frame_w - PHONE_RAIL_WIDTH - 2 * PHONE_STAGE_PAD - _vs->combined_minimum_size().width() - 2 * PHONE_VS_GAP;
    // Rounding down keeps the two cards within the room: 601 gives 300 each, unless
    // PHONE_CARD_WIDTH is less. A frame too narrow for the rail and gaps gives a negative room,
    // which is held at 0.
    const double each = std::clamp(std::floor(room / 2), 0.0, double(SeatCard::PHONE_CARD_WIDTH));
    _you->set_width(each);
    _opponent->set_width(each);
  }
}
