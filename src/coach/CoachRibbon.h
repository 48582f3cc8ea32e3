#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"

// The coach's short form on a phone: a parchment band along the top of the
// phone frame that says the viewed step in one or two lines, with Back, the
// step caption (and a Done tag while the player looks back), More/Less for
// the longer text, Next and Hide.
//
// The ribbon only shows what it is filled with and lays itself out in the
// rectangle it is placed in; the coach decides when it shows and acts on its
// presses. It is laid out in frame units and scaled by the frame's scale,
// like the frame itself.
//
// Children: "Rows" ("Top" with "Back", "Column" ("Head" with "Caption" and
// "DoneTag", then "Text" while it sits beside the buttons), "More", "Next",
// "Hide"; "Below", which holds "Text" while the line is too long to sit
// between the buttons). "Text" holds "Line" and "MoreBox" ("MoreText").
class CoachRibbon : public PanelContainer {
  Q_OBJECT
public:
  static inline const QString NAME = QStringLiteral("Ribbon");

  // Mock px unless stated.
  static constexpr double R_PAD_TOP = 3;
  static constexpr double R_PAD_RIGHT = 4;
  static constexpr double R_PAD_BOTTOM = 4;
  static constexpr double R_GAP = 6;
  static constexpr double R_BACK_W = 36;
  static constexpr double R_BACK_H = 40;
  static constexpr double R_HIDE_W = 34;
  static constexpr double R_HIDE_H = 40;
  static constexpr int R_BACK_FONT = 22;
  static constexpr int R_HIDE_FONT = 18;
  static constexpr int R_CAPTION_FONT = 10;
  static constexpr int R_LINE_FONT = 15;
  static constexpr int R_MORE_FONT = 14;
  static constexpr int R_MORE_LINK_FONT = 13;
  static constexpr double R_BUTTON_HEIGHT = 34;
  static constexpr double R_MORE_PAD = 10;
  static constexpr double R_NEXT_PAD = 14;
  static constexpr double R_BELOW_LEFT = 12;
  static constexpr double R_BELOW_RIGHT = 10;
  static constexpr double R_MORE_LINE_GAP = 3;
  static constexpr double R_MORE_CLEAR = 6;
  static constexpr double R_SHADOW = 9;
  static constexpr double R_SHADOW_DOWN = 6;
  static constexpr double R_BESIDE_MAX = 140;
  static constexpr double R_TEXT_GAP = 2;
  static constexpr int R_LINES = 2;
  static constexpr QColor R_MORE_INK{0x4a, 0x40, 0x20};
  // How far the buttons reach: two edges and the right padding (10), Back and Hide.
  static constexpr double R_FIXED = 10 + R_BACK_W + R_HIDE_W;
  // The below row's width: the ribbon's less two edges, the right padding and its margins.
  static constexpr double R_BELOW_LESS = 32;

  static inline const QString BACK_GLYPH = QStringLiteral("‹");
  static inline const QString HIDE_GLYPH = QStringLiteral("–");
  static inline const QString HIDE_TIP = QStringLiteral("Fold the coach away");
  static inline const QString MORE_TEXT = QStringLiteral("More ▾");
  static inline const QString LESS_TEXT = QStringLiteral("Less ▴");
  static inline const QString NEXT_TEXT = QStringLiteral("Next");
  static inline const QString DONE_TEXT = QStringLiteral("Done");

  // What one step puts on the ribbon.
  struct Fill {
    int step = -1;
    // The caption candidates, longest first.
    QStringList captions;
    bool done_tag = false;
    QString line;
    // Line breaks already turned into blanks; empty: no More.
    QString more;
    bool next = false;
    // Without an earlier step Back shows faded and does nothing.
    bool back = false;
  };

  explicit CoachRibbon(QGraphicsItem* parent = nullptr);

  // ---- What a step says ----------------------------------------------------------------------
  // The caption candidates of `step`, longest first; `sub_part` is the
  // checklist's count (" · 1 OF 3") or empty. A chapter's first step names
  // its chapter instead of the step.
  static QStringList captions_for(int step, const QString& sub_part = QString());
  // The ribbon line of `step` on a phone: its armed prompt while the end-turn
  // button is armed and that prompt is the one in force, else its ribbon text,
  // prompt or first point.
  static QString line_for(int step, bool armed = false, const QString& prompt_in_force = QString());
  // The More text of `step` on a phone, on one line.
  static QString more_for(int step);
  // Every line the ribbon may have to show for `step`: the line and, when it
  // has one and no ribbon text of its own, the armed prompt.
  static QStringList lines_of(int step);

