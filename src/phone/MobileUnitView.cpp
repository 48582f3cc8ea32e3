/*
 * Presents one unit with its actions as tiles and turns presses on them into `action_pressed`.
 * `bind` keeps copies of the state and card, fills the texts, works out which tiles are enabled
 * and repaints; taps and the arm timer then work from those copies until the next `bind`. A press
 * runs from `Tile::gui_input` to `tap`, which emits at once for Move and Attack but sends a stance
 * through `arm` first, so that only a second tap before `disarm` emits it. `_armed` and
 * `_shown_off` hold this interaction and steer both the tiles and the strip, so a change to either
 * needs a `refresh_look` to become visible.
 */
#include "phone/MobileUnitView.h"

#include <QPainter>
#include <algorithm>

#include "core/FrameClock.h"
#include "core/Timer.h"
#include "engine/Label.h"
#include "engine/TextureRect.h"
#include "engine/layout/GridContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/PlayerBanner.h"
#include "panels/UnitPanel.h"
#include "panels/UnitsPanel.h"
#include "phone/MobileShell.h"
#include "phone/PhoneKit.h"
#include "state/CardCatalog.h"
#include "state/CardStatsView.h"

namespace {

// Raises only the first letter and leaves the rest, so "defend" gives "Defend"; an empty word
// stays empty.
QString capital(const QString& word) { return word.left(1).toUpper() + word.mid(1); }

QString tiles_word(qint64 n) { return n == 1 ? QStringLiteral("tile") : QStringLiteral("tiles"); }

// The desktop panel's palette of a tile: Move and Attack have their own,
// the two stances share one.
QString palette_of(const QString& which) {
  if (which == UnitPanel::MOVE || which == UnitPanel::ATTACK) return which;
  return UnitPanel::PALETTE_STANCE;
}

}  // namespace

// ---- Tile ------------------------------------------------------------------------------------

MobileUnitView::Tile::Tile(MobileUnitView* owner, const QString& which_, const QString& title_, const QString& kind_,
                           QGraphicsItem* parent)
    : PanelContainer(parent), which(which_), title(title_), kind(kind_), view(owner) {
  // The object name is built from the action's key, so "defend" becomes "DefendTile"; renaming a
  // key renames the tile for any lookup by name.
  setObjectName(capital(which) + QStringLiteral("Tile"));
  set_custom_minimum_size({0, MobileShell::mpx(TILE_H)});
  set_h_size_flags(SIZE_EXPAND_FILL);
  set_mouse_filter(MOUSE_FILTER_STOP);
  PhoneKit::tile_labels(this, title, &_name, &_sub);
  _name->set_clip_text(true);
}

void MobileUnitView::Tile::gui_input(QEvent* event) {
  PanelContainer::gui_input(event);
  // Acts on the press, not the release. The press must not be handled twice, since a second `tap`
  // on a stance counts as its confirmation.
  if (PhoneKit::left_press(event) && view) view->tap(which);
}

void MobileUnitView::Tile::draw(QPainter* painter) {
  PanelContainer::draw(painter);
  // `armed()` is empty while no stance waits, which matches no tile's key, so the border shows
  // only on the armed tile.
  if (!view || view->armed() != which) return;
  const double line_w = MobileShell::mpx(DRAIN_W);
  const double half = line_w / 2;
  // The pen straddles its path, so the path is moved in by half the line width (1.25 of the 2.5
  // mock px) to keep the whole stroke inside the tile. The corner radius shrinks by the same
  // amount to stay concentric with the tile's edge, and is held at 0 or more.
  const QRectF box = QRectF(QPointF(0, 0), size()).adjusted(half, half, -half, -half);
  const double radius = std::max(0.0, MobileShell::mpx(PhoneKit::RADIUS) - half);
  const QList<QPointF> line = PlayerBanner::drain_line(box, radius, view->drain_fraction());
  // A polyline needs two points; a border that has drained away gives nothing to draw.
  if (line.size() < 2) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  QPen pen(tinted(UiTokens::GOLD), line_w);
  // A flat cap ends the stroke exactly at the drain's end point; a square or round cap would run
  // past it and show more time than is left.
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter->setPen(pen);
  painter->drawPolyline(line.constData(), int(line.size()));
  painter->restore();
}

