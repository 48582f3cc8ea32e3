#include "engine/Button.h"
#include "engine/Label.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/ModesHero.h"

void ModesDrawer::entered_scene() {
  if (!_built) _build();
}
void ModesDrawer::_build() { _built = true; }
void ModesDrawer::_refresh() { _action_enabled = _tab == TAB_TUTORIAL || settled(); }
void ModesDrawer::_refresh_action() {}
Control* ModesDrawer::_build_tab(const QString&) { return nullptr; }
Control* ModesDrawer::_build_bot_row(const QString&) { return nullptr; }
Control* ModesDrawer::_build_chapter_row(int) { return nullptr; }
Control* ModesDrawer::_build_action() { return nullptr; }
Button* ModesDrawer::_build_close() { return nullptr; }
Control* ModesDrawer::first_focus() const { return _action; }
QList<Control*> ModesDrawer::focus_controls() const { return {}; }
void ModesDrawer::wire_focus() {}
Button* ModesDrawer::tab_button(const QString& key) const { return _tab_buttons.value(key); }
PanelContainer* ModesDrawer::tab_panel(const QString& key) const { return _tab_panels.value(key); }
Control* ModesDrawer::tab_lock(const QString& key) const { return _tab_locks.value(key); }
ModesHero* ModesDrawer::hero(const QString& key) const { return _heroes.value(key); }
Control* ModesDrawer::content_box(const QString& key) const { return _contents.value(key); }
Button* ModesDrawer::row_button(const QString& key) const { return _row_buttons.value(key); }
PanelContainer* ModesDrawer::row_panel(const QString& key) const { return _row_panels.value(key); }
QString ModesDrawer::row_status(const QString& key) const {
  Label* l = _row_status.value(key);
  return l ? l->text() : QString();
}
Label* ModesDrawer::row_status_label(const QString& key) const { return _row_status.value(key); }
Diamond* ModesDrawer::chapter_diamond(const QString& key) const { return _diamonds.value(key); }
QString ModesDrawer::head_text() const { return TITLE_TEXT; }
