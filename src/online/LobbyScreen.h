#pragma once

#include <QFont>
#include <QList>

#include "engine/Control.h"
#include "net/LobbySeatView.h"
#include "net/LobbyView.h"

class Button;
class BoxContainer;
class HBoxContainer;
class Label;
class MarginContainer;
class PanelContainer;
class QPainter;
class SeatCard;

// Where the two players of an online game meet before the match: the game's
// title and settings on the rail, its ID with "Copy invite" for the host, the
// two seats with "VS" between them, a status line and the Start toggle. A
// passive view: the shell feeds it every lobby record through bind() and
// turns back_requested / start_toggled into server calls.
//
// It also owns the invite text, the one line a host copies for a friend and
// the join modal reads back (invite_text, parse_invite). A private game's
// invite carries its password in the clear on purpose; it must never reach a
// log line or a toast.
class LobbyScreen : public Control {
  Q_OBJECT
public:
  static inline const QString STATE_NONE = QString();
  static inline const QString STATE_HOSTING = QStringLiteral("hosting");
  static inline const QString STATE_JOINED = QStringLiteral("joined");
  static inline const QString MODE_PRIVATE = QStringLiteral("private");

  static constexpr int TITLE_FONT = 28;
  static constexpr int TITLE_LINES = 2;  // rail title lines before the ellipsis
  static constexpr int ROW_FONT = 19;
  static constexpr int ID_CAPTION_FONT = 17;
  static constexpr int ID_FONT = 28;
  // The least the game ID's font shrinks to so that it stays on one line;
  // a longer ID then wraps (it is never cut: the player sends it on).
  static constexpr int ID_FONT_MIN = 18;
  static constexpr int ID_LINES = 3;
  static constexpr int COPY_FONT = 26;
  static constexpr int COPY_HEIGHT = 63;
  static constexpr int COPY_RADIUS = 12;
  static constexpr int VS_FONT = 90;
  static constexpr int VS_DROP = 7;
  static constexpr int STATUS_FONT = 21;
  static constexpr int START_FONT = 30;
  static constexpr int WAITING_FONT = 22;
  static constexpr int START_WIDTH = 300;
  static constexpr int START_HEIGHT = 69;
  static constexpr double COPIED_SECONDS = 1.5;
  static constexpr int TITLE_GAP = 3;
  static constexpr int ROW_GAP = 10;
  static constexpr int RAIL_ROW_GAP = 9;
  static constexpr int ID_PAD_X = 15;
  static constexpr int ID_PAD_Y = 13;
  static constexpr int ID_GAP = 7;
  static constexpr int ID_RADIUS = 10;
  static constexpr int STAGE_PAD = 45;
  static constexpr int VS_GAP = 36;
  static constexpr int FOOTER_PAD_X = 24;
  static constexpr int FOOTER_PAD_TOP = 15;
  static constexpr int FOOTER_PAD_BOTTOM = 21;
  static constexpr int FOOTER_GAP = 18;
  static constexpr int PHONE_RAIL_WIDTH = 232;
  static constexpr int PHONE_STAGE_PAD = 24;
  static constexpr int PHONE_VS_GAP = 21;
  static constexpr int PHONE_VS_FONT = 54;
  static constexpr int PHONE_VS_DROP = 4;

  static inline const QString COPY_TEXT = QStringLiteral("Copy invite");
  static inline const QString COPIED_TEXT = QStringLiteral("Copied");
  static inline const QString START_TEXT = QStringLiteral("Start match");
  static inline const QString WAITING_TEXT = QStringLiteral("Waiting for %1… · Undo");
  static inline const QString STARTING_TEXT = QStringLiteral("Starting…");
  static inline const QString STATUS_ALONE =
      QStringLiteral("Waiting for a player to join. Copy the invite and send it to a friend.");
  static inline const QString STATUS_LOST = QStringLiteral("%1 lost the connection. Waiting for them to come back.");
  static inline const QString STATUS_STARTING = QStringLiteral("Both players are ready. The match is starting.");
  static inline const QString STATUS_YOU_READY = QStringLiteral("You're ready. Waiting for %1 to press Start match.");
  static inline const QString STATUS_THEY_READY = QStringLiteral("%1 is ready. The match starts when you are.");
  static inline const QString STATUS_NOBODY_READY =
      QStringLiteral("The match starts when both players press Start match.");
  static inline const QString INVITE_PREFIX = QStringLiteral("Duneholme game");

