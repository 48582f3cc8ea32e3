#include "panels/UnitsPanel.h"

#include <QGraphicsSceneMouseEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "board/TinySwordsPack.h"
#include "core/BidiText.h"
#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/NodePath.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/GridContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/PanelText.h"
#include "panels/PlayerBanner.h"
#include "panels/PortraitWell.h"
#include "state/CardCatalog.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

namespace {

QColor team_ink(const QString& team) { return team == Team::RED ? UiTokens::RED_TEXT : UiTokens::BLUE_TEXT; }

// How many of a team's cards can act for certain (`can_act` the boolean true).
}  // namespace

// ---- Static operations ------------------------------------------------------------------------

QList<CardView> UnitsPanel::ordered_units(const MatchStateView& state, const QString& viewer_team) {
  QList<CardView> units;
  for (const CardView& card : state.cards())
    if (card.team() == viewer_team) units << card;
  std::stable_sort(units.begin(), units.end(), [](const CardView& a, const CardView& b) {
    if (a.is_spent() != b.is_spent()) return !a.is_spent();
    if (a.lane() != b.lane()) return a.lane() < b.lane();
    if (a.column() != b.column()) return a.column() < b.column();
    return a.id() < b.id();
  });
  return units;
}

QString UnitsPanel::done_text(const CardView& unit) {
  if (unit.has_defended()) return QStringLiteral("Defending \u00b7 hits back");
  if (unit.has_watched() && unit.watching()) return QStringLiteral("Watching \u00b7 fires once");
  if (unit.has_watched()) return QStringLiteral("Watched \u00b7 fired");
  if (unit.has_moved() && unit.has_attacked()) return QStringLiteral("Done \u00b7 moved, attacked");
  if (unit.has_attacked()) return QStringLiteral("Done \u00b7 attacked");
  if (unit.has_moved()) return QStringLiteral("Done \u00b7 moved");
  return QStringLiteral("Done");
}

QPixmap UnitsPanel::portrait_texture(const QString& team, const QString& card_type) {
  return TinySwordsPack::card_art(team, card_type);
}

bool UnitsPanel::portrait_flipped(const QString& team, const QString& card_type) {
  return team == Team::RED && !TinySwordsPack::card_texture(team, card_type).is_null();
}

QString UnitsPanel::row_name(const QString& card_id) { return QStringLiteral("Unit_") + NodePath::safe_name(card_id); }

QString UnitsPanel::done_tooltip(const CardView& card) { return done_text(card) + QLatin1Char('\n') + DONE_TIP; }

QString UnitsPanel::hint_text(int can_act) { return can_act <= 0 ? HINT_NONE : HINT_SOME.arg(can_act); }

QString UnitsPanel::reach_hint_text() { return REACH_HINT.arg(Keybinds::cap_text(REACH_ACTION)); }

// ---- The panel -------------------------------------------------------------------------------

UnitsPanel::UnitsPanel(QGraphicsItem* parent) : MarginContainer(parent) {
  setObjectName(QStringLiteral("Units"));
  set_mouse_filter(MOUSE_FILTER_STOP);
}

void UnitsPanel::entered_scene() {
  if (!_built) build();
}

