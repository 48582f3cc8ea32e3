#pragma once

#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include "board/DragPayload.h"
#include "board/HoverSubject.h"
#include "engine/layout/PanelContainer.h"
#include "state/Team.h"

class Label;
class Panel;
class PanelContainer;
class TextureRect;

// One card of the viewer's hand: the portrait of its type in an art well with
// the cost in a gold pip, the type's name and how many copies are held. A
// face-down card (the hand is hidden) shows the bluff portrait, "Hidden" and
// the hand's size, and takes no clicks or drags.
//
// A known card is a drag source of the hand payload {"kind": "hand", "team",
// "card_type"}; a left click without a drag emits `clicked`. Drops offered
// over a card go to the nearest drop host above it (the hand panel), so a unit
// dragged back lands on the hand wherever it is let go.
//
// Children (the names are a contract): "VBox/ArtWell" with "Art" and
// "Cost/Value", and "VBox/Footer/Row" with "Name" and "Count".
class HandCard : public PanelContainer, public HoverSubject {
  Q_OBJECT
public:
  static constexpr QSizeF CARD_SIZE{127, 156};
  static constexpr double DIM_ALPHA = 0.38;
  static constexpr double PREVIEW_ALPHA = 0.85;
  static constexpr int COST_PX = 18;
  static constexpr int PIP = 30;
  static inline const QString HIDDEN_NAME = QStringLiteral("Hidden");

  explicit HandCard(QGraphicsItem* parent = nullptr);

  void bind_known(const QString& team, const QString& card_type, int count, int coins);
  void bind_hidden(int count, const QString& look_team = Team::BLUE);
  void set_inert(bool on);
  void set_selected(bool on);
  // {"kind": "hidden"} for a face-down card, else {"kind": "hand", "team", "card_type"}.
  HoverTarget hover_subject() const override;
  QString card_type() const { return _type; }

  QString team() const { return _team; }
  QString look_team() const { return _look_team; }
  DragPayload payload() const { return _payload; }
  bool is_selected() const { return _selected; }
  bool is_hovered_card() const { return _hovered_card; }
  bool is_lifted() const { return _lifted; }
  bool is_inert() const { return _inert; }
  bool is_hot() const { return _selected || _hovered_card || _lifted; }
  bool is_dimmed() const { return _dimmed; }
  QString name_text() const;
  QString count_text() const;
  // The cost pip's value while it shows, else "".
  QString cost_text() const;

  QVariant drag_payload(const QPointF& local) override;
  Control* make_drag_preview() override;
  bool accepts_payload(const QVariant& payload) override;
  void receive_payload(const QVariant& payload) override;

signals:
  void clicked(const QString& card_type);

protected:
  void gui_input(QEvent* event) override;

private:
  void paint_frame();
  Control* drop_host() const;
  bool takes_input() const { return !_inert && !_payload.is_empty(); }

  Panel* _art_well = nullptr;
  TextureRect* _art = nullptr;
  PanelContainer* _cost = nullptr;
  Label* _value = nullptr;
  PanelContainer* _footer = nullptr;
  Label* _name = nullptr;
  Label* _count = nullptr;

  QString _team;
  QString _look_team = Team::BLUE;
  QString _type;
  DragPayload _payload;
  QColor _well_fill;
  int _shown_count = 0;
  int _cost_value = 0;
  bool _selected = false;
  bool _hovered_card = false;
  bool _lifted = false;
  bool _pressing = false;
  bool _dragged = false;
  bool _inert = false;
  bool _dimmed = false;
};
