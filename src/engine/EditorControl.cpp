#include "engine/EditorControl.h"

#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include "engine/Theme.h"

namespace {

// The proxy that hosts a field's editor. The scene's focus can reach it with
// no editor focused inside it (grab_focus, a press on the padding): Qt then
// gives the editor no focus of its own, so it shows no caret, tells nobody it
// was entered, and the proxy keeps Tab for Qt's own item chain instead of
// passing it to the editor, where the field moves the focus along ours. So
// the editor takes the focus whenever its proxy does.
class EditorHost : public QGraphicsProxyWidget {
public:
  using QGraphicsProxyWidget::QGraphicsProxyWidget;

protected:
  void focusInEvent(QFocusEvent* event) override {
    QGraphicsProxyWidget::focusInEvent(event);
    QWidget* editor = widget();
    if (editor && hasFocus() && !editor->hasFocus()) editor->setFocus(event->reason());
  }
};

}  // namespace

EditorControl::EditorControl(QWidget* editor, const StyleBox& normal, QGraphicsItem* parent)
    : TextControl(parent), _editor(editor), _color(Theme::default_font_color()), _normal(normal) {
  _proxy = new EditorHost(this);
  _proxy->setWidget(_editor);
  set_focus_mode(FOCUS_ALL);
  setFocusProxy(_proxy);
  _editor->installEventFilter(this);
}

EditorControl::~EditorControl() { _editor->removeEventFilter(this); }

StyleBox EditorControl::field_box(qreal pad_x, qreal pad_y) {
  StyleBox box = StyleBox::flat(QColor(0x0b, 0x10, 0x20), 6);
  box.set_border(1, QColor(0x23, 0x2d, 0x52));
  box.set_content_margins(pad_x, pad_y, pad_x, pad_y);
  return box;
}

void EditorControl::text_font_changed() {
  restyle();
  update_minimum_size();
}

void EditorControl::set_font_color(const QColor& color) {
  _color = color;
  restyle();
}

void EditorControl::set_placeholder_color(const QColor& color) {
  _placeholder_color = color;
  restyle();
}

void EditorControl::set_selection_color(const QColor& color) {
  _selection = color;
  restyle();
}

void EditorControl::set_style(const StyleBox& normal) {
  prepareGeometryChange();
  _normal = normal;
  update_minimum_size();
  resized_event();
  update();
}

void EditorControl::set_focus_box(const StyleBox& focused) {
  prepareGeometryChange();
  _focused = focused;
  _has_focused = true;
  update();
}

void EditorControl::restyle() {
  _editor->setFont(font_ref());
  QPalette pal = _editor->palette();
  pal.setColor(QPalette::Base, Qt::transparent);
  pal.setColor(QPalette::Window, Qt::transparent);
  pal.setColor(QPalette::Text, _color);
  pal.setColor(QPalette::PlaceholderText, _placeholder_color);
  pal.setColor(QPalette::Highlight, _selection);
  pal.setColor(QPalette::HighlightedText, _color);
  _editor->setPalette(pal);
  _editor->setStyleSheet(editor_style_sheet());
}

void EditorControl::resized_event() {
  _proxy->setMinimumSize(0, 0);
  _editor->setMinimumSize(0, 0);
  _proxy->setGeometry(_normal.content_rect(rect()));
}

QMarginsF EditorControl::draw_margins() const {
  const QMarginsF a = _normal.draw_margins();
  const QMarginsF b = _has_focused ? _focused.draw_margins() : QMarginsF();
  return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
          std::max(a.bottom(), b.bottom())};
}

void EditorControl::draw(QPainter* painter) {
  const bool focused = _has_focused && _proxy->hasFocus();
  (focused ? _focused : _normal).paint(painter, rect(), draw_tint());
}

void EditorControl::gui_input(QEvent* event) {
  // A press on the padding round the editor still puts the caret in it.
  if (event->type() == QEvent::GraphicsSceneMousePress) {
    _proxy->setFocus(Qt::MouseFocusReason);
    event->accept();
  }
}

bool EditorControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _editor) {
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        move_focus(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
        return true;
      }
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      // The focus lands on the editor, never on this control, so the ring's
      // rule (none after a click) is applied here from the editor's reason.
      const bool in = event->type() == QEvent::FocusIn;
      set_focus_visible(in && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason);
      update();
      editor_focus_changed(in);
    }
  }
  return Control::eventFilter(watched, event);
}
