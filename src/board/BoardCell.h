#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "board/BoardHosts.h"
#include "engine/Control.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"
#include "state/StructureView.h"

class Button;
class Label;
class Panel;
class PanelContainer;

// One place on the board, a tile number and a lane letter. It shows what
// stands there in the match state (at most three occupant views and a counter
// of everything there), washes itself in the colour of the side that holds
// its territory, carries every highlight the board paints on it, takes drops,
// turns mouse presses into signals, and hides occupants while the reveal or
// the motion animations stand in for them.
//
// This base shows no occupants: a subclass makes the views (`_make_view`) and
// places them (`_layout_stack`); MapCell does so with unit tokens.
//
// Children, bottom to top: `ReachMark`, `CrowdHighlight`, `TargetHighlight`,
// the stack area `Margin/VBox/StackRoot` with the views, the `Counter`
// button, `PlacementOutline` and `MoveMark` (with its `Tag/Label`). So the
// reach, target and gold marks lie under the tokens, the placement outline
// and the move mark over them. Every mark fills the cell and ignores the
// pointer.
//
// The cell key is "%d_%s" of tile and letter ("3_B"; a castle cell "10_");
// every highlight set of the board and the state's `territory` are keyed so.
class BoardCell : public Control, public SelectHost, public DropHost {
  Q_OBJECT
public:
  static inline const QColor WASH_BLUE = QColor::fromRgbF(0.25f, 0.5f, 1.0f, 0.1f);
  static inline const QColor WASH_RED = QColor::fromRgbF(1.0f, 0.28f, 0.24f, 0.1f);
  static inline const QColor WASH_CONTESTED = QColor::fromRgbF(0.86f, 0.72f, 1.0f, 0.08f);
  static inline const QColor WASH_NONE = QColor::fromRgbF(0, 0, 0, 0);
  static inline const QColor WASH_DRAG = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.26f);
  // From this many occupants (a structure counted) the cell is a crowd: its
  // counter works and a press opens the match screen's stack popover.
  static constexpr int STACK_THRESHOLD = 3;
  // The most cards drawn in one cell.
  static constexpr int FAN_VISIBLE = 3;

  static inline const QString MOVE_HERE = QStringLiteral("Move here");
  static inline const QString COUNTER_TEXT = QStringLiteral("x%1");
  static inline const QString CROWD_TOOLTIP = QStringLiteral("%1 here. Open the crowd.");
  static inline const QString COUNT_TOOLTIP = QStringLiteral("%1 here.");
  static inline const QString CASTLE_TEXT = QStringLiteral("Tile %1");

  static inline const QString KIND_CARD = QStringLiteral("card");
  static inline const QString KIND_STRUCTURE = QStringLiteral("structure");

  // One occupant of the cell: its structure or one of its cards.
  struct Entry {
    // KIND_STRUCTURE or KIND_CARD.
    QString kind{};
    CardView card{};
    StructureView structure{};
  };
  static constexpr int TAG_FONT = 13;

  explicit BoardCell(QGraphicsItem* parent = nullptr);
  ~BoardCell() override;

  // The tile number 0 to 10 and the lane letter ("" for a castle cell), set
  // by the board that makes the cell.
  int lane() const { return _lane; }
  QString column() const { return _column; }
  void set_cell(int lane, const QString& column);
  // Set by the board before each bind, so rebuilt views come out selected.
  QString selected_card_id;

  // "%d_%s" of a tile and a letter.
  static QString cell_key(qint64 lane, const QString& column);
  QString key() const { return cell_key(_lane, _column); }
  bool is_castle_cell() const { return _column.isEmpty(); }
  // "7B", or "Tile 0" for a castle cell.
  QString cell_name() const;

  // Takes the cell's occupants and territory from the state and rebuilds the views.
  void bind_state(const MatchStateView& state);
  QList<Control*> occupant_views() const { return _views; }
  // The structure first, then the cards in the state's order.
  QList<Entry> entries() const { return _entries; }

  void set_placement_lit(bool on);
  bool placement_lit() const { return _placement_lit; }
  void set_move_lit(bool on, const QString& warning = QString());
  void set_target_lit(bool on);
  void set_crowd_highlight(bool on);
  void set_log_highlight(bool on);
  void set_reach(bool move, bool attack);
  void apply_lock(const QString& active_id, const QString& viewer_team);
  void apply_selection(const QString& card_id);
  void set_reveal_hidden(const QSet<QString>& ids);
  void set_motion_hidden(const QSet<QString>& ids);
  void reveal_show(const QString& card_id);
  // Where a reveal ghost of the index-th of count cards stands, on screen;
  // this base gives the cell's screen centre.
  virtual QPointF reveal_anchor_global(int index, int count) const;

  bool accepts_payload(const QVariant& payload) override;
  void receive_payload(const QVariant& payload) override;
  void request_select(const DragPayload& payload) override;
  // Opens the stack of a crowded cell; a token's right press lands here and
  // is taken either way.
  bool request_inspect() override;

  // What a player sees of the marks.
  bool is_move_lit() const { return _move_lit; }
  bool is_target_lit() const { return _target_lit; }
  // "both", "attack", "move" or "".
  QString reach_look() const;
  bool is_crowd_lit() const { return _crowd_lit; }
  bool is_log_lit() const { return _log_lit; }
  // The move tag's text while the move mark shows, else "".
  QString move_tag() const;
  // The colour the cell is filled with now (placement, drag wash or territory).
  QColor fill_color() const { return _fill; }
  QColor territory_wash() const { return _base_color; }
  QSet<QString> motion_hidden() const { return _motion_hidden; }
  Control* stack_root() const { return _stack_root; }
  Button* counter() const { return _counter; }

  void draw(QPainter* painter) override;

