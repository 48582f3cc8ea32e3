#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "engine/Control.h"

class BoardCell;
class UnitToken;

// The match board as a control: the base of every board. It owns no geometry;
// its subclass makes the cells (BoardCell) somewhere below it, and this class
// finds them, binds each match state to all of them, paints the highlights the
// match screen asks for, relays the cells' input as its own signals and
// answers cell look-ups.
//
// The match screen drives it only through these operations:
//
//   board->set_selected_card_id(selected);
//   board->bind_state(state);              // every refresh
//   board->set_active_card(active, viewer_team);
//   board->set_move_card(move_id);
//   board->set_attack_card(attack_id);
//
// and connects the signals. Every highlight list is turned into a set of cell
// keys ("%d_%s", Board cell), so each cell costs one look-up per painter.
//
// Cells are collected once, depth first, the first time an operation needs
// them: a subclass makes all its cells before that.
class BoardView : public Control {
  Q_OBJECT
public:
  // One card's "before" picture for the motion animations: where its token
  // stood on screen and the record it showed then.
  struct MotionMark {
    QString card_id;
    QRectF rect;
    QVariantMap card;
  };

  static inline const QString WATCHED_DIES = QStringLiteral("Watched \u00b7 dies");
  static inline const QString WATCHED_DAMAGE = QStringLiteral("Watched \u2212%1");

  explicit BoardView(QGraphicsItem* parent = nullptr);
  ~BoardView() override;

  // Binds the state to every cell and repaints every highlight.
  virtual void bind_state(const QVariantMap& state);
  void set_selected_card_id(const QString& card_id);
  void set_placement_highlight(bool on);
  void set_move_card(const QString& card_id);
  void set_attack_card(const QString& card_id);
  void set_active_card(const QString& card_id, const QString& viewer_team);
  // Crowd highlight on exactly that cell; a negative tile clears it.
  void set_crowd_cell(int lane, const QString& column);
  // Log highlight on exactly the cells of these records ({lane, column}).
  void set_log_cells(const QVariantList& cells);
  void set_enemy_reach(bool on);
  bool enemy_reach_on() const { return _enemy_reach; }

  // The warning on a legal-move entry: "" when no watcher shoots, else
  // "Watched · dies" or "Watched −%d".
  static QString move_warning(const QVariantMap& entry);

  BoardCell* cell_at(int lane, const QString& column);
  // The first cell shown in the tree whose screen rectangle holds the point.
  BoardCell* cell_at_point(const QPointF& screen_point);
  // The cell's screen rectangle; empty when there is no such cell.
  QRectF cell_global_rect(int lane, const QString& column);
  QList<BoardCell*> cells();

  QString selected_card_id() const { return _selected_card_id; }
  QString move_card_id() const { return _move_card_id; }
  QString drag_move_card_id() const { return _drag_move_card_id; }
  QString attack_card_id() const { return _attack_card_id; }
  bool placement_highlight() const { return _placement; }
  // The last state bound (shared, never copied).
  const QVariantMap& snapshot() const { return _snapshot; }
  // The "before" picture taken at the start of the last bind.
  QList<MotionMark> motion_marks() const { return _motion_marks; }

signals:
  void card_dropped(int lane, const QString& column, const QVariantMap& payload);
  void stack_activated(int lane, const QString& column);
  void card_selected(const QString& card_id, const QString& team);
  void cell_pressed(int lane, const QString& column, int button);
  void reveal_finished();
  void reveal_intro_finished();
  void motion_finished();

protected:
  void collect_cells();
  void paint_placements();
  void paint_moves();
  void paint_targets();
  void paint_lock();
  void paint_reach();

  // The concealed cards of a reveal in progress, and the cards a motion
  // animation stands in for; both are given again to every cell after a bind,
  // since the cells rebuilt their tokens.
  bool _reveal_active = false;
  QSet<QString> _concealed;
  QSet<QString> _motion_hidden;

private:
  void take_motion_marks();
  void remember_cards();
  void on_drag_started(const QVariantMap& payload);
  void on_drag_ended();

  QList<BoardCell*> _cells;
  QVariantMap _snapshot;
  QString _selected_card_id;
  bool _placement = false;
  QString _move_card_id;
  QString _drag_move_card_id;
  QString _attack_card_id;
  QString _active_card_id;
  QString _viewer_team;
  int _crowd_lane = -1;
  QString _crowd_column;
  QSet<QString> _log_keys;
  bool _enemy_reach = false;
  QList<MotionMark> _motion_marks;
  QHash<QString, QVariantMap> _previous_cards;
};
