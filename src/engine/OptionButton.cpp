/*
 * Lets the user choose from a list shown in a temporary popup hung under the topmost control. A
 * press on the button toggles the popup; a press on a row goes to pick, which closes the list,
 * stores the choice and emits the signal if it changed. The arrow keys reach the same pick without
 * opening anything. _popup is the one record of whether the list is open, and rows refer to
 * choices by their index in _items.
 */
#include "engine/OptionButton.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "engine/NodePath.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"

namespace {
constexpr qreal ARROW_ROOM = 22;
constexpr qreal POPUP_Z = 5.0e5;

// Covers the window while the list is open: a press outside the list closes it.
class PopupCatcher : public Control {
public:
  // Runs while this control is still handling the press, so whatever it calls must not delete the
  // catcher on the spot; close_popup defers that.
  std::function<void()> on_outside;
  using Control::Control;

protected:
  void gui_input(QEvent* event) override {
    if (event->type() == QEvent::GraphicsSceneMousePress) {
      event->accept();
      if (on_outside) on_outside();
    }
  }
};
}  // namespace

OptionButton::OptionButton(QGraphicsItem* parent) : Button(parent) {
  set_text_alignment(ALIGN_LEFT);
  set_reserved_right(ARROW_ROOM);
  _panel_style = StyleBox::flat(QColor(0x10, 0x15, 0x2a), 6);
  _panel_style.set_border(1, QColor(0x23, 0x2d, 0x52));
  _panel_style.set_content_margins(4, 4, 4, 4);
  _row_style.set_content_margins(10, 5, 10, 5);
  _row_hover = StyleBox::flat(QColor(0x1a, 0x22, 0x44), 4);
  _row_hover.set_content_margins(10, 5, 10, 5);
  connect(this, &Button::pressed, this, [this] { popup_open() ? close_popup() : open_popup(); });
}

OptionButton::~OptionButton() {
  // The popup belongs to the top control, not to this button, and its callbacks capture this
  // button, so it has to go too. If the tree deleted it first, the QPointer is already null.
  if (_popup) delete _popup.data();
}

void OptionButton::add_item(const QString& text, int id) {
  // Without an id the item gets its own index, read before the append: the third item gets 2.
  _items.append({text, id < 0 ? int(_items.size()) : id, false});
  if (_selected < 0) select(0);
  update_minimum_size();
}

void OptionButton::clear() {
  // The rows hold indexes into _items, so they go before the list is emptied.
  close_popup();
  _items.clear();
  _selected = -1;
  set_text(QString());
  update_minimum_size();
}

QString OptionButton::item_text(int index) const {
  return index >= 0 && index < _items.size() ? _items[index].text : QString();
}

int OptionButton::item_id(int index) const { return index >= 0 && index < _items.size() ? _items[index].id : -1; }

void OptionButton::select(int index) {
  // -1 is a valid argument and means no choice: item_text then gives an empty caption.
  if (index < -1 || index >= _items.size()) return;
  _selected = index;
  set_text(item_text(index));
}

void OptionButton::pick(int index) {
  close_popup();
  if (index < 0 || index >= _items.size() || _items[index].disabled) return;
  // Compared before select overwrites _selected; picking the current choice again closes the list
  // and emits nothing.
  const bool changed = index != _selected;
  select(index);
  if (changed) emit item_selected(index);
}

