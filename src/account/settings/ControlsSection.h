#pragma once

#include <QList>
#include <QVariantMap>

#include "account/settings/Section.h"

class QEvent;

namespace SettingsUi {

class BindRow;
class KeyCap;

// Controls: the key layout, the table of bind rows and how enemy reach
// shows. Rebinding lives here: listening for the next key or button,
// reserved inputs, conflicts with Swap and Cancel, and the caps' states. The
// store validates, applies and saves every binding; the section only offers
// bindings and redraws the caps.
class ControlsSection : public Section {
  Q_OBJECT
public:
  using Section::Section;

  void build() override;
  void refresh() override;
  QVariant value(const QString& key) const override;
  QList<Control*> focus_controls() const override;
  void link_focus(const QList<Control*>& chain) override;

  BindRow* bind_row(const QString& action) const;
  KeyCap* cap(const QString& action, int index) const;
  bool listening_now() const { return !_listen_action.isEmpty(); }
  QVariantList listening() const;
  QVariantMap conflict() const { return _conflict; }
  bool in_conflict() const { return !_conflict.isEmpty(); }
  QString conflict_text() const;

  void start_listening(const QString& action, int index);
  void stop_listening();
  void offer_slot(const QVariantMap& slot);
  void clear_listening_slot();
  void swap_conflict();
  void cancel_conflict();
  // Forgets listening and any conflict without redrawing.
  void drop_rebinding();
  // Takes the scene's input while listening; true when it was used up.
  bool listen_event(QEvent* event);

protected:
  void write(const QString& key, const QVariant& value) override;

private:
  QString layout_hint() const;
  void build_bind_table();
  void on_cap_pressed(const QString& action, int index);
  void refresh_layout();
  void refresh_binds();
  void focus_cap(const QString& action, int index);
  void open_conflict(const QString& action, int index, const QVariantMap& slot, const QVariantList& holder);

  QList<BindRow*> _bind_rows;
  QString _listen_action;
  int _listen_index = -1;
  QVariantMap _pending_modifier;
  QVariantMap _conflict;
};

}  // namespace SettingsUi
