#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class Control;
class QKeyEvent;
class SettingsPanel;
class SettingsStore;
class VBoxContainer;

namespace SettingsUi {

class Row;

// One section of the settings panel: it builds its rows into the panel's
// rows box, binds their controls to the settings store and redraws them from
// the store. The panel makes a new section object each time a section is
// shown and frees it with the section's rows, so whatever a section holds
// (the rebinding state, say) lasts exactly as long as its rows do.
//
// The panel keeps the chrome, the focus chain's ends, the display-change
// confirmation and the keys it hears from the scene; a section adds the rows
// between and says how its own controls take picks, keys and focus.
class Section : public QObject {
  Q_OBJECT
public:
  // What a row's control is; the kind says how the row answers keys and
  // redraws.
  static inline const QString KIND_TOGGLE = QStringLiteral("toggle");
  static inline const QString KIND_SEGMENTS = QStringLiteral("segments");
  static inline const QString KIND_SELECT = QStringLiteral("select");
  static inline const QString KIND_SLIDER = QStringLiteral("slider");

  Section(SettingsPanel* panel, VBoxContainer* rows);
  ~Section() override;

  // Builds the rows; called once, right after the section is made.
  virtual void build() = 0;
  // Redraws every row from the store.
  virtual void refresh();
  // The section's controls in keyboard order, between the section button and
  // the footer.
  virtual QList<Control*> focus_controls() const;
  // Sets the arrow neighbours the section's own controls need beyond those of
  // a plain row; `chain` is the panel's whole chain.
  virtual void link_focus(const QList<Control*>& chain);

  // The value a row shows for `key`.
  virtual QVariant value(const QString& key) const;
  // Hands a pick to the store, unless it changes nothing.
  void pick(const QString& key, const QVariant& value);

  Row* row(const QString& key) const { return _row_map.value(key); }
  QStringList row_keys() const { return _row_order; }

  // Focus-linking helpers shared with the panel.
  static QString path(const Control* from, const Control* to);
  // The chain's control at `i`, wrapping around at both ends.
  static Control* wrap(const QList<Control*>& chain, int i);
  static void set_sides(Control* control, Control* up, Control* down, const QString& left, const QString& right);

protected:
  SettingsPanel* panel() const { return _panel; }
  SettingsStore* store() const;
  VBoxContainer* rows() const { return _rows; }

  // Writes a pick the store does not already hold.
  virtual void write(const QString& key, const QVariant& value);
  // Redraws one row of the section's own kinds.
  virtual void refresh_row(Row* row);
  // Arrows (`direction` -1 or 1) and Enter/Space (`arrow` false) on a row.
  virtual void row_input(Row* row, bool arrow, int direction);

  Row* add_row(const QString& key, const QString& label, const QString& hint, const QString& kind, Control* control);
  Row* toggle_row(const QString& key, const QString& label, const QString& hint);
  Row* segments_row(const QString& key, const QString& label, const QString& hint, const QVariantList& values,
                    const QStringList& labels);
  void add_spacer(double height);

  // Redraws the whole panel (every row, the focus links).
  void refresh_panel();
  // Lets the panel open, replace or close the display-change confirmation.
  void after_window_change(Control* return_to);
  // Asks the panel to redraw once the pointer's click is over.
  void refresh_after_click();

private:
  bool row_key(Row* row, QKeyEvent* event);

  SettingsPanel* _panel = nullptr;
  VBoxContainer* _rows = nullptr;
  QHash<QString, Row*> _row_map;
  QStringList _row_order;
};

}  // namespace SettingsUi