  explicit LobbyScreen(QGraphicsItem* parent = nullptr);
  ~LobbyScreen() override;

  // Public state (read by the shell and by tests).
  QString state() const { return _state; }
  LobbyView lobby() const { return _lobby; }
  QString viewer_id() const { return _viewer_id; }
  QString host_password() const { return _host_password; }
  void set_host_password(const QString& password);
  bool phone() const { return _phone; }
  double window_height_override = 0;

  void bind(const LobbyView& lobby, const QString& viewer_id);
  bool start_enabled() const;
  bool starting() const;

  QString invite_text() const;
  // The invite line for a code and, when not empty, a password.
  static QString invite_for(const QString& code, const QString& password);
  struct Invite {
    QString code;
    QString password;
  };
  static Invite parse_invite(const QString& text);

  QString title_text() const;
  QList<QPair<QString, QString>> rail_rows() const;
  static QString turns_text(const LobbyView& lobby);
  QString status_text() const;

  Control* first_focus() const;
  void focus_first(bool show_ring = false);
  QList<Control*> focus_controls() const;
  double window_height() const;

  SeatCard* you_card() const { return _you; }
  SeatCard* opponent_card() const { return _opponent; }
  Button* copy_button() const { return _copy; }
  Button* back_button() const { return _back; }
  Button* start_button() const { return _start; }
  // Where the shell puts the still board behind the lobby; everything put
  // there is made inert (no focus, no pointer).
  Control* backdrop() const { return _backdrop; }
  void set_backdrop(Control* board);
  // Press of the copy button, callable directly.
  void copy_invite();

  // ---- Builders other screens share ----------------------------------------
  static Label* _label(const QString& text, const QFont& font, int font_size, const QColor& color);
  static Button* _gold_button(const QString& text, int font_size, double height);
  static void _apply_gold(Button* button);
  static Button* _text_button(const QString& text, const QFont& font, int font_size, const QColor& color);
  static StyleBox _copy_style(const QColor& edge);
  static void draw_dashed_round_rect(QPainter* painter, const QRectF& rect, double radius, const QColor& color,
                                     double width, double dash = 8, double gap = 6);
  // The gold focus ring of a button whose gold band hangs below it.
  static StyleBox _gold_ring(int radius);

  void _on_text_size_changed() override;
  // Sizes the game ID's font to the width of its well.
  void _fit_code();

signals:
  void back_requested();
  void start_toggled(bool ready);

protected:
  void gui_input(QEvent* event) override;
  void resized_event() override;
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
  void _build();
  void _refresh_rail();
  void _refresh_seats();
  void _refresh_footer();
  void _relink_focus();
  void _layout();
  void _fit_waiting_font();
  void _on_start_pressed();
  LobbySeatView _my_seat() const;
  LobbySeatView _other_seat() const;
  LobbySeatView _seat_where(bool viewer) const;

  QString _state;
  LobbyView _lobby;
  QString _viewer_id;
  QString _host_password;
  bool _phone = false;
  bool _built = false;
  quint64 _copy_serial = 0;
  bool _viewport_hooked = false;

  Control* _backdrop = nullptr;
  Control* _frame = nullptr;
  PanelContainer* _rail = nullptr;
  Button* _back = nullptr;
  Label* _title = nullptr;
  BoxContainer* _rows = nullptr;
  HBoxContainer* _mode_row = nullptr;
  HBoxContainer* _password_row = nullptr;
  HBoxContainer* _turns_row = nullptr;
  PanelContainer* _game_id = nullptr;
  Label* _code = nullptr;
  Button* _copy = nullptr;
  MarginContainer* _seats_margin = nullptr;
  HBoxContainer* _seats = nullptr;
  SeatCard* _you = nullptr;
  SeatCard* _opponent = nullptr;
  Label* _vs = nullptr;
  Label* _status = nullptr;
  Button* _start = nullptr;
};
