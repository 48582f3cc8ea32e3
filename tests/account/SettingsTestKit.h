#pragma once

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QtTest>

#include <memory>

#include "account/SettingsPanel.h"
#include "engine/Button.h"
#include "engine/Viewport.h"
#include "foundation/settings/SettingsStore.h"

// A window with a settings store and a settings panel in it, as the settings
// tests need them; each test builds a fresh one.
namespace settings_kit {

inline QPointF centre(const Control* c) { return c->global_rect().center(); }

inline Control* focused(Viewport& view) {
  QGraphicsItem* item = view.graphics_scene()->focusItem();
  return item ? qobject_cast<Control*>(item->toGraphicsObject()) : nullptr;
}

// One key going down or up, with the modifiers held at that moment.
inline void key_event(Viewport& view, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      bool repeat = false) {
  QKeyEvent event(type, key, mods, QString(), repeat);
  QCoreApplication::sendEvent(&view, &event);
}

inline void tap(Viewport& view, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  key_event(view, QEvent::KeyPress, key, mods);
  key_event(view, QEvent::KeyRelease, key, mods);
}

inline void click(Viewport& view, const QPointF& at, Qt::MouseButton button = Qt::LeftButton) {
  view.push_pointer(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  view.push_pointer(QEvent::MouseButtonPress, at, button, button);
  view.push_pointer(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

inline void click(Viewport& view, const Control* c, Qt::MouseButton button = Qt::LeftButton) {
  click(view, centre(c), button);
}

struct Setup {
  std::unique_ptr<Viewport> view;
  SettingsStore* store = nullptr;
  SettingsPanel* panel = nullptr;

  // A store on `path` (none: in memory only), then a panel on `section`.
  explicit Setup(const QString& section = QStringLiteral("display"), const QString& path = QString(),
                 QSize canvas = QSize(1040, 660)) {
    store = new SettingsStore();
    store->open(path, path.isEmpty());
    view = std::make_unique<Viewport>();
    view->resize(canvas);
    view->show();
    view->set_canvas_size(canvas);
    panel = new SettingsPanel();
    panel->section = section;
    panel->open_links = false;
    view->root()->add_child(panel);
  }
  ~Setup() {
    view.reset();
    delete store;
  }
  Setup(const Setup&) = delete;
  Setup& operator=(const Setup&) = delete;
};

}  // namespace settings_kit
