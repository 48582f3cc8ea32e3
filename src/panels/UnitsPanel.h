#pragma once

#include <QPixmap>
#include <QString>
#include <QVariantMap>

#include "engine/layout/MarginContainer.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"

class Button;
class GridContainer;
class Label;
class ScrollContainer;

// The viewer's units in the battle phase, the ones that can still act first,
// so the player can pick one to act with; on the opponent's turn the same
// list, read-only, under the opponent's name. The static operations are
// shared: the phone drawer lists its unit tiles with them, the match screen
// steps through the units with its next and previous keys in this order, and
// the tutorial coach finds rows by `row_name`.
//
//   auto* units = new UnitsPanel();
//   units->bind(state, "blue");
//   connect(units, &UnitsPanel::unit_picked, this, &Match::select_unit);
class UnitsPanel : public MarginContainer {
  Q_OBJECT
public:
  static constexpr int PORTRAIT = 46;
  static constexpr int TITLE_PX = 19;
  static constexpr int REACH_PX = 14;
  static constexpr int NAME_PX = 17;
  static constexpr int CELL_PX = 15;
  static constexpr int HEALTH_PX = 17;
  static constexpr int DONE_PX = 15;
  static constexpr int COLUMNS = 3;
  static constexpr int GRID_GAP = 10;
  static constexpr int LINE_GAP = 10;
  static constexpr int MORE_PX = 14;
  static constexpr int EDGE_Y = 8;
  static constexpr int COLUMN_GAP = 8;
  static constexpr int BAR_WIDTH = 6;
  static inline const QString TITLE_OWN = QStringLiteral("Your units");
  static inline const QString TITLE_OTHER = QStringLiteral("%1 is acting");
  static inline const QString HINT_SOME = QStringLiteral("%1 can act \u00b7 pick one, or End turn");
  static inline const QString HINT_NONE = QStringLiteral("None can act \u00b7 End turn");
  static inline const QString REACH_HINT = QStringLiteral("%1 \u00b7 enemy reach");
  static inline const QString REACH_ACTION = QStringLiteral("ui_enemy_reach");
  static inline const QString NO_UNITS = QStringLiteral("No units on the board");
  static inline const QString DONE_TIP = QStringLiteral("Acted this round. It can act again next round.");
  static inline const QString HIDDEN = QStringLiteral("Hidden");
  static inline const QString MORE_BELOW = QStringLiteral("%1 more \u25be");
  static inline const QString MORE_ABOVE = QStringLiteral("%1 more \u25b4");

  // The viewer's units in panel order: able to act first, then by tile, lane
  // letter and id.
  static QList<CardView> ordered_units(const MatchStateView& state, const QString& viewer_team);
  // What a spent unit did this round: "Done · moved, attacked" and the like.
  static QString done_text(const CardView& card);
  // The done line followed by what it means for the unit: the done line's tooltip.
  static QString done_tooltip(const CardView& card);
  // The team's portrait of the type, else the catalogue's art, else null.
  static QPixmap portrait_texture(const QString& team, const QString& card_type);
  // Red portraits of the pack face the other way; catalogue art never turns.
  static bool portrait_flipped(const QString& team, const QString& card_type);
  // "Unit_" and the id, with the characters a node name may not hold as "_".
  static QString row_name(const QString& card_id);
  static QString hint_text(int can_act);
  static QString reach_hint_text();

  explicit UnitsPanel(QGraphicsItem* parent = nullptr);

  void bind(const MatchStateView& state, const QString& viewer_team);
  bool reach_hint_visible() const;
  QString title() const;
  QString hint() const;
  QString empty_text() const;
  // The rows' node names, in order.
  QStringList row_names() const;
  bool read_only() const { return _read_only; }
  bool is_built() const { return _built; }

  QSizeF minimum_size() const override;
  void _on_text_size_changed() override;

signals:
  void unit_picked(const QString& card_id, const QString& team);

protected:
  void entered_scene() override;

private:
  void build();
  void on_setting_changed(const QString& key);
  Control* unit_row(const CardView& card);
  void fit_rows();
  void update_more();
  void fit_window();
  void defer_more();
  void on_more_pressed();
  // Rows of the grid lying below (+1) or above (-1) the window, counted by unit.
  int hidden_rows(int side) const;

  bool _built = false;
  bool _read_only = false;
  // What the rows were last made from; the same again keeps them (and the scroll).
  QList<QVariantMap> _rows_of;
  bool _rows_read_only = false;
  bool _has_rows = false;
  Label* _title = nullptr;
  Label* _reach = nullptr;
  Label* _hint = nullptr;
  Button* _more = nullptr;
  ScrollContainer* _scroll = nullptr;
  GridContainer* _grid = nullptr;
  Label* _empty = nullptr;
};
