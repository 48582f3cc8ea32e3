#include "board/BoardCell.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>
#include <utility>

#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/DragDrop.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "state/MatchKeys.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

namespace {

// Marks an old view kept only while it carries a drag.
const char* const LEAVING_META = "leaving";

// Room the stack area leaves inside the cell: the token bases hang below
// their boxes, so the bottom keeps more.
constexpr qreal STACK_MARGIN_SIDE = 4;
constexpr qreal STACK_MARGIN_TOP = 4;
constexpr qreal STACK_MARGIN_BOTTOM = 12;
constexpr qreal COUNTER_INSET = 4;
constexpr int COUNTER_FONT = 12;
constexpr qreal TAG_LIFT = 2;

QColor with_alpha(QColor c, double alpha) {
  c.setAlphaF(float(alpha));
  return c;
}

QColor toward_white(const QColor& c, double share) {
  return QColor::fromRgbF(float(c.redF() + (1 - c.redF()) * share), float(c.greenF() + (1 - c.greenF()) * share),
                          float(c.blueF() + (1 - c.blueF()) * share), float(c.alphaF()));
}

// A dashed outline of `rect`, dashes and gaps `dash` px long.
void dashed_rect(QPainter* painter, const QRectF& rect, const QColor& color, qreal width, qreal dash) {
  QPen pen(color, width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setDashPattern({dash / width, dash / width});
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(rect);
}

// A mark that fills the cell and never takes the pointer.
template <class T>
T* mark(const QString& name, QGraphicsItem* parent) {
  auto* m = new T(parent);
  m->setObjectName(name);
  m->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  m->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  m->set_visible(false);
  return m;
}

StyleBox ring_style(const QColor& fill, const QColor& edge) {
  StyleBox s = StyleBox::flat(fill, 8);
  s.set_border(4, edge);
  return s;
}

StyleBox tag_style(const QColor& fill) {
  StyleBox s = StyleBox::flat(fill, 4);
  s.set_content_margins(6, 1, 6, 1);
  return s;
}

StyleBox counter_style(const QColor& fill, const QColor& edge) {
  StyleBox s = StyleBox::flat(fill, UiTokens::RADIUS_CHIP);
  s.set_border(1, edge);
  s.set_content_margins(5, 0, 5, 1);
  return s;
}

}  // namespace

BoardCell::BoardCell(QGraphicsItem* parent) : Control(parent) {
  // A cell's wash changes only when the state or a drag changes it; cached, it is
  // one picture per frame instead of a translucent fill of the whole cell.
  set_draw_cache(true);
  build_marks();
  auto* drags = &DragDrop::instance();
  connect(drags, &DragDrop::drag_started, this, [this] {
    _drag_active = true;
    apply_fill();
  });
  connect(drags, &DragDrop::drag_ended, this, [this] {
    _drag_active = false;
    apply_fill();
  });
  _drag_active = drags->is_dragging();
}

// The tokens below are freed after this part of the cell, and freeing the
// token being dragged ends the drag: the cell must no longer hear of it.
BoardCell::~BoardCell() { disconnect(&DragDrop::instance(), nullptr, this, nullptr); }

void BoardCell::build_marks() {
  _reach_mark = mark<Control>(QStringLiteral("ReachMark"), this);
  _reach_mark->set_draw_hook([this](QPainter* painter) {
    const QRectF r = _reach_mark->rect();
    if (_reach_attack) painter->fillRect(r, _reach_mark->tinted(with_alpha(UiTokens::RED, 0.25)));
    const QRectF inner = r.adjusted(2, 2, -2, -2);
    if (inner.width() <= 1 || inner.height() <= 1) return;
    if (_reach_move) {
      dashed_rect(painter, inner, _reach_mark->tinted(UiTokens::RED), 3, 8);
    } else if (_reach_attack) {
      painter->setRenderHint(QPainter::Antialiasing, false);
      painter->setPen(QPen(_reach_mark->tinted(with_alpha(UiTokens::RED, 0.5)), 1));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(inner);
    }
  });

  _crowd_mark = mark<Panel>(QStringLiteral("CrowdHighlight"), this);
  _crowd_mark->set_style(ring_style(with_alpha(UiTokens::GOLD, 0.12), UiTokens::GOLD));
  _target_mark = mark<Panel>(QStringLiteral("TargetHighlight"), this);
  _target_mark->set_style(ring_style(with_alpha(UiTokens::RED, 0.22), UiTokens::TARGET));

  // The stack area, where the occupant views stand.
  auto* margin = new MarginContainer(this);
  margin->setObjectName(QStringLiteral("Margin"));
  margin->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  margin->set_margins(STACK_MARGIN_SIDE, STACK_MARGIN_TOP, STACK_MARGIN_SIDE, STACK_MARGIN_BOTTOM);
  _margin = margin;
  auto* box = new VBoxContainer(margin);
  box->setObjectName(QStringLiteral("VBox"));
  box->set_separation(0);
  _stack_root = new Control(box);
  _stack_root->setObjectName(QStringLiteral("StackRoot"));
  _stack_root->set_h_size_flags(SIZE_EXPAND_FILL);
  _stack_root->set_v_size_flags(SIZE_EXPAND_FILL);
  _stack_root->set_mouse_filter(MOUSE_FILTER_IGNORE);
  connect(_stack_root, &Control::resized, this, [this] { _layout_stack(); });

  _counter = new Button(this);
  _counter->setObjectName(QStringLiteral("Counter"));
  _counter->set_focus_mode(FOCUS_NONE);
  _counter->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
  _counter->set_style(Button::STATE_NORMAL, counter_style(with_alpha(UiTokens::BG_POPOVER, 0.88), UiTokens::LINE_CARD));
  _counter->set_style(Button::STATE_HOVER, counter_style(UiTokens::ROW_HOVER, UiTokens::GOLD));
  _counter->set_style(Button::STATE_PRESSED, counter_style(UiTokens::BG_WELL, UiTokens::GOLD));
  _counter->set_style(Button::STATE_HOVER_PRESSED, counter_style(UiTokens::BG_WELL, UiTokens::GOLD));
  _counter->set_style(Button::STATE_DISABLED, counter_style(with_alpha(UiTokens::BG_POPOVER, 0.7), UiTokens::DIVIDER));
  _counter->set_font_color(Button::STATE_NORMAL, UiTokens::TEXT);
  _counter->set_font_color(Button::STATE_HOVER, UiTokens::GOLD_HOVER);
  _counter->set_font_color(Button::STATE_DISABLED, UiTokens::TEXT_DIM);
  UiTokens::set_font(_counter, COUNTER_FONT);
  _counter->set_visible(false);
  connect(_counter, &Button::button_down, this, [this] { activate_stack(); });
  connect(_counter, &Control::minimum_size_changed, this, [this] { resized_event(); });

  _placement_outline = mark<Control>(QStringLiteral("PlacementOutline"), this);
  _placement_outline->set_draw_hook([this](QPainter* painter) {
    const QRectF inner = _placement_outline->rect().adjusted(1.5, 1.5, -1.5, -1.5);
    if (inner.width() <= 1 || inner.height() <= 1) return;
    dashed_rect(painter, inner, _placement_outline->tinted(UiTokens::BLUE), 2, 6);
  });

  _move_mark = mark<Control>(QStringLiteral("MoveMark"), this);
  _move_mark->set_clip_contents(true);
  _move_mark->set_draw_hook([this](QPainter* painter) {
    const QRectF r = _move_mark->rect();
    painter->fillRect(r, _move_mark->tinted(with_alpha(UiTokens::BLUE, 0.35)));
    const QRectF inner = r.adjusted(1.5, 1.5, -1.5, -1.5);
    if (inner.width() <= 1 || inner.height() <= 1) return;
    dashed_rect(painter, inner, _move_mark->tinted(toward_white(UiTokens::BLUE, 0.65)), 2, 6);
  });
  _move_tag = new PanelContainer(_move_mark);
  _move_tag->setObjectName(QStringLiteral("Tag"));
  _move_tag->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _move_tag->set_style(tag_style(UiTokens::BLUE_DEEP));
  _move_label =
      TextStyle{.face = UiTokens::body_font(UiTokens::FONT_BODY_BOLD), .base = TAG_FONT, .ink = UiTokens::TEXT}.label(
          MOVE_HERE, QStringLiteral("Label"), _move_tag);
  connect(_move_tag, &Control::minimum_size_changed, this, [this] { place_move_tag(); });
  connect(_move_mark, &Control::resized, this, [this] { place_move_tag(); });

  // Sizes set above follow the text-size setting from now on.
  UiTokens::adopt_fonts(this);
  apply_cursor();
}

void BoardCell::set_cell(int lane, const QString& column) {
  _lane = lane;
  _column = column;
  apply_fill();
}

QString BoardCell::cell_key(qint64 lane, const QString& column) {
  return QStringLiteral("%1_%2").arg(lane).arg(column);
}

QString BoardCell::cell_name() const {
  return is_castle_cell() ? CASTLE_TEXT.arg(_lane) : QStringLiteral("%1%2").arg(_lane).arg(_column);
}

// --- Binding -------------------------------------------------------------------

void BoardCell::bind_state(const MatchStateView& state) {
  const StructureView structure = state.structure_at(_lane, _column);
  paint_territory(state);
  _entries.clear();
  if (!structure.is_empty()) _entries.append({KIND_STRUCTURE, CardView(), structure});
  for (const CardView& card : state.cards_at(_lane, _column)) _entries.append({KIND_CARD, card, StructureView()});
  rebuild_views();
  // A missing phase leaves dragging on; only a finished match stops it.
  const bool draggable = state.phase() != MatchStateView::GAME_OVER;
  for (Control* view : std::as_const(_views))
    if (auto* occupant = dynamic_cast<CellOccupant*>(view); occupant && !occupant->card_id().isEmpty())
      occupant->set_drag_enabled(draggable);
}

void BoardCell::paint_territory(const MatchStateView& state) {
  QColor wash = WASH_NONE;
  if (!is_castle_cell()) {
    const QString owner = state.territory(key());
    if (owner == Team::BLUE)
      wash = WASH_BLUE;
    else if (owner == Team::RED)
      wash = WASH_RED;
    else if (owner == MatchStateView::CONTESTED)
      wash = WASH_CONTESTED;
  }
  _base_color = wash;
  apply_fill();
}

void BoardCell::apply_fill() {
  QColor fill = _base_color;
  if (_placement_lit)
    fill = with_alpha(UiTokens::BLUE, 0.38);
  else if (_drag_active && !is_castle_cell())
    fill = WASH_DRAG;
  if (fill != _fill) {
    _fill = fill;
    update();
  }
}

void BoardCell::draw(QPainter* painter) {
  if (_fill.alpha() == 0) return;
  painter->fillRect(rect(), tinted(_fill));
}

Control* BoardCell::_make_view(const Entry& entry) {
  Q_UNUSED(entry);
  return nullptr;
}

bool BoardCell::_rebind_view(Control* view, const Entry& before, const Entry& after) {
  Q_UNUSED(view);
  Q_UNUSED(before);
  Q_UNUSED(after);
  return false;
}

void BoardCell::rebuild_views() {
  // The card entries the cell shows, in order.
  QList<Entry> wanted;
  for (const Entry& e : std::as_const(_entries)) {
    if (e.kind != KIND_CARD) continue;
    if (wanted.size() >= FAN_VISIBLE) break;
    wanted.append(e);
  }

  // A view showing the same card in the same place is rebound, not rebuilt:
  // most binds change few cells, and making tokens anew is most of a bind's
  // cost. Only a leading run is kept, so the views stay in stacking order
  // once new ones are added behind them. The token being dragged is never
  // kept: it leaves as below, and a fresh one takes its place.
  DragDrop& drags = DragDrop::instance();
  QList<Control*> kept;
  QList<Entry> kept_shown;
  for (int i = 0; i < wanted.size() && i < _views.size(); ++i) {
    Control* view = _views[i];
    const Entry& before = _shown[i];
    const Entry& after = wanted[i];
    if (before.card.id().isEmpty() || before.card.id() != after.card.id()) break;
    if (drags.is_dragging() && drags.source() == view) break;
    // A token hidden behind a motion's copy is made anew too: the copy
    // follows that token, and a new one ends its part of the motion.
    if (_motion_hidden.contains(before.card.id())) break;
    if (!_rebind_view(view, before, after)) break;
    kept.append(view);
    kept_shown.append(after);
  }

  // Old views go at once from the picture but are freed later: a bind may
  // come from a signal that one of them is still sending.
  for (Control* old : _stack_root->child_controls()) {
    if (kept.contains(old)) continue;
    if (old->property(LEAVING_META).toBool()) continue;
    if (drags.is_dragging() && drags.source() == old) {
      // The token being dragged carries the drag until it is dropped: freeing
      // or hiding it now would end the player's drag because a state arrived.
      // It stays, unseen and out of the views, until the drag ends.
      old->setProperty(LEAVING_META, true);
      old->set_modulate(QColor(255, 255, 255, 0));
      connect(&drags, &DragDrop::drag_ended, old, &QObject::deleteLater);
      continue;
    }
    old->set_visible(false);
    old->setParentItem(nullptr);
    old->deleteLater();
  }
  _views = kept;
  _shown = kept_shown;
  for (qsizetype i = kept.size(); i < wanted.size(); ++i) {
    const Entry& e = wanted[i];
    Control* view = _make_view(e);
    if (!view) continue;
    _stack_root->add_child(view);
    _views.append(view);
    _shown.append(e);
  }
  update_counter();
  _layout_stack();
  apply_selection(selected_card_id);
  apply_hiding();
  apply_cursor();
}

void BoardCell::update_counter() {
  const int count = int(_entries.size());
  _counter->set_text(COUNTER_TEXT.arg(count));
  _counter->set_visible(count > 0);
  _counter->set_disabled(count < STACK_THRESHOLD);
  // A counter that opens nothing is no button: a press on it is a press on the cell.
  _counter->set_mouse_filter(count < STACK_THRESHOLD ? MOUSE_FILTER_IGNORE : MOUSE_FILTER_STOP);
  _counter->set_tooltip_text((count >= STACK_THRESHOLD ? CROWD_TOOLTIP : COUNT_TOOLTIP).arg(count));
  resized_event();
}

void BoardCell::resized_event() {
  // The counter sits in the top right corner at its least size.
  const QSizeF least = _counter->combined_minimum_size();
  _counter->set_rect(QRectF(QPointF(size().width() - least.width() - COUNTER_INSET, COUNTER_INSET), least));
}

// --- Highlights ------------------------------------------------------------------

void BoardCell::set_placement_lit(bool on) {
  _placement_lit = on;
  _placement_outline->set_visible(on);
  apply_fill();
  apply_cursor();
}

void BoardCell::set_move_lit(bool on, const QString& warning) {
  _move_lit = on;
  if (on) {
    _move_label->set_text(warning.isEmpty() ? MOVE_HERE : warning);
    _move_tag->set_style(tag_style(warning.isEmpty() ? UiTokens::BLUE_DEEP : UiTokens::RED_DEEP));
    _move_mark->set_visible(true);
    place_move_tag();
  } else {
    _move_mark->set_visible(false);
  }
  apply_cursor();
}

void BoardCell::place_move_tag() {
  const QSizeF least = _move_tag->combined_minimum_size();
  const QSizeF cell = _move_mark->size();
  _move_tag->set_rect(QRectF(
      QPointF(std::floor((cell.width() - least.width()) / 2), cell.height() - TAG_LIFT - least.height()), least));
}

QString BoardCell::move_tag() const { return _move_mark->isVisibleTo(this) ? _move_label->text() : QString(); }

void BoardCell::set_target_lit(bool on) {
  _target_lit = on;
  _target_mark->set_visible(on);
  apply_cursor();
}

void BoardCell::set_crowd_highlight(bool on) {
  _crowd_lit = on;
  _crowd_mark->set_visible(_crowd_lit || _log_lit);
}

void BoardCell::set_log_highlight(bool on) {
  _log_lit = on;
  _crowd_mark->set_visible(_crowd_lit || _log_lit);
}

void BoardCell::set_reach(bool move, bool attack) {
  _reach_move = move;
  _reach_attack = attack;
  _reach_mark->set_visible(move || attack);
  _reach_mark->queue_redraw();
}

QString BoardCell::reach_look() const {
  if (_reach_move && _reach_attack) return QStringLiteral("both");
  if (_reach_attack) return QStringLiteral("attack");
  if (_reach_move) return QStringLiteral("move");
  return {};
}

void BoardCell::apply_cursor() {
  const Qt::CursorShape shape = _target_lit                   ? Qt::CrossCursor
                                : _placement_lit || _move_lit ? Qt::PointingHandCursor
                                                              : Qt::ArrowCursor;
  set_cursor_shape(shape);
  _counter->set_cursor_shape(shape);
  for (Control* view : std::as_const(_views)) view->set_cursor_shape(shape);
}

// --- Lock, selection and hiding ---------------------------------------------------

void BoardCell::apply_lock(const QString& active_id, const QString& viewer_team) {
  for (int i = 0; i < _views.size(); ++i) {
    auto* occupant = dynamic_cast<CellOccupant*>(_views[i]);
    if (!occupant) continue;
    const Entry entry = _shown.value(i);
    const CardView& card = entry.card;
    const bool locked =
        !active_id.isEmpty() && entry.kind == KIND_CARD && card.team() == viewer_team && card.id() != active_id;
    occupant->set_locked_out(locked);
  }
}

void BoardCell::apply_selection(const QString& card_id) {
  selected_card_id = card_id;
  for (Control* view : std::as_const(_views))
    if (auto* occupant = dynamic_cast<CellOccupant*>(view))
      occupant->set_selected(!card_id.isEmpty() && occupant->card_id() == card_id);
}

void BoardCell::set_reveal_hidden(const QSet<QString>& ids) {
  _reveal_hidden = ids;
  apply_hiding();
}

void BoardCell::set_motion_hidden(const QSet<QString>& ids) {
  _motion_hidden = ids;
  apply_hiding();
}

void BoardCell::reveal_show(const QString& card_id) {
  if (card_id.isEmpty() || !_reveal_hidden.remove(card_id)) return;
  apply_hiding();
}

void BoardCell::apply_hiding() {
  for (Control* view : std::as_const(_views)) {
    auto* occupant = dynamic_cast<CellOccupant*>(view);
    if (!occupant) continue;
    const QString id = occupant->card_id();
    if (id.isEmpty()) continue;
    view->set_visible(!_reveal_hidden.contains(id) && !_motion_hidden.contains(id));
  }
}

QPointF BoardCell::reveal_anchor_global(int index, int count) const {
  Q_UNUSED(index);
  Q_UNUSED(count);
  return global_rect().center();
}

// --- Input and drops --------------------------------------------------------------

void BoardCell::gui_input(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::GraphicsSceneMousePress && type != QEvent::GraphicsSceneMouseDoubleClick) return;
  const Qt::MouseButton button = static_cast<QGraphicsSceneMouseEvent*>(event)->button();
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  event->accept();
  emit cell_pressed(_lane, _column, int(button));
  activate_stack();
}

void BoardCell::activate_stack() {
  if (_entries.size() < STACK_THRESHOLD) return;
  emit stack_activated(_lane, _column);
}

bool BoardCell::request_inspect() {
  activate_stack();
  return true;
}

bool BoardCell::accepts_payload(const QVariant& payload) {
  if (is_castle_cell()) return false;
  return !DragPayload::of(payload).is_empty();
}

void BoardCell::receive_payload(const QVariant& payload) {
  emit card_dropped(_lane, _column, DragPayload::of(payload));
}

void BoardCell::request_select(const DragPayload& payload) {
  const QString id = payload.occupant_id();
  if ((payload.kind != DragPayload::CARD && payload.kind != DragPayload::STRUCTURE) || id.isEmpty()) return;
  emit card_selected(id, payload.team);
}
