/*
 * Shows two overlays for whatever lies under the pointer: a chip naming the board cell and a card
 * with the subject's figures. On each frame refresh takes a point and a control, resolve walks up
 * from that control to find a cell and a subject, describe turns the subject into plain content,
 * and apply shows it once its delay has run out. Pinning replaces the pointer with a fixed control
 * and skips the delays, while a running drag hides everything. The stored keys and start times
 * carry the delays from one frame to the next, so whatever hides the overlays for good must clear
 * the keys too.
 */
#include "panels/HoverCard.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <algorithm>
#include <cmath>

#include "board/BoardCell.h"
#include "board/BoardView.h"
#include "board/DuneholmeArt.h"
#include "board/HoverSubject.h"
#include "board/TinySwordsPack.h"
#include "core/Clock.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "engine/DragDrop.h"
#include "engine/Label.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/GridContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/UnitPanel.h"
#include "state/CardCatalog.h"
#include "state/CardView.h"
#include "state/MatchKeys.h"
#include "state/StructureView.h"
#include "state/Team.h"

namespace {

const QString DOT = QStringLiteral(" \u00b7 ");

QString cap(const QString& text) { return CardCatalog::display_name(text); }

// A stat as the card shows it: whole numbers, "0" when missing, "" when null.
QString stat_text(const QVariantMap& record, const QString& key) {
  if (!record.contains(key)) return QStringLiteral("0");
  const QVariant v = record.value(key);
  if (Rec::is_null(v)) return {};
  if (Rec::is_number(v)) return QString::number(Rec::whole_part(v));
  // A value that is neither number nor text, such as a list, reads as "0", just like a missing
  // one.
  return Rec::is_text(v) ? v.toString() : QStringLiteral("0");
}

// The art pack's portrait of the type in the team's colours, else the
// catalogue's picture; `from_pack` tells which.
QPixmap unit_art(const QString& team, const QString& type, bool* from_pack) {
  // A texture that is not null can still give an empty pixmap, so both are checked before the
  // catalogue picture is used. The flag matters to describe, which mirrors red units only when
  // their art comes from the pack.
  const AtlasTexture pack = TinySwordsPack::card_texture(team, type);
  if (!pack.is_null()) {
    const QPixmap art = pack.pixmap();
    if (!art.isNull()) {
      *from_pack = true;
      return art;
    }
  }
  *from_pack = false;
  return UiTokens::texture(CardCatalog::CARD_ART().value(type));
}

// The caller passes the key so that two face-down cards count as different subjects, and moving
// from one to the other starts the delay again. A cost of -1 means that there is no cost to show.
HoverCard::Content hidden_subject(const QString& key) {
  return {.kind = HoverCard::KIND_HIDDEN,
          .key = key,
          .name = HoverCard::FACE_DOWN,
          .team = QString(),
          .sub = QString(),
          .spent = false,
          .art = QPixmap(),
          .flip = false,
          .cost = -1,
          .stats = {}};
}

// The subject a node offers; false when it offers none.
bool subject_of(const QObject* node, HoverTarget* out) {
  // The node is a QObject and HoverSubject a separate base, hence the dynamic cast. When it fails,
  // out is left untouched, and resolve relies on that while it keeps climbing.
  const auto* subject = dynamic_cast<const HoverSubject*>(node);
  if (!subject) return false;
  *out = subject->hover_subject();
  return true;
}

}  // namespace