signals:
  void card_dropped(int lane, const QString& column, const DragPayload& payload);
  void stack_activated(int lane, const QString& column);
  void card_selected(const QString& card_id, const QString& team);
  void cell_pressed(int lane, const QString& column, int button);

protected:
  // The view of one shown entry, or none; the base shows nothing.
  virtual Control* _make_view(const Entry& entry);
  // Brings a view made for `before` up to `after`, the same occupant in the
  // same place, and says whether it could; the base can rebind none, so its
  // views are made afresh.
  virtual bool _rebind_view(Control* view, const Entry& before, const Entry& after);
  // Places the views in the stack area; the base leaves them where they are.
  virtual void _layout_stack() {}

  void gui_input(QEvent* event) override;
  void resized_event() override;

private:
  void build_marks();
  void paint_territory(const MatchStateView& state);
  void apply_fill();
  void rebuild_views();
  void update_counter();
  void apply_hiding();
  void apply_cursor();
  void activate_stack();
  void place_move_tag();

  Control* _reach_mark = nullptr;
  Panel* _crowd_mark = nullptr;
  Panel* _target_mark = nullptr;
  Control* _margin = nullptr;
  Control* _stack_root = nullptr;
  Button* _counter = nullptr;
  Control* _placement_outline = nullptr;
  Control* _move_mark = nullptr;
  PanelContainer* _move_tag = nullptr;
  Label* _move_label = nullptr;

  int _lane = 0;
  QString _column;
  QList<Entry> _entries;
  QList<Control*> _views;
  // The shown entries, one per view position (the card entries, at most FAN_VISIBLE).
  QList<Entry> _shown;
  QSet<QString> _reveal_hidden;
  QSet<QString> _motion_hidden;

  bool _placement_lit = false;
  bool _move_lit = false;
  bool _target_lit = false;
  bool _crowd_lit = false;
  bool _log_lit = false;
  bool _reach_move = false;
  bool _reach_attack = false;
  bool _drag_active = false;
  QColor _base_color = WASH_NONE;
  QColor _fill = WASH_NONE;
};
