#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "board/HoverSubject.h"
#include "engine/layout/BoxContainer.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

// A lost-card row of the discard pile; it stops the pointer so that the
// hover card finds it, and offers its type as a hand card of its team.
class DiscardRow : public HBoxContainer, public HoverSubject {
  Q_OBJECT
public:
  DiscardRow(const QString& team, const QString& card_type, QGraphicsItem* parent = nullptr);
  HoverTarget hover_subject() const override;
  QString card_type() const { return _type; }

private:
  QString _team;
  QString _type;
};

// The parchment sheet with the cards each team has lost so far, per type,
// with how many of that type it still has; read-only, from the state's
// `card_counts` ("DiscardPile": "Columns" with "Blue" and "Red", each
// "Title", a rule, then "Empty" or a row per type with "Name", "Count" and
// "Left"; then "Actions" with "Close"). Each row offers its type to the hover
// card as a hand card of that team.
//
//   auto* pile = new DiscardPanel();
//   push_panel(pile, DiscardPanel::WIDTH, PanelOptions{.header = "Discard pile", .top = DiscardPanel::TOP});
//   pile->bind_state(state, viewer);    // again on every refresh while open
class DiscardPanel : public VBoxContainer {
  Q_OBJECT
public:
  static constexpr int WIDTH = 680;
  static constexpr int TOP = 150;
  static constexpr int COLUMN_GAP = 28;
  static constexpr int PAD_SIDE = 56;  // the parchment sheet's side inset
  static constexpr int COLUMN_WIDTH = (WIDTH - 2 * PAD_SIDE - COLUMN_GAP) / 2;
  static constexpr int ROW_GAP = 6;
  static constexpr int ART = 36;
  static constexpr int TITLE_FONT = 16;
  static constexpr int NAME_FONT = 18;
  static constexpr int COUNT_FONT = 18;
  static constexpr int CAPTION_FONT = 15;
  static inline const QString NOTHING_LOST = QStringLiteral("Nothing lost");

  explicit DiscardPanel(QGraphicsItem* parent = nullptr);

  void bind_state(const MatchStateView& state, const QString& viewer);
  // Per row of that team's column: {type, count text, left text}.
  QList<QStringList> rows_for(const QString& team) const;
  QString viewer() const { return _viewer; }

signals:
  void close_pressed();

protected:
  void entered_scene() override;

private:
  void build();
  void rebuild();
  Control* column(const QString& team);

  bool _built = false;
  QString _viewer = Team::BLUE;
  MatchStateView _state;
  HBoxContainer* _columns = nullptr;
};
