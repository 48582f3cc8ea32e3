/*
 * Shows one player's name, team, hand count, coins, castle health and towers on a plate whose
 * order of parts is fixed by its side. The constructor builds the controls once and paints them in
 * a default team's colours. Each bind then fills in the figures from the match state, repainting
 * the colours only when the team differs from the painted one. Sizes are given in mock px and
 * converted through MobileShell. The painted team is also read by the draw hook, which adds the
 * line that the box style leaves out.
 */
#include "phone/MobilePlate.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/Named.h"
#include "engine/Panel.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/MatchWords.h"
#include "panels/PlayerBanner.h"
#include "panels/StatusPanel.h"
#include "phone/MobileShell.h"
#include "phone/PlateFigures.h"
#include "phone/TowerVad.h"
#include "state/Team.h"

namespace {

double mpx(double mock) { return MobileShell::mpx(mock); }
// Rounds after the conversion, so a length that comes to 3.9 frame units becomes 4. Lines, gaps
// and badge sizes use it; paddings and the name slot keep their fractions through mpx.
double whole(double mock) { return std::round(MobileShell::mpx(mock)); }

// The index ties a badge to its tower: build gives _vads[i] this letter, bind_state looks the
// tower up by it, and vad_state finds the badge by it.
const QString LETTERS[3] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

Label* text_label(const QString& name, Control* parent, const QFont& face, double mock) {
  Label* l = TextStyle{.face = face, .base = MobileShell::font_base(mock)}.label(QString(), name, parent);
  l->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  return l;
}

// The colour is not set here; paint_team gives both captions the team's muted one.
Label* caption(const QString& text, Control* parent) {
  QFont face = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  face.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  Label* l = text_label(QStringLiteral("Caption"), parent, face, 9);
  l->set_text(text);
  l->set_horizontal_alignment(Label::ALIGN_CENTER);
  return l;
}

}  // namespace

// A side other than SIDE_OPPONENT is stored as SIDE_YOU, so the later checks need to compare with
// only one value.
MobilePlate::MobilePlate(const QString& side, QGraphicsItem* parent)
    : PanelContainer(parent), _side(side == SIDE_OPPONENT ? SIDE_OPPONENT : SIDE_YOU) {
  setObjectName(_side == SIDE_OPPONENT ? QStringLiteral("Opponent") : QStringLiteral("Plate"));
  set_mouse_filter(MOUSE_FILTER_STOP);
  // Has to come before paint_team, which writes to the labels, figures, dividers and badges made
  // here.
  build();
  paint_team(_side == SIDE_OPPONENT ? Team::RED : Team::BLUE);
}

