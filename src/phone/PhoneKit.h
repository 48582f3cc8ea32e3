#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include "engine/StyleBox.h"

class HBoxContainer;
class Label;
class PanelContainer;
class QEvent;
class QGraphicsItem;
class TextureRect;
class VBoxContainer;

// The parts the drawer's views (card, unit, target list, move pill) build
// alike, so that the two card views stay one look: the rounding of mock
// lengths, the label maker and its fonts, the card head (portrait with its
// gold ring, name row, the four stat chips), the action tile's box and the
// strip under the tiles.
//
//   const PhoneKit::Head head = PhoneKit::card_head(this);
//   head.name_row->...;                       // the view's own badges
//   PhoneKit::stat_chips(head.info, &_chip_values);
//   Label* l = PhoneKit::label("Note", PhoneKit::bold(), 12, UiTokens::TEXT, row);
//
// Every length is in mock px (MobileShell::mpx); the node names the builders
// give are part of each view's contract.
class PhoneKit {
public:
  PhoneKit() = delete;

  // ---- The card head's sizes (mock px) -----------------------------------------
  static constexpr double HEAD_H = 62;
  static constexpr double PORTRAIT = 62;
  static constexpr double HEAD_GAP = 12;
  static constexpr double RADIUS = 8;
  static constexpr double CHIP_RADIUS = 5;
  static constexpr double EDGE = 2;
  // The action tile's glow and inner padding.
  static constexpr double GLOW = 3;
  static constexpr double TILE_PAD_LEFT = 12;
  static constexpr double TILE_PAD_RIGHT = 10;
  // The edge of a lit tile.
  static constexpr QColor LIT_BORDER{0xff, 0xff, 0xff};

  // A length in frame units rounded to whole units: borders, radii and gaps.
  static int whole(double mock);

  // The bold body face, and the same spaced out for the section captions.
  static const QFont& bold();
  static QFont spaced_bold();
  // A label named `name` in `face` at a mock text size (the player's text
  // size applies on top), drawn in `ink`, without extra line spacing.
  static Label* label(const QString& name, const QFont& face, double mock_px, const QColor& ink, QGraphicsItem* parent);
  // Lets a label wrap at words onto up to `lines` lines, the last one elided,
  // and shrink to a narrow room instead of widening it.
  static void wrap(Label* label, int lines);

  // A left press, also the second press of a double click: taken (so it
  // never reaches what lies below) and true.
  static bool left_press(QEvent* event);

  // The head both card views open with: "Head" holding the "Portrait" (its
  // "ArtPad" with the "Art", and the gold "Ring" over it) and the "Info"
  // column, whose "NameRow" starts with the "Name". The portrait's well is
  // the view's to style.
  struct Head {
    HBoxContainer* head = nullptr;
    PanelContainer* portrait = nullptr;
    TextureRect* art = nullptr;
    VBoxContainer* info = nullptr;
    HBoxContainer* name_row = nullptr;
    Label* name = nullptr;
  };
  static Head card_head(QGraphicsItem* parent);
  // The "Stats" row of the four chips (attack, health, move, range), each a
  // caption and a value; the value labels are appended to `values` in that order.
  static HBoxContainer* stat_chips(QGraphicsItem* parent, QList<Label*>* values);
  // The look of a small dark chip: the stat chips, the unit's cell.
  static StyleBox chip_box();

  // The colours of an action tile while it is on.
  struct TilePaint {
    QColor fill;
    QColor border;
    QColor accent;  // the sub text's ink
    QColor glow;
  };
  // Puts an action tile's "Name" and "Sub" labels into it (title on the left,
  // sub text on the right).
  static void tile_labels(PanelContainer* tile, const QString& title, Label** name, Label** sub);
  // Paints an action tile: dimmed and forbidden while off; while on, in its
  // colours, and white-edged with its glow while lit.
  static void paint_tile(PanelContainer* tile, Label* name, Label* sub, bool on, bool lit, const TilePaint& paint);

  // The "Strip" under the tiles that says what the next tap does: a dark box
  // holding a "Text" of up to two lines, in `ink`. Its box (strip_box) is
  // the view's to set, as its padding may change with the room.
  static PanelContainer* strip(QGraphicsItem* parent, const QColor& ink, Label** text);
  // The strip's box, `pad` mock px above and below the text.
  static StyleBox strip_box(double pad);
};
