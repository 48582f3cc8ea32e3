#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>

#include "board/AtlasTexture.h"
#include "board/BoardHosts.h"
#include "board/FlashSource.h"
#include "engine/Control.h"
#include "state/CardView.h"

class Label;
class LifeDial;
class Panel;
class ShieldBadge;
class StateBadge;
class TextureRect;

// The figure of one card on the board: its sprite on a team base (or on a soft
// shadow), its life dial, badges for defending, engaged and watching, a ring
// and a pip while selected, a grey look once spent and a faded one while
// locked out. It is the drag source of units and selects its unit on a press
// without a drag. Bound to a face-down card it shows a shade (the reveal's
// ghosts); the motion side moves copies of it.
//
// Its three image children are `Shadow`, `Base` and `Sprite`. Everything else
// (the ring, the pip, the dial and the badges `Shield`, `Engaged`, `Watch`) is
// added once, on the first bind or the first request for the dial or the flash
// source.
//
//   auto* token = new UnitToken(stack);
//   token->bind_card(card);            // the match state's card record
//   token->set_selected(card_id == selected);
class UnitToken : public Control, public CellOccupant {
  Q_OBJECT
public:
  static constexpr double SHADOW_ALPHA = 0.55;
  static constexpr QSizeF STAND_IN_SIZE{48, 64};
  static inline const QColor BLUE = QColor::fromRgbF(0.23f, 0.55f, 1.0f);
  static inline const QColor RED = QColor::fromRgbF(1.0f, 0.28f, 0.31f);
  static inline const QColor HIDDEN = QColor::fromRgbF(0.52f, 0.56f, 0.66f);
  static inline const QColor SELECTED = QColor::fromRgbF(0.99f, 0.84f, 0.22f);
  static constexpr double BASE_DROP = 11.0;
  static constexpr QSizeF RING_PAD{6, 4};
  static constexpr int BADGE_EDGE = 14;
  static constexpr int PIP_FONT = 13;
  static inline const QString PIP = QStringLiteral("\u25BC");

  // With it off no token draws a base; all stand on shadows.
  static inline bool show_bases = true;

  explicit UnitToken(QGraphicsItem* parent = nullptr);
  ~UnitToken() override;

  void bind_card(const CardView& card);
  QString card_id() const override;
  void set_selected(bool on) override;
  void set_locked_out(bool on) override;
  void set_drag_enabled(bool on) override;
  HoverTarget hover_subject() const override;
  // The sprite's picture, whether it is mirrored, and its rectangle on screen
  // (for the hit flash).
  FlashSource flash_source();
  QSizeF token_size() const { return _sprite_size; }
  bool has_base() const;
  QRectF base_rect() const;
  LifeDial* life_dial_node();

  bool is_selected() const { return _selected; }
  bool is_spent() const { return _spent; }
  bool is_defending() const { return _defending; }
  bool is_engaged() const { return _engaged; }
  bool is_locked_out() const { return _locked_out; }
  bool is_drag_enabled() const { return _drag_enabled; }
  QString watch_state() const { return _watch; }
  bool is_facing_left() const;
  // The dial's state while it shows, else an empty record.
  QVariantMap life_dial() const;
  DragPayload payload() const { return _payload; }
  // The card last bound.
  CardView card() const { return _card; }

  // The grey look of a unit that has acted.
  static QPixmap spent_look(const QPixmap& art);
  // The shadow's tint for a team (selected: the gold at 0.8).
  static QColor shadow_color(const QString& team, bool selected);

  QVariant drag_payload(const QPointF& local) override;
  Control* make_drag_preview() override;
  bool accepts_payload(const QVariant& payload) override;
  void receive_payload(const QVariant& payload) override;

protected:
  void gui_input(QEvent* event) override;
  void resized_event() override;

private:
  void ensure_children();
  void show_figure(const AtlasTexture& art, const QString& type);
  void apply_spent_look();
  void paint_selection();
  void layout();
  Control* drop_host() const;
  void select();

  TextureRect* _shadow = nullptr;
  TextureRect* _base = nullptr;
  TextureRect* _sprite = nullptr;
  Panel* _ring = nullptr;
  Label* _pip = nullptr;
  LifeDial* _dial = nullptr;
  ShieldBadge* _shield = nullptr;
  StateBadge* _engaged_badge = nullptr;
  StateBadge* _watch_badge = nullptr;

  CardView _card;
  DragPayload _payload;
  QString _team;
  QString _type;
  QPixmap _art;  // the figure as drawn, before the spent look
  QSizeF _sprite_size = STAND_IN_SIZE;
  QPointF _foot;
  double _foot_scale = 1.0;
  AtlasTexture _base_art;
  bool _selected = false;
  bool _locked_out = false;
  bool _spent = false;
  bool _defending = false;
  bool _engaged = false;
  bool _pressing = false;
  bool _dragged = false;
  bool _drag_enabled = true;
  QString _watch;
};
