#pragma once

#include <QPointer>
#include <QString>

#include <array>

#include "engine/Control.h"
#include "foundation/uikit/Durations.h"
#include "foundation/uikit/Ribbon.h"

class CenterContainer;
class ColorRect;
class Label;
class MarginContainer;
class NinePatch;
class Ribbon;
class Tween;
class VBoxContainer;

// A layer over its parent that shows one parchment sheet at a time as a modal
// dialog: a dark scrim and a stack of an optional emblem, an optional ribbon
// header and the sheet, a nine-patch parchment stretched round the caller's
// content. The sheet can unroll with a short entrance, and in fit mode the
// whole stack is scaled to fit the layer (phones).
//
//   auto* sheet = new Parchment(layer_parent);
//   sheet->show_panel(Parchment::lines("Leave the match?", "Your opponent wins."), 640, false, -1,
//                     "Resign", Ribbon::RED);
//   sheet->play_entrance();
//
// Once shown, the content, header and emblem belong to the stack; hiding the
// sheet or showing another frees them.
class Parchment : public Control {
  Q_OBJECT
public:
  static constexpr int PAD_SIDE = 56;
  static constexpr int PAD_TOP = 56;
  static constexpr int PAD_BOTTOM = 92;
  static constexpr int PAD_BOTTOM_TAILS = 150;
  static constexpr std::array<int, 4> PAD_DEFAULT{-1, -1, -1, -1};
  static constexpr int HEADER_OVERLAP = 28;
  static constexpr int FIT_MARGIN = 16;
  static inline const char* const UNWRAPPED_META = "unwrapped_text";
  static inline const char* const WRAPPED_META = "wrapped_text";
  static inline const QString TEX_PANEL = QStringLiteral(":/assets/ui/modals/panel.png");
  static inline const QString TEX_TAILS = QStringLiteral(":/assets/ui/modals/panel_tails.png");
  static constexpr int SLICE_SIDE = 192;
  static constexpr int SLICE_TOP = 64;
  static constexpr int SLICE_BOTTOM = 128;
  static constexpr int SLICE_BOTTOM_TAILS = 192;

  static constexpr double SCRIM_IN_S = 0.2;
  static constexpr double UNROLL_FROM_S = 0.12;
  static constexpr double UNROLL_S = 0.33;
  static constexpr double BODY_FROM_S = 0.36;
  static constexpr double BODY_IN_S = 0.2;
  static constexpr double EMBLEM_FROM_S = 0.26;
  static constexpr double EMBLEM_IN_S = 0.26;
  static constexpr double EMBLEM_DROP_PX = 16.0;

  explicit Parchment(QGraphicsItem* parent = nullptr);
  ~Parchment() override;

  // 0 or less: normal mode; above 0: fit mode, never scaled above this.
  double fit_scale = 0.0;
  // In fit mode, the space kept free at the top (at most half the layer).
  double fit_top = 0.0;

  void show_panel(Control* content, double width, bool use_tails, double alpha, const QString& header_text = QString(),
                  const QString& header_color = Ribbon::TEAL, int header_height = 128, double top = -1,
                  int header_font = 0, Control* emblem = nullptr, double emblem_overlap = 0, double emblem_rise = 0,
                  double emblem_dx = 0, std::array<int, 4> padding = PAD_DEFAULT);
  void hide_panel();
  bool is_shown() const { return bool(_stack); }

  void play_entrance();
  bool entrance_playing() const;
  void pin_entrance(double seconds);
  static double entrance_length();

  void refit();
  QRectF stack_rect() const;
  double shown_scale() const;
  bool blocks_mouse() const;

  // The two-line content most confirms use: a title and a caption.
  static Control* lines(const QString& title, const QString& caption);
  // The text broken into lines no wider than `width` (a long word stands alone).
  static QString word_wrap(const QString& text, const QFont& font, int px, double width);
  static double out_cubic(double x);
  static double out_quad(double x);

  // Inspection of the shown sheet.
  Control* stack() const { return _stack; }
  Control* frame() const { return _frame; }
  Ribbon* header() const { return _header; }
  Control* emblem() const { return _emblem; }
  Control* content() const { return _content; }
  ColorRect* scrim() const { return _scrim; }
  double inner_width() const { return _inner_width; }
  double frame_height() const { return _frame_h; }
  double sheet_y() const { return _sheet_y; }
  int min_sheet_height() const { return _tails ? SLICE_TOP + SLICE_BOTTOM_TAILS : SLICE_TOP + SLICE_BOTTOM; }

  // Re-measures the sheet once the text-size walk has refonted its content.
  void _on_text_size_changed() override;

protected:
  void resized_event() override;

private:
  void layout_sheet();
  void place();
  void fit_labels(Control* root);
  void apply_time(double e);
  void stop_entrance();
  void free_stack();

  ColorRect* _scrim = nullptr;
  CenterContainer* _center = nullptr;

  QPointer<Control> _stack;
  QPointer<Control> _frame;
  QPointer<NinePatch> _sheet;
  QPointer<MarginContainer> _margin;
  QPointer<VBoxContainer> _box;
  QPointer<Control> _content;
  QPointer<Ribbon> _header;
  QPointer<Control> _emblem;
  double _width = 0;
  double _inner_width = 0;
  bool _tails = false;
  double _alpha_arg = -1;
  double _shown_alpha = 0;
  int _margins_tb = 0;
  int _header_height = 0;
  double _overlap = 0;
  double _rise = 0;
  double _dx = 0;
  double _top = -1;
  bool _direct = false;
  double _frame_h = 0;
  double _sheet_y = 0;
  double _scrim_target = 0;
  double _emblem_rest_y = 0;
  bool _entrance_started = false;
  QPointer<Tween> _entrance;
};
