#pragma once

#include <QPointer>
#include <QString>

#include "engine/Control.h"
#include "foundation/uikit/ScreenLayers.h"

class ColorRect;
class Notifications;
class QGraphicsScene;
class SettingsPanel;

// The layer that puts the settings panel in front of whatever screen shows:
// a dim scrim that swallows the pointer, a 1040 × 660 box in the middle that
// holds the panel, and a notification layer of its own for the panel's
// toasts and dialogs. It keeps the keyboard focus inside itself while open,
// and in the phone layout scales the box down to fit.
//
//   auto* modal = new SettingsModal();
//   modal->section = "controls";
//   modal->fit_margin = phone ? 16 * frame_height / 430 : 0;
//   root->add_child(modal);                     // builds itself here
//   connect(modal->panel, &SettingsPanel::close_requested, owner, &Owner::close_settings);
//
// It has no closing logic: the owner frees it when the panel asks to close.
// Asked to open again while open, the owner only switches its section:
//   modal->switch_section("audio");
class SettingsModal : public Control, public SectionedLayer {
  Q_OBJECT
public:
  static constexpr QSizeF BOX_SIZE{1040.0, 660.0};

  explicit SettingsModal(QGraphicsItem* parent = nullptr);
  ~SettingsModal() override;

  // Set before the modal enters the tree.
  double fit_margin = 0.0;  // above 0: the box is scaled to fit the layer less this margin
  QString section = QStringLiteral("display");
  bool open_links = true;

  // Filled by the modal.
  SettingsPanel* panel = nullptr;
  Notifications* notes = nullptr;

  double fit_scale() const;
  // The settings asked for again while open: shows that section (an empty
  // key keeps the one shown), gives its button the focus without a ring and
  // returns the section the panel shows now. The match screen, which knows
  // the modal only as its layer, asks for it through SectionedLayer.
  QString switch_section(const QString& key) override;
  Control* box() const { return _box; }
  ColorRect* scrim() const { return _scrim; }

protected:
  void entered_scene() override;
  void left_scene() override;

private:
  void _enter_tree();
  void _exit_tree();
  void _watch_focus();
  void _fit_box();
  void _on_focus_changed();
  void _trap_focus();

  bool _built = false;
  ColorRect* _scrim = nullptr;
  Control* _box = nullptr;
  QPointer<Control> _last_focus;
  QPointer<QGraphicsScene> _watched_scene;
  QMetaObject::Connection _focus_watch;
};
