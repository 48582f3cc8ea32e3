/*
 * Turns the end of a match into the content of its closing sheet. The static functions work from a
 * match state alone: they find the outcome, the log entries that ended the match, the tower counts
 * and the sheet's look. An instance keeps what bind_state and bind_rematch hand it and makes its
 * controls when it enters the scene, so binding earlier only stores values that build() then
 * shows. After that, bind_state refreshes the lines and statistics, while bind_rematch refreshes
 * the buttons and the note. A change of text size runs both refreshes again, after the fixed sizes
 * have been measured anew.
 */
#include "panels/GameOverPanel.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "core/BidiText.h"
#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/Effects.h"
#include "engine/Label.h"
#include "engine/NinePatch.h"
#include "engine/TextureRect.h"
#include "engine/Tween.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/Ribbon.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/SheetButtons.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

namespace {

// Must stay the opening words of WAITING_TEXT: apply_rematch tests for this prefix to tell whether
// the ribbon text holds a name it may shorten.
const QString WAITING_PREFIX = QStringLiteral("Waiting for ");
const QString WAITING_TEXT = QStringLiteral("Waiting for %1…");
const QString OTHER_PLAYER = QStringLiteral("The other player");

// The log entries that finished the match, in log order: the last win,
// resign or abandon entry, and for a win the blows that led to it (counters
// and falls back to the attack that began them).
QList<LogEntryView> ending_block(const MatchStateView& state) {
  const QList<LogEntryView> entries = state.battle_logs();
  qsizetype end = -1;
  // Searches from the newest entry back, and the test on end stops it at the first hit, so earlier
  // ending entries in the same log are passed over.
  for (qsizetype i = entries.size() - 1; i >= 0 && end < 0; --i) {
    const QString kind = entries[i].kind();
    if (kind == LogEntryView::KIND_WIN || kind == LogEntryView::KIND_RESIGN || kind == LogEntryView::KIND_ABANDONED)
      end = i;
  }
  // Without an ending entry the block is empty, which is_draw reads as no draw and finishing_lines
  // as no lines.
  if (end < 0) return {};
  qsizetype start = end;
  if (entries[end].kind() == LogEntryView::KIND_WIN) {
    // With attack, counter, destroyed and win at indexes 4 to 7, start moves to 6, 5 and then 4,
    // where the attack stops the walk, and mid(4, 4) returns all four. An entry of another kind
    // also stops it but is left out, so the block stays contiguous.
    for (qsizetype j = end - 1; j >= 0; --j) {
      const QString kind = entries[j].kind();
      if (kind == LogEntryView::KIND_COUNTER || kind == LogEntryView::KIND_DESTROYED) {
        start = j;
      } else if (kind == LogEntryView::KIND_ATTACK) {
        start = j;
        break;
      } else {
        break;
      }
    }
  }
  return entries.mid(start, end - start + 1);
}

Label* text_label(const QString& text, const QFont& font, int base, const QColor& ink, const QString& name) {
  return TextStyle{.face = font, .base = base, .ink = ink, .h_align = Label::ALIGN_CENTER}.label(text, name);
}

// Hover changes nothing but the fill. Border and margins stay equal in both states, so the button
// keeps its size under the pointer; the side margin is 20 + 3 = 23, the same sum back_width() adds
// on each side.
StyleBox back_style(bool hover) {
  StyleBox s;
  s.bg_color = hover ? GameOverPanel::BACK_HOVER_FILL : QColor(Qt::transparent);
  s.set_border(GameOverPanel::BACK_BORDER, UiTokens::PARCHMENT_INK);
  s.set_radius(UiTokens::RADIUS_CARD);
  const int side = GameOverPanel::BACK_PAD_X + GameOverPanel::BACK_BORDER;
  s.set_content_margins(side, GameOverPanel::BACK_BORDER, side, GameOverPanel::BACK_BORDER);
  return s;
}

// Replaces the alpha alone and writes the other colour channels back as they were, so a tint held
// in the modulate colour survives.
void set_alpha(Control* c, double alpha) {
  QColor m = c->modulate();
  m.setAlphaF(float(alpha));
  c->set_modulate(m);
}

}  // namespace

