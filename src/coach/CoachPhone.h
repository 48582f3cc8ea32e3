#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "coach/CoachPhonePanel.h"
#include "engine/Control.h"
#include "phone/MobileShell.h"

class Coach;

// The coach as the phone layout shows it. The phone frame has no free board
// to float a panel over, so every viewed step takes one of three forms: a
// parchment column against the left or right edge (the frame shrinks the
// board beside it), a ribbon along the top, or the end dialog. This class
// chooses the form and the side, asks the frame for the room, places the
// column's panel and keeps its body's fade true; the ribbon and the dialog
// are plugged in by their own views (`set_ribbon`, `set_dialog`), which use
// the fit tests here.
//
// The choice is costly (its fit tests lay out the texts of a whole stretch
// of steps), so it is held while its inputs stay the same: the side key.
// Every frame only the room, the visibility, the placement and the fade are
// brought up to date.
class CoachPhone : public QObject {
  Q_OBJECT
public:
  // Mock px.
  static constexpr double M_WIDTH = 268;
  static constexpr double M_MIN_TILE = 40;
  // The frame narrower than this (the big drawer beside a column) gives the
  // right column's stretches no room.
  static constexpr double BIG_W = 600;
  static constexpr double NARROW = BIG_W + M_WIDTH;

  CoachPhone(Coach* coach, MobileShell* shell);

  MobileShell* shell() const { return _shell; }
  CoachPhonePanel* panel() const { return _panel; }
  void set_ribbon(Control* ribbon) { _ribbon = ribbon; }
  void set_dialog(Control* dialog) { _dialog = dialog; }
  Control* ribbon() const { return _ribbon; }
  Control* dialog() const { return _dialog; }

  // ---- The choice in force -------------------------------------------------------------------
  QString side() const { return _side; }
  bool tuck() const { return _tuck; }
  QString side_key() const { return _side_key; }
  QString form() const { return _form; }
  bool drop() const { return _drop; }
  bool wide() const { return _wide; }
  // The held form (only while a choice is held).
  bool ribbon_form() const;
  bool dialog_form() const;
  bool panel_form() const;
  // Forgets the choice; the next pass chooses afresh.
  void clear_choice() { _side_key.clear(); }
  // The inputs of the choice as they stand now.
  QString key_now() const;

  // ---- The passes the coach runs -------------------------------------------------------------
  // Room: while the coach holds room the choice is brought up to date and the
  // frame asked for its column; else the frame is asked for none.
  void sync_room();
  // Exactly one form visible while the coach is shown, none otherwise.
  void show_form();
  // The panel takes the frame's column; the fade follows the body.
  void place_panel();
  void sync_fade();

  // ---- The choice's parts (inspectable) ------------------------------------------------------
  void choose_side();
  QString choose_form(int step) const;
  bool chapter_fits(int step) const;
  // The board cell width in mock px a column at `side` would leave (and a
  // band of `top` mock px kept at the frame's top, as a wide ribbon keeps).
  double tile_width_for(const QString& side, bool tuck, double top = 0) const;
  double ribbon_width(bool wide) const;
  // The ribbon's own button rule, with More measured as the ribbon shows it.
  bool buttons_fit(int step, double width) const;
  bool lines_fit(int step, bool wide) const;
  bool ribbon_fits(int step) const;
  bool chapter_wide(int step) const;
  bool ribbon_drops(int step) const;
  // The band a wide ribbon keeps at the frame's top, mock px.
  double wide_top() const;
  bool covers_shell_target(const QString& side) const;
  // The lines a ribbon shows for `step`: its line and, when it has no own
  // line but an armed prompt, that prompt.
  static QStringList ribbon_lines_of(int step);

  // ---- Phone sheets over the board -----------------------------------------------------------
  // The big drawer's and the open status sheet's panels, in the coach's coordinates.
  QList<QRectF> shell_covers() const;
  // Of `specs`, those naming board cells whose centre lies under one of
  // `covers` (the sheets above, the round-end sheet beside the coach).
  QStringList under_covers(const QStringList& specs, const QList<QRectF>& covers) const;

signals:
  // A new choice was made (the ribbon lets its width cap go).
  void choice_made();

private:
  bool _holds_room() const;
  QRectF _to_coach(const QRectF& global) const;
  QRectF _spec_rect(const QString& spec) const;

  Coach* _coach = nullptr;
  QPointer<MobileShell> _shell;
  QPointer<CoachPhonePanel> _panel;
  QPointer<Control> _ribbon;
  QPointer<Control> _dialog;
  QString _side;
  bool _tuck = false;
  QString _side_key;
  QString _form;
  bool _drop = false;
  bool _wide = false;
  QString _panel_style_side;
};
