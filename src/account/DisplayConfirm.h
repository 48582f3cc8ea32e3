#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>

#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/ParchmentKit.h"

class Button;
class Label;
class QPainter;

// The card that asks whether a new window mode, size or monitor may stay:
// a title, one sentence naming the new display (the name in bold), a line
// counting down to the automatic revert with a bar that empties from the
// right, and the buttons Revert and Keep. It only shows and reports: the
// settings panel owns the countdown and decides what the answers do.
//
//   auto* dialog = new DisplayConfirm("Windowed · 1280×720");
//   connect(dialog, &DisplayConfirm::keep_pressed, panel, &SettingsPanel::keep_display);
//   layer->push_panel(dialog, DisplayConfirm::WIDTH, {.scrim_alpha = UiTokens::SCRIM_ROUND,
//                                                     .padding = DisplayConfirm::PADDING});
//   dialog->set_left(9.5, 15.0);
//
// The sheet leaves labels that do not wrap alone, so every label here has
// wrapping off and the dialog breaks its own lines at INNER_WIDTH.
//
// Its buttons and labels are the parchment dialogs' own (ParchmentKit).
class DisplayConfirm : public VBoxContainer {
  Q_OBJECT
public:
  // A piece of text in one weight; a line is a list of them.
  struct Run {
    QString text;
    bool bold = false;
    bool operator==(const Run& other) const { return text == other.text && bold == other.bold; }
  };
  using Line = QList<Run>;

  static constexpr double WIDTH = 560.0;
  static constexpr std::array<int, 4> PADDING{54, 50, 54, 90};
  static constexpr double INNER_WIDTH = 452.0;
  static constexpr int GAP = 14;
  static constexpr int TITLE_FONT = 36;
  static constexpr double TITLE_LINE = 39.6;
  static constexpr int BODY_FONT = 19;
  static constexpr double BODY_LINE = 26.6;
  static constexpr int COUNT_FONT = 16;
  static constexpr double BAR_HEIGHT = 8.0;
  static constexpr double BAR_RADIUS = 4.0;
  static constexpr double BUTTON_HEIGHT = ParchmentKit::BUTTON_HEIGHT;
  static constexpr int BUTTON_FONT = ParchmentKit::BUTTON_FONT;
  static constexpr int BUTTON_BORDER = ParchmentKit::BUTTON_BORDER;
  static constexpr int REVERT_PAD_X = ParchmentKit::PLAIN_PAD_X;
  static constexpr int KEEP_PAD_X = ParchmentKit::GOLD_PAD_X;
  static constexpr int KEEP_BAND_PX = ParchmentKit::GOLD_BAND_PX;
  static constexpr int COUNT_TOP = 4;     // room above the countdown beyond GAP
  static constexpr int ACTIONS_TOP = 12;  // room above the buttons beyond GAP
  static constexpr int COUNT_SPACING = 6;
  static constexpr int ACTIONS_SPACING = 14;
  // PARCHMENT_INK at alpha 0.1: the Revert face under the pointer and pressed.
  static constexpr QColor REVERT_HOVER{0x3a, 0x2c, 0x1e, 26};

  static inline const QString TITLE = QStringLiteral("Keep these display settings?");
  static inline const QString BODY_BEFORE = QStringLiteral("Now showing ");
  static inline const QString BODY_AFTER = QStringLiteral(". If you can't see this, wait and it goes back.");
  static inline const QString COUNT_TEXT = QStringLiteral("Reverting in %1 s");
  static inline const QString REVERT_TEXT = QStringLiteral("Revert");
  static inline const QString KEEP_TEXT = QStringLiteral("Keep");

  explicit DisplayConfirm(const QString& summary = QString(), QGraphicsItem* parent = nullptr);

  double seconds_left = 15.0;
  double seconds_total = 15.0;
  // When set, the dialog gives Revert the focus (ring hidden) as soon as it
  // is on screen; the notification layer may show it a while after the push.
  bool focus_on_enter = false;

  QString summary() const { return _summary; }
  void set_left(double left, double total);
  void focus_first(bool show_ring = false);

  Button* revert_button() const { return _revert; }
  Button* keep_button() const { return _keep; }
  QString count_text() const;
  Label* title_label() const { return _title; }
  Control* bar() const { return _bar; }
  // The filled part of the bar in its own coordinates (empty when nothing
  // is left), and whether its right end is rounded.
  QRectF bar_fill() const;
  bool bar_fill_round_right() const;

  static QList<Run> body_runs(const QString& summary);

  // Text helpers: the dialog's own word wrap of runs.
  static double _line_px(double line, int base);
  static QString _line_text(const Line& line);
  static QList<Line> _wrap_runs(const QList<Run>& runs, const QFont& regular, const QFont& bold, int base_size);
  static void _trim_line(Line& line);

signals:
  void revert_pressed();
  void keep_pressed();

protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
  void _build();
  Control* _build_title();
  Control* _build_body();
  Control* _build_countdown();
  Control* _build_actions();
  void _link_focus();
  void _draw_bar(QPainter* painter) const;

  QString _summary;
  Label* _title = nullptr;
  Label* _count = nullptr;
  Control* _bar = nullptr;
  Button* _revert = nullptr;
  Button* _keep = nullptr;
};