void MobilePlate::build() {
  const bool opponent = _side == SIDE_OPPONENT;
  _row = named(new HBoxContainer(), QStringLiteral("Row"), this);
  _row->set_separation(whole(GAP));
  _row->set_mouse_filter(MOUSE_FILTER_IGNORE);

  // Adds a divider at the row's current end, so where it is called among the add_child calls
  // decides where the line stands. The list lets paint_team recolour it later.
  auto divider = [this] {
    auto* d = new ColorRect(UiTokens::DIVIDER);
    d->set_custom_minimum_size(QSizeF(mpx(2), mpx(DIVIDER_H)));
    d->set_v_size_flags(SIZE_SHRINK_CENTER);
    _row->add_child(d);
    _dividers.append(d);
  };

  // The parts are made first and put in the side's order below.
  _names = named(new VBoxContainer(), QStringLiteral("Names"));
  _names->set_separation(0);
  _names->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  _names->set_v_size_flags(SIZE_SHRINK_CENTER);
  _name = named(new Label(), QStringLiteral("Name"), _names);
  _name->set_font_color(UiTokens::TEXT);
  auto* sub = named(new HBoxContainer(), QStringLiteral("Sub"), _names);
  sub->set_separation(0);
  _team_label = text_label(QStringLiteral("Team"), sub, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 11);
  _count = text_label(QStringLiteral("Count"), sub, UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD), 11);
  if (opponent) {
    _name->set_horizontal_alignment(Label::ALIGN_RIGHT);
    _name->set_h_size_flags(SIZE_SHRINK_END);
    sub->set_alignment(BoxContainer::ALIGNMENT_END);
    sub->set_h_size_flags(SIZE_SHRINK_END);
  }

  _coins = named(new HBoxContainer(), QStringLiteral("Coins"));
  _coins->set_separation(whole(5));
  _coins->set_v_size_flags(SIZE_SHRINK_CENTER);
  _coins->set_mouse_filter(MOUSE_FILTER_PASS);
  _coins->set_tooltip_text(PlayerBanner::COINS_TIP);
  auto* dot =
      named(new Panel(UiTokens::circle_style(UiTokens::GOLD, UiTokens::GOLD_EDGE)), QStringLiteral("Dot"), _coins);
  dot->set_custom_minimum_size(QSizeF(whole(COIN), whole(COIN)));
  dot->set_v_size_flags(SIZE_SHRINK_CENTER);
  _coin_dot = dot;
  _coin_figures = named(new PlateFigures(), QStringLiteral("Figures"), _coins);
  _coin_figures->set_v_size_flags(SIZE_SHRINK_CENTER);

  _castle = named(new VBoxContainer(), QStringLiteral("Castle"));
  _castle->set_separation(whole(2));
  _castle->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  _castle->set_v_size_flags(SIZE_SHRINK_CENTER);
  _castle_caption = caption(CASTLE_CAPTION, _castle);
  _castle_figures = named(new PlateFigures(), QStringLiteral("Figures"), _castle);
  _castle_figures->set_h_size_flags(SIZE_SHRINK_CENTER);
  _castle_figures->big_number_px = CASTLE_NUMBER_PX;
  _castle_figures->keep_height_font = UiTokens::display_font(400);
  _castle_figures->big_mock = 17;
  _castle_figures->small_font = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD);
  _castle_figures->small_mock = 10;

  _towers = named(new VBoxContainer(), QStringLiteral("Towers"));
  _towers->set_separation(whole(3));
  _towers->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  _towers->set_v_size_flags(SIZE_SHRINK_CENTER);
  _towers_caption = caption(TOWERS_CAPTION, _towers);
  _pips = named(new HBoxContainer(), QStringLiteral("Pips"), _towers);
  _pips->set_separation(whole(VAD_GAP));
  _pips->set_h_size_flags(SIZE_SHRINK_CENTER);
  // All three badges exist from the start but stay hidden until a bind finds their tower, so
  // binding never has to create or delete one.
  for (int i = 0; i < 3; ++i) {
    _vads[i] = named(new TowerVad(), LETTERS[i], _pips);
    _vads[i]->letter = LETTERS[i];
    _vads[i]->set_custom_minimum_size(QSizeF(whole(VAD), whole(VAD)));
    _vads[i]->set_visible(false);
  }

  if (opponent) {
    // Only the opponent's plate makes the status box, which is why bind_state and text_of test the
    // pointer before using it. It starts hidden and is shown by a bind in the preparation phase.
    _status = named(new PanelContainer(), QStringLiteral("Status"), _row);
    _status->set_v_size_flags(SIZE_SHRINK_CENTER);
    _status->set_mouse_filter(MOUSE_FILTER_IGNORE);
    _status_label = text_label(QStringLiteral("Label"), _status, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 11);
    _status->set_visible(false);
    divider();
    _row->add_child(_castle);
    _row->add_child(_towers);
    divider();
    _row->add_child(_coins);
    _row->add_child(_names);
  } else {
    _row->add_child(_names);
    _row->add_child(_coins);
    divider();
    _row->add_child(_castle);
    _row->add_child(_towers);
  }

  // The opponent's left edge, or the own plate's bottom line bending round its
  // rounded corner, over the box.
  set_draw_hook([this](QPainter* p) {
    // The hook is installed before the first paint_team call, and until a team is set there is no
    // colour to draw with.
    if (_painted.isEmpty()) return;
    const QRectF r = rect();
    const double line = whole(3);
    // The edge strip stops short of the bottom line, which the box style draws as a border: with a
    // height of 60 and a line of 4 it is 56 tall. The max keeps the height from going negative on
    // a plate lower than the line.
    if (_side == SIDE_OPPONENT) {
      p->fillRect(QRectF(0, 0, whole(2), std::max(0.0, r.height() - line)),
                  tinted(UiTokens::team_color(_painted, "edge")));
      return;
    }
    // The same radius as paint_team gives the box; the two must change together or the line would
    // no longer follow the box's corner.
    const double radius = whole(8);
    QPainterPath shape;
    shape.moveTo(r.topLeft());
    shape.lineTo(r.right() - radius, r.top());
    // The control point is the square corner itself, which bends the outline from the top edge
    // into the right edge.
    shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
    shape.lineTo(r.right(), r.bottom() - radius);
    shape.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    shape.lineTo(r.bottomLeft());
    shape.closeSubpath();
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    // The fill is a plain rectangle, and this clip is what cuts its right end to the rounded
    // corner. The surrounding save and restore keep the clip and the antialiasing from reaching
    // later painting.
    p->setClipPath(shape);
    p->fillRect(QRectF(0, r.bottom() - line, r.width(), line), tinted(UiTokens::team_color(_painted, "c")));
    p->restore();
  });
}

