#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "engine/layout/BoxContainer.h"

class HBoxContainer;
class Label;
class Panel;
class PanelContainer;
class TextureRect;

// One card of the viewer's hand, shown in the big area of the phone drawer
// while the drawer is in hand form: portrait, name, cost, how many are held,
// the four stats, the rules line, a Place tile and a strip saying what to do
// next. The phone's counterpart of the desktop hand card and its hover card;
// the facts come from the card catalogue, so both layouts agree.
//
// The view only reports: a press on an enabled Place tile emits
// `place_pressed`, and the match screen decides what arming means.
//
//   auto* view = new MobileCardView(big_area);
//   view->bind("blue", "knight", 2, 7, "preparation", false);
//   connect(view, &MobileCardView::place_pressed, drawer, &MobileDrawer::place_pressed);
class MobileCardView : public VBoxContainer {
  Q_OBJECT
public:
  // ---- Sizes (mock px) -----------------------------------------------------
  // The head, the Place tile's box and the strip are PhoneKit's, as the unit
  // view's are.
  static constexpr double GAP = 6;
  static constexpr double TILE_H = 46;

  // ---- Texts ---------------------------------------------------------------
  static inline const QString SECTION_PLACE = QStringLiteral("PLACE");
  static inline const QString PLACE_NAME = QStringLiteral("Place");
  static inline const QString PLACE_SUB = QStringLiteral("tap a blue tile");
  static inline const QString HIDDEN_NAME = QStringLiteral("Hidden");
  static inline const QString HIDDEN_RULES = QStringLiteral("Face-down card. Your hand is hidden.");
  static inline const QString STRIP_ARMED =
      QStringLiteral("Tap a blue tile on the board, or drag the card from the column. Tap the card again to cancel.");
  static inline const QString STRIP_IDLE =
      QStringLiteral("Tap Place, then a blue tile. Or drag the card onto the board.");
  static inline const QString STRIP_GAME_OVER = QStringLiteral("The game is over: the hand is read-only.");
  static inline const QString STRIP_NOT_PREP = QStringLiteral("Cards are placed in the preparation phase.");
  static inline const QString STRIP_HIDDEN = QStringLiteral("Your hand is hidden.");
  static inline const QString STRIP_COST = QStringLiteral("Costs %1; you have %2 %3.");

  // The enabled Place tile's colours.
  struct Paint {
    QColor fill;
    QColor border;
    QColor sub;
    QColor glow;
  };
  static const Paint& PAINT();

  explicit MobileCardView(QGraphicsItem* parent = nullptr);

  // Shows a hand card. `card_type` is empty for the face-down card of a
  // hidden hand, `count` is how many are held (the hand size for the
  // face-down card), `points` the viewer's coins, `phase` the match phase and
  // `armed` whether the match screen has this card armed for placing.
  void bind(const QString& team, const QString& card_type, qint64 count, qint64 points, const QString& phase,
            bool armed);

  // A known card in the preparation phase; the cost does not matter.
  bool place_enabled() const;
  bool place_lit() const { return _armed; }
  // Emits `place_pressed` when placing is enabled; the answer says whether it did.
  bool tap_place();
  PanelContainer* place_tile() const { return _place_tile; }
  // Drops over the Place tile are judged and taken by its host (the drawer),
  // as drops over the drawer's panel are.
  void set_drop_forward(std::function<bool(const QVariant&)> accepts, std::function<void(const QVariant&)> receive);
  // What the strip says for these values (first rule that applies).
  static QString strip_line(const QString& card_type, const QString& phase, bool armed, qint64 cost, qint64 points);
  QString card_type() const { return _card_type; }

  // ---- Inspection ------------------------------------------------------------
  QString name_text() const;
  QString cost_text() const;  // empty while the cost pill is hidden
  QString count_text() const;
  QStringList chip_values() const;  // attack, health, move, range; empty while hidden
  QString rules_text() const;
  QString strip_text() const;
  QColor strip_ink() const;

  void _on_text_size_changed() override;

signals:
  void place_pressed();

private:
  void build();
  void repaint();

  QString _team = QStringLiteral("blue");
  QString _card_type;
  qint64 _count = 0;
  qint64 _cost = 0;
  qint64 _points = 0;
  QString _phase;
  bool _armed = false;

  HBoxContainer* _head = nullptr;
  PanelContainer* _portrait = nullptr;
  TextureRect* _art = nullptr;
  Label* _name = nullptr;
  PanelContainer* _cost_pill = nullptr;
  Label* _cost_label = nullptr;
  Label* _count_label = nullptr;
  HBoxContainer* _stats = nullptr;
  QList<Label*> _chip_values;
  Label* _rules = nullptr;
  PanelContainer* _place_tile = nullptr;
  Label* _place_name = nullptr;
  Label* _place_sub = nullptr;
  PanelContainer* _strip = nullptr;
  Label* _strip_text = nullptr;
};
