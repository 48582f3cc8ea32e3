#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "phone/PhoneKit.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"

class GridContainer;
class HBoxContainer;
class Label;
class Timer;
class TextureRect;

// The selected unit's card in the big area of the phone drawer during the
// battle: portrait, name, cell, four stat chips and its state, the four
// actions as tiles in two sections, and a strip that says what the next tap
// does or why an action is off.
//
// Every rule of the game here (may the unit act, why not, its state chip,
// its attack summary) is the desktop unit panel's (`UnitPanel`'s statics);
// this view only decides the phone behaviour: a tile acts on the press of a
// finger, and the two stances (Defend and Watch), which end the turn, need a
// second tap within ARM_SECONDS while a gold border drains round the tile.
// It never sends an action itself: `action_pressed` goes to the match screen
// through the drawer, and the match screen checks the rules again.
//
//   auto* view = new MobileUnitView(big_area);
//   view->bind(state, "blue", state.card("c7"), false, false);
//   connect(view, &MobileUnitView::action_pressed, drawer, &MobileDrawer::action_pressed);
class MobileUnitView : public VBoxContainer {
  Q_OBJECT
public:
  // ---- Sizes (mock px) -------------------------------------------------------
  // The head, the tiles' box and the strip are PhoneKit's, as the card
  // view's are.
  static constexpr double GAP = 6;
  static constexpr double TIGHT_GAP = 3;
  static constexpr double ROOM_H = 258;
  static constexpr double STRIP_PAD = 3;
  static constexpr double TIGHT_STRIP_PAD = 0;
  static constexpr double TILE_H = 46;
  static constexpr double TILE_GAP = 8;
  static constexpr double DRAIN_W = 2.5;

  // ---- Texts -------------------------------------------------------------------
  static inline const QString SECTION_ACT = QStringLiteral("THIS TURN \u00b7 ANY ORDER");
  static inline const QString SECTION_STANCE = QStringLiteral("OR ONE STANCE \u00b7 ENDS TURN");
  static inline const QString STRIP_IDLE = QStringLiteral("Tap an action. A stance needs a second tap.");
  static inline const QString CONFIRM = QStringLiteral("Tap again to confirm.");
  static inline const QString DONE_NOTE = QStringLiteral("Done this round");
  static inline const QString NOT_AVAILABLE = QStringLiteral("Not available.");
  static inline const QString HIDDEN_NAME = QStringLiteral("Hidden");

  // ---- Colours -----------------------------------------------------------------
  static constexpr QColor CELL_INK{0xcf, 0xe0, 0xf5};
  static constexpr QColor STANCE_ON_BG{0x1c, 0x26, 0x47};
  // The edge of a lit tile (the kit's, as on the card view's Place tile).
  static constexpr QColor ON_BORDER = PhoneKit::LIT_BORDER;
  // The tile colours are the desktop unit panel's (UnitPanel::paint_of): the
  // move and attack palettes for their tiles, the stance palette for Defend
  // and Watch, so a kind of action looks the same in both layouts.

  // One action tile: a box with the action's title and sub text that acts on
  // a left press. It draws the draining border while its stance is armed.
  class Tile : public PanelContainer {
  public:
    Tile(MobileUnitView* view, const QString& which, const QString& title, const QString& kind,
         QGraphicsItem* parent = nullptr);

    QString which;
    QString title;
    QString kind;  // "act" or "stance"
    QString sub;
    bool enabled = true;
    MobileUnitView* view = nullptr;

    Label* name_label() const { return _name; }
    Label* sub_label() const { return _sub; }
    void draw(QPainter* painter) override;

  protected:
    void gui_input(QEvent* event) override;

  private:
    Label* _name = nullptr;
    Label* _sub = nullptr;
  };

  explicit MobileUnitView(QGraphicsItem* parent = nullptr);

  // Shows a unit for the viewing team; `move_armed` and `attack_armed` say
  // that the match screen is aiming this unit's move or attack.
  void bind(const MatchStateView& state, const QString& viewer, const CardView& card, bool move_armed,
            bool attack_armed);

  // The enable rule and the reason an action is off ("" when it is on).
  bool action_enabled(const QString& which) const;
  QString why_off(const QString& which) const;
  // A tap on a tile (what a finger's press does); false when no such tile is shown.
  bool tap(const QString& which);
  // The armed stance ("defend" or "watch"), or "".
  QString armed() const { return _armed; }
  // Drops an armed stance and a shown reason; true when a stance was armed.
  bool disarm();
  // A left press at a screen point, told before any control sees it: a press
  // off the armed tile disarms the stance (true); a press off the shown
  // reason's tile clears the reason.
  bool press_disarms(const QPointF& at);
  // The part of the arm time left, 0 to 1.
  double drain_fraction() const;

  static QString move_sub(const CardView& card);
  static QString attack_sub(const CardView& card);

  void _on_text_size_changed() override;

  // ---- Inspection ------------------------------------------------------------------
  // Arms `which` (when it is the armed stance or enabled) with the drain
  // standing still at `fraction`, so a picture can show it.
  bool freeze_stance(const QString& which, double fraction);
  Timer* arm_timer() const { return _arm_timer; }
  Tile* tile_of(const QString& which) const;
  QString sub_text(const QString& which) const;
  QString name_text() const;
  QString cell_text() const;
  QStringList chip_values() const;
  QString state_text() const;
  QString strip_text() const;
  QString strip_tooltip() const;
  QColor strip_ink() const;
  QStringList section_texts() const;
  bool tight() const { return _tight; }
  // Whether `which` is drawn lit (armed stance, or the aimed move or attack).
  bool lit(const QString& which) const;

signals:
  void action_pressed(const QString& which);

private:
  friend class Tile;
  void build();
  void fill_state_slot();
  void fit();
  void apply_metrics(double gap, double strip_pad);
  void arm(const QString& which);
  void refresh_look();
  void paint_tile(Tile* tile);
  void paint_strip();
  void on_frame();

  MatchStateView _state;
  QString _viewer = QStringLiteral("blue");
  CardView _card;
  QString _card_id;
  QString _team = QStringLiteral("blue");
  QString _armed;
  QString _shown_off;
  bool _move_armed = false;
  bool _attack_armed = false;
  bool _bound = false;
  bool _tight = false;
  bool _frozen = false;
  double _frozen_left = 0;

  Timer* _arm_timer = nullptr;
  TextureRect* _art = nullptr;
  Label* _name = nullptr;
  Label* _cell = nullptr;
  HBoxContainer* _state_slot = nullptr;
  QList<Label*> _chip_values;
  Label* _act_label = nullptr;
  Label* _stance_label = nullptr;
  GridContainer* _acts = nullptr;
  GridContainer* _stances = nullptr;
  QList<Tile*> _tiles;
  PanelContainer* _strip = nullptr;
  Label* _strip_text = nullptr;
  QMetaObject::Connection _frame_hook;
};