HoverCard::HoverCard(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Hover"));
  // The layer is stretched over its whole parent, so it must let the pointer through to the things
  // it describes.
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void HoverCard::entered_scene() {
  // Building waits for a scene because the event filter is installed on it; the flag keeps a
  // second entry from making the widgets twice.
  if (!_built) build();
}

void HoverCard::build() {
  _built = true;
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _chip = new PanelContainer(this);
  _chip->setObjectName(QStringLiteral("CellChip"));
  StyleBox chip_look = UiTokens::chip_style(UiTokens::BG_POPOVER, UiTokens::DIVIDER);
  chip_look.set_content_margins(8, 1, 8, 1);
  _chip->set_style(chip_look);
  _chip->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _chip_label = make_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 15, UiTokens::TEXT);
  _chip_label->setObjectName(QStringLiteral("Label"));
  _chip->add_child(_chip_label);
  _chip->set_visible(false);

  _card = new PanelContainer(this);
  _card->setObjectName(QStringLiteral("StatCard"));
  _card->set_style(card_style());
  _card->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _card->set_visible(false);

  // Frames drive the refresh because pointer events alone would not do: the delays run out while
  // the pointer rests, and the unit beneath it can change without any pointer movement.
  connect(&FrameClock::instance(), &FrameClock::frame, this, [this](double) { refresh(); });
  // The scene's own pointer events give where the pointer is, also for the
  // pointer events a test or a replay sends; the cursor is read only until one came.
  scene()->installEventFilter(this);
}

// Only notes the position and hands the event on, so the scene still handles it as usual. Mouse
// and hover events are different classes, and each group of cases must keep its own cast.
bool HoverCard::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::GraphicsSceneMouseMove:
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseRelease:
      _pointer_seen = true;
      _last_pointer = static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos();
      break;
    case QEvent::GraphicsSceneHoverMove:
    case QEvent::GraphicsSceneHoverEnter:
      _pointer_seen = true;
      _last_pointer = static_cast<QGraphicsSceneHoverEvent*>(event)->scenePos();
      break;
    default: break;
  }
  return Control::eventFilter(watched, event);
}

// ---- Seams -------------------------------------------------------------------------------