// No child controls are made here. They wait for build(), which leaves the owner time to set
// `mobile` first.
GameOverPanel::GameOverPanel(QGraphicsItem* parent) : VBoxContainer(parent) {
  setObjectName(QStringLiteral("GameOver"));
  set_separation(SECTION_GAP);
}

// ---- Static operations -------------------------------------------------------------------

QString GameOverPanel::outcome(const MatchStateView& state, const QString& viewer) {
  const QString winner = state.winner();
  // Once a team has won, a viewer who is not that team gets "defeat", whatever the viewer string
  // holds. The log is consulted only when no team has won.
  if (Team::is_team(winner)) return winner == viewer ? QStringLiteral("victory") : QStringLiteral("defeat");
  return is_draw(state) ? QStringLiteral("draw") : QStringLiteral("neutral");
}

bool GameOverPanel::is_draw(const MatchStateView& state) {
  if (Team::is_team(state.winner())) return false;
  const QList<LogEntryView> block = ending_block(state);
  if (block.isEmpty()) return false;
  const LogEntryView& last = block.last();
  // A draw is logged as a win entry without a team. A resign or abandon entry at the end does not
  // count as one, so with no winning team it leads to "neutral".
  return last.kind() == LogEntryView::KIND_WIN && last.team().isEmpty();
}

// Returns a new control without a parent, which the caller must hand on or free, or null for an
// outcome other than "victory" and "defeat".
Control* GameOverPanel::emblem_for(const QString& outcome, double factor) {
  const bool victory = outcome == QLatin1String("victory");
  if (!victory && outcome != QLatin1String("defeat")) return nullptr;
  const QPixmap art = UiTokens::texture(victory ? ART_VICTORY : ART_DEFEAT);
  QSizeF size;
  if (victory) {
    size = QSizeF(CROSSED_SIZE, CROSSED_SIZE) * factor;
  } else {
    const double w = BROKEN_WIDTH * factor;
    // The height follows the picture's proportions: art of 200 by 100 at factor 0.5 gives a width
    // of 190 and a height of 95. Art that failed to load gives ratio 0, and so height 0, instead
    // of a division by zero.
    const double ratio = art.isNull() || art.width() <= 0 ? 0.0 : double(art.height()) / art.width();
    size = QSizeF(w, std::round(w * ratio));
  }
  auto* emblem = new Control();
  emblem->setObjectName(QStringLiteral("Emblem"));
  emblem->set_mouse_filter(MOUSE_FILTER_IGNORE);
  emblem->set_custom_minimum_size(size);
  emblem->set_size(size);
  auto add = [emblem, size](const QPixmap& pixmap, const QString& name, double dy) {
    auto* picture = new TextureRect(pixmap, emblem);
    picture->setObjectName(name);
    picture->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
    picture->set_stretch_mode(TextureRect::STRETCH_SCALE);
    picture->set_nearest(true);
    picture->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    // The same dy on the top and bottom offsets moves the picture down without stretching it.
    picture->set_offsets(0, dy, 0, dy);
  };
  // The shadow is the art's shape in the crest shadow colour, unblurred.
  add(Effects::silhouette(art, UiTokens::CREST_SHADOW, 0), QStringLiteral("Shadow"), SHADOW_DY);
  // Added after the shadow because sibling graphics items stack in insertion order; swapped, the
  // silhouette would cover the art.
  add(art, QStringLiteral("Art"), 0);
  return emblem;
}

// The emblem pointer is passed on, not cloned, so one Look with an emblem can serve only one
// sheet. An empty colour, as in a default Look, falls back to teal.
PanelOptions GameOverPanel::sheet_options(const Look& look) {
  return {.header_text = look.title,
          .header_color = look.color.isEmpty() ? Ribbon::TEAL : look.color,
          .header_height = Ribbon::HEIGHT_HEADER,
          .tails = look.tails,
          .scrim_alpha = look.scrim,
          .top = look.top,
          .header_font = HEADER_FONT,
          .emblem = look.emblem,
          .emblem_overlap = look.overlap,
          .emblem_rise = look.rise,
          .emblem_dx = look.dx,
          .padding = look.padding,
          .entrance = true};
}

