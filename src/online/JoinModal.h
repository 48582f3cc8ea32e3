/*
 * Declares a dialog whose state is a step name plus whatever has been entered for that step.
 * Outside code opens it with the open_ calls, reports progress through set_busy, and receives the
 * player's requests as signals. The step string also stands for open or closed, so there is no
 * second flag to keep in line with it. The rest is layout constants, plain accessors to the
 * widgets, and the private builders and refresh steps behind them.
 */
#pragma once

#include <QList>

#include "engine/Control.h"
#include "net/GameSummaryView.h"

// Forward declarations are enough for these widgets because the class handles them through
// pointers. GameSummaryView is held by value in _game, so its full header has to be included
// above.
class Button;
class ColorRect;
class Label;
class LineEdit;
class FramedAvatar;
class PanelContainer;

// The dialog through which a player enters a private game, in one of three
// steps: the game's 8-character ID (typed into eight boxes or pasted from an
// invite), a private game's password (with the host in the header), or
// hosting a private game with a password and a turn timer. It never calls the
// server: the browser relays its requests and the shell answers through
// set_busy, show_password_error and open_password.
class JoinModal : public Control {
  Q_OBJECT
public:
  // An empty step means the dialog is closed, because is_open() tests for emptiness. A new step
  // therefore needs a non-empty name.
  static inline const QString STEP_NONE = QString();
  static inline const QString STEP_ID = QStringLiteral("id");
  static inline const QString STEP_PASSWORD = QStringLiteral("password");
  static inline const QString STEP_HOST = QStringLiteral("host");
  static constexpr int CODE_LENGTH = 8;
  static inline const QString TIMER_OFF = QStringLiteral("off");
  static inline const QString TIMER_NORMAL = QStringLiteral("normal");
  static inline const QString TIMER_RELAXED = QStringLiteral("relaxed");
  // Built from the three strings above, so it has to stay below them: static members like these
  // are initialised in the order they are defined.
  static inline const QStringList TIMER_CHOICES = {TIMER_OFF, TIMER_NORMAL, TIMER_RELAXED};

  static inline const QString ID_TITLE = QStringLiteral("Join by game ID");
  static inline const QString ID_HINT = QStringLiteral(
      "Ask the host for the 8-character ID. If the game is private, you'll be asked for its password next.");
  static inline const QString PASSWORD_HINT = QStringLiteral("Ask the host for the password.");
  static inline const QString HOST_TITLE = QStringLiteral("Host a private game");
  static inline const QString HOST_HINT = QStringLiteral("Friends type it to join.");
  static inline const QString TIMER_LABEL = QStringLiteral("Turn timer");
  static inline const QString TIMER_CAPTION = QStringLiteral("Relaxed doubles the time.");
  static inline const QString GENERIC_TITLE = QStringLiteral("Private game");
  static inline const QString SHOW_TEXT = QStringLiteral("Show");
  static inline const QString HIDE_TEXT = QStringLiteral("Hide");

  static constexpr int PANEL_WIDTH = 840;
  static constexpr int SIDE_MARGIN = 16;
  static constexpr int PANEL_TOP = 210;
  static constexpr int PANEL_TOP_MIN = 20;
  // The share of the height kept clear below the panel; 1 - 0.46 gives the 54 % that panel_top
  // works from. In a modal 1000 high, a panel of 400 ends at 540 and starts at 140. A panel of 300
  // would start at 240 and is held at 210, and one of 600 would start at -60 and is held at 20.
  static constexpr double KEYBOARD_SHARE = 0.46;
  static constexpr int CONTROL_HEIGHT = 69;
  static constexpr int BOX_WIDTH = 51;
  static constexpr int BOX_GAP = 6;
  static constexpr int BOX_RADIUS = 8;
  static constexpr int BOX_FONT = 36;
  static constexpr int DASH_WIDTH = 21;
  static constexpr int ICON_SIDE = 66;
  static constexpr int ICON_RADIUS = 9;
  static constexpr int TITLE_FONT = 32;
  static constexpr int HOST_FONT = 30;
  static constexpr int SUB_FONT = 19;
  static constexpr int HEADER_PAD_Y = 14;
  static constexpr int HEADER_PAD_LEFT = 24;
  static constexpr int HEADER_PAD_RIGHT = 15;
  static constexpr int HEADER_GAP = 15;
  static constexpr int ROW_PAD_X = 24;
  static constexpr int ROW_PAD_TOP = 21;
  static constexpr int ROW_PAD_BOTTOM_ID = 21;
  static constexpr int ROW_PAD_BOTTOM_PASSWORD = 15;
  static constexpr int ROW_GAP = 15;
  static constexpr int PASTE_FONT = 26;
  static constexpr int PASTE_PAD = 18;
  static constexpr int JOIN_FONT = 27;
  static constexpr int JOIN_PAD = 24;
  static constexpr int HINT_FONT = 20;
  static constexpr int HINT_PAD_BOTTOM = 20;
  static constexpr int AVATAR_SIDE = 69;
  static constexpr int FIELD_RADIUS = 9;
  static constexpr int FIELD_PAD_LEFT = 18;
  static constexpr int FIELD_PAD_RIGHT = 9;
  static constexpr int MASK_FONT = 30;
  static constexpr int SHOW_FONT = 21;
  static constexpr int SHOW_HEIGHT = 51;
  static constexpr int SHOW_PAD = 15;
  static constexpr int SHOW_RADIUS = 6;
  static constexpr int TIMER_HEIGHT = 54;
  static constexpr int TIMER_FONT = 21;
  static constexpr int TIMER_GAP = 9;