// Applies a team's colours to the box and to every part that depends on them. The figures and
// badges take theirs through plain fields, so each needs an explicit redraw after the assignments.
void MobilePlate::paint_team(const QString& team) {
  _painted = team;
  const bool opponent = _side == SIDE_OPPONENT;
  const double line = whole(3);
  StyleBox box;
  if (opponent) {
    box = StyleBox::flat(UiTokens::team_color(team, "deep"));
    box.border[3] = line;
    box.border_color = UiTokens::team_color(team, "c");
    box.set_content_margins(mpx(OPP_PAD_LEFT), 0, mpx(OPP_PAD_RIGHT), line);
  } else {
    box = StyleBox::flat(UiTokens::team_color(team, "panel"));
    box.border[1] = whole(2);
    box.border[2] = whole(2);
    box.border_color = UiTokens::team_color(team, "edge");
    box.radius[1] = whole(8);
    box.radius[2] = whole(8);
    // The last margin equals the line's thickness, keeping the content clear of the line that the
    // draw hook paints; this style has no border of its own for it.
    box.set_content_margins(mpx(YOU_PAD_LEFT), mpx(2), mpx(YOU_PAD_RIGHT), line);
  }
  set_style(box);

  const QColor mute = UiTokens::team_color(team, "mute");
  const QColor light = UiTokens::team_color(team, "light");
  _castle_caption->set_font_color(mute);
  _towers_caption->set_font_color(mute);
  _count->set_font_color(mute);
  _team_label->set_font_color(light);
  _coin_figures->big_font = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  _coin_figures->big_color = UiTokens::TEXT;
  _coin_figures->small_font = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  _coin_figures->small_color = opponent ? mute : light;
  _coin_figures->redraw_figures();
  _castle_figures->big_font = UiTokens::number_font();
  _castle_figures->big_color = UiTokens::TEXT;
  _castle_figures->small_color = mute;
  _castle_figures->redraw_figures();
  // The cast holds because build's divider lambda, which appends to this list, creates ColorRects.
  for (Control* d : std::as_const(_dividers)) static_cast<ColorRect*>(d)->set_color(UiTokens::team_color(team, "edge"));
  // Hidden badges are coloured as well, since a later bind for the same team can show them without
  // painting again.
  for (TowerVad* vad : _vads) {
    vad->edge = UiTokens::team_color(team, "c");
    vad->ink = light;
    vad->queue_redraw();
  }
  queue_redraw();
}

