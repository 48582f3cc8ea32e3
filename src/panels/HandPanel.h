#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "board/BoardHosts.h"
#include "engine/layout/MarginContainer.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

class HBoxContainer;
class HandCard;

// The viewer's hand on the desktop match screen: one card per type held, in
// hand order, with its cost and count, or one face-down card when the hand is
// hidden. A click on a card arms its type for placement (preparation only); a
// card is dragged onto a cell to place it; a unit of the panel's team dragged
// back onto the hand (card or gap) is returned through `card_returned`.
//
// The context panel sets `team` and binds the panel on every refresh; the
// match screen sets `accept_returns`. Cards sit at "VBox/Cards/Card_<type>";
// the face-down card is "VBox/Cards/Card_hidden".
//
//   hand->team = "blue";
//   hand->bind_state(state);
//   connect(hand, &HandPanel::card_clicked, this, &Match::arm_place);
class HandPanel : public MarginContainer, public DropHost {
  Q_OBJECT
public:
  static inline const QStringList HAND_ORDER = {QStringLiteral("bluff"),  QStringLiteral("militia"),
                                                QStringLiteral("knight"), QStringLiteral("archer"),
                                                QStringLiteral("mage"),   QStringLiteral("dragon")};
  static inline const QString CARD_PREFIX = QStringLiteral("Card_");
  static inline const QString HIDDEN_CARD = QStringLiteral("Card_hidden");
  static constexpr int CARD_GAP = 10;

  explicit HandPanel(QGraphicsItem* parent = nullptr);

  // Whose hand is shown; set before each binding.
  QString team = Team::BLUE;
  // Whether a placed unit may be dropped back on the hand.
  bool accept_returns = true;

  void bind_state(const MatchStateView& state);
  // The first shown card of that type; with "" the face-down card.
  HandCard* card_for(const QString& card_type) const;
  bool has_type(const QString& card_type) const;
  void set_place_type(const QString& card_type);
  QString place_type() const { return _armed; }
  QString bound_phase() const { return _phase; }
  QList<HandCard*> cards() const;
  HBoxContainer* row() const { return _cards; }

  bool accepts_payload(const QVariant& payload) override;
  void receive_payload(const QVariant& payload) override;

signals:
  void card_clicked(const QString& card_type);
  void card_returned(const QString& team, const QString& card_id);

private:
  void on_card_clicked(const QString& card_type);
  void light_context(bool on);

  HBoxContainer* _cards = nullptr;
  QString _armed;
  QString _phase;
  // What the cards were last made from; the same again keeps them as they are.
  QVariantList _cards_of;
};