// Each call for a victory or defeat makes a fresh emblem, so do not call this merely to read a
// title or colour; outcome() answers without creating anything.
GameOverPanel::Look GameOverPanel::look(const MatchStateView& state, const QString& viewer, bool compact) {
  const QString out = outcome(state, viewer);
  Look l;
  l.color = Ribbon::TEAL;
  l.scrim = UiTokens::SCRIM_VICTORY;
  if (out == QLatin1String("victory")) {
    l.title = QStringLiteral("Victory");
    l.tails = true;
    l.top = TOP_VICTORY;
    l.overlap = OVERLAP_VICTORY;
    l.rise = RISE_VICTORY;
  } else if (out == QLatin1String("defeat")) {
    l.title = QStringLiteral("Defeat");
    l.color = Ribbon::RED;
    l.scrim = UiTokens::SCRIM_DEFEAT;
    l.top = TOP_DEFEAT;
    l.overlap = OVERLAP_DEFEAT;
    l.dx = SHIFT_DEFEAT;
    l.grey = true;
  } else if (out == QLatin1String("draw")) {
    l.title = QStringLiteral("Draw");
  } else {
    l.title = QStringLiteral("Game over");
  }
  l.padding = Parchment::PAD_DEFAULT;
  const double factor = compact ? MOBILE_EMBLEM : 1.0;
  // Runs after the outcome branches because it overrides what they set. A compact defeat turns
  // overlap 40 and dx 40 into 20 each, and its top of 72 into -1; the emblem below is scaled by
  // the same factor, so the offsets still fit it.
  if (compact) {
    l.tails = false;
    l.top = -1;
    l.padding = {-1, MOBILE_PAD_TOP, -1, -1};
    l.overlap *= factor;
    l.rise *= factor;
    l.dx *= factor;
  }
  l.emblem = emblem_for(out, factor);
  return l;
}

int GameOverPanel::rounds_of(const MatchStateView& state) { return int(state.rounds_played()); }

namespace {

int count_towers(const MatchStateView& state, const QString& team, bool standing_only) {
  // An empty team stands for a viewer without a side; the early return keeps structures that have
  // no team from matching it.
  if (team.isEmpty()) return 0;
  int n = 0;
  for (const StructureView& s : state.structures()) {
    if (s.team() != team || s.structure_type() != StructureView::TOWER) continue;
    // Destroyed towers are skipped only for the standing count, so the total keeps them and the
    // panel can show 2/3 after one of three has fallen.
    if (standing_only && s.is_destroyed()) continue;
    ++n;
  }
  return n;
}

}  // namespace

int GameOverPanel::towers_standing(const MatchStateView& state, const QString& team) {
  return count_towers(state, team, true);
}

int GameOverPanel::towers_total(const MatchStateView& state, const QString& team) {
  return count_towers(state, team, false);
}

QStringList GameOverPanel::finishing_lines(const MatchStateView& state) {
  QStringList out;
  for (const LogEntryView& entry : ending_block(state)) {
    const QString text = entry.text();
    // Entries without text are dropped, so there can be fewer lines than entries in the block, or
    // none at all.
    if (!text.isEmpty()) out << text;
  }
  return out;
}

int GameOverPanel::back_width() {
  // Measured at the current text size, so the result changes with that setting and must not be
  // cached across it. A label 120 pixels wide gives 120 + 2 * 23 = 166.
  return UiTokens::text_width(BACK_LABEL, UiTokens::display_font(400), UiTokens::font_px(BACK_FONT)) +
         2 * (BACK_PAD_X + BACK_BORDER);
}

QStringList GameOverPanel::others_in(const QStringList& ids, const QString& me) {
  QStringList out;
  // With an empty `me`, each non-empty id counts as someone else's.
  for (const QString& id : ids)
    if (id != me) out << id;
  return out;
}

// The check for an empty id keeps a player who is not known yet from matching an empty string in
// the list.
bool GameOverPanel::mine_in(const QStringList& ids, const QString& me) { return !me.isEmpty() && ids.contains(me); }

