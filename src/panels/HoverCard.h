#pragma once

#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

#include "board/HoverTarget.h"
#include "engine/Control.h"
#include "engine/StyleBox.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"
#include "state/StructureView.h"

class BoardView;
class Label;
class PanelContainer;
class VBoxContainer;

// The match screen's pointer help. While the pointer rests on the board it
// shows, after short delays, a chip with the tile's name over the cell and a
// stat card next to the pointer for whatever stands there: a unit, a
// structure, a hand card, a face-down card, a row of the stack inspector or
// of the discard pile. The match screen may pin it to a control so that it
// shows at once and stays put.
//
// One control over the whole window that never takes the pointer ("Hover",
// children "CellChip" and "StatCard"). Every frame it resolves the control
// under the pointer; that look-up and the drag check are seams a test can
// replace, so the card can be driven without a real pointer:
//
//   hover->state_source = [this] { return shown_state(); };
//   hover->board_source = [this] { return board(); };
//   hover->pointer_probe = [&] { return HoverCard::Pointer{token, {400, 300}}; };
//
// Controls offer what they show by implementing `HoverSubject` (src/board),
// whose `hover_subject()` names what stands there (a `HoverTarget`: a card by
// its id, a structure by its key, a hand card by team and type): unit tokens, hand cards, discard rows and the stack
// inspector's tiles. The walk up from the control under the pointer stops at
// the first board cell, which it reads through its `lane` and `column`, or at
// the stack inspector. Over a cell with no subject the board names the
// structure drawn under the pointer (`BoardView::structure_key_at_point`).
class HoverCard : public Control {
  Q_OBJECT
public:
  using StatSlots = QList<QStringList>;

  static constexpr QPointF CURSOR_GAP{18, 20};
  static constexpr int SCREEN_MARGIN = 8;
  static constexpr int PORTRAIT = 56;
  static constexpr int CARD_WIDTH = 212;
  static constexpr int CHIP_INSET = 2;
  static inline const QString SPENT_SUFFIX = QStringLiteral(" \u00b7 done this round");
  static inline const QString SPENT_LINE = QStringLiteral("Done this round");
  static inline const QString FACE_DOWN = QStringLiteral("Face-down card");

  // Subject record fields.
  static inline const QString KIND_UNIT = QStringLiteral("unit");
  static inline const QString KIND_STRUCTURE = QStringLiteral("structure");
  static inline const QString KIND_HAND = QStringLiteral("hand");
  static inline const QString KIND_HIDDEN = QStringLiteral("hidden");

  // What the stat card says of a subject; an empty key when there is none.
  struct Content {
    QString kind;
    QString key;
    QString name;
    QString team;
    QString sub;
    bool spent = false;
    QPixmap art;
    bool flip = false;
    int cost = -1;
    StatSlots stats;
  };

  // The cell under a control (no name off the board) and what stands there.
  struct Resolved {
    QString cell_name;
    QRectF cell_rect;
    Content subject;
  };

  // What stands under the pointer (or the pinned control) and where.
  struct Pointer {
    QPointer<Control> control;
    QPointF point;
  };

  explicit HoverCard(QGraphicsItem* parent = nullptr);

  // Set once by the match screen after creation.
  std::function<MatchStateView()> state_source;
  std::function<BoardView*()> board_source;
  // Seams: the control under the pointer with the pointer's window position
  // (default: the topmost control that takes the pointer there), whether a
  // drag is under way (default: the engine's drag), and how a board cell is
  // read (default: a BoardCell's `lane` and `column`).
  std::function<Pointer()> pointer_probe;
  std::function<bool()> drag_probe;
  std::function<bool(const QObject* node, int* lane, QString* column)> cell_probe;
  // Whether the card and chip open by themselves where the pointer rests.
  // The phone layout turns this off: a finger leaves the pointer where it
  // lifted, and the info sheet is the phone's stat card. A pin still shows.
  bool follows_pointer = true;

  void pin(Control* control, const QPointF& point, bool above = false);
  Control* pinned_to() const;
  void unpin();
  void hide_all();
  // One update; runs every frame by itself once in the tree.
  void refresh();
  // The cell and subject for a control at a window point.
  Resolved resolve(Control* control, const QPointF& point) const;

  bool chip_visible() const;
  QString chip_text() const;
  bool card_visible() const;
  // What the shown card says (without its art); empty while it is hidden.
  Content card_content() const;
  PanelContainer* chip() const { return _chip; }
  PanelContainer* card() const { return _card; }

  // ---- Shared descriptions -------------------------------------------------
  static Content describe(const HoverTarget& raw, const MatchStateView& state);
  static QString cell_title(const MatchStateView& state, int lane, const QString& column);
  static QString state_note(const CardView& card, const MatchStateView& state);
  static QString shield_note(const MatchStateView& state, const StructureView& structure);
  static StatSlots card_stat_slots(const CardView& card);
  static StatSlots structure_stat_slots(const StructureView& structure);
  static StyleBox card_style();
  static VBoxContainer* fill_card(PanelContainer* card, const Content& subject);
  static Label* make_label(const QString& text, const QFont& font, int base, const QColor& color);
  // Keeps x and y between the margin and the far edge less the item's size,
  // in whole pixels.
  static QPointF clamp_to(const QPointF& at, const QSizeF& item, const QSizeF& window);

protected:
  void entered_scene() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void build();
  void apply(const Resolved& target, const QPointF& point);
  void place_chip(const QRectF& cell);
  void place_card(const QPointF& point);
  QSizeF window_size() const;
  Pointer pointer_now() const;
  bool dragging() const;
  bool read_cell(const QObject* node, int* lane, QString* column) const;

  bool _built = false;
  PanelContainer* _chip = nullptr;
  Label* _chip_label = nullptr;
  PanelContainer* _card = nullptr;

  QString _cell_key;
  qint64 _cell_since = 0;
  QString _subject_key;
  qint64 _subject_since = 0;
  QString _signature;
  Content _content;

  bool _pointer_seen = false;
  QPointF _last_pointer;

  bool _pinned = false;
  QPointer<Control> _pin_control;
  QPointF _pin_point;
  bool _pin_above = false;
};