  explicit JoinModal(QGraphicsItem* parent = nullptr);
  ~JoinModal() override;

  // The strings here are returned by value, so a caller keeps what was true at the moment of the
  // call and has to ask again after the dialog changes.
  QString step() const { return _step; }
  bool from_id() const { return _from_id; }
  QString code() const { return _code; }
  GameSummaryView game() const { return _game; }
  QString error() const { return _error; }
  bool busy() const { return _busy; }
  QString turn_timer() const { return _turn_timer; }

  void open_id(bool keep = false);
  void open_password(const GameSummaryView& for_game, bool came_from_id = false);
  void open_host();
  void close();
  // Derived from the step instead of stored, so the two cannot disagree.
  bool is_open() const { return !_step.isEmpty(); }
  void set_busy(bool value);
  void show_password_error(const QString& message);
  void set_phone(bool on);

  void choose_timer(const QString& choice);
  void paste_text(const QString& text);
  void submit_id();
  void submit_password();
  void submit_host();
  QString join_target() const;

  // The static helpers work from their arguments alone and can be called without a dialog.
  static QString clean_code(const QString& text);
  static QString dashed(const QString& raw);
  static QString host_title(const GameSummaryView& game);
  static QString game_code(const GameSummaryView& game);
  // With just a fill, an edge and a radius the box gets no padding and a border of 2. Since pad
  // comes before border, a call that changes the border alone must still pass the padding, as in
  // _box(fill, edge, 9, 0, 3).
  static StyleBox _box(const QColor& fill, const QColor& edge, double radius, double pad = 0, double border = 2);
  // Where the panel's top edge goes: its bottom at 54 % of the height (the
  // rest is kept for an on-screen keyboard), never above 20 nor below 210.
  static double panel_top(double modal_height, double panel_height);

  // The accessors that return a member hand out the dialog's own widget, so a change made through
  // the pointer shows in the dialog. The pointer is null until that widget has been assigned.
  LineEdit* id_field() const { return _code_field; }
  LineEdit* password_field() const { return _password_field; }
  LineEdit* host_password_field() const { return _host_field; }
  Button* paste_button() const { return _paste; }
  Button* id_join_button() const { return _id_join; }
  Button* password_join_button() const { return _password_join; }
  Button* create_button() const { return _create; }
  // The dialog has two Show buttons and three close buttons, one for each step that needs it, so
  // these two cannot be plain returns of a single member.
  Button* show_button() const;
  Button* close_button() const;
  Button* back_button() const { return _back; }
  PanelContainer* panel() const { return _panel; }
  FramedAvatar* avatar() const { return _host_avatar; }
  Button* timer_button(const QString& choice) const;
  QString boxes_text() const;
  QString header_title() const;
  QString header_code() const;
  QString hint_text() const;
  QColor hint_color() const;
  QColor field_border() const;
  QList<Control*> focus_controls() const;

signals:
  void id_join_requested(const QString& code);
  void password_join_requested(const QString& target, const QString& password);
  // Carries the password but not the timer choice, so a receiver that needs the timer has to read
  // turn_timer().
  void create_requested(const QString& password);
  void closed();

protected:
  void gui_input(QEvent* event) override;
  void resized_event() override;

private:
  void _build();
  Control* _build_id_step();
  Control* _build_password_step();
  Control* _build_host_step();
  // The pointer-to-pointer parameters give a shared builder a place to store the widgets it makes,
  // so that the password and host steps can each keep their own in separate fields.
  PanelContainer* _header(Control* step, const QString& title, Label** title_label, bool with_back);
  PanelContainer* _password_frame(LineEdit** field, Button** show, const QString& step_name);
  Button* _icon_button(const QString& name, bool back);
  void _show_step(const QString& step);
  void _set_code(const QString& code);
  void _take_invite(const QString& text);
  void _on_code_edited(const QString& text);
  void _refresh();
  void _relink_focus();
  void _place();
  void _place_soon();

  // Starts empty, so is_open() is false until a step is stored.
  QString _step;
  bool _from_id = false;
  QString _code;
  GameSummaryView _game;
  QString _error;
  bool _busy = false;
  // Starts on a real choice, not an empty string, so turn_timer() has a usable answer before
  // choose_timer is first called.
  QString _turn_timer = TIMER_NORMAL;
  QString _invite_password;
  QString _invite_code;
  bool _phone = false;
  bool _setting_code = false;

  ColorRect* _scrim = nullptr;
  PanelContainer* _panel = nullptr;
  Control* _id_step = nullptr;
  Control* _password_step = nullptr;
  Control* _host_step = nullptr;
  LineEdit* _code_field = nullptr;
  QList<PanelContainer*> _boxes;
  QList<Label*> _box_labels;
  Button* _paste = nullptr;
  Button* _id_join = nullptr;
  Button* _id_close = nullptr;
  Button* _back = nullptr;
  FramedAvatar* _host_avatar = nullptr;
  Label* _password_title = nullptr;
  Label* _password_sub = nullptr;
  Label* _password_code = nullptr;
  PanelContainer* _password_frame_box = nullptr;
  LineEdit* _password_field = nullptr;
  Button* _password_show = nullptr;
  Button* _password_join = nullptr;
  Button* _password_close = nullptr;
  Label* _password_hint = nullptr;
  PanelContainer* _host_frame_box = nullptr;
  LineEdit* _host_field = nullptr;
  Button* _host_show = nullptr;
  Button* _create = nullptr;
  Button* _host_close = nullptr;
  Label* _host_hint = nullptr;
  QList<Button*> _timer_buttons;
};