void UnitsPanel::build() {
  _built = true;
  // Tighter above and below than the other panels: so the list's window
  // holds two whole rows of units at the standard text size.
  set_margins(16, EDGE_Y, 16, EDGE_Y);
  auto* column = new VBoxContainer(this);
  column->setObjectName(QStringLiteral("VBox"));
  column->set_separation(COLUMN_GAP);

  auto* header = new HBoxContainer(column);
  header->setObjectName(QStringLiteral("Header"));
  header->set_separation(12);
  _title =
      PanelText::label(QStringLiteral("Title"), UiTokens::display_font(400), TITLE_PX, UiTokens::BLUE_TEXT, header);
  _title->set_v_size_flags(SIZE_SHRINK_CENTER);
  _reach = PanelText::label(QStringLiteral("ReachHint"), PanelText::body(), REACH_PX, UiTokens::TEXT_MUTE, header);
  _reach->set_v_size_flags(SIZE_SHRINK_CENTER);
  _reach->set_text(reach_hint_text());
  _reach->set_visible(false);
  _hint = PanelText::label(QStringLiteral("Hint"), PanelText::body(), UiTokens::FONT_SIZE, UiTokens::TEXT_DIM, header);
  _hint->set_h_size_flags(SIZE_EXPAND_FILL);
  _hint->set_v_size_flags(SIZE_SHRINK_CENTER);
  _hint->set_horizontal_alignment(Label::ALIGN_RIGHT);
  _hint->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  // Rows the window cannot hold are named here, so a player sees at once
  // that the list goes on; the link scrolls to them.
  _more = new Button(QString(), header);
  _more->setObjectName(QStringLiteral("More"));
  _more->set_v_size_flags(SIZE_SHRINK_CENTER);
  _more->set_cursor_shape(Qt::PointingHandCursor);
  _more->set_focus_mode(FOCUS_NONE);
  for (int s = 0; s < Button::STATE_COUNT; ++s) _more->set_style(Button::State(s), StyleBox());
  _more->set_text_font(PanelText::bold());
  UiTokens::set_font(_more, MORE_PX);
  _more->set_font_color(Button::STATE_NORMAL, UiTokens::BLUE_TEXT);
  _more->set_font_color(Button::STATE_HOVER, UiTokens::TEXT_SOFT);
  _more->set_font_color(Button::STATE_PRESSED, UiTokens::TEXT);
  _more->set_font_color(Button::STATE_HOVER_PRESSED, UiTokens::TEXT);
  _more->set_visible(false);
  connect(_more, &Button::pressed, this, &UnitsPanel::on_more_pressed);

  _scroll = new ScrollContainer(column);
  _scroll->setObjectName(QStringLiteral("Scroll"));
  _scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  // As high as the rows it holds whole (fit_window), from the top.
  _scroll->set_v_size_flags(SIZE_SHRINK_BEGIN);
  // A bar a player notices: the list often holds more rows than its window.
  _scroll->set_bar_colors(UiTokens::BG_WELL, UiTokens::TEXT_MUTE);
  _scroll->set_bar_width(BAR_WIDTH);
  connect(_scroll, &ScrollContainer::scrolled, this, &UnitsPanel::update_more);
  connect(_scroll, &Control::resized, this, &UnitsPanel::defer_more);
  _grid = new GridContainer(_scroll);
  _grid->setObjectName(QStringLiteral("Grid"));
  _grid->set_columns(COLUMNS);
  _grid->set_h_separation(GRID_GAP);
  _grid->set_v_separation(GRID_GAP);
  _grid->set_h_size_flags(SIZE_EXPAND_FILL);
  connect(_grid, &Control::resized, this, &UnitsPanel::defer_more);

  _empty =
      PanelText::label(QStringLiteral("Empty"), PanelText::body(), UiTokens::FONT_SIZE, UiTokens::TEXT_MUTE, column);
  _empty->set_text(NO_UNITS);
  _empty->set_visible(false);

  if (SettingsStore* store = SettingsStore::node())
    connect(store, &SettingsStore::changed, this, &UnitsPanel::on_setting_changed);
  // After the resize is over, so the new minimums do not feed back into it.
  connect(this, &Control::resized, this, &UnitsPanel::defer_more);
  connect(this, &Control::resized, this,
          [this] { FrameClock::instance().defer_once(this, "fit_rows", [this] { fit_rows(); }); });
}

void UnitsPanel::bind(const MatchStateView& match, const QString& viewer_team) {
  if (!_built) return;
  const MatchStateView& state = match;
  const QString turn = match.current_turn();
  _read_only = turn != viewer_team;
  if (_read_only) {
    _title->set_text(TITLE_OTHER.arg(BidiText::isolate(PlayerBanner::name_of(state, turn))));
    _title->set_font_color(team_ink(turn));
    _hint->set_text(QString());
  } else {
    _title->set_text(TITLE_OWN);
    _title->set_font_color(team_ink(viewer_team));
    _hint->set_text(hint_text(PlayerBanner::can_act_count(state, viewer_team)));
  }
  _reach->set_text(reach_hint_text());
  _reach->set_visible(match.has_enemy_reach() && !Keybinds::cap_text(REACH_ACTION).isEmpty());

  const QList<CardView> units = ordered_units(state, viewer_team);
  QList<QVariantMap> records;
  for (const CardView& card : units) records << card.record();
  // A refresh comes with every snapshot; rows made from the same records
  // stay, and so does the player's scroll.
  if (_has_rows && records == _rows_of && _read_only == _rows_read_only) {
    fit_rows();
    defer_more();
    return;
  }
  _has_rows = true;
  _rows_of = records;
  _rows_read_only = _read_only;
  for (Control* old : _grid->child_controls()) {
    _grid->remove_child(old);
    old->deleteLater();
  }
  _empty->set_visible(units.isEmpty());
  _scroll->set_visible(!units.isEmpty());
  for (const CardView& card : units) _grid->add_child(unit_row(card));
  fit_rows();
  _scroll->set_scroll({0, 0});
  defer_more();
}

