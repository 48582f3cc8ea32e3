#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "engine/Panel.h"
#include "panels/MatchWords.h"
#include "state/CellView.h"
#include "state/LogEntryView.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

class Button;
class Control;
class HBoxContainer;
class Label;
class StatusPanel;
class ScrollContainer;
class VBoxContainer;

// The panel of the desktop match screen's bottom row that sums up the match
// ("Layout/Bottom/Row/BattleLog"): it hosts the status panel, shows the newest
// line of the battle log and offers two links, one to the full log (a drawer
// listing every line) and one to the discard pile. Every line can light the
// board cells it concerns: hovering lights them while the pointer stays, a
// click pins the light until the next press anywhere.
//
//   log->bind_state(state, viewer);                 // on every refresh
//   connect(log, &BattleLog::cells_lit, board, ...); // lights on the board
//
// The log hosts a status panel as its child "Status" and binds it with every
// state it is bound to; `set_status_panel` swaps in one set up otherwise
// (another name width or size scale).
//
// Children (the names are a contract): "Margin/VBox" with "Status" and
// "Latest" ("Toggle", "Discard", "Clip/List", "Empty"); "Drawer/Margin/VBox"
// with "Header" ("Title", "Toggle") and "Scroll/List". Rows the log builds
// carry their entry's index in `battle_logs` as the property "entry_index".
class BattleLog : public Panel {
  Q_OBJECT
public:
  static constexpr int ROW_GAP = 12;
  static constexpr double BAR_WIDTH = 4.0;
  static constexpr double SCROLL_SLOP = 1.0;
  static inline const QString& EMPTY_TEXT = MatchWords::LOG_EMPTY_TEXT;
  static inline const QString LOG_LINK = QStringLiteral("Log ▸");
  static inline const QString DISCARD_LINK = QStringLiteral("Discard ▸");
  static inline const QString DRAWER_TITLE = QStringLiteral("Battle log");
  static inline const QString LESS_LINK = QStringLiteral("Close ▾");
  static inline const char* const ENTRY_INDEX = "entry_index";
  // The entry a row shows, so a later bind can tell whether it still fits.
  static inline const char* const ENTRY_RECORD = "entry_record";
  // How the desktop drawer opens: over the board, above the panel.
  static constexpr double DRAWER_HEIGHT = 440.0;
  static constexpr double DRAWER_GAP = 10.0;

  explicit BattleLog(QGraphicsItem* parent = nullptr);

  void bind_state(const MatchStateView& state, const QString& viewer = Team::BLUE);

  void open_full();
  void close_full();
  bool is_full_open() const;
  Control* full_drawer() const { return _drawer; }
  void move_full_to(Control* host);
  void set_less_touch(double side);
  Button* less_link() const { return _less; }

  Control* status() const { return _status; }
  // Hosts `panel` as "Status" in place of the one the log holds.
  void set_status_panel(StatusPanel* panel);

  int lit_index() const;
  int pinned_index() const { return _pinned_index; }
  QList<CellView> lit_cells() const { return _lit_cells; }
  Control* row_for(int index) const;
  ScrollContainer* full_scroll() const { return _scroll; }

  static HBoxContainer* row_view(const LogEntryView& entry);
  static int latest_index(const QList<LogEntryView>& logs);
  static QString latest_sentence(const QList<LogEntryView>& logs);
  static QString sentence_of(const LogEntryView& entry);
  static QColor team_color_of(const LogEntryView& entry);
  static QString round_tag(const LogEntryView& entry);

  void _on_text_size_changed() override;

signals:
  // The lit cells changed: a copy of the lit entry's `cells`, empty when nothing is lit.
  void cells_lit(const QList<CellView>& cells);
  void discard_pressed();

protected:
  void entered_scene() override;

private:
  void enter_tree();
  void rebuild(bool fresh = false);
  void fill_latest(bool fresh);
  void fill_full(bool fresh = false);
  void empty_list(VBoxContainer* list);
  Control* own_row(int index);
  void repin();
  void update_lights();
  void on_any_press(const QPointF& scene_pos, Qt::MouseButton button);
  void on_row_press(int index);
  void on_range_changed();
  void on_scrolled();
  double scroll_end() const;
  int row_index_at(const QPointF& scene_pos) const;
  static void style_link(Button* link);

  QList<LogEntryView> _entries;
  // The log last bound: a bind with this very list keeps every row.
  QVariantList _bound_logs;
  bool _bound = false;
  // The entries the full list's rows were built from.
  QList<LogEntryView> _full_entries;
  QString _viewer = Team::BLUE;
  MatchStateView _state;
  bool _follow_end = true;
  double _held_scroll = 0;
  bool _refilling = false;
  bool _applying = false;
  int _hovered_index = -1;
  int _pinned_index = -1;
  LogEntryView _pinned_entry;
  int _just_unpinned = -1;
  QList<CellView> _lit_cells;
  QPointF _pointer{-1e9, -1e9};
  bool _entered = false;

  VBoxContainer* _vbox = nullptr;
  QPointer<Control> _status;
  Button* _toggle = nullptr;
  Button* _discard = nullptr;
  Control* _clip = nullptr;
  VBoxContainer* _latest_list = nullptr;
  Label* _empty = nullptr;
  Panel* _drawer = nullptr;
  Label* _title = nullptr;
  Button* _less = nullptr;
  ScrollContainer* _scroll = nullptr;
  VBoxContainer* _full_list = nullptr;
};
