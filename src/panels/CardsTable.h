#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "engine/layout/BoxContainer.h"
#include "state/Team.h"

class Button;
class GridContainer;

// The parchment sheet with every card type's cost and numbers, in hand order,
// with the portraits of the viewer's team ("CardsTable": "Grid" with header
// labels "Head0".."Head5", per row a name cell named by the type and value
// labels "knight_points" and the like, then "Actions" with "Close").
//
//   auto* table = new CardsTable();
//   table->set_team(viewer);            // before it enters the tree
//   push_panel(table, CardsTable::WIDTH, PanelOptions{.header = "Cards", .top = CardsTable::TOP});
class CardsTable : public VBoxContainer {
  Q_OBJECT
public:
  static constexpr int WIDTH = 640;
  static constexpr int TOP = 130;
  static constexpr int ART = 36;
  static constexpr int HEAD_FONT = 13;
  static constexpr int NAME_FONT = 18;
  static constexpr int VALUE_FONT = 18;
  static inline const QStringList COLUMNS = {QStringLiteral("CARD"), QStringLiteral("COST"), QStringLiteral("ATK"),
                                             QStringLiteral("HP"),   QStringLiteral("MOVE"), QStringLiteral("RANGE")};
  static inline const QStringList STATS = {QStringLiteral("points"), QStringLiteral("attack"),
                                           QStringLiteral("defense"), QStringLiteral("movement"),
                                           QStringLiteral("range")};

  // The Close button both parchment sheets share.
  static constexpr int BUTTON_HEIGHT = 52;
  static constexpr int BUTTON_FONT = 22;
  static constexpr int BUTTON_PAD_X = 22;
  static constexpr int BUTTON_BORDER = 3;
  static constexpr QColor HOVER_FILL{0x3a, 0x2c, 0x1e, 26};  // the parchment ink at alpha 0.1
  static constexpr double PRESS_DY = 2.0;
  // "Close" with its face "Sheet" and label "Label"; a press runs `on_press`.
  static Button* close_button(QObject* context, std::function<void()> on_press);

  explicit CardsTable(QGraphicsItem* parent = nullptr);

  // "blue" or "red" (anything else: blue); before the sheet enters the tree.
  void set_team(const QString& team);
  QString team() const { return _team; }
  // Per type in hand order: the type, then its five value texts.
  QList<QStringList> rows() const;

signals:
  void close_pressed();

protected:
  void entered_scene() override;

private:
  void build();

  QString _team = Team::BLUE;
  bool _built = false;
  GridContainer* _grid = nullptr;
};