Control* UnitsPanel::unit_row(const CardView& unit) {
  const CardView& card = unit;
  const QString id = unit.id();
  const QString team = unit.team();
  const QString type = unit.card_type();
  const bool spent = unit.is_spent();

  auto* row = new PanelContainer();
  row->setObjectName(row_name(id));
  row->set_h_size_flags(SIZE_EXPAND_FILL);
  row->set_mouse_filter(_read_only ? MOUSE_FILTER_IGNORE : MOUSE_FILTER_PASS);
  row->set_cursor_shape(_read_only ? Qt::ArrowCursor : Qt::PointingHandCursor);
  StyleBox look;
  look.bg_color = UiTokens::BG_WELL;
  look.set_border(2, UiTokens::DIVIDER);
  look.set_radius(UiTokens::RADIUS_CARD);
  look.set_content_margins(6, 6, 10, 6);
  row->set_style(look);
  if (!_read_only) {
    QPointer<UnitsPanel> self(this);
    connect(row, &Control::gui_event, this, [self, id, team](QEvent* event) {
      if (!self || self->_read_only || event->type() != QEvent::GraphicsSceneMousePress) return;
      if (static_cast<QGraphicsSceneMouseEvent*>(event)->button() != Qt::LeftButton) return;
      event->accept();
      emit self->unit_picked(id, team);
    });
  }

  auto* line = new HBoxContainer(row);
  line->setObjectName(QStringLiteral("Line"));
  line->set_separation(LINE_GAP);

  auto* portrait = new PortraitWell(line);
  portrait->set_frame(StyleBox::flat(team == Team::RED ? UiTokens::BG_ART_RED : UiTokens::BG_ART, 6));
  portrait->set_custom_minimum_size({PORTRAIT, PORTRAIT});
  portrait->set_v_size_flags(SIZE_SHRINK_CENTER);
  portrait->set_art(portrait_texture(team, type), portrait_flipped(team, type), spent);

  auto* names = new VBoxContainer(line);
  names->setObjectName(QStringLiteral("Names"));
  names->set_separation(0);
  names->set_h_size_flags(SIZE_EXPAND_FILL);
  names->set_v_size_flags(SIZE_SHRINK_CENTER);
  Label* name = PanelText::label(QStringLiteral("Name"), PanelText::bold(), NAME_PX, UiTokens::TEXT, names);
  name->set_text(type.isEmpty() ? HIDDEN : CardCatalog::display_name(type));
  Label* cell = PanelText::label(QStringLiteral("Cell"), PanelText::body(), CELL_PX, UiTokens::TEXT_MUTE, names);
  cell->set_text(QStringLiteral("%1%2").arg(unit.lane()).arg(unit.column()));

  const auto now = unit.current_health();
  const auto full = unit.max_health();
  Label* health = PanelText::label(QStringLiteral("Health"), PanelText::bold(), HEALTH_PX, UiTokens::TEXT, line);
  health->set_v_size_flags(SIZE_SHRINK_CENTER);
  health->set_text(now ? QStringLiteral("%1/%2").arg(*now).arg(full.value_or(0)) : QString());
  if (now && full && *now < *full) health->set_font_color(UiTokens::RED_TEXT);

  if (spent) {
    Label* done = PanelText::label(QStringLiteral("Done"), PanelText::bold(), DONE_PX, UiTokens::TEXT_MUTE, line);
    done->set_text(done_text(card));
    // The tooltip starts with the line itself, so what the unit did reads
    // in full however the row is laid out.
    done->set_tooltip_text(done_tooltip(card));
    done->set_mouse_filter(MOUSE_FILTER_PASS);
    done->set_v_size_flags(SIZE_SHRINK_CENTER);
    // In a narrow column the done line wraps beside the health rather than
    // being cut (fit_rows gives it the room its row has left).
    done->set_autowrap(Label::AUTOWRAP_WORD);
  }
  return row;
}

QSizeF UnitsPanel::minimum_size() const {
  // The context panel gives the list its width; the rows are fitted to it
  // (fit_rows), so what they hold never widens the panel.
  const QMarginsF m = margins();
  return {m.left() + m.right(), MarginContainer::minimum_size().height()};
}

