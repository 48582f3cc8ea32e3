/*
 * Lays out a fixed table of card numbers and supplies the Close button that the discard sheet uses
 * too. The grid is built once, the first time the sheet enters a scene, and reads the team at that
 * moment, so set_team() has to come first. Each row is a name cell followed by one label per entry
 * of STATS, named from the type and the field. rows() later finds the labels by those same names,
 * which ties it to the naming in build().
 */
#include "panels/CardsTable.h"

#include <QHash>

#include "board/TinySwordsPack.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/TextureRect.h"
#include "engine/layout/GridContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/HandPanel.h"
#include "panels/PanelText.h"
#include "panels/ResignPanel.h"
#include "panels/SheetButtons.h"
#include "state/CardCatalog.h"
#include "state/CardStatsView.h"
#include "state/MatchKeys.h"
#include "state/Team.h"

namespace {

// Starts from the resign sheet's button style and replaces the fill, border and margins. The
// margins count the border in: 22 + 3 = 25 on the left and right, and 3 at the top and bottom.
StyleBox close_style(bool hover) {
  StyleBox s = ResignPanel::keep_style(hover);
  s.bg_color = hover ? CardsTable::HOVER_FILL : QColor(Qt::transparent);
  s.set_border(CardsTable::BUTTON_BORDER, UiTokens::PARCHMENT_INK);
  s.set_content_margins(CardsTable::BUTTON_PAD_X + CardsTable::BUTTON_BORDER, CardsTable::BUTTON_BORDER,
                        CardsTable::BUTTON_PAD_X + CardsTable::BUTTON_BORDER, CardsTable::BUTTON_BORDER);
  return s;
}

}  // namespace

// The button comes back without a parent, so the caller has to add it to a container. `context`
// bounds the life of the press connection: once it is destroyed, `on_press` is no longer called.
// Callers pass the sheet that their lambda captures.
Button* CardsTable::close_button(QObject* context, std::function<void()> on_press) {
  auto* button = new Button();
  button->setObjectName(QStringLiteral("Close"));
  PanelContainer* face = ResignPanel::keep_face(QStringLiteral("Close"), BUTTON_FONT);
  face->set_style(close_style(false));
  face->set_custom_minimum_size({0, BUTTON_HEIGHT});
  SheetButtons::dress(button, face);
  SheetButtons::shift_on_hold(button, face, PRESS_DY);
  // The face is the context object of both hover connections, so neither lambda can run with a
  // deleted face.
  QObject::connect(button, &Control::mouse_entered, face, [face] { face->set_style(close_style(true)); });
  QObject::connect(button, &Control::mouse_exited, face, [face] { face->set_style(close_style(false)); });
  QObject::connect(button, &Button::pressed, context, std::move(on_press));
  return button;
}

CardsTable::CardsTable(QGraphicsItem* parent) : VBoxContainer(parent) {
  setObjectName(QStringLiteral("CardsTable"));
  set_separation(16);
}

// Stores the choice without redrawing: after build() the portraits keep the team they were made
// with.
void CardsTable::set_team(const QString& team) { _team = team == Team::RED ? Team::RED : Team::BLUE; }

void CardsTable::entered_scene() {
  // A sheet can enter a scene more than once; a second build would append another grid and another
  // Close button.
  if (!_built) build();
}

void CardsTable::build() {
  _built = true;
  _grid = new GridContainer(this);
  _grid->setObjectName(QStringLiteral("Grid"));
  // The column count comes from COLUMNS, while a row's cells are one name plus STATS, here 1 + 5 =
  // 6. A field added to one list needs its partner in the other, or the rows slip out of line with
  // the headings.
  _grid->set_columns(int(COLUMNS.size()));
  _grid->set_h_separation(18);
  _grid->set_v_separation(6);
  const QFont& bold = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  for (int i = 0; i < COLUMNS.size(); ++i) {
    Label* head = PanelText::sheet_label(QStringLiteral("Head%1").arg(i), COLUMNS[i], bold, HEAD_FONT,
                                         UiTokens::PARCHMENT_CAPTION);
    if (i > 0) head->set_horizontal_alignment(Label::ALIGN_CENTER);
    _grid->add_child(head);
  }
  const bool red = _team == Team::RED;
  for (const QString& type : HandPanel::HAND_ORDER) {
    // Passing the grid as parent makes this the row's first cell, so it has to be created before
    // the value labels are added.
    auto* name = new HBoxContainer(_grid);
    name->setObjectName(CardCatalog::display_name(type));
    name->set_separation(10);
    name->set_h_size_flags(SIZE_EXPAND_FILL);
    QPixmap art = TinySwordsPack::card_texture(_team, type).pixmap();
    // When the pack yields no picture for this team and type, the catalog's own art takes its
    // place.
    if (art.isNull()) art = UiTokens::texture(CardCatalog::CARD_ART().value(type));
    auto* portrait = new TextureRect(art, name);
    portrait->setObjectName(QStringLiteral("Portrait"));
    portrait->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
    portrait->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
    portrait->set_nearest(true);
    // Red's portraits are mirrored, blue's are drawn as they are.
    portrait->set_flip_h(red);
    portrait->set_custom_minimum_size({ART, ART});
    name->add_child(PanelText::sheet_label(QStringLiteral("Label"), CardCatalog::display_name(type),
                                           UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD), NAME_FONT,
                                           UiTokens::PARCHMENT_INK));
    const CardStatsView stats(CardCatalog::card_stats(type));
    // Looked up below with the strings in STATS, so those have to equal the MatchKeys values. A
    // field without a match would show as 0, since value() returns a default for a missing key.
    const QHash<QString, qint64> numbers{{MatchKeys::POINTS, stats.points()},
                                         {MatchKeys::ATTACK, stats.attack()},
                                         {MatchKeys::DEFENSE, stats.defense()},
                                         {MatchKeys::MOVEMENT, stats.movement()},
                                         {MatchKeys::RANGE, stats.range()}};
    for (const QString& field : STATS) {
      Label* value =
          PanelText::sheet_label(QStringLiteral("%1_%2").arg(type, field), QString::number(numbers.value(field)), bold,
                                 VALUE_FONT, UiTokens::PARCHMENT_INK);
      value->set_horizontal_alignment(Label::ALIGN_CENTER);
      value->set_custom_minimum_size({52, 0});
      _grid->add_child(value);
    }
  }
  auto* actions = new HBoxContainer(this);
  actions->setObjectName(QStringLiteral("Actions"));
  actions->set_alignment(BoxContainer::ALIGNMENT_END);
  actions->add_child(close_button(this, [this] { emit close_pressed(); }));
}

// Reads back the shown texts, not the catalog. Before build() the list is empty; afterwards a
// label that can't be found gives an empty string, so a row keeps its six entries. For "knight"
// the first lookup is "knight_points".
QList<QStringList> CardsTable::rows() const {
  QList<QStringList> out;
  if (!_grid) return out;
  for (const QString& type : HandPanel::HAND_ORDER) {
    QStringList row{type};
    for (const QString& field : STATS) {
      auto* label = _grid->find_as<Label>(QStringLiteral("%1_%2").arg(type, field));
      row << (label ? label->text() : QString());
    }
    out << row;
  }
  return out;
}