GameOverPanel::RematchLook GameOverPanel::rematch_look(bool online, const Rematch& rematch, const QString& me,
                                                       const QString& other_name, bool busy) {
  // The name is isolated so that one written right to left does not reorder the English words
  // around it.
  const QString who = other_name.isEmpty() ? OTHER_PLAYER : BidiText::isolate(other_name);
  if (!online) return {REMATCH_LABEL, false, false, QString()};
  // The order of these tests is their precedence. Someone else having left outweighs any request,
  // and the player's own request outweighs the other's: with both ids in `requested`, the ribbon
  // shows the waiting text, not the note that the other wants a rematch. `busy` blocks Main menu
  // as well as Rematch.
  if (!others_in(rematch.left, me).isEmpty()) return {REMATCH_LABEL, false, !busy, QStringLiteral("%1 left").arg(who)};
  if (mine_in(rematch.requested, me)) return {WAITING_TEXT.arg(who), false, !busy, QString()};
  if (!others_in(rematch.requested, me).isEmpty())
    return {REMATCH_LABEL, !busy, !busy, QStringLiteral("%1 wants a rematch").arg(who)};
  return {REMATCH_LABEL, !busy, !busy, QString()};
}

// ---- Instance ---------------------------------------------------------------------------

void GameOverPanel::bind_state(const MatchStateView& state, const QString& viewer) {
  _state = state;
  _viewer = viewer;
  _outcome = outcome(state, viewer);
  if (_built) rebuild_content();
}

void GameOverPanel::bind_rematch(bool online, const Rematch& rematch, const QString& me, const QString& other_name,
                                 bool busy) {
  _online = online;
  _rematch_state = rematch;
  _me = me;
  _other_name = other_name;
  _busy = busy;
  if (_built) apply_rematch();
}

void GameOverPanel::focus_first(bool show_ring) {
  // Does nothing before build(), outside a scene or while the button is hidden, so callers need
  // not check first.
  if (!_rematch || !_rematch->scene() || !_rematch->isVisible()) return;
  _rematch->setFocus(show_ring ? Qt::OtherFocusReason : Qt::MouseFocusReason);
}

QString GameOverPanel::rematch_text() const {
  // Once built, this is the text on the ribbon, where a long name may have been shortened; before
  // that it is the full text.
  return _ribbon ? _ribbon->text() : rematch_look(_online, _rematch_state, _me, _other_name, _busy).rematch_text;
}

int GameOverPanel::rematch_font() const { return _ribbon ? _ribbon->font_size() : REMATCH_FONT; }

QString GameOverPanel::note_text() const {
  return _note ? _note->text() : rematch_look(_online, _rematch_state, _me, _other_name, _busy).note;
}

QList<Control*> GameOverPanel::focus_controls() const {
  // Rematch comes first although it stands to the right of Main menu. The list is empty until
  // build() has run.
  QList<Control*> out;
  if (_rematch) out << _rematch;
  if (_back) out << _back;
  return out;
}

void GameOverPanel::entered_scene() {
  // The panel can enter a scene more than once, and the flag keeps a second entry from adding
  // another set of controls.
  if (!_built) build();
}

// Hands the number's label back through `value`, so that rebuild_content can set its text and
// height later; the caption is not kept.
Control* GameOverPanel::stat_column(const QString& name, const QString& caption, Label** value) {
  auto* column = new VBoxContainer();
  column->setObjectName(name);
  column->set_separation(STAT_GAP);
  *value = text_label(QString(), UiTokens::number_font_native(), VALUE_NUMBER_PX, UiTokens::PARCHMENT_INK,
                      QStringLiteral("Value"));
  UiTokens::set_number_font(*value, VALUE_NUMBER_PX);
  (*value)->set_vertical_alignment(Label::ALIGN_BOTTOM);
  column->add_child(*value);
  QFont tracked = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  tracked.setLetterSpacing(QFont::AbsoluteSpacing, CAPTION_TRACKING);
  column->add_child(text_label(caption, tracked, CAPTION_FONT, UiTokens::PARCHMENT_CAPTION, QStringLiteral("Caption")));
  return column;
}