HoverCard::Pointer HoverCard::pointer_now() const {
  if (pointer_probe) return pointer_probe();
  Pointer out;
  Viewport* view = Viewport::of(this);
  if (!view || !scene()) return out;
  out.point = _pointer_seen ? _last_pointer : view->mouse_position();
  // Items come topmost first, and the first visible control that does not ignore the mouse wins.
  // Plain graphics items and ignoring controls, among them the chip and the card, are looked
  // through.
  for (QGraphicsItem* item : scene()->items(out.point, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
    auto* control = dynamic_cast<Control*>(item);
    if (!control || control == this || !control->isVisible()) continue;
    if (control->mouse_filter() == MOUSE_FILTER_IGNORE) continue;
    out.control = control;
    break;
  }
  return out;
}

bool HoverCard::dragging() const { return drag_probe ? drag_probe() : DragDrop::instance().is_dragging(); }

// Without a probe, lane and column are written only when the node is a cell, so a caller may pass
// the same variables for one ancestor after another.
bool HoverCard::read_cell(const QObject* node, int* lane, QString* column) const {
  if (cell_probe) return cell_probe(node, lane, column);
  const auto* cell = dynamic_cast<const BoardCell*>(node);
  if (!cell) return false;
  *lane = cell->lane();
  *column = cell->column();
  return true;
}

QSizeF HoverCard::window_size() const {
  if (Viewport* view = Viewport::of(this)) return view->canvas_size();
  return size();
}

// ---- Layer operations ----------------------------------------------------------------------

void HoverCard::pin(Control* control, const QPointF& point, bool above) {
  // The refresh at the end shows the result at once, since a pinned target waits for no delay. A
  // control that is null or not visible resolves to nothing and leaves both overlays hidden.
  _pinned = true;
  _pin_control = control;
  _pin_point = point;
  _pin_above = above;
  refresh();
}

Control* HoverCard::pinned_to() const { return _pinned ? _pin_control.data() : nullptr; }

void HoverCard::unpin() {
  _pinned = false;
  _pin_control = nullptr;
  hide_all();
}

// May run before build, hence the null checks. Clearing the keys makes the next cell and subject
// count as new, so their delays start from zero, and clearing the signature forces the card to be
// filled again.
void HoverCard::hide_all() {
  if (_chip) _chip->set_visible(false);
  if (_card) _card->set_visible(false);
  _cell_key.clear();
  _subject_key.clear();
  _signature.clear();
  _content = {};
}

void HoverCard::refresh() {
  if (!scene() || !_built) return;
  // The order sets the priority: a drag hides even a pinned card, and a pin works even when the
  // layer does not follow the pointer.
  if (dragging()) {
    hide_all();
    return;
  }
  Pointer at;
  if (_pinned) {
    at.control = _pin_control;
    at.point = _pin_point;
  } else if (!follows_pointer) {
    hide_all();
    return;
  } else {
    at = pointer_now();
  }
  apply(resolve(at.control.data(), at.point), at.point);
}

HoverCard::Resolved HoverCard::resolve(Control* control, const QPointF& point) const {
  Resolved out;
  if (!control || !control->isVisible()) return out;
  MatchStateView state;
  if (state_source) state = state_source();

  HoverTarget raw;
  bool found = false;
  Control* cell = nullptr;
  int lane = 0;
  QString column;
  // The nearest ancestor that offers a subject wins, while the climb goes on until a cell is
  // found. A unit drawn inside a cell thus gives the stat card, and the cell around it gives the
  // chip.
  for (QGraphicsItem* item = control; item; item = item->parentItem()) {
    auto* node = dynamic_cast<Control*>(item);
    if (!node) continue;
    if (!found) found = subject_of(node, &raw);
    if (read_cell(node, &lane, &column)) {
      cell = node;
      break;
    }
    // This ends the climb before any cell further out is read, so entries in the inspector can
    // show a stat card but no chip.
    if (node->inherits("StackInspector")) break;
  }

  if (cell) {
    QString name = cell_title(state, lane, column);
    if (raw.kind == HoverTarget::CARD) {
      if (state.card(raw.card_id).is_spent()) name += SPENT_SUFFIX;
    }
    out.cell_name = name;
    out.cell_rect = cell->global_rect();
    // A structure is looked up by position only when no control on the way offered a subject, so a
    // unit standing on the cell goes first.
    if (!found && board_source) {
      if (const BoardView* board = board_source()) {
        const QString key = board->structure_key_at_point(point, lane, column);
        if (!key.isEmpty()) raw = HoverTarget::structure(key);
      }
    }
  }
  // A target that matched nothing is described as empty content, whose empty key tells apply to
  // hide the card.
  out.subject = describe(raw, state);
  return out;
}

// The key joins title and position, for example "3B|120,80". A cell that scrolls, or whose title
// gains the spent suffix, therefore counts as new: the chip hides and its delay starts over. If
// the delay were 200 ms and the cell were entered at 1000, the chip would appear on the first
// frame at or after 1200.
void HoverCard::apply(const Resolved& target, const QPointF& point) {
  const QString& cell_name = target.cell_name;
  const QRectF& cell_rect = target.cell_rect;
  const QString cell_key =
      cell_name.isEmpty() ? QString() : QStringLiteral("%1|%2,%3").arg(cell_name).arg(cell_rect.x()).arg(cell_rect.y());
  const qint64 now = Clock::now();
  if (cell_key != _cell_key) {
    _cell_key = cell_key;
    _cell_since = now;
    _chip->set_visible(false);
  }
  if (cell_key.isEmpty()) {
    _chip->set_visible(false);
  } else if (_pinned || now - _cell_since >= UiTokens::hover_chip_ms()) {
    _chip_label->set_text(cell_name);
    place_chip(cell_rect);
    _chip->set_visible(true);
  }

  const Content& subject = target.subject;
  const QString& key = subject.key;
  // The key says whose card this is and restarts the delay; the signature further down says what
  // the card reads and only triggers a refill. A unit falling from 5/8 to 4/8 health keeps its
  // key, so the open card changes in place unless its key changes too.
  if (key != _subject_key) {
    _subject_key = key;
    _subject_since = now;
    _card->set_visible(false);
    _signature.clear();
  }
  if (key.isEmpty()) {
    _card->set_visible(false);
    _content = {};
    return;
  }
  if (!_pinned && now - _subject_since < UiTokens::hover_card_ms()) return;

  QStringList stats;
  for (const QStringList& slot : subject.stats) stats << slot.join(QLatin1Char(','));
  // Covers the texts that fill_card draws. A new field shown on the card has to be added here as
  // well, or an open card would go on showing the old value.
  const QString signature = QStringList{key,
                                        subject.name,
                                        subject.sub,
                                        subject.spent ? QStringLiteral("true") : QStringLiteral("false"),
                                        QString::number(subject.cost),
                                        stats.join(QLatin1Char(';'))}
                                .join(QLatin1Char('|'));
  if (signature != _signature) {
    _signature = signature;
    _content = subject;
    // The kept copy only answers card_content; the picture itself is handed to the widget through
    // subject.
    _content.art = QPixmap();
    // The old content is deleted at once, not later, because place_card measures the card a few
    // lines below and must not count it.
    for (Control* child : _card->child_controls()) delete child;
    _card->set_size({0, 0});
    fill_card(_card, subject);
  }
  // Runs on every refresh, also when the content is unchanged, so the card follows the pointer.
  place_card(point);
  _card->set_visible(true);
}

// ---- Placing ---------------------------------------------------------------------------------

QPointF HoverCard::clamp_to(const QPointF& at, const QSizeF& item, const QSizeF& window) {
  const double m = SCREEN_MARGIN;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. With a margin of 8 and a window 800 wide, an item of 300 asked for at 600 lands at
  // 492; an item of 900 would have a bound of -108, so 8 is used and it sticks out at the far
  // side.
  const double x = std::clamp(at.x(), m, std::max(m, window.width() - item.width() - m));
  const double y = std::clamp(at.y(), m, std::max(m, window.height() - item.height() - m));
  return {std::floor(x), std::floor(y)};
}

void HoverCard::place_chip(const QRectF& cell) {
  // The size is settled before the position because centring depends on it: a chip 60 wide over a
  // cell centred at 200 starts at 170.
  const QSizeF size = _chip->combined_minimum_size();
  _chip->set_size(size);
  const QPointF at(cell.center().x() - size.width() / 2, cell.top() + CHIP_INSET);
  _chip->set_global_position(clamp_to(at, size, window_size()));
}

void HoverCard::place_card(const QPointF& point) {
  const QSizeF size = _card->combined_minimum_size();
  _card->set_size(size);
  const QSizeF window = window_size();
  // The card goes below and right of the point by default. With a gap of 20 down, a margin of 8, a
  // window 600 high and a card 100 high, a pointer at 500 would put the bottom edge at 620, past
  // 592. The card then moves above the pointer, to 500 - 10 - 100 = 390.
  QPointF at = point + CURSOR_GAP;
  if (_pinned && _pin_above)
    at.setY(point.y() - CURSOR_GAP.y() / 2 - size.height());
  else if (at.y() + size.height() > window.height() - SCREEN_MARGIN)
    at.setY(point.y() - CURSOR_GAP.y() / 2 - size.height());
  // The sideways flip is separate from the vertical one, so both happen near the lower right
  // corner. The clamp afterwards deals with a card that fits on neither side.
  if (at.x() + size.width() > window.width() - SCREEN_MARGIN) at.setX(point.x() - CURSOR_GAP.x() - size.width());
  _card->set_global_position(clamp_to(at, size, window));
}

// ---- Accessors -------------------------------------------------------------------------------

bool HoverCard::chip_visible() const { return _chip && _chip->isVisible(); }

QString HoverCard::chip_text() const { return chip_visible() ? _chip_label->text() : QString(); }

bool HoverCard::card_visible() const { return _card && _card->isVisible(); }

// While a new subject waits for its delay, _content still holds the previous one, so it is given
// out only when the card shows. Its art is empty, since apply drops it.
HoverCard::Content HoverCard::card_content() const { return card_visible() ? _content : Content(); }

// ---- Descriptions ------------------------------------------------------------------------------

QString HoverCard::cell_title(const MatchStateView& state, int lane, const QString& column) {
  // A cell with a column is titled like "3B". Without one it is a tile: "Tile 5", followed by the
  // owner's castle when a structure with a team stands there.
  if (!column.isEmpty()) return QStringLiteral("%1%2").arg(lane).arg(column);
  const QString team = state.structure_at(lane, QString()).team();
  if (team.isEmpty()) return QStringLiteral("Tile %1").arg(lane);
  return QStringLiteral("Tile %1 \u00b7 %2 castle").arg(lane).arg(cap(team));
}

QString HoverCard::state_note(const CardView& card, const MatchStateView& state) {
  // The third entry of the chip names its kind; a shorter list gives no note. Each note brings its
  // own leading dot, so describe can append it directly.
  const QStringList chip = UnitPanel::state_chip(state, card);
  const QString kind = chip.size() > 2 ? chip.at(2) : QString();
  if (kind == UnitPanel::CHIP_ENGAGED)
    return QStringLiteral(" \u00b7 engaged by %1").arg(UnitPanel::unit_name(UnitPanel::engaged_holder(state, card)));
  if (kind == UnitPanel::CHIP_WATCHING) return QStringLiteral(" \u00b7 watching, fires once");
  if (kind == UnitPanel::CHIP_FIRED) return QStringLiteral(" \u00b7 watched, fired");
  return {};
}

// Ids that the state does not know are passed over, and if none remain the note just says
// shielded. A knight at 2B and a unit of unknown type at 3C give "shielded by Knight 2B, Unit 3C".
QString HoverCard::shield_note(const MatchStateView& state, const StructureView& structure) {
  if (!structure.is_shielded()) return {};
  QStringList names;
  for (const QString& id : structure.shielded_by()) {
    const CardView view = state.card(id);
    if (view.is_empty()) continue;
    const QString type = view.card_type();
    names << QStringLiteral("%1 %2%3")
                 .arg(type.isEmpty() ? QStringLiteral("Unit") : cap(type))
                 .arg(view.lane())
                 .arg(view.column());
  }
  if (names.isEmpty()) return QStringLiteral(" \u00b7 shielded");
  return QStringLiteral(" \u00b7 shielded by ") + names.join(QStringLiteral(", "));
}

// A unit without a known type gets no figures at all. Attack, movement and range come from the
// unit's own stats when it has them, else from the catalogue, but health is read from the card
// record as current/maximum, such as "5/8".
HoverCard::StatSlots HoverCard::card_stat_slots(const CardView& view) {
  const QVariantMap& card = view.record();
  const QString type = view.card_type();
  if (type.isEmpty()) return {};
  const QVariantMap stats = view.has_stats() ? view.stats() : CardCatalog::card_stats(type);
  const QVariant current = card.value(MatchKeys::CURRENT_HEALTH);
  const QString hp = Rec::is_null(current) ? QString()
                                           : QStringLiteral("%1/%2").arg(stat_text(card, MatchKeys::CURRENT_HEALTH),
                                                                         stat_text(card, MatchKeys::MAX_HEALTH));
  return {{QStringLiteral("ATK"), stat_text(stats, MatchKeys::ATTACK)},
          {QStringLiteral("HP"), hp},
          {QStringLiteral("MOVE"), stat_text(stats, MatchKeys::MOVEMENT)},
          {QStringLiteral("RANGE"), stat_text(stats, MatchKeys::RANGE)}};
}

// The empty third slot stands where a unit has its movement, so range keeps the same place in the
// grid. Health values that are absent count as 0.
HoverCard::StatSlots HoverCard::structure_stat_slots(const StructureView& view) {
  const QVariantMap stats = CardCatalog::structure_stats(view.structure_type());
  const QString hp = QStringLiteral("%1/%2").arg(view.current_health().value_or(0)).arg(view.max_health().value_or(0));
  return {{QStringLiteral("ATK"), stat_text(stats, MatchKeys::ATTACK)},
          {QStringLiteral("HP"), hp},
          {QString(), QString()},
          {QStringLiteral("RANGE"), stat_text(stats, MatchKeys::RANGE)}};
}

// Turns a target into content, and gives empty content when the card, structure or type cannot be
// found. The key prefixes keep a unit, a structure and a hand card with the same id apart.
HoverCard::Content HoverCard::describe(const HoverTarget& raw, const MatchStateView& state) {
  const QString& kind = raw.kind;
  if (kind == HoverTarget::CARD) {
    const QString& id = raw.card_id;
    const CardView view = state.card(id);
    if (view.is_empty()) return {};
    const QString type = view.card_type();
    // Hides all but the fact that a card lies here; the id goes only into the key.
    if (type.isEmpty()) return hidden_subject(QStringLiteral("card:") + id);
    const QString team = view.team();
    bool from_pack = false;
    const QPixmap art = unit_art(team, type, &from_pack);
    const QString defending = view.defensive_stance() ? QStringLiteral(" \u00b7 defending, hits back") : QString();
    const QString sub = QStringLiteral("%1 \u00b7 %2%3%4%5")
                            .arg(cap(team))
                            .arg(view.lane())
                            .arg(view.column(), defending, state_note(view, state));
    return {.kind = KIND_UNIT,
            .key = QStringLiteral("card:") + id,
            .name = cap(type),
            .team = team,
            .sub = sub,
            .spent = view.is_spent(),
            .art = art,
            .flip = team == Team::RED && from_pack,
            .cost = -1,
            .stats = card_stat_slots(view)};
  }
  if (kind == HoverTarget::STRUCTURE) {
    const QString& key = raw.target_id;
    if (key.isEmpty()) return {};
    const QMap<QString, StructureView> all = state.structures();
    if (!all.contains(key)) return {};
    const StructureView view = all.value(key);
    const QString column = view.column();
    const QString place = column.isEmpty() ? QStringLiteral("tile %1").arg(view.lane())
                                           : QStringLiteral("%1%2").arg(view.lane()).arg(column);
    // Destruction takes the place of the shield note, so a fallen structure is not also called
    // shielded.
    const QString tail = view.is_destroyed() ? QStringLiteral(" \u00b7 destroyed") : shield_note(state, view);
    return {.kind = KIND_STRUCTURE,
            .key = QStringLiteral("structure:") + key,
            .name = cap(view.structure_type()),
            .team = view.team(),
            .sub = QStringLiteral("%1 \u00b7 %2").arg(cap(view.team()), place + tail),
            .spent = false,
            .art = DuneholmeArt::structure_art(view).pixmap(),
            .flip = false,
            .cost = -1,
            .stats = structure_stat_slots(view)};
  }
  if (kind == HoverTarget::HAND) {
    const QString& type = raw.card_type;
    if (type.isEmpty()) return {};
    const QString& team = raw.team;
    bool from_pack = false;
    const QPixmap art = unit_art(team, type, &from_pack);
    // A card in hand has no current health yet, so its figures come from the catalogue alone and
    // HP is a single number taken from the defense value. This is also the branch that sets a real
    // cost.
    const QVariantMap stats = CardCatalog::card_stats(type);
    auto number = [&](const QString& field) { return QString::number(Rec::whole_part(stats.value(field))); };
    const StatSlots table{{QStringLiteral("ATK"), number(MatchKeys::ATTACK)},
                          {QStringLiteral("HP"), number(MatchKeys::DEFENSE)},
                          {QStringLiteral("MOVE"), number(MatchKeys::MOVEMENT)},
                          {QStringLiteral("RANGE"), number(MatchKeys::RANGE)}};
    return {.kind = KIND_HAND,
            .key = QStringLiteral("hand:%1:%2").arg(team, type),
            .name = cap(type),
            .team = team,
            .sub = QStringLiteral("In hand"),
            .spent = false,
            .art = art,
            .flip = team == Team::RED && from_pack,
            .cost = int(Rec::whole_part(stats.value(MatchKeys::POINTS))),
            .stats = table};
  }
  if (kind == HoverTarget::HIDDEN) return hidden_subject(QStringLiteral("hand-hidden"));
  return {};
}

// ---- The card's look ---------------------------------------------------------------------------

StyleBox HoverCard::card_style() {
  StyleBox look = UiTokens::chip_style(UiTokens::BG_POPOVER, UiTokens::LINE_PANEL);
  look.set_radius(UiTokens::RADIUS_PANEL);
  look.set_content_margins(12, 10, 12, 12);
  look.shadow_color = QColor::fromRgbF(0, 0, 0, 0.45f);
  look.shadow_size = 6;
  return look;
}

Label* HoverCard::make_label(const QString& text, const QFont& font, int base, const QColor& color) {
  return TextStyle{.face = font, .base = base, .ink = color}.label(text);
}

VBoxContainer* HoverCard::fill_card(PanelContainer* card, const Content& subject) {
  auto* column = new VBoxContainer(card);
  column->setObjectName(QStringLiteral("VBox"));
  column->set_separation(10);
  const QString& kind = subject.kind;
  // A face-down subject gets its name only and returns before the width is set, so its card can
  // shrink to the text.
  if (kind == KIND_HIDDEN) {
    Label* name = make_label(subject.name, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), UiTokens::FONT_SIZE,
                             UiTokens::TEXT_DIM);
    name->setObjectName(QStringLiteral("Name"));
    column->add_child(name);
    return column;
  }
  column->set_custom_minimum_size({CARD_WIDTH, 0});
  const bool red = subject.team == Team::RED;

  auto* header = new HBoxContainer(column);
  header->setObjectName(QStringLiteral("Header"));
  header->set_separation(10);

  auto* portrait = new PanelContainer(header);
  portrait->setObjectName(QStringLiteral("Portrait"));
  StyleBox frame = StyleBox::flat(red ? UiTokens::BG_ART_RED : UiTokens::BG_ART, UiTokens::RADIUS_CARD);
  frame.set_border(UiTokens::BORDER, UiTokens::LINE_CARD);
  frame.set_content_margins(3, 3, 3, 3);
  portrait->set_style(frame);
  portrait->set_clip_contents(true);
  portrait->set_custom_minimum_size({PORTRAIT, PORTRAIT});
  portrait->set_v_size_flags(SIZE_SHRINK_CENTER);
  portrait->set_mouse_filter(MOUSE_FILTER_IGNORE);
  auto* art = new TextureRect(portrait);
  art->setObjectName(QStringLiteral("Art"));
  art->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  // A structure is shown whole. Other pictures cover the square and may run over its edges, which
  // is why the portrait clips its contents.
  art->set_stretch_mode(kind == KIND_STRUCTURE ? TextureRect::STRETCH_KEEP_ASPECT_CENTERED
                                               : TextureRect::STRETCH_KEEP_ASPECT_COVERED);
  art->set_nearest(true);
  art->set_flip_h(subject.flip);
  art->set_texture(subject.art);

  auto* title = new VBoxContainer(header);
  title->setObjectName(QStringLiteral("Title"));
  title->set_separation(0);
  title->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  title->set_h_size_flags(SIZE_EXPAND_FILL);
  auto add = [title](Label* label, const QString& name) {
    label->setObjectName(name);
    title->add_child(label);
  };
  add(make_label(subject.name, UiTokens::display_font(400), 19, red ? UiTokens::RED_TEXT : UiTokens::BLUE_TEXT),
      QStringLiteral("Name"));
  add(make_label(subject.sub, UiTokens::body_font(UiTokens::FONT_BODY), 15, UiTokens::TEXT_DIM), QStringLiteral("Sub"));
  if (subject.spent)
    add(make_label(SPENT_LINE, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 15, UiTokens::TEXT_MUTE),
        QStringLiteral("Spent"));
  const int cost = subject.cost;
  // Zero is a real cost and is drawn as "Cost 0"; only a negative one leaves the line out.
  if (cost >= 0)
    add(make_label(QStringLiteral("Cost %1").arg(cost), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 15,
                   UiTokens::GOLD),
        QStringLiteral("Cost"));

  auto* grid = new GridContainer(column);
  grid->setObjectName(QStringLiteral("Grid"));
  grid->set_columns(2);
  grid->set_h_separation(6);
  grid->set_v_separation(6);
  // Two columns turn the four slots into ATK and HP above MOVE and RANGE. A slot without a caption
  // still adds a blank cell, as otherwise RANGE would slide into its place.
  for (const QStringList& slot : subject.stats) {
    const QString caption = slot.value(0);
    Control* cell = nullptr;
    if (caption.isEmpty()) {
      cell = new Control();
      cell->setObjectName(QStringLiteral("Blank"));
      cell->set_mouse_filter(MOUSE_FILTER_IGNORE);
    } else {
      cell = UnitPanel::stat_cell(caption, slot.value(1));
    }
    cell->set_h_size_flags(SIZE_EXPAND_FILL);
    grid->add_child(cell);
  }
  return column;
}