// ---- Binding ------------------------------------------------------------------------

void MobilePlate::bind_state(const MatchStateView& state, const QString& team) {
  // A new own plate is already blue, so binding it to blue skips the repaint and binding it to red
  // recolours it.
  if (team != _painted) paint_team(team);
  _team = team;

  // The full name is kept apart from the label so that a text size change can fit it afresh
  // instead of starting from what the label shows.
  _name_text = PlayerBanner::name_of(state, team);
  UiTokens::fit_name(_name, _name_text, mpx(NAME_SLOT));
  _name->set_font_color(UiTokens::TEXT);
  if (_side == SIDE_OPPONENT) _name->set_horizontal_alignment(Label::ALIGN_RIGHT);
  _team_label->set_text(team.toUpper());
  _count->set_text(CARDS_TEXT.arg(state.hand_size(team)));
  _coin_figures->show_figures(QString::number(state.points(team)), QStringLiteral("/") + PlayerBanner::COIN_CAP);

  const StatusPanel::TeamStructures structures = StatusPanel::structures_of(state, team);
  // Both stay 0 when there is no castle or it has no health value, so the plate then reads 0 and
  // /0; a castle at 18 of 20 reads 18 and /20.
  qint64 health = 0, full = 0;
  if (structures.castle) {
    health = structures.castle->structure.current_health().value_or(0);
    full = structures.castle->structure.max_health().value_or(0);
  }
  _castle_figures->show_figures(QString::number(health), QStringLiteral("/%1").arg(full));

  for (int i = 0; i < 3; ++i) {
    TowerVad* vad = _vads[i];
    const auto it = structures.towers.constFind(LETTERS[i]);
    const bool shown = it != structures.towers.constEnd();
    vad->set_visible(shown);
    // A missing tower's badge keeps the state of its last bind, so that field means something only
    // while the badge is visible.
    if (!shown) continue;
    vad->state = StatusPanel::tower_state(it->structure);
    vad->set_tooltip_text(StatusPanel::tower_tip(team, LETTERS[i], it->structure));
    vad->queue_redraw();
  }

  if (_status) {
    // Readiness matters only in this phase. Outside it the box is hidden and its text and style
    // are left as they were.
    const bool preparation = state.phase_text() == MatchStateView::PREPARATION;
    _status->set_visible(preparation);
    if (preparation) {
      const bool ready = state.ready_teams().contains(team);
      _status_label->set_text(MatchWords::status_text(ready));
      _status_label->set_font_color(MatchWords::status_ink(ready));
      _status->set_style(MatchWords::status_style(ready, team));
    }
  }
}

void MobilePlate::_on_text_size_changed() {
  // Before the first bind there is no name to fit; the figures are redrawn either way.
  if (!_name_text.isEmpty()) UiTokens::fit_name(_name, _name_text, mpx(NAME_SLOT));
  _coin_figures->redraw_figures();
  _castle_figures->redraw_figures();
}

// ---- Inspection -----------------------------------------------------------------------

QString MobilePlate::text_of(const QString& part) const {
  if (part == QLatin1String("name")) return _name->text();
  if (part == QLatin1String("team")) return _team_label->text();
  if (part == QLatin1String("cards")) return _count->text();
  if (part == QLatin1String("coins")) return _coin_figures->shown();
  if (part == QLatin1String("castle")) return _castle_figures->shown();
  // Qt's isVisible is also false when a parent is hidden, so the text is empty then too, as it is
  // on a plate without a status box.
  if (part == QLatin1String("status")) return _status && _status->isVisible() ? _status_label->text() : QString();
  return {};
}

// Returns -1 both for a letter that has no badge, such as "D", and for a badge that is not
// visible, so a stale state is not reported.
int MobilePlate::vad_state(const QString& column) const {
  for (int i = 0; i < 3; ++i)
    if (column == LETTERS[i]) return _vads[i]->isVisible() ? _vads[i]->state : -1;
  return -1;
}