  // The whole fill of `step` on a phone: its captions (with the checklist's
  // count), the Done tag when viewed from the past, its line (the armed
  // prompt while `armed` and `prompt` is that prompt), its More text, Next
  // and Back as the engine allows them.
  static Fill for_step(int step, bool past, bool next, bool back, const QString& sub_part = QString(),
                       bool armed = false, const QString& prompt = QString());

  // ---- Measures (frame units) -----------------------------------------------------------------
  // The lines `text` takes in that face at `px` pixels at `width`: breaking
  // at line breaks, at words, and inside a word wider than the line. 0 for
  // an empty text. The phone's choice of form measures with it too.
  static int line_count(const QFont& face, int px, const QString& text, double width);
  static int line_lines(const QString& text, double width);
  // Whether Back, Hide, the step count, More (when `step` has More text)
  // and Next (on the steps that always offer it) fit in a ribbon `width`
  // frame units wide: the edges and the right padding, each button at its
  // least width and one gap after Back, Hide and every button shown. More is
  // measured with the label it shows (`more_open`: "Less"). The one rule by
  // which the phone chooses a ribbon and drops a placed one.
  static bool buttons_fit(int step, double width, bool more_open = false);
  static double below_width(double width) { return width - mpx_of(R_BELOW_LESS); }
  // The height of the caption over a line of the most lines, in frame
  // units: the text a wide ribbon keeps room for.
  static double text_height();
  static double mpx_of(double mock);

  // ---- Filling and placing ---------------------------------------------------------------------
  void fill(const Fill& fill);
  // The lowest y, in the coach's coordinates, an unfolded ribbon placed at
  // `rect` may reach: above the frame's bottom band (`band_top`), above every
  // blocker that reaches below the ribbon under it, and, beside the round-end
  // parchment, within R_BESIDE_MAX of its top. `scale` is the frame scale.
  static double more_limit(const QRectF& rect, double band_top, const QList<QRectF>& blockers, bool beside,
                           double scale);
  // Lays the ribbon out in `rect` (the coach's coordinates) at frame scale
  // `scale`; `limit` is the lowest y its More text may reach. A rectangle
  // without area leaves the ribbon where it was (false).
  bool place(const QRectF& rect, double scale, double limit, bool drop);
  // While one choice holds the ribbon may narrow but never widens again.
  void clear_width_cap() { _cap = 0; }
  double width_cap() const { return _cap; }

  // Flips the More text (only while More shows); false when there is none.
  bool press_more();
  bool more_open() const { return _more_open; }
  // The step whose More text the open flag belongs to (-1 before any).
  int more_step() const { return _more_step; }
  // The bottom edge on screen plus the clearance, in screen px: where a
  // parchment below the ribbon may begin.
  double reserve_bottom() const;

  // ---- What can be inspected -----------------------------------------------------------------
  Button* back_button() const { return _back; }
  Button* more_button() const { return _more; }
  Button* next_button() const { return _next; }
  Button* hide_button() const { return _hide; }
  bool done_tag_visible() const;
  QString caption() const;
  QString line_text() const;
  // The line's lines at the width it was laid out at.
  int line_lines_shown() const;
  double line_width() const { return _line_width; }
  bool below() const { return _below; }
  bool dropped() const { return _drop; }
  double more_height() const { return _more_height; }
  QString more_text() const;
  Control* more_box() const;
  Label* line_label() const { return _line; }
  Label* caption_label() const { return _caption; }

signals:
  void back_pressed();
  void next_pressed();
  void hide_pressed();
  void more_toggled(bool open);

private:
  void _build();
  void _restyle(bool drop);
  void _set_below(bool below);
  void _apply_more();
  double _beside_width(double width) const;

  QPointer<VBoxContainer> _rows;
  QPointer<HBoxContainer> _top;
  QPointer<Button> _back;
  QPointer<VBoxContainer> _column;
  QPointer<HBoxContainer> _head;
  QPointer<Label> _caption;
  QPointer<Control> _done_tag;
  QPointer<VBoxContainer> _text;
  QPointer<Label> _line;
  QPointer<ScrollContainer> _more_box;
  QPointer<Label> _more_text;
  QPointer<Button> _more;
  QPointer<Button> _next;
  QPointer<Button> _hide;
  QPointer<MarginContainer> _below_row;

  Fill _fill;
  QStringList _captions;
  int _more_step = -1;
  bool _more_open = false;
  double _cap = 0;
  bool _below = false;
  bool _drop = false;
  int _styled_drop = -1;
  double _line_width = 0;
  double _more_height = 0;
  double _scale = 1;
};
