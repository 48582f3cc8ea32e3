/*
 * Shows both teams' lost cards in two columns, the viewer's own first. State and viewer are stored
 * by bind_state(), which may run before or after the sheet enters a scene: build() makes the frame
 * once and fills it from whatever is stored, and later binds go straight to rebuild(). A rebuild
 * throws both columns away and makes them anew through column(), then has the sheet refitted.
 * rows_for() reads the result back through the node names given there.
 */
#include "panels/DiscardPanel.h"

#include "board/TinySwordsPack.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/TextureRect.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/CardsTable.h"
#include "panels/PanelText.h"
#include "panels/PlayerBanner.h"
#include "panels/SheetButtons.h"
#include "state/CardCatalog.h"
#include "state/CardCountView.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

DiscardRow::DiscardRow(const QString& team, const QString& card_type, QGraphicsItem* parent)
    : HBoxContainer(parent), _team(team), _type(card_type) {
  setObjectName(CardCatalog::display_name(card_type));
  // The row takes mouse events itself, so it can act as the hover subject for its team and type.
  set_mouse_filter(MOUSE_FILTER_STOP);
}

HoverTarget DiscardRow::hover_subject() const { return HoverTarget::hand(_team, _type); }

DiscardPanel::DiscardPanel(QGraphicsItem* parent) : VBoxContainer(parent) {
  setObjectName(QStringLiteral("DiscardPile"));
  set_separation(18);
}

void DiscardPanel::entered_scene() {
  if (!_built) build();
}

void DiscardPanel::build() {
  _built = true;
  _columns = new HBoxContainer(this);
  _columns->setObjectName(QStringLiteral("Columns"));
  _columns->set_separation(COLUMN_GAP);
  auto* actions = new HBoxContainer(this);
  actions->setObjectName(QStringLiteral("Actions"));
  actions->set_alignment(BoxContainer::ALIGNMENT_END);
  actions->add_child(CardsTable::close_button(this, [this] { emit close_pressed(); }));
  // Comes last because it fills _columns, and it picks up a state bound before the sheet was
  // built.
  rebuild();
}

void DiscardPanel::bind_state(const MatchStateView& state, const QString& viewer) {
  // Any value but red becomes blue, so rebuild() can take the opposite team as the second column
  // and never shows one team twice.
  _viewer = viewer == Team::RED ? Team::RED : Team::BLUE;
  _state = state;
  // Before build() there is no _columns to fill; the stored state waits for it.
  if (_built) rebuild();
}

void DiscardPanel::rebuild() {
  // Deleted at once, not with deleteLater(), so no old column lingers under the same name when
  // rows_for() searches. Pointers to earlier rows or labels are invalid after this.
  for (Control* child : _columns->child_controls()) delete child;
  const QString other = _viewer == Team::BLUE ? Team::RED : Team::BLUE;
  _columns->add_child(column(_viewer));
  _columns->add_child(column(other));
  // A bind after the sheet was shown changes its height: the sheet follows.
  SheetButtons::refit_sheet(this);
}

