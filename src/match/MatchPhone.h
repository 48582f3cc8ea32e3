#pragma once

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include "board/HoverTarget.h"
#include "state/MatchStateView.h"

class Control;
class Main;
class MatchScene;
class MobileInfoSheet;
class MobileShell;
class QEvent;

// The match screen in its phone form: when the phone layout is chosen it
// hides the desktop chrome, builds the phone frame ("MobileShell") directly
// above the board layout with the banner's buttons in its action row, moves
// the battle log's full view into the frame's log host, adds the info sheet
// ("InfoSheet") above the hover layer, and fits every overlay (notification
// panels, ribbons and toasts, the connection banner, the stack popover, the
// info sheet) to the frame's rectangles whenever the frame changes size.
//
// It also keeps the status sheet's rules (the tab opens it unless a menu or
// the cards table blocks it; its links open the discard pile or the full
// log; it closes when something blocks the screen) and the info sheet's (a
// long press on a cell with one thing opens it, any press closes it, every
// refresh describes its subject again).
//
//   _phone = std::make_unique<MatchPhone>(screen, scene);
//   _phone->build();      // step 12 of the screen's build; nothing on the desktop
//   _phone->install();    // once the phase flow and the input routing exist
//
// On the desktop it builds nothing and every operation does nothing.
class MatchPhone {
public:
  MatchPhone(Main* screen, MatchScene* scene);
  ~MatchPhone();

  // Builds the phone frame when the phone layout is in use.
  void build();
  // Joins the screen's frame tick and refresh.
  void install();

  bool is_mobile() const { return _mobile; }
  MobileShell* shell() const { return _shell; }
  MobileInfoSheet* info_sheet() const { return _info_sheet; }

  // Every refresh, after the top bar: an armed stance lets go, the frame shows the state.
  void bind_state(const MatchStateView& state, const QString& viewer);
  // Fits the overlays to the frame (on every size change of the frame).
  void fit_overlays();

  // The status sheet.
  void on_status_tab();
  void on_status_discard();
  void on_status_full_log();
  bool status_open() const;
  void close_status();
  // Per frame: the sheets close while something blocks the screen.
  void sync_sheets();

  // The info sheet.
  bool open_info_at(int lane, const QString& column);
  void close_info();
  bool info_open() const;
  // The card or structure being shown; empty while closed.
  HoverTarget info_subject() const { return _info_raw; }
  // Every refresh: the subject is described again.
  void sync_info(const MatchStateView& state);
  // The info sheet's share of the early input: any press closes it.
  bool info_event(QEvent* event);
  // A long press on the board: true when it opened the info sheet.
  bool long_press(const QPointF& at);

private:
  void connect_shell();
  // The screen rectangle of the cell the shown subject stands on.
  QRectF subject_anchor(const MatchStateView& state) const;
  bool menu_blocked() const;
  bool cards_table_open() const;

  QPointer<Main> _screen;
  MatchScene* _scene = nullptr;
  bool _mobile = false;
  MobileShell* _shell = nullptr;
  MobileInfoSheet* _info_sheet = nullptr;
  HoverTarget _info_raw;
  int _info_swallow = -1;
};
