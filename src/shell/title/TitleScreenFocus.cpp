// The title's focus graph: the tab chain, the arrow rows and where focus
// goes first or after the player leaves a drawer; and the parts the tests and
// the shell reach by name.
#include "engine/Button.h"
#include "foundation/uikit/FocusLinks.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/ProfileChip.h"
#include "shell/title/TitleParts.h"
#include "shell/title/TitleScreen.h"

namespace {

// Depth first, in building order.
Control* find_named(Control* root, const QString& name) {
  // A null root gives null, so _named() can be called before the frame is built.
  if (!root) return nullptr;
  for (Control* child : root->child_controls()) {
    // A child is tested before the search goes into its own children, so when two controls share a
    // name, the one met first on the way down wins.
    if (child->objectName() == name) return child;
    if (Control* below = find_named(child, name)) return below;
  }
  return nullptr;
}

}  // namespace

// ---- Focus ------------------------------------------------------------------------------------------------------

QList<Control*> TitleScreen::focus_controls() const {
  // The list is in tab order and is not filtered: hidden or disabled controls stay in it, and
  // _wire_focus() sorts them out with _can_focus(). Null pointers are dropped here.
  QList<Control*> list;
  if (!_frame) return list;
  auto add = [&list](Control* c) {
    if (c) list << c;
  };
  if (!_modes_open) {
    add(_update);
    add(_vs->vs);
    add(_vs->lobby);
    add(_abandon);
    add(_play->play);
    add(_play->modes);
    add(_abandon_bot);
    add(_skip);
    add(_chip->button);
    // News takes its place from where it is drawn: on a phone it is the first of the icons, on the
    // desktop a card of its own that comes after them.
    if (_phone) add(_news);
    add(_suggestions);
    add(_settings);
    add(_quit);
    if (!_phone) add(_news);
    add(_credits);
  } else {
    // The drawer's own controls lead. On a phone nothing follows them, because _refresh_drawer()
    // hides the chip, the icons and Credits while the drawer is open.
    list << _drawer->focus_controls();
    if (!_phone) {
      add(_chip->button);
      add(_suggestions);
      add(_settings);
      add(_quit);
      add(_news);
      add(_credits);
    }
  }
  return list;
}

// Rows for stepping left and right. Like focus_controls() they are unfiltered, and a phone with
// the drawer open has none because its icon row is hidden.
QList<QList<Control*>> TitleScreen::arrow_rows() const {
  if (!_frame) return {};
  if (!_modes_open) {
    QList<Control*> icons;
    if (_phone) icons << _news;
    icons << _suggestions << _settings << _quit;
    return {{_vs->vs, _vs->lobby}, {_play->play, _play->modes}, icons};
  }
  if (_phone) return {};
  return {{_suggestions, _settings, _quit}};
}

// Links the whole graph again from the present state. It relies on visibility, focus modes and
// _modes_open being final, so _refresh() calls it after changing them.
void TitleScreen::_wire_focus() {
  if (!_frame) return;
  const QList<Control*> all = focus_controls();
  QList<Control*> chain;
  for (Control* c : all)
    if (_can_focus(c)) chain << c;
  if (!chain.isEmpty()) FocusLinks::link_tab_chain(chain);
  // Each side first points back at its own control. This overwrites neighbours left by an earlier
  // wiring, and a side that gets no link below stays on the control itself.
  for (Control* c : all)
    for (Side s : {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM}) FocusLinks::set_side(c, s, c);
  for (const QList<Control*>& row : arrow_rows()) {
    QList<Control*> live;
    for (Control* c : row)
      if (_can_focus(c)) live << c;
    // Neighbours are joined in pairs, so three live controls A, B, C give A-B and B-C. The outer
    // ends keep their self links and the row does not wrap round.
    for (int i = 0; i + 1 < live.size(); ++i) {
      FocusLinks::set_side(live[i], SIDE_RIGHT, live[i + 1]);
      FocusLinks::set_side(live[i + 1], SIDE_LEFT, live[i]);
    }
  }
  // Up and down run through the column of cards and links. A row with nothing to focus is left
  // out, so with no abandon link showing, down from the VS card goes straight to the play card.
  if (!_modes_open) {
    QList<QList<Control*>> rows;
    for (const QList<Control*>& row : QList<QList<Control*>>{
             {_vs->vs, _vs->lobby}, {_abandon}, {_play->play, _play->modes}, {_abandon_bot}, {_skip}}) {
      QList<Control*> live;
      for (Control* c : row)
        if (_can_focus(c)) live << c;
      if (!live.isEmpty()) rows << live;
    }
    for (int r = 0; r < rows.size(); ++r) {
      for (int i = 0; i < rows[r].size(); ++i) {
        // The index is clamped to the length of the other row: from the lobby button, index 1, up
        // or down into a row holding a single link lands on index 0.
        if (r > 0) FocusLinks::set_side(rows[r][i], SIDE_TOP, rows[r - 1][qMin(i, int(rows[r - 1].size()) - 1)]);
        if (r + 1 < rows.size())
          FocusLinks::set_side(rows[r][i], SIDE_BOTTOM, rows[r + 1][qMin(i, int(rows[r + 1].size()) - 1)]);
      }
    }
  } else {
    // This has to follow the loop that resets the sides, since that loop also covers the drawer's
    // controls and would wipe the links made here.
    _drawer->wire_focus();
  }
}