void GameOverPanel::build() {
  // Set before anything else because rebuild_content and apply_rematch, called at the end of this
  // method, return at once while it is false.
  _built = true;
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  // `mobile` is read here once for the spacing, so changing it after the build would leave this
  // gap as it was.
  set_separation(mobile ? MOBILE_SECTION_GAP : SECTION_GAP);

  _lines = new VBoxContainer();
  _lines->setObjectName(QStringLiteral("Lines"));
  _lines->set_separation(LINE_GAP);
  _lines->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  add_child(_lines);

  auto* stats = new HBoxContainer();
  stats->setObjectName(QStringLiteral("Stats"));
  stats->set_separation(STAT_COL_GAP);
  stats->set_h_size_flags(SIZE_SHRINK_CENTER);
  add_child(stats);
  stats->add_child(stat_column(QStringLiteral("Rounds"), QStringLiteral("ROUNDS"), &_rounds_value));
  stats->add_child(stat_column(QStringLiteral("Towers"), QStringLiteral("TOWERS"), &_towers_value));

  auto* answer = new VBoxContainer();
  answer->setObjectName(QStringLiteral("Answer"));
  answer->set_separation(NOTE_GAP);
  answer->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  add_child(answer);

  // A plain control, not a box container: layout_row places the two buttons in it by hand.
  _actions = new Control();
  _actions->setObjectName(QStringLiteral("Actions"));
  _actions->set_mouse_filter(MOUSE_FILTER_IGNORE);
  answer->add_child(_actions);

  _back = new Button();
  _back->setObjectName(QStringLiteral("BackToGames"));
  _back_face = new PanelContainer();
  _back_face->setObjectName(QStringLiteral("Sheet"));
  _back_face->set_style(back_style(false));
  _back_face->add_child(
      text_label(BACK_LABEL, UiTokens::display_font(400), BACK_FONT, UiTokens::PARCHMENT_INK, QStringLiteral("Label")));
  _back_face->find_as<Label>(QStringLiteral("Label"))->set_vertical_alignment(Label::ALIGN_MIDDLE);
  SheetButtons::dress(_back, _back_face);
  SheetButtons::shift_on_hold(_back, _back_face, PRESS_DY);
  _actions->add_child(_back);

  _rematch = new Button();
  _rematch->setObjectName(QStringLiteral("Rematch"));
  _ribbon = new Ribbon();
  _ribbon->setObjectName(QStringLiteral("Sheet"));
  _ribbon->configure(REMATCH_LABEL, Ribbon::TEAL, rematch_height(), REMATCH_FONT);
  SheetButtons::dress(_rematch, _ribbon);
  SheetButtons::shift_on_hold(_rematch, _ribbon, PRESS_DY);
  _actions->add_child(_rematch);

  for (Button* b : {_rematch, _back}) {
    b->set_focus_mode(FOCUS_ALL);
    b->set_focus_style(UiTokens::focus_ring_style(UiTokens::RADIUS_CARD));
    // The path "." names the button itself, so up and down keep the focus where it is.
    b->set_focus_neighbor(SIDE_TOP, QStringLiteral("."));
    b->set_focus_neighbor(SIDE_BOTTOM, QStringLiteral("."));
  }
  // These paths rely on both buttons being children of _actions and on their object names;
  // renaming or moving one breaks keyboard movement. Left, right, next and previous all lead to
  // the other button, so focus circles between the two.
  const QString to_back = QStringLiteral("../BackToGames");
  const QString to_rematch = QStringLiteral("../Rematch");
  _rematch->set_focus_neighbor(SIDE_LEFT, to_back);
  _rematch->set_focus_neighbor(SIDE_RIGHT, to_back);
  _rematch->set_focus_next(to_back);
  _rematch->set_focus_previous(to_back);
  _back->set_focus_neighbor(SIDE_LEFT, to_rematch);
  _back->set_focus_neighbor(SIDE_RIGHT, to_rematch);
  _back->set_focus_next(to_rematch);
  _back->set_focus_previous(to_rematch);

  connect(_back, &Control::mouse_entered, this, &GameOverPanel::paint_back);
  connect(_back, &Control::mouse_exited, this, &GameOverPanel::paint_back);
  connect(_rematch, &Control::mouse_entered, this, &GameOverPanel::paint_rematch_hover);
  connect(_rematch, &Control::mouse_exited, this, &GameOverPanel::paint_rematch_hover);
  connect(_back, &Button::pressed, this, &GameOverPanel::back_pressed);
  connect(_rematch, &Button::pressed, this, &GameOverPanel::rematch_pressed);
  connect(_actions, &Control::resized, this, &GameOverPanel::layout_row);
  // The ribbon's width changes with its text and font, and the pair must then be centred again.
  connect(_rematch, &Control::minimum_size_changed, this, &GameOverPanel::layout_row);

  _note = text_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD), NOTE_FONT, UiTokens::PARCHMENT_INK,
                     QStringLiteral("Note"));
  _note->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  _note->set_clip_text(true);
  answer->add_child(_note);

  size_note();
  rebuild_content();
  apply_rematch();
  // The deferred call can run after the panel has been deleted, so it holds a guarded pointer and
  // tests it instead of capturing `this`.
  QPointer<GameOverPanel> self(this);
  FrameClock::instance().defer_once(this, "focus_first", [self] {
    if (self) self->focus_first();
  });
}

