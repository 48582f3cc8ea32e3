/*
 * Builds an action tile's nodes once, then serves as a holder of public fields that its owner
 * fills in. The two label columns and the corner cap are made in the constructor, with the tag and
 * key labels left blank for the owner. detail() and plain() read the fields at the moment of the
 * call, not the labels, so changing a field alters their answers but not what is drawn. Presses
 * leave through left_pressed().
 */
#include "panels/ActionTile.h"

#include <QGraphicsSceneMouseEvent>

#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"

ActionTile::ActionTile(const QString& which_, const QString& title_, const QString& kind_, QGraphicsItem* parent)
    : PanelContainer(parent), which(which_), title(title_), kind(kind_) {
  setObjectName(title + QStringLiteral("Card"));
  set_clip_contents(true);
  set_h_size_flags(SIZE_EXPAND_FILL);

  _column = new VBoxContainer(this);
  _column->setObjectName(QStringLiteral("VBox"));
  _column->set_separation(3);
  _column->set_alignment(BoxContainer::ALIGNMENT_CENTER);

  _name = new Label(title, _column);
  _name->setObjectName(QStringLiteral("Name"));
  // The tiles share the row equally: a long title shrinks or is cut, it never widens its tile.
  _name->set_clip_text(true);
  _tag = new Label(QString(), _column);
  _tag->setObjectName(QStringLiteral("Tag"));
  _tag->set_clip_text(true);

  _cap = new MarginContainer(this);
  _cap->setObjectName(QStringLiteral("Cap"));
  // Shrinking to the end across and to the beginning down puts the cap in the top right corner
  // instead of stretching it over the tile.
  _cap->set_h_size_flags(SIZE_SHRINK_END);
  _cap->set_v_size_flags(SIZE_SHRINK_BEGIN);
  _key = new PanelContainer(_cap);
  _key->setObjectName(QStringLiteral("Key"));
  _key->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _key_label = new Label(QString(), _key);
  _key_label->setObjectName(QStringLiteral("Label"));
  _key_label->set_horizontal_alignment(Label::ALIGN_CENTER);
}

QSizeF ActionTile::minimum_size() const { return style().minimum_size(); }

QVariantMap ActionTile::detail() const {
  return {{QStringLiteral("title"), title}, {QStringLiteral("key"), key}, {QStringLiteral("line"), line},
          {QStringLiteral("rule"), rule},   {QStringLiteral("why"), why}, {QStringLiteral("enabled"), enabled},
          {QStringLiteral("tag"), tag}};
}

QString ActionTile::plain() const {
  QStringList lines;
  // Both places are filled by one arg() call, so a percent marker inside the title is not replaced
  // by the key. "Move" with "M" gives "Move (M)".
  lines << (key.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, key));
  lines << line;
  if (!why.isEmpty()) lines << why;
  lines << rule;
  return lines.join(QLatin1Char('\n'));
}

void ActionTile::gui_input(QEvent* event) {
  PanelContainer::gui_input(event);
  if (event->type() != QEvent::GraphicsSceneMousePress) return;
  auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
  if (e->button() != Qt::LeftButton) return;
  // Reached for left presses alone; accepting keeps the press from going on to items underneath.
  event->accept();
  emit left_pressed();
}