// ---- The view --------------------------------------------------------------------------------

MobileUnitView::MobileUnitView(QGraphicsItem* parent) : VBoxContainer(parent) {
  setObjectName(QStringLiteral("UnitView"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  _arm_timer = new Timer(this);
  _arm_timer->setObjectName(QStringLiteral("ArmTimer"));
  _arm_timer->set_one_shot(true);
  _arm_timer->set_wait_time(PlayerBanner::ARM_SECONDS);
  // An unconfirmed stance lapses here: when the time runs out the stance is dropped and no action
  // is emitted.
  connect(_arm_timer, &Timer::timeout, this, [this] { disarm(); });
  // `build` must come before the two calls below, which use the strip and the tiles it creates.
  build();
  apply_metrics(GAP, STRIP_PAD);
  refresh_look();
}

void MobileUnitView::build() {
  const PhoneKit::Head head = PhoneKit::card_head(this);
  head.portrait->set_style(StyleBox::flat(UiTokens::BG_ART, PhoneKit::whole(PhoneKit::RADIUS)));
  _art = head.art;
  _name = head.name;
  HBoxContainer* name_row = head.name_row;
  auto* cell = new PanelContainer(name_row);
  cell->setObjectName(QStringLiteral("Cell"));
  cell->set_style(PhoneKit::chip_box());
  cell->set_v_size_flags(SIZE_SHRINK_CENTER);
  cell->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _cell = PhoneKit::label(QStringLiteral("Label"), PhoneKit::bold(), 12, CELL_INK, cell);
  _cell->set_vertical_alignment(Label::ALIGN_MIDDLE);
  // The empty spacer takes the spare width of the name row, which pushes the state slot to the
  // row's right end.
  auto* spacer = new Control(name_row);
  spacer->setObjectName(QStringLiteral("Spacer"));
  spacer->set_h_size_flags(SIZE_EXPAND_FILL);
  spacer->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _state_slot = new HBoxContainer(name_row);
  _state_slot->setObjectName(QStringLiteral("State"));
  _state_slot->set_v_size_flags(SIZE_SHRINK_CENTER);
  _state_slot->set_mouse_filter(MOUSE_FILTER_IGNORE);

  PhoneKit::stat_chips(head.info, &_chip_values);

  auto grid = [this](const QString& name) {
    auto* g = new GridContainer(this);
    g->setObjectName(name);
    g->set_columns(2);
    g->set_h_separation(PhoneKit::whole(TILE_GAP));
    g->set_v_separation(PhoneKit::whole(TILE_GAP));
    g->set_mouse_filter(MOUSE_FILTER_IGNORE);
    return g;
  };

  _act_label = PhoneKit::label(QStringLiteral("ActLabel"), PhoneKit::spaced_bold(), 11, UiTokens::TEXT_MUTE, this);
  _act_label->set_text(SECTION_ACT);
  _acts = grid(QStringLiteral("Acts"));
  _stance_label =
      PhoneKit::label(QStringLiteral("StanceLabel"), PhoneKit::spaced_bold(), 11, UiTokens::TEXT_MUTE, this);
  _stance_label->set_text(SECTION_STANCE);
  _stances = grid(QStringLiteral("Stances"));

  for (const UnitPanel::Action& action : UnitPanel::ACTIONS()) {
    // Any kind other than `KIND_ACT` lands in the stance grid. The order of `ACTIONS` also sets
    // the order of the tiles within each grid.
    GridContainer* home = action.kind == UnitPanel::KIND_ACT ? _acts : _stances;
    _tiles << new Tile(this, action.which, action.title, action.kind, home);
  }

  _strip = PhoneKit::strip(this, UiTokens::TEXT_MUTE, &_strip_text);
  _strip->set_v_size_flags(SIZE_EXPAND_FILL);
}

void MobileUnitView::bind(const MatchStateView& state, const QString& viewer, const CardView& card, bool move_armed,
                          bool attack_armed) {
  const QString id = card.id();
  // Another unit must not inherit a waiting stance, or the next tap would confirm it for the wrong
  // card. A fresh `bind` of the same unit keeps the armed stance, its running timer and a shown
  // reason.
  if (!_bound || id != _card_id) {
    _shown_off.clear();
    disarm();
  }
  // The fields are stored before anything below is filled in, because `cell_text`,
  // `fill_state_slot` and `action_enabled` read them and not the arguments.
  _bound = true;
  _state = state;
  _viewer = viewer;
  _card = card;
  _card_id = id;
  _move_armed = move_armed;
  _attack_armed = attack_armed;
  // A card without a team is shown with the viewer's team, which picks its portrait and flip.
  _team = card.team().isEmpty() ? viewer : card.team();

  const QString type = card.card_type();
  _name->set_text(type.isEmpty() ? HIDDEN_NAME : CardCatalog::display_name(type));
  _cell->set_text(cell_text());
  _art->set_texture(UnitsPanel::portrait_texture(_team, type));
  _art->set_flip_h(UnitsPanel::portrait_flipped(_team, type));

  const CardStatsView stats = card.stat_values();
  QString health;
  // Without a current health the chip stays blank. Without a maximum the current value stands in
  // for it, so a health of 5 reads "5/5".
  if (const auto now = card.current_health())
    health = QStringLiteral("%1/%2").arg(*now).arg(card.max_health().value_or(*now));
  // The order here must be the order in which `stat_chips` filled `_chip_values`, and there must
  // be a value for every chip, since the loop below pairs them by index.
  const QStringList values{QString::number(stats.attack()), health, QString::number(stats.movement()),
                           QString::number(stats.range())};
  for (int i = 0; i < _chip_values.size(); ++i) _chip_values[i]->set_text(values[i]);

  fill_state_slot();

  for (Tile* tile : _tiles) {
    if (tile->which == UnitPanel::MOVE)
      tile->sub = move_sub(card);
    else if (tile->which == UnitPanel::ATTACK)
      tile->sub = attack_sub(card);
    else
      tile->sub.clear();
    tile->sub_label()->set_text(tile->sub);
  }
  // `tile_of` is used unchecked here, so `ACTIONS` must keep a Watch entry. Hiding the tile also
  // makes `tap` refuse it.
  tile_of(UnitPanel::WATCH)->set_visible(UnitPanel::watch_offered(state));
  // `enabled` is a stored result that `paint_tile` reads, so it has to be renewed after the state
  // and card change and before the repaint.
  for (Tile* tile : _tiles) tile->enabled = action_enabled(tile->which);
  // The new state may forbid a stance that was waiting for its second tap; it is dropped so that
  // the border does not go on draining on a disabled tile.
  if (!_armed.isEmpty() && !action_enabled(_armed)) disarm();
  fit();
  refresh_look();
}

void MobileUnitView::fill_state_slot() {
  // The old controls are taken out at once because `deleteLater` waits for the event loop. Until
  // then they would still stand beside the new chip, and `state_text` could read the old label.
  for (Control* old : _state_slot->child_controls()) {
    _state_slot->remove_child(old);
    old->deleteLater();
  }
  // A spent unit shows the done note in place of its state chip, so this test comes first.
  if (_card.is_spent()) {
    Label* note = PhoneKit::label(QStringLiteral("Label"), PhoneKit::bold(), 12, UiTokens::TEXT_MUTE, _state_slot);
    note->set_text(DONE_NOTE);
    note->set_tooltip_text(UnitsPanel::done_text(_card));
    note->set_mouse_filter(MOUSE_FILTER_PASS);
    return;
  }
  const QStringList chip = UnitPanel::state_chip(_state, _card);
  // A usable chip has exactly three entries: the text, the tooltip and the key of its look. With
  // any other count the slot stays empty.
  if (chip.size() != 3) return;
  const UnitPanel::ChipLook look = UnitPanel::chip_look(chip[2]);
  auto* pill = new PanelContainer(_state_slot);
  pill->setObjectName(QStringLiteral("Chip"));
  StyleBox box = StyleBox::flat(look.fill, PhoneKit::whole(10));
  box.set_border(PhoneKit::whole(1), look.border);
  box.set_content_margins(MobileShell::mpx(8), 0, MobileShell::mpx(8), 0);
  pill->set_style(box);
  pill->set_tooltip_text(chip[1]);
  pill->set_mouse_filter(MOUSE_FILTER_PASS);
  Label* label = PhoneKit::label(QStringLiteral("Label"), PhoneKit::bold(), 12, look.ink, pill);
  label->set_text(chip[0]);
  label->set_vertical_alignment(Label::ALIGN_MIDDLE);
}

// ---- Rules (all the desktop panel's) ----------------------------------------------------------

bool MobileUnitView::action_enabled(const QString& which) const {
  // A card the state no longer holds (no id) offers nothing, whatever its
  // empty record would pass.
  if (!_bound || _card_id.isEmpty()) return false;
  // Move and Attack get the turn check here because their rules take only the card; the stance
  // rules are handed the state and the viewer.
  const bool turn = _state.current_turn() == _viewer;
  if (which == UnitPanel::MOVE) return turn && UnitPanel::move_enabled(_card);
  if (which == UnitPanel::ATTACK) return turn && UnitPanel::attack_enabled(_card);
  if (which == UnitPanel::DEFEND) return UnitPanel::defend_enabled(_state, _card, _viewer);
  if (which == UnitPanel::WATCH) return UnitPanel::watch_enabled(_state, _card, _viewer);
  return false;
}

QString MobileUnitView::why_off(const QString& which) const {
  if (action_enabled(which)) return {};
  const QString reason = _bound ? UnitPanel::why_off(_state, _card, _viewer, which) : QString();
  // An action that is off thus always yields some text, even before the first `bind` or when the
  // desktop rule names no reason.
  return reason.isEmpty() ? NOT_AVAILABLE : reason;
}

QString MobileUnitView::move_sub(const CardView& card) {
  if (card.has_moved()) return QStringLiteral("done");
  const qint64 movement = card.stat_values().movement();
  // The word follows the number: 1 gives "1 tile", while 0 and 3 give "0 tiles" and "3 tiles".
  return QStringLiteral("%1 %2").arg(movement).arg(tiles_word(movement));
}

QString MobileUnitView::attack_sub(const CardView& card) {
  if (card.has_attacked()) return QStringLiteral("done");
  return QStringLiteral("range %1").arg(card.stat_values().range());
}

// ---- Taps and the stance ----------------------------------------------------------------------

bool MobileUnitView::tap(const QString& which) {
  Tile* tile = tile_of(which);
  // Visibility is asked relative to this view, so a hidden Watch tile is refused while a tap still
  // works if the view itself lies in a hidden parent.
  if (!tile || !tile->isVisibleTo(this)) return false;
  if (!action_enabled(which)) {
    // `disarm` also clears `_shown_off`, so the new reason has to be stored after it.
    disarm();
    _shown_off = which;
    refresh_look();
    return true;
  }
  _shown_off.clear();
  if (tile->kind == UnitPanel::KIND_STANCE) {
    // Only a second tap on the same stance confirms. Tapping Watch while Defend is armed moves the
    // arming to Watch and gives it the full time.
    if (_armed == which) {
      // Disarming comes before the signal, so a slot that runs at once, perhaps calling `bind`,
      // finds no stance still waiting.
      disarm();
      emit action_pressed(which);
    } else {
      arm(which);
    }
    return true;
  }
  disarm();
  emit action_pressed(which);
  return true;
}

void MobileUnitView::arm(const QString& which) {
  _armed = which;
  _frozen = false;
  // Starting again resets the time to the full `ARM_SECONDS`, also when the arming moves from one
  // stance to the other.
  _arm_timer->start(PlayerBanner::ARM_SECONDS);
  // The hook is kept when the arming moves between stances; connecting again would call `on_frame`
  // twice a frame and lose the handle to the first connection.
  if (!_frame_hook) _frame_hook = connect(&FrameClock::instance(), &FrameClock::frame, this, [this] { on_frame(); });
  refresh_look();
}

void MobileUnitView::on_frame() {
  // Only the armed tile needs a repaint each frame, as its `draw` reads `drain_fraction` anew.
  if (Tile* tile = tile_of(_armed)) tile->update();
}

bool MobileUnitView::disarm() {
  const bool was = !_armed.isEmpty();
  _armed.clear();
  _shown_off.clear();
  _arm_timer->stop();
  _frozen = false;
  // Without an armed stance nothing moves, so the frame hook is cut. The handle is emptied as
  // well, because `arm` connects only when it tests false.
  if (_frame_hook) disconnect(_frame_hook);
  _frame_hook = {};
  if (_strip) refresh_look();
  return was;
}

bool MobileUnitView::press_disarms(const QPointF& at) {
  auto on_tile = [&](const QString& which) {
    const Tile* tile = tile_of(which);
    return tile && tile->isVisible() && tile->global_rect().contains(at);
  };
  // With no stance armed, a press can at most clear a shown reason. The result stays false, since
  // it reports only a dropped stance.
  if (_armed.isEmpty()) {
    if (!_shown_off.isEmpty() && !on_tile(_shown_off)) {
      _shown_off.clear();
      refresh_look();
    }
    return false;
  }
  // A press on the armed tile is left alone so that `tap` can take it as the confirmation;
  // disarming here would make that tap arm the stance afresh.
  if (on_tile(_armed)) return false;
  disarm();
  return true;
}

double MobileUnitView::drain_fraction() const {
  if (_armed.isEmpty()) return 0;
  const double left = _frozen ? _frozen_left : _arm_timer->time_left();
  // The clamp keeps the border's share within 0 to 1 whatever time is reported.
  return std::clamp(left / PlayerBanner::ARM_SECONDS, 0.0, 1.0);
}

bool MobileUnitView::freeze_stance(const QString& which, double fraction) {
  if (which != _armed) {
    // Only an enabled stance can be frozen; Move and Attack act at once and have no drain to show.
    if (!action_enabled(which) || tile_of(which) == nullptr || tile_of(which)->kind != UnitPanel::KIND_STANCE)
      return false;
    arm(which);
  }
  // The floor of 0.01 seconds leaves a sliver of time even for a fraction of 0. A fraction of 0.5
  // stores half of `ARM_SECONDS`, which `drain_fraction` turns back into 0.5.
  _frozen_left = std::max(0.01, PlayerBanner::ARM_SECONDS * std::clamp(fraction, 0.0, 1.0));
  // Standing still: the time left is kept aside and the timer never runs out.
  _arm_timer->stop();
  // Set after `arm`, which resets the flag. While it is set, `drain_fraction` reads `_frozen_left`
  // and not the stopped timer.
  _frozen = true;
  refresh_look();
  return true;
}

// ---- Fit and paint ----------------------------------------------------------------------------

void MobileUnitView::apply_metrics(double gap, double strip_pad) {
  set_separation(PhoneKit::whole(gap));
  _strip->set_style(PhoneKit::strip_box(strip_pad));
  _strip->update_minimum_size();
}

void MobileUnitView::fit() {
  // Measuring starts from the roomy metrics each time. Measured with the tight ones, a card that
  // only fits when tight would seem to fit and flip back on the next call.
  apply_metrics(GAP, STRIP_PAD);
  _tight = false;
  // The extra 0.5 lets a height that exceeds the room by a fraction through rounding still count
  // as fitting.
  if (combined_minimum_size().height() > MobileShell::mpx(ROOM_H) + 0.5) {
    apply_metrics(TIGHT_GAP, TIGHT_STRIP_PAD);
    _tight = true;
  }
}

void MobileUnitView::_on_text_size_changed() { fit(); }

bool MobileUnitView::lit(const QString& which) const {
  // An aim flag from the match screen does not light a tile whose action is off, for instance when
  // the turn has passed.
  if (!action_enabled(which)) return false;
  if (which == _armed) return true;
  if (which == UnitPanel::MOVE) return _move_armed;
  if (which == UnitPanel::ATTACK) return _attack_armed;
  return false;
}

void MobileUnitView::refresh_look() {
  for (Tile* tile : _tiles) paint_tile(tile);
  paint_strip();
  // A reason shown after a tap may take the strip's second line, which the
  // room must still hold.
  fit();
}

void MobileUnitView::paint_tile(Tile* tile) {
  const UnitPanel::Paint& colours = UnitPanel::paint_of(palette_of(tile->which));
  const bool is_lit = lit(tile->which);
  // A lit stance fills with its own dark blue; the drain shows over it.
  const bool stance = tile->kind == UnitPanel::KIND_STANCE;
  // Only the fill changes for a lit stance; a lit Move or Attack tile keeps the fill of its
  // palette.
  const PhoneKit::TilePaint paint{stance && is_lit ? STANCE_ON_BG : colours.fill, colours.border, colours.accent,
                                  colours.glow};
  PhoneKit::paint_tile(tile, tile->name_label(), tile->sub_label(), tile->enabled, is_lit, paint);
  tile->update();
}

void MobileUnitView::paint_strip() {
  QString text = STRIP_IDLE;
  QColor ink = UiTokens::TEXT_MUTE;
  QString tip;
  const qint64 movement = _card.stat_values().movement();
  // The first case that holds wins: an armed stance, then the reason for a tapped tile that is
  // off, then an aimed move, an aimed attack, and last a block on the whole unit. If none applies,
  // the idle line stays.
  if (!_armed.isEmpty()) {
    const bool defend = _armed == UnitPanel::DEFEND;
    text = QStringLiteral("%1: %2 \u00b7 ends your turn. %3")
               .arg(capital(_armed), defend ? UnitPanel::DEFEND_LINE : UnitPanel::WATCH_LINE, CONFIRM);
    ink = UiTokens::TEXT_SOFT;
    tip = defend ? UnitPanel::DEFEND_TIP : UnitPanel::WATCH_TIP;
  } else if (!_shown_off.isEmpty()) {
    text = QStringLiteral("%1: %2").arg(capital(_shown_off), why_off(_shown_off));
    ink = UiTokens::RED_TEXT;
  } else if (_move_armed && action_enabled(UnitPanel::MOVE)) {
    text = QStringLiteral("Move: up to %1 %2 along its lane.").arg(movement).arg(tiles_word(movement));
    ink = UiTokens::TEXT_SOFT;
    tip = UnitPanel::MOVE_TIP;
  } else if (_attack_armed && action_enabled(UnitPanel::ATTACK)) {
    text = QStringLiteral("Attack: %1").arg(UnitPanel::attack_line(_card));
    ink = UiTokens::TEXT_SOFT;
    tip = UnitPanel::ATTACK_TIP;
  } else if (_bound) {
    // A blocked unit says why every tile is off without a tap.
    const QString reason = UnitPanel::why_off(_state, _card, _viewer, UnitPanel::DEFEND);
    // Defend's reason stands for the whole unit only in these three cases: it is not the viewer's
    // turn, the unit is spent, or another unit is acting. Any other reason may concern Defend
    // alone, so it waits for a tap on that tile.
    const bool blocked = _state.current_turn() != _viewer || _card.is_spent() || reason == UnitPanel::OTHER_ACTING;
    if (blocked && !reason.isEmpty()) {
      text = reason;
      ink = UiTokens::RED_TEXT;
    }
  }
  _strip_text->set_text(text);
  _strip_text->set_font_color(ink);
  _strip->set_tooltip_text(tip);
}

// ---- Inspection -------------------------------------------------------------------------------

MobileUnitView::Tile* MobileUnitView::tile_of(const QString& which) const {
  for (Tile* tile : _tiles)
    if (tile->which == which) return tile;
  return nullptr;
}

QString MobileUnitView::sub_text(const QString& which) const {
  const Tile* tile = tile_of(which);
  return tile ? tile->sub : QString();
}

QString MobileUnitView::name_text() const { return _name->text(); }

QString MobileUnitView::cell_text() const {
  // A negative lane is shown as 0, so lane -1 with column "B" reads "0B", and lane 3 reads "3B".
  const qint64 lane = std::max<qint64>(0, _card.lane());
  return QString::number(lane) + _card.column();
}

QStringList MobileUnitView::chip_values() const {
  QStringList out;
  for (const Label* value : _chip_values) out << value->text();
  return out;
}

QString MobileUnitView::state_text() const {
  for (Control* c : _state_slot->child_controls()) {
    // The done note is a label placed directly in the slot, while a state chip holds its label
    // inside a pill, so both shapes are tried.
    if (auto* label = qobject_cast<Label*>(c)) return label->text();
    if (auto* label = c->find_as<Label>(QStringLiteral("Label"))) return label->text();
  }
  return {};
}

QString MobileUnitView::strip_text() const { return _strip_text->text(); }

QString MobileUnitView::strip_tooltip() const { return _strip->tooltip_text(); }

QColor MobileUnitView::strip_ink() const { return _strip_text->font_color(); }

QStringList MobileUnitView::section_texts() const { return {_act_label->text(), _stance_label->text()}; }
