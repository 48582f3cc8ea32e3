#include "account/SignInDrawer.h"

#include <QGraphicsScene>
#include <QKeyEvent>

#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/LineEdit.h"
#include "net/GameClient.h"

SignInDrawer::SignInDrawer(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("SignInDrawer"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

SignInDrawer::~SignInDrawer() {
  if (_watched_scene) _watched_scene->removeEventFilter(this);
}

void SignInDrawer::entered_scene() {}
void SignInDrawer::left_scene() {}
bool SignInDrawer::eventFilter(QObject* watched, QEvent* event) { return Control::eventFilter(watched, event); }

void SignInDrawer::open(const QString& new_state, const QString& email, bool animate) {
  Q_UNUSED(email);
  _slide = animate ? 0.0 : 1.0;
  _state = new_state;
}

bool SignInDrawer::profile_is_guest() const { return profile.value(QStringLiteral("is_guest")).toBool(); }
Control* SignInDrawer::first_focus() const { return nullptr; }
void SignInDrawer::focus_first(bool show_ring) { Q_UNUSED(show_ring); }
QList<Control*> SignInDrawer::focus_controls() const { return {}; }

void SignInDrawer::go_back() {
  if (_state == STATE_STEP2) {
    _state = _back_state;
    return;
  }
  if (_state == STATE_DELETE) {
    _state = _delete_back;
    return;
  }
  emit closed();
}

void SignInDrawer::open_step2(const QString& path, const QString& back_state) {
  _step2_path = path;
  _back_state = back_state;
  _state = STATE_STEP2;
}

void SignInDrawer::open_delete() {
  if (profile.isEmpty()) return;
  if (_state != STATE_DELETE) _delete_back = _state;
  _state = STATE_DELETE;
}

void SignInDrawer::set_confirm_text(const QString& text) { Q_UNUSED(text); }
bool SignInDrawer::delete_enabled() const { return false; }
void SignInDrawer::relink_focus() {}
void SignInDrawer::submit() {}
Control* SignInDrawer::dim() const { return _dim; }
