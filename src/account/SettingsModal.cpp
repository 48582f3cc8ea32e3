/*
 * Builds its scrim, box, notification layer and settings panel on the first entry into a scene,
 * handing the panel the values the owner set beforehand; a later entry only hooks up the scene's
 * focus signal again. Each focus change either records the focused control as the one to return to
 * or, when the focus went outside, queues _trap_focus() through the frame clock. With a margin
 * above 0, a resize rescales the box and passes the same factor to the notifications.
 */
#include "account/SettingsModal.h"

#include <QGraphicsScene>

#include <algorithm>

#include "account/SettingsPanel.h"
#include "core/FrameClock.h"
#include "engine/ColorRect.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/UiTokens.h"

SettingsModal::SettingsModal(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("SettingsLayer"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

// Cut first, because freeing a focused child later in the destruction moves the scene's focus and
// would call back into a half-destroyed modal.
SettingsModal::~SettingsModal() { disconnect(_focus_watch); }

void SettingsModal::entered_scene() { _enter_tree(); }

void SettingsModal::left_scene() { _exit_tree(); }

double SettingsModal::fit_scale() const { return _box ? _box->scale_xy().x() : 1.0; }

QString SettingsModal::switch_section(const QString& key) {
  // Before the first entry there is no panel yet, so the key is ignored and the stored section is
  // returned as it stands.
  if (!panel) return section;
  if (!key.isEmpty()) panel->show_section(key);
  panel->focus_first(false);
  section = panel->section;
  return section;
}

void SettingsModal::_enter_tree() {
  if (!_built) {
    _built = true;
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);

    QColor dim = UiTokens::SCRIM;
    dim.setAlphaF(UiTokens::SCRIM_ROUND);
    _scrim = new ColorRect(dim, this);
    _scrim->setObjectName(QStringLiteral("Scrim"));
    _scrim->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    _scrim->set_mouse_filter(MOUSE_FILTER_STOP);
    // Every pointer event ends here, the wheel included; a click does nothing.
    connect(_scrim, &Control::gui_event, _scrim, [](QEvent* event) {
      switch (event->type()) {
        case QEvent::GraphicsSceneMousePress:
        case QEvent::GraphicsSceneMouseRelease:
        case QEvent::GraphicsSceneMouseDoubleClick:
        case QEvent::GraphicsSceneMouseMove:
        case QEvent::GraphicsSceneWheel: event->accept(); break;
        default: break;
      }
    });

    _box = new Control(this);
    _box->setObjectName(QStringLiteral("Box"));
    _box->set_mouse_filter(MOUSE_FILTER_IGNORE);
    _box->set_anchors(0.5, 0.5, 0.5, 0.5);
    _box->set_offsets(-BOX_SIZE.width() / 2, -BOX_SIZE.height() / 2, BOX_SIZE.width() / 2, BOX_SIZE.height() / 2);

    notes = new Notifications(this);
    notes->setObjectName(QStringLiteral("Notifications"));
    notes->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

    // The margin is tested once, here: a modal built with 0 never follows resizes, even if the
    // field is raised later.
    if (fit_margin > 0) {
      _box->set_pivot(QPointF(BOX_SIZE.width() / 2, BOX_SIZE.height() / 2));
      connect(this, &Control::resized, this, &SettingsModal::_fit_box);
      _fit_box();
    }

    // The fields must be set before add_child(), since the panel builds itself on entering the
    // scene and makes its own notifications if it has none by then.
    panel = new SettingsPanel();
    panel->notifications = notes;
    panel->section = section;
    panel->open_links = open_links;
    _box->add_child(panel);
    // Read back because the panel replaces an unknown key with "display".
    section = panel->section;
    _watch_focus();
    panel->focus_first(false);
    if (scene()->focusItem() && isAncestorOf(scene()->focusItem()))
      _last_focus = qobject_cast<Control*>(scene()->focusItem()->toGraphicsObject());
    return;
  }
  _watch_focus();
}

void SettingsModal::_watch_focus() {
  QGraphicsScene* s = scene();
  if (!s || s == _watched_scene) return;
  disconnect(_focus_watch);
  _watched_scene = s;
  _focus_watch = connect(s, &QGraphicsScene::focusItemChanged, this, &SettingsModal::_on_focus_changed);
}

void SettingsModal::_exit_tree() {
  disconnect(_focus_watch);
  // Forgetting the scene lets a return to the same one pass the equality test in _watch_focus()
  // and connect again.
  _watched_scene = nullptr;
}

void SettingsModal::_fit_box() {
  if (!_box || fit_margin <= 0) return;
  const QSizeF layer = size();
  if (layer.width() <= 0 || layer.height() <= 0) return;
  const double room_w = layer.width() - 2 * fit_margin;
  const double room_h = layer.height() - 2 * fit_margin;
  // The tighter side decides: a layer of 800 × 400 with margin 16 leaves 768 × 368, so min(0.738,
  // 0.558) gives 0.558. The floor of 0.1 keeps the scale positive when the margins use up the
  // layer; nothing caps it at 1, so a large layer enlarges the box.
  const double f = std::max(0.1, std::min(room_w / BOX_SIZE.width(), room_h / BOX_SIZE.height()));
  _box->set_uniform_scale(f);
  if (notes) notes->set_panel_fit(f);
}

void SettingsModal::_on_focus_changed() {
  if (!_watched_scene) return;
  QGraphicsItem* item = _watched_scene->focusItem();
  if (!item) return;
  if (isAncestorOf(item)) {
    _last_focus = qobject_cast<Control*>(item->toGraphicsObject());
    return;
  }
  // Something below took the focus; take it back once the frame's work is done.
  FrameClock::instance().defer_once(this, "focus_trap", [this] { _trap_focus(); });
}

void SettingsModal::_trap_focus() {
  if (!scene()) return;
  QGraphicsItem* item = scene()->focusItem();
  if (item && isAncestorOf(item)) return;
  // _last_focus is a QPointer, so it reads null once its control was freed, for instance by a
  // change of section; the panel's first control then takes over.
  if (_last_focus && _last_focus->isVisible()) {
    SettingsPanel::give_focus(_last_focus, false);
    return;
  }
  if (panel) panel->focus_first(false);
}