// Returns a box without a parent, which rebuild() adds to _columns. The losses are gathered before
// any label is made, because the title above the rows already needs their total.
Control* DiscardPanel::column(const QString& team) {
  const QColor ink = team == Team::RED ? UiTokens::PARCHMENT_RED : UiTokens::PARCHMENT_BLUE;
  auto* box = new VBoxContainer();
  box->setObjectName(CardCatalog::display_name(team));
  box->set_separation(ROW_GAP);
  box->set_h_size_flags(SIZE_EXPAND_FILL);

  const QMap<QString, CardCountView> mine = _state.card_counts(team);
  QStringList lost_types;
  qint64 total = 0;
  // Walking ORDER gives the rows the catalog's order; the map itself would sort by key.
  for (const QString& type : CardCatalog::ORDER) {
    const qint64 lost = mine.value(type).lost();
    // Types without losses get no row and add nothing: losses of 2, 0 and 1 make two rows and a
    // total of 3.
    if (lost <= 0) continue;
    lost_types << type;
    total += lost;
  }

  const QFont& bold = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  const QString tail = QStringLiteral(" \u00b7 %1 LOST").arg(total);
  const QString name = PlayerBanner::person(_state, team, _viewer).toUpper();
  // The count is measured first and the name gets what is left, so a long name is shortened while
  // the count stays whole. If the tail takes 80 units, the name has COLUMN_WIDTH − 80. Measuring
  // uses the title's own font and size, otherwise the cut would not match what is drawn.
  const double room = COLUMN_WIDTH - UiTokens::text_width(tail, bold, UiTokens::font_px(TITLE_FONT));
  const QString fitted = UiTokens::cut_to_width(name, &bold, UiTokens::font_px(TITLE_FONT), room);
  Label* title = PanelText::sheet_label(QStringLiteral("Title"), fitted + tail, bold, TITLE_FONT, ink);
  // Only a shortened name needs the full text as a tooltip.
  if (fitted != name) {
    title->set_tooltip_text(name + tail);
    title->set_mouse_filter(MOUSE_FILTER_PASS);
  }
  box->add_child(title);
  auto* rule = new ColorRect(UiTokens::PARCHMENT_RULE, box);
  rule->setObjectName(QStringLiteral("Rule"));
  rule->set_custom_minimum_size({0, 2});

  // The column ends here with its title, rule and one caption. It holds no DiscardRow, so
  // rows_for() returns an empty list for it.
  if (lost_types.isEmpty()) {
    box->add_child(PanelText::sheet_label(QStringLiteral("Empty"), NOTHING_LOST,
                                          UiTokens::body_font(UiTokens::FONT_BODY), CAPTION_FONT,
                                          UiTokens::PARCHMENT_CAPTION));
    return box;
  }
  for (const QString& type : lost_types) {
    const CardCountView entry = mine.value(type);
    // The constructor already places the row in the box, so no add_child() follows.
    auto* row = new DiscardRow(team, type, box);
    row->set_separation(10);
    QPixmap art = TinySwordsPack::card_texture(team, type).pixmap();
    if (art.isNull()) art = UiTokens::texture(CardCatalog::CARD_ART().value(type));
    auto* portrait = new TextureRect(art, row);
    portrait->setObjectName(QStringLiteral("Portrait"));
    portrait->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
    portrait->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
    portrait->set_nearest(true);
    portrait->set_custom_minimum_size({ART, ART});
    Label* label =
        PanelText::sheet_label(QStringLiteral("Name"), CardCatalog::display_name(type),
                               UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD), NAME_FONT, UiTokens::PARCHMENT_INK);
    // The name takes the spare width and pushes the two counts to the right edge.
    label->set_h_size_flags(SIZE_EXPAND_FILL);
    row->add_child(label);
    row->add_child(PanelText::sheet_label(QStringLiteral("Count"), QStringLiteral("\u00d7%1").arg(entry.lost()), bold,
                                          COUNT_FONT, UiTokens::PARCHMENT_RED));
    Label* left =
        PanelText::sheet_label(QStringLiteral("Left"), QStringLiteral("%1 left").arg(entry.remaining()),
                               UiTokens::body_font(UiTokens::FONT_BODY), CAPTION_FONT, UiTokens::PARCHMENT_CAPTION);
    // A common minimum width with right alignment keeps "9 left" and "12 left" flush in
    // neighbouring rows.
    left->set_custom_minimum_size({60, 0});
    left->set_horizontal_alignment(Label::ALIGN_RIGHT);
    row->add_child(left);
  }
  return box;
}

// Gives type, lost text and remaining text as shown, for example "×2" and "3 left", not bare
// numbers. The list is empty before build() or when no column carries the team's name.
QList<QStringList> DiscardPanel::rows_for(const QString& team) const {
  QList<QStringList> out;
  if (!_columns) return out;
  auto* box = _columns->find_as<Control>(CardCatalog::display_name(team));
  if (!box) return out;
  for (Control* child : box->child_controls()) {
    auto* row = qobject_cast<DiscardRow*>(child);
    // Skips the title, the rule and the empty caption, which share the box with the rows.
    if (!row) continue;
    // The lookups are dereferenced directly, so each row made in column() has to keep labels named
    // "Count" and "Left".
    out << QStringList{row->card_type(), row->find_as<Label>(QStringLiteral("Count"))->text(),
                       row->find_as<Label>(QStringLiteral("Left"))->text()};
  }
  return out;
}
