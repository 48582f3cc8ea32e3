#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QRectF>

#include <array>

#include "engine/Control.h"
#include "foundation/notify/NotificationQueue.h"
#include "foundation/uikit/Durations.h"
#include "foundation/uikit/Ribbon.h"

class Label;
class PanelContainer;
class Parchment;
class Tween;

// How a ribbon is shown; every field has the ribbon's usual look as its default,
// so callers name only what differs:
//   layer->push_ribbon("Battle", {.color = Ribbon::RED, .subline = "Move, attack or defend"});
struct RibbonOptions {
  QString color = Ribbon::TEAL;
  int height = Ribbon::HEIGHT_RIBBON;
  double dwell = Durations::RIBBON_DWELL;
  QString subline{};
  Control* chip = nullptr;  // a control shown under the ribbon; the layer takes it over
  QString tag = QStringLiteral("ribbon");
  QString chip_line{};
  QColor chip_line_color = QColor(0, 0, 0, 0);
};

// How a parchment panel is shown. Negative numbers and empty texts mean "the
// layer's own default"; see NotificationItem.
//   layer->push_panel(content, 560, {.header_text = "Round 1", .tails = true});
struct PanelOptions {
  QString header_text{};
  QString header_color = Ribbon::TEAL;
  int header_height = Ribbon::HEIGHT_HEADER;
  bool tails = false;
  double scrim_alpha = -1.0;
  double dwell = -1.0;
  double top = -1.0;
  int header_font = 0;
  Control* emblem = nullptr;  // taken over by the layer
  double emblem_overlap = 0.0;
  double emblem_rise = 0.0;
  double emblem_dx = 0.0;
  std::array<int, 4> padding = {-1, -1, -1, -1};
  bool entrance = false;
};

// A transparent layer over a screen that shows short messages and modal
// panels strictly one at a time: ribbons (a banner at the top, optionally with
// a chip under it), toasts (a small red-edged chip) and panels (a control on a
// parchment sheet over a dimmed screen). Callers push items and keep the ids;
// the layer queues them (see NotificationQueue), shows the first, ends it when
// its dwell runs out or it is dismissed, and shows the next at the end of the
// frame. It emits nothing: callers ask what it shows.
//
//   auto* layer = new Notifications(screen);
//   const int id = layer->push_panel(Parchment::lines("Quit?", ""), 560, {.header_text = "Leave"});
//   ...
//   if (layer->current_id() == id) layer->dismiss(id);
//
// The layer takes over every control handed to it and frees it when its item ends.
class Notifications : public Control {
  Q_OBJECT
public:
  static constexpr double RIBBON_TOP = 8.0;
  static constexpr double CHIP_DELAY_S = 0.18;
  static constexpr double CHIP_DROP_S = 0.22;
  static constexpr double CHIP_DROP_PX = 24.0;
  // A toast shows at most this many lines; the last one ends in "…" when the
  // message is longer, and the whole of it goes to the log.
  static constexpr int TOAST_LINES = 3;
  // The widest a toast's text runs at 100 % text size, and the least room it
  // keeps from the sides of the area it shows in.
  static constexpr double TOAST_MAX_WIDTH = 640.0;
  static constexpr double TOAST_MARGIN = 12.0;

  // Shared by every layer: while set, dwell times end nothing.
  static inline bool hold_dwell = false;

  explicit Notifications(QGraphicsItem* parent = nullptr);
  ~Notifications() override;

  int push_ribbon(const QString& text, const RibbonOptions& options = {});
  int push_toast(const QString& message);
  int push_panel(Control* content, double width, const PanelOptions& options = {});

  void dismiss(int id);
  void clear(const QString& tag);

  int current_id() const { return _queue.current_id(); }
  QString current_kind() const { return _queue.current_kind(); }
  QString current_tag() const { return _queue.current_tag(); }
  QStringList waiting_kinds() const { return _queue.waiting_kinds(); }
  QStringList waiting_tags() const { return _queue.waiting_tags(); }
  QStringList waiting_texts() const { return _queue.waiting_texts(); }
  QList<int> waiting_ids() const { return _queue.waiting_ids(); }

  void set_panel_fit(double scale);
  void set_panel_top(double top);
  void set_overlay_fit(double scale, const QRectF& area);

  bool entrance_playing() const;
  static double entrance_length();
  void pin_entrance(double seconds);

  // Inspection.
  QString current_text() const;
  QString current_color() const;
  QString current_subline() const;
  QString current_chip_line() const;
  QColor current_chip_line_color() const;
  double overlay_shown_scale() const { return _shown_scale; }
  QRectF ribbon_rect() const;
  QRectF chip_rect() const;
  Parchment* parchment() const { return _parchment; }
  Ribbon* ribbon() const { return _ribbon; }
  PanelContainer* chip() const { return _chip; }
  bool blocks_board() const;
  bool ribbon_ignores_mouse() const;

  // Runs a pending pump now (the layer does this at the end of each frame).
  void flush();

protected:
  void resized_event() override;

private:
  void request_pump();
  void pump();
  void present(const NotificationItem& item);
  void prepare_chip(const NotificationItem& item);
  void place();
  QSizeF chip_size() const;
  // Wraps the shown toast's text to the room it has at the scale it shows at.
  void size_toast();
  // Logs the whole text of a toast that shows only its start.
  void note_cut_toast(const QString& text) const;
  void start_ribbon_entrance();
  void apply_entrance(double t);
  void end_ribbon_entrance();
  void arm_dwell(int id, double seconds);
  void free_chip_extras(bool free_them);
  void free_item_controls(const NotificationItem& item);
  void hide_shown();

  NotificationQueue _queue;
  bool _pump_pending = false;
  QHash<int, int> _generation;
  double _overlay_scale = 0.0;
  QRectF _overlay_area;
  double _shown_scale = 1.0;
  QPointF _chip_rest;
  QPointer<Tween> _entrance;
  bool _entrance_on = false;

  Ribbon* _ribbon = nullptr;
  PanelContainer* _chip = nullptr;
  Label* _subline = nullptr;
  Label* _chip_line = nullptr;
  Parchment* _parchment = nullptr;
};
