#pragma once

#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

#include "board/BoardHosts.h"
#include "engine/Control.h"
#include "match/chrome/CrowdTile.h"
#include "state/CardView.h"
#include "state/StructureView.h"
#include "state/TargetView.h"

class ColorRect;
class GridContainer;
class Label;
class PanelContainer;
class QKeyEvent;

// The arrow from the stack inspector's panel to its cell ("Arrow"): a small
// triangle that merges with the panel it overlaps.
class CrowdArrow : public Control {
  Q_OBJECT
public:
  explicit CrowdArrow(QGraphicsItem* parent = nullptr);
  // Pointing down at a cell below the panel (else up), for "above" and "below".
  bool pointing_down = true;
  // "", "above", "below", "right" or "left" once the phone placement set it.
  QString side;
  void draw(QPainter* painter) override;

protected:
  void gui_input(QEvent* event) override;
};

// The popover that lists every occupant of one crowded board cell as a tile,
// in a blue column and a red column, so the player can select a unit there,
// pick an attack target among the occupants, click-place an armed hand card
// into the cell, or drag a unit out of it. It points at its cell and follows
// it on screen every frame.
//
// The match screen finds it as its child "StackInspector" (spread over the
// whole screen; only its panel and arrow take the pointer) and drives it:
//
//   inspector->set_anchor_source([this] { return board_cell_rect(); });
//   inspector->claim_click();                        // the press that opens it
//   inspector->show_cell(lane, column, structure, cards, structure_id, phase, viewer);
//   connect(inspector, &StackInspector::card_selected, this, &Main::pick);
//   connect(inspector, &StackInspector::dismissed, this, &Main::clear_crowd_light);
//
// A press outside closes it at the end of the frame unless the match screen
// claimed that press (claim_click) in the meantime; the cancel key closes it.
//
// Children: "Panel/Margin/VBox" with "Header" ("Title", "Hint") and "Columns"
// ("Blue" and "Red", each a "Label" over a grid "Row", with "Divider" between),
// tiles named "Tile_" plus the occupant id, and "Arrow".
class StackInspector : public Control, public SelectHost {
  Q_OBJECT
public:
  static constexpr double PORTRAIT = 58.0;
  static constexpr double BADGE = 18.0;
  static constexpr double BASE_SHOWN = 12.0;
  static constexpr QSizeF ARROW_SIZE{18, 12};
  static constexpr double SCREEN_MARGIN = 8.0;
  static constexpr double CELL_GAP = 4.0;
  static constexpr int NAME_SIZE = 14;
  static constexpr int STAT_CAPTION_SIZE = 12;
  static constexpr int STAT_VALUE_SIZE = 15;
  static constexpr double ARROW_INSET = 14.0;
  static constexpr int MAX_COLUMNS = 6;
  static inline const QString CANCEL_ACTION = QStringLiteral("ui_board_cancel");

  explicit StackInspector(QGraphicsItem* parent = nullptr);

  // `structure` is the empty view when no structure stands on the cell.
  void show_cell(int lane, const QString& column, const StructureView& structure, const QList<CardView>& cards,
                 const QString& structure_id = QString(), const QString& phase = QString(),
                 const QString& viewer_team = QString());
  void close();

  void apply_lock(const QString& active_id, const QString& viewer_team);
  void apply_selection(const QString& card_id);
  void set_attack_targets(const QStringList& ids);
  // `targets`: what the attacker may hit; the cells other than this one are named in the hint.
  void set_attack_mode(bool on, const QList<TargetView>& targets);
  void set_place_armed(bool on);
  void set_anchor_source(std::function<QRectF()> source);

  int open_lane() const { return _lane; }
  QString open_column() const { return _column; }
  bool is_open_on(int lane, const QString& column) const;

  void claim_click();
  bool click_claimed() const;

  // A tile's pick, through the parent walk of the drop-host convention.
  void request_select(const DragPayload& payload) override;

  void set_stat_rows(bool on) { _stat_rows = on; }
  bool stat_rows() const { return _stat_rows; }

  void set_fit(double max_scale, double min_scale, const QRectF& area);
  double shown_scale() const { return _shown_scale; }

  static QString tile_name(const QString& occupant_id);
  static QString watch_state(const CardView& card);
  // The tile item of a card or a structure, for the phase and viewer given.
  static CrowdTile::Item card_item(const CardView& card, const QString& phase, const QString& viewer_team,
                                   bool stat_rows);
  static CrowdTile::Item structure_item(const StructureView& structure, const QString& structure_id, bool stat_rows);
  static bool card_draggable(const CardView& card, const QString& phase, const QString& viewer_team);
  static QString hint_text(const QString& phase, const QString& viewer_team);
  // "Tile %d" for a castle cell, "%d%s" otherwise.
  static QString cell_text(int lane, const QString& column);

  // Inspection.
  QList<CrowdTile*> tiles() const { return _tiles; }
  CrowdTile* tile(const QString& occupant_id) const;
  QRectF panel_rect() const;
  PanelContainer* panel() const { return _panel; }
  CrowdArrow* arrow() const { return _arrow; }
  QString title_text() const;
  QString hint() const;
  GridContainer* grid(const QString& team) const;

  // Follows the anchor (the frame clock calls it while the popover shows).
  void follow_anchor();

signals:
  // A tile was clicked: the occupant id (card or structure) and its team.
  void card_selected(const QString& card_id, const QString& team);
  // The popover closed after being open.
  void dismissed();

protected:
  void entered_scene() override;

private:
  void enter_tree();
  void clear_tiles();
  void push_click_context();
  void refresh_attack_face();
  void apply_states();
  void place(const QRectF& cell, const QSizeF& panel_size);
  void place_desktop(const QRectF& cell, const QSizeF& panel_size);
  void place_phone(const QRectF& cell, const QSizeF& panel_size);
  void on_press(const QPointF& scene_pos, Qt::MouseButton button);
  void check_press(int serial, bool was_visible);
  void on_unhandled_key(QKeyEvent* event);
  QPointF to_local(const QPointF& scene_point) const;

  QString _selected;
  int _lane = -1;
  QString _column;
  QString _phase;
  QString _viewer;
  QList<CrowdTile*> _tiles;
  std::function<QRectF()> _anchor_source;
  int _click_serial = 0;
  int _claimed_serial = -1;
  QSet<QString> _targets;
  bool _attack_mode = false;
  QList<TargetView> _attack_targets;
  bool _place_armed = false;
  bool _selection_locked = false;
  QString _plain_title;
  QString _plain_hint;
  bool _stat_rows = false;
  bool _entered = false;

  QRectF _last_anchor;
  QSizeF _last_panel;
  double _fit_max = 0;
  double _fit_min = 0;
  QRectF _fit_area;
  double _shown_scale = 1.0;

  PanelContainer* _panel = nullptr;
  Label* _title = nullptr;
  Label* _hint = nullptr;
  Label* _blue_label = nullptr;
  Label* _red_label = nullptr;
  GridContainer* _blue_row = nullptr;
  GridContainer* _red_row = nullptr;
  ColorRect* _divider = nullptr;
  CrowdArrow* _arrow = nullptr;
};