void TitleScreen::_give(Control* control, bool show_ring) { FocusLinks::give(control, show_ring); }

Control* TitleScreen::_named(const QString& name) const { return find_named(_frame, name); }

// Update comes first, then play, then VS. The profile button is the last resort and is returned
// without a _can_focus() check.
Control* TitleScreen::first_focus() const {
  if (!_frame) return nullptr;
  if (_modes_open && _drawer) return _drawer->first_focus();
  for (Control* c : QList<Control*>{_update, _play->play, _vs->vs})
    if (_can_focus(c)) return c;
  return _chip->button;
}

void TitleScreen::focus_first(bool show_ring) { _give(first_focus(), show_ring); }
void TitleScreen::focus_settings(bool show_ring) { _give(_settings, show_ring); }
void TitleScreen::focus_news(bool show_ring) { _give(_news, show_ring); }
void TitleScreen::focus_credits(bool show_ring) { _give(_credits, show_ring); }
void TitleScreen::focus_suggestions(bool show_ring) { _give(_suggestions, show_ring); }

void TitleScreen::focus_skip(bool show_ring) {
  if (_modes_open && _drawer && _can_focus(_drawer->skip_link()))
    _give(_drawer->skip_link(), show_ring);
  else if (_can_focus(_skip))
    _give(_skip, show_ring);
  else
    focus_first(show_ring);
}

// The bot game is compared before the online one. An empty id matches neither, even if a stored
// game has an empty id, and goes to the first focus instead.
void TitleScreen::focus_game(const QString& game_id, bool show_ring) {
  if (_frame && !game_id.isEmpty() && _bot_resume_game.game_id() == game_id && _can_focus(_play->play))
    _give(_play->play, show_ring);
  else if (_frame && !game_id.isEmpty() && _resume_game.game_id() == game_id && _can_focus(_vs->vs))
    _give(_vs->vs, show_ring);
  else
    focus_first(show_ring);
}

void TitleScreen::focus_vs(bool show_ring) {
  if (_frame && _can_focus(_vs->vs))
    _give(_vs->vs, show_ring);
  else
    focus_first(show_ring);
}

// The tab is changed and passed on through _refresh() before the drawer is asked for its first
// focus, so the answer belongs to the bot tab rather than the one the player left.
void TitleScreen::focus_after_skip(bool show_ring) {
  if (_modes_open && _drawer) {
    _drawer_tab = ModesDrawer::TAB_BOT;
    _refresh();
    _give(_drawer->first_focus(), show_ring);
    return;
  }
  focus_first(show_ring);
}

// ---- Inspection --------------------------------------------------------------------------------------------------

Button* TitleScreen::play_button() const { return _play ? _play->play : nullptr; }
// Null until the frame has built its cards; the accessors that go through a card test the card
// pointer first.
Button* TitleScreen::modes_button() const { return _play ? _play->modes : nullptr; }
Button* TitleScreen::vs_button() const { return _vs ? _vs->vs : nullptr; }
Button* TitleScreen::lobby_button() const { return _vs ? _vs->lobby : nullptr; }
Button* TitleScreen::skip_link() const { return _skip; }
Button* TitleScreen::profile_button() const { return _chip ? _chip->button : nullptr; }
Button* TitleScreen::settings_button() const { return _settings; }
Button* TitleScreen::quit_button() const { return _quit; }
Button* TitleScreen::update_button() const { return _update; }
Control* TitleScreen::update_notice() const { return _notice; }
// Any kind other than "bot" gives the abandon link of the online game.
Button* TitleScreen::abandon_button(const QString& kind) const {
  return kind == QStringLiteral("bot") ? _abandon_bot : _abandon;
}
Button* TitleScreen::news_button() const { return _news; }
Control* TitleScreen::news_badge() const { return _badge; }
Button* TitleScreen::credits_link() const { return _credits; }
Button* TitleScreen::suggestions_button() const { return _suggestions; }