void GameOverPanel::size_note() {
  if (!_note || !_back_face) return;
  QFont f = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD);
  f.setPixelSize(UiTokens::font_px(NOTE_FONT));
  // Reserves one line of height even while the note is empty, so the sheet does not jump when the
  // opponent's answer appears. The fixed width gives the ellipsis an edge to cut at.
  _note->set_custom_minimum_size({double(INNER_WIDTH), std::ceil(QFontMetricsF(f).height())});
  _back_face->set_custom_minimum_size({double(back_width()), double(back_height())});
}

void GameOverPanel::rebuild_content() {
  if (!_built) return;
  for (const QPointer<Label>& l : std::as_const(_line_labels)) {
    if (!l) continue;
    // Taken out at once because deleteLater waits for the event loop; until then the old lines
    // would still share the box with the new ones.
    _lines->remove_child(l);
    l->deleteLater();
  }
  _line_labels.clear();
  const QFont& font = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD);
  const QStringList lines = finishing_lines(_state);
  for (int i = 0; i < lines.size(); ++i) {
    // Wrapped at the pixel size the label uses, so the breaks fit INNER_WIDTH; the text size
    // handler therefore has to come through here again.
    const QString wrapped = Parchment::word_wrap(lines[i], font, UiTokens::font_px(LINE_FONT), INNER_WIDTH);
    Label* label = text_label(wrapped, font, LINE_FONT, UiTokens::PARCHMENT_INK, QStringLiteral("Line%1").arg(i));
    label->set_custom_minimum_size({double(INNER_WIDTH), 0});
    _lines->add_child(label);
    _line_labels << label;
  }
  _lines->set_visible(!lines.isEmpty());

  _rounds_value->set_text(QString::number(rounds_of(_state)));
  // A viewer who is not a team becomes an empty team, for which both counts are 0 and the
  // statistic reads 0/0.
  const QString team = Team::is_team(_viewer) ? _viewer : QString();
  _towers_value->set_text(QStringLiteral("%1/%2").arg(towers_standing(_state, team)).arg(towers_total(_state, team)));
  QFont display = UiTokens::display_font(400);
  display.setPixelSize(UiTokens::font_px(VALUE_FONT));
  // The height comes from the display font at VALUE_FONT, not from the smaller number font of the
  // digits, and is at least 40. Both labels get the same value, which keeps the two captions
  // level.
  const double value_h = std::max(double(VALUE_FONT), std::ceil(QFontMetricsF(display).height()));
  for (Label* v : {_rounds_value, _towers_value}) v->set_custom_minimum_size({0, value_h});
  SheetButtons::refit_sheet(this);
}