void UnitsPanel::fit_rows() {
  if (!_grid || size().width() <= 0) return;
  const QMarginsF m = margins();
  const qreal inner = size().width() - m.left() - m.right();
  struct Fit {
    PanelContainer* row;
    Label* done;
    qreal others;  // the row's width without its done line
  };
  QList<Fit> fits;
  qreal need = 0;  // the widest row with its done line's longest word
  for (Control* c : _grid->child_controls()) {
    auto* row = qobject_cast<PanelContainer*>(c);
    if (!row) continue;
    auto* done = row->find_as<Label>(QStringLiteral("Line/Done"));
    auto* line = row->find_as<Control>(QStringLiteral("Line"));
    if (!done || !line) {
      fits << Fit{row, nullptr, 0};
      continue;
    }
    const QMarginsF pad = row->style().content_margins();
    qreal others = pad.left() + pad.right();
    int parts = 0;
    for (Control* part : line->child_controls()) {
      if (!part->isVisibleTo(line)) continue;
      ++parts;
      if (part != done) others += part->combined_minimum_size().width();
    }
    others += LINE_GAP * std::max(0, parts - 1);
    qreal word = 0;
    for (const QString& w : done->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
      word = std::max(word, qreal(UiTokens::text_width(w, done->text_font(), done->font_size())));
    need = std::max(need, others + word);
    fits << Fit{row, done, others};
  }
  // Three columns while a done line can wrap between its words in them; in
  // a narrow panel or at a large text size, fewer and wider ones, so that no
  // word of it is cut.
  int columns = COLUMNS;
  const auto width_of = [inner](int n) { return std::max(0.0, std::floor((inner - GRID_GAP * (n - 1)) / n)); };
  while (columns > 1 && width_of(columns) < need) --columns;
  _grid->set_columns(columns);
  const qreal column = width_of(columns);
  for (const Fit& fit : fits) {
    // Every column as wide as the others.
    fit.row->set_custom_minimum_size({column, 0});
    if (!fit.done) continue;
    const qreal whole = UiTokens::text_width(fit.done->text(), fit.done->text_font(), fit.done->font_size());
    fit.done->set_custom_minimum_size({std::clamp(column - fit.others, 1.0, std::max(1.0, whole)), 0});
  }
}

void UnitsPanel::_on_text_size_changed() { fit_rows(); }

void UnitsPanel::on_setting_changed(const QString& key) {
  if (!_built || key != REACH_ACTION) return;
  _reach->set_text(reach_hint_text());
  // A hint hidden here shows again only at the next binding, which knows the state.
  if (Keybinds::cap_text(REACH_ACTION).isEmpty()) _reach->set_visible(false);
}

int UnitsPanel::hidden_rows(int side) const {
  if (!_grid || !_scroll || !_scroll->isVisibleTo(this)) return 0;
  const qreal top = _scroll->scroll().y();
  const qreal bottom = top + _scroll->size().height();
  int count = 0;
  for (Control* row : _grid->child_controls()) {
    const qreal y = row->position().y();
    const qreal end = y + row->size().height();
    if (side > 0 ? end > bottom + 0.5 : y < top - 0.5) ++count;
  }
  return count;
}

void UnitsPanel::defer_more() {
  FrameClock::instance().defer_once(this, "update_more", [this] { update_more(); });
}

void UnitsPanel::fit_window() {
  Control* header = _title ? _title->parent_control() : nullptr;
  if (!_grid || !_scroll || !header || size().height() <= 0) return;
  const QMarginsF m = margins();
  const qreal room = std::floor(size().height() - m.top() - m.bottom() - header->size().height() - COLUMN_GAP);
  // The window ends under the last row it holds whole: a row is in view or
  // out of it, never cut in half, and the link above counts the others.
  qreal window = room;
  qreal last = 0;
  qreal whole = 0;
  for (Control* row : _grid->child_controls()) {
    const qreal bottom = row->position().y() + row->size().height();
    last = std::max(last, bottom);
    if (bottom <= room + 0.5) whole = std::max(whole, bottom);
  }
  if (last > room + 0.5 && whole > 0) window = whole;
  if (std::abs(_scroll->custom_minimum_size().height() - window) > 0.5) _scroll->set_custom_minimum_size({0, window});
  if (!_grid->child_controls().isEmpty())
    _scroll->set_wheel_step(_grid->child_controls().first()->size().height() + GRID_GAP);
}

void UnitsPanel::update_more() {
  if (!_more) return;
  fit_window();
  const int below = hidden_rows(1);
  const int above = hidden_rows(-1);
  // All the units out of sight, the arrow the way the link scrolls.
  _more->set_text((below > 0 ? MORE_BELOW : MORE_ABOVE).arg(below + above));
  _more->set_visible(below > 0 || above > 0);
}

void UnitsPanel::on_more_pressed() {
  // One grid row at a time, towards the units not in view.
  const qreal pitch =
      _grid->child_controls().isEmpty() ? 0 : _grid->child_controls().first()->size().height() + GRID_GAP;
  const qreal step = hidden_rows(1) > 0 ? pitch : -pitch;
  _scroll->set_scroll({0, _scroll->scroll().y() + step});
  update_more();
}

bool UnitsPanel::reach_hint_visible() const { return _reach && _reach->isVisibleTo(this); }

QString UnitsPanel::title() const { return _title ? _title->text() : QString(); }

QString UnitsPanel::hint() const { return _hint ? _hint->text() : QString(); }

QString UnitsPanel::empty_text() const { return _empty && _empty->isVisibleTo(this) ? _empty->text() : QString(); }

QStringList UnitsPanel::row_names() const {
  QStringList out;
  if (!_grid) return out;
  for (Control* c : _grid->child_controls()) out << c->objectName();
  return out;
}
