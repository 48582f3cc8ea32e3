#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "engine/Control.h"
#include "state/LogEntryView.h"
#include "state/MatchStateView.h"

class Button;
class ColorRect;
class Label;
class PanelContainer;
class StatusPanel;
class VBoxContainer;

// The phone's status sheet ("Status", filling the frame): it slides in from
// the right over a dim layer when the player taps the status tab, and shows
// the match status (both teams' castle and towers and lost cards, the desktop
// status panel in its compact form), the newest battle-log sentences that fit,
// newest first, and two links, "Discard ▸" and "Full log ▸". A tap released on
// the dim or on the cross closes it.
//
// Only whole log rows show: the first row that does not fit hides itself and
// every older one, and the newest always shows (cut by the clip when it alone
// is too tall). The log is fitted again whenever its room or the text size
// changes.
//
// Children: "Dim" and "Panel" ("Column": "Header" with "Title" and "Close",
// "Line", "Blocks" with "StatusPanel", "Line", "Log" with "Title" and "Clip"
// ("Rows"), "Line", "Footer" with "Discard" and "FullLog").
class MobileStatus : public Control {
  Q_OBJECT
public:
  // Lengths in mock px.
  static constexpr double WIDTH = 300;
  static constexpr double HEADER_H = 44;
  static constexpr double FOOTER_H = 44;
  static constexpr double PAD_X = 14;
  static constexpr double BLOCK_PAD_Y = 9;
  static constexpr double LOG_PAD_Y = 10;
  static constexpr double LOG_GAP = 6;
  static constexpr double ROW_GAP = 7;
  static constexpr double DOT = 5;
  static constexpr double EDGE = 2;
  static constexpr double LINE = 2;
  static constexpr double CLOSE = 44;
  static constexpr double LINK_GAP = 16;
  static constexpr int LOG_FONT = 13;
  static constexpr int MAX_ROWS = 24;
  static constexpr int LABEL_WIDTH = 170;
  static constexpr QColor DIM{4, 6, 14, 115};  // 45 %
  static constexpr QColor SHADOW{0, 0, 0, 128};

  static inline const QString TITLE = QStringLiteral("Status");
  static inline const QString LOG_TITLE = QStringLiteral("LOG");
  static inline const QString DISCARD_TEXT = QStringLiteral("Discard \u25b8");
  static inline const QString FULL_LOG_TEXT = QStringLiteral("Full log \u25b8");
  static inline const QString CLOSE_TIP = QStringLiteral("Close");
  // Node metadata of a log row.
  static inline const char* const ROW_TEXT = "text";
  static inline const char* const ROW_COLOR = "color";

  // The size scale handed to the status panel.
  static double status_scale();

  explicit MobileStatus(QGraphicsItem* parent = nullptr);

  void bind_state(const MatchStateView& state, const QString& viewer);
  // Shows the sheet; the log is fitted once the layout has settled.
  void open();
  // Hides a shown sheet and emits `closed`; a hidden one stays silent.
  void close();
  bool is_open() const;
  QString team() const { return _team; }

  void _on_text_size_changed() override;

  StatusPanel* status_panel() const { return _status; }
  PanelContainer* panel() const { return _panel; }
  ColorRect* dim() const { return _dim; }
  Control* close_button() const { return _close; }
  Button* discard_link() const { return _discard; }
  Button* full_log_link() const { return _full_log; }
  struct Row {
    QString text;
    QColor color;
  };
  // The shown rows, newest first.
  QList<Row> log_rows() const;
  // Every child of the rows box, shown or hidden, the empty label included.
  int log_row_count() const;
  // Closes the sheet as a tap on the dim would.
  void tap_dim() { close(); }

signals:
  void closed();
  void discard_pressed();
  void full_log_pressed();

private:
  void build();
  void paint_panel();
  void rebuild_log(const QList<LogEntryView>& logs);
  void fit_log();
  void fit_log_later();

  QString _team = QStringLiteral("blue");
  bool _fit_queued = false;

  ColorRect* _dim = nullptr;
  PanelContainer* _panel = nullptr;
  Control* _close = nullptr;
  StatusPanel* _status = nullptr;
  Control* _clip = nullptr;
  VBoxContainer* _rows = nullptr;
  Button* _discard = nullptr;
  Button* _full_log = nullptr;
};