void GameOverPanel::apply_rematch() {
  if (!_built) return;
  const RematchLook l = rematch_look(_online, _rematch_state, _me, _other_name, _busy);
  _back->set_disabled(!l.back_enabled);
  _rematch->set_disabled(!l.rematch_enabled);
  for (Button* b : {_back, _rematch}) b->set_cursor_shape(b->is_disabled() ? Qt::ArrowCursor : Qt::PointingHandCursor);
  set_alpha(_back_face, l.back_enabled ? 1.0 : DISABLED_ALPHA);
  set_alpha(_ribbon, l.rematch_enabled ? 1.0 : DISABLED_ALPHA);
  // Has to follow the line above: waiting also disables the button, which has just set alpha 0.5,
  // and this raises it to 0.8 so the waiting text stays easier to read.
  if (l.rematch_text != REMATCH_LABEL) set_alpha(_ribbon, WAITING_ALPHA);
  _note->set_text(l.note);

  // The Rematch text is fitted into what the row leaves beside Main menu.
  const int height = rematch_height();
  // With a Main menu button of 166, this leaves 616 - 166 - 22 = 428 for the ribbon. The font then
  // shrinks one step at a time from 28 and stops at 18, even if the text is still too wide.
  const int room = ROW_MAX - back_width() - ACTIONS_GAP;
  int font = REMATCH_FONT;
  while (font > REMATCH_FONT_MIN && Ribbon::sheet_width(l.rematch_text, height, font) > room) --font;
  QString shown = l.rematch_text;
  if (Ribbon::sheet_width(shown, height, font) > room && shown.startsWith(WAITING_PREFIX)) {
    // The name is shortened as written, and set off from the words round it again.
    QString name = _other_name.isEmpty() ? OTHER_PLAYER : _other_name;
    // Drops one character at a time from the end and measures the whole text again, isolation
    // marks included. At least one character of the name remains, so the loop ends even when
    // nothing fits.
    while (name.size() > 1 && Ribbon::sheet_width(WAITING_TEXT.arg(BidiText::isolate(name)), height, font) > room)
      name.chop(1);
    // Trimming removes a space left at the cut: "Rodazo Zav" cut to "Rodazo " is shown as "Rodazo"
    // directly before the ellipsis.
    shown = WAITING_TEXT.arg(BidiText::isolate(name.trimmed()));
  }
  _ribbon->configure(shown, Ribbon::TEAL, height, font);
  paint_back();
  paint_rematch_hover();
  // Called directly because the width of Main menu can change while the ribbon's size stays the
  // same, and then no signal would ask for a new layout.
  layout_row();
}

void GameOverPanel::paint_back() {
  // A disabled button gets no hover fill. apply_rematch calls this too, so a button disabled under
  // a resting pointer loses the fill without waiting for a mouse event.
  if (_back_face) _back_face->set_style(back_style(_back->is_hovered() && !_back->is_disabled()));
}

void GameOverPanel::paint_rematch_hover() {
  if (_ribbon)
    SheetButtons::set_tint(_ribbon, _rematch->is_hovered() && !_rematch->is_disabled() ? REMATCH_HOVER : 1.0);
}

void GameOverPanel::layout_row() {
  if (!_actions || !_back || !_rematch) return;
  const QSizeF back(back_width(), back_height());
  const QSizeF rematch = _rematch->combined_minimum_size();
  const double row_h = std::max(back.height(), rematch.height());
  // Setting the height can resize _actions, which calls this method again through the resized
  // signal; the comparison ends that cycle once the height is right.
  if (_actions->custom_minimum_size().height() != row_h) _actions->set_custom_minimum_size({0, row_h});
  const double total = back.width() + rematch.width() + ACTIONS_GAP;
  // For an _actions width of 568 with buttons of 166 and 200, total is 388, left is 90 and the
  // ribbon starts at 278. A row wider than _actions makes left negative, so it overhangs evenly on
  // both sides.
  const double left = std::round((_actions->size().width() - total) / 2.0);
  const double mid = _actions->size().height() / 2.0;
  _back->set_rect(QRectF(left, std::round(mid - back.height() / 2.0), back.width(), back.height()));
  _rematch->set_rect(QRectF(left + back.width() + ACTIONS_GAP, std::round(mid - rematch.height() / 2.0),
                            rematch.width(), rematch.height()));
}

void GameOverPanel::_on_text_size_changed() {
  if (!_built) return;
  // Comes first because the note and the Main menu face keep fixed sizes measured from the font;
  // apply_rematch comes last since it fits the ribbon and lays out the row with the new widths.
  size_note();
  rebuild_content();
  apply_rematch();
}