void OptionButton::open_popup() {
  if (_popup || !scene() || _items.isEmpty()) return;
  // The list hangs from the top control of this tree, above everything.
  Control* top = this;
  while (top->parent_control()) top = top->parent_control();
  auto* catcher = new PopupCatcher(top);
  catcher->setObjectName("OptionPopup");
  catcher->setZValue(POPUP_Z);
  catcher->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  catcher->on_outside = [this] { close_popup(); };
  auto* panel = new PanelContainer(catcher);
  panel->set_style(_panel_style);
  auto* list = new VBoxContainer();
  list->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  list->set_separation(0);
  panel->add_child(list);
  for (int i = 0; i < _items.size(); ++i) {
    auto* row = new Button(_items[i].text);
    row->setObjectName(QStringLiteral("Item%1").arg(i));
    row->set_text_font(text_font());
    row->set_text_alignment(ALIGN_LEFT);
    row->set_focus_mode(FOCUS_NONE);
    row->set_style(STATE_NORMAL, i == _selected ? _row_hover : _row_style);
    row->set_style(STATE_HOVER, _row_hover);
    row->set_style(STATE_PRESSED, _row_hover);
    row->set_style(STATE_DISABLED, _row_style);
    row->set_font_color(STATE_NORMAL, font_color(STATE_NORMAL));
    row->set_disabled(_items[i].disabled);
    // The index is captured by value. Items added while the list is open are appended, so the
    // existing rows keep pointing at the right ones, but they get no row until it is opened again.
    connect(row, &Button::pressed, this, [this, i] { pick(i); });
    list->add_child(row);
  }
  const QRectF g = top->mapRectFromItem(this, rect());
  const QSizeF m = panel->combined_minimum_size();
  qreal y = g.bottom() + 2;
  // With no room below, the list goes above the button. For a button from 560 to 590, a list 120
  // high and a top control 600 high, y starts at 592, ends at 712, and so becomes 560 - 2 - 120 =
  // 438. It never starts above 0.
  if (y + m.height() > top->size().height()) y = std::max<qreal>(0, g.top() - 2 - m.height());
  panel->set_rect(QRectF(g.left(), y, std::max(g.width(), m.width()), m.height()));
  _popup = catcher;
}

void OptionButton::close_popup() {
  if (!_popup) return;
  Control* p = _popup;
  // Cleared first, so popup_open is false at once although the object lives on until the event
  // loop deletes it. Deleting it here would destroy a row or catcher that may still be in the
  // middle of its own event.
  _popup = nullptr;
  p->hide();
  p->deleteLater();
}

QList<Button*> OptionButton::popup_rows() const {
  QList<Button*> out;
  if (!_popup) return out;
  for (int i = 0; i < _items.size(); ++i) {
    // Relies on the object names given in open_popup; an item without a row is left out.
    if (QObject* o = NodePath::find_descendant(_popup, QStringLiteral("Item%1").arg(i)))
      out << qobject_cast<Button*>(o);
  }
  return out;
}

QSizeF OptionButton::minimum_size() const {
  // Wide enough for the longest choice, so picking never resizes it.
  const QFontMetricsF fm(text_font());
  qreal w = 0;
  for (const Item& it : _items) w = std::max(w, fm.horizontalAdvance(it.text));
  const QSizeF base = Button::minimum_size();
  const qreal own = fm.horizontalAdvance(text());
  // The base width counts the current caption, which is swapped for the longest one: base 60,
  // caption 40 and longest 70.2 give 60 - 40 + 71 + 22 = 113.
  return {base.width() - own + std::ceil(w) + ARROW_ROOM, base.height()};
}

void OptionButton::draw(QPainter* painter) {
  Button::draw(painter);
  const QRectF inner = style(STATE_NORMAL).content_rect(rect());
  const QPointF c(inner.right() - ARROW_ROOM / 2 + 4, inner.center().y());
  QPainterPath arrow;
  arrow.moveTo(c + QPointF(-5, -2.5));
  arrow.lineTo(c + QPointF(5, -2.5));
  arrow.lineTo(c + QPointF(0, 3.5));
  arrow.closeSubpath();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->fillPath(arrow, StyleBox::multiply(font_color(draw_state()), draw_tint()));
  painter->restore();
}

void OptionButton::gui_input(QEvent* event) {
  if (event->type() == QEvent::KeyPress && !is_disabled()) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
      const int step = k->key() == Qt::Key_Down ? 1 : -1;
      // Stops at either end without wrapping. With nothing chosen (-1), Down starts at 0 and Up
      // finds nothing; the key is consumed either way.
      for (int i = _selected + step; i >= 0 && i < _items.size(); i += step) {
        if (!_items[i].disabled) {
          pick(i);
          break;
        }
      }
      k->accept();
      return;
    }
    // Escape is taken just while the list is open; otherwise it goes on to Button like other keys.
    if (k->key() == Qt::Key_Escape && popup_open()) {
      close_popup();
      k->accept();
      return;
    }
  }
  Button::gui_input(event);
}
