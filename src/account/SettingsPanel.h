#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

#include "account/DisplayConfirm.h"
#include "engine/Control.h"
#include "engine/SceneEventWatch.h"

class Button;
class Label;
class Notifications;
class PanelContainer;
class QGraphicsScene;
class ScrollContainer;
class SettingsStore;
class Slider;
class VBoxContainer;
class QKeyEvent;
class QGraphicsSceneMouseEvent;

namespace SettingsUi {
class BindRow;
class CloseButton;
class ControlsSection;
class KeyCap;
class Row;
class Section;
class Segments;
class Select;
class Speaker;
class Toggle;
}  // namespace SettingsUi

// The body of the settings screen: a header, a column of seven section
// buttons, the rows of the shown section in a scrolling area and a footer
// with "Reset to defaults" and "Done".
//
// The panel builds the chrome and owns the display-change confirmation and
// the keys heard from the scene; each section is a class of its own under
// account/settings/ (DisplaySection, AudioSection, ...) that builds and binds
// the section's rows. The panel's methods below stay the one face the rest of
// the program and the tests use, and hand on to the shown section.
//
// Every pick goes straight to the settings store, which checks, applies and
// saves it; the panel redraws every row from the store whenever the store
// announces a change, and keeps no copy of any value. So a value the store
// refuses never shows, and there is nothing to apply or lose on closing.
//
//   auto* panel = new SettingsPanel();
//   panel->section = "controls";
//   box->add_child(panel);                       // builds itself here
//   connect(panel, &SettingsPanel::close_requested, owner, &Owner::close_settings);
//
// The owner frees the panel; the panel never closes itself.
class SettingsPanel : public Control {
  Q_OBJECT
public:
  using Row = SettingsUi::Row;
  using Segments = SettingsUi::Segments;
  using Toggle = SettingsUi::Toggle;
  using Select = SettingsUi::Select;
  using Speaker = SettingsUi::Speaker;
  using CloseButton = SettingsUi::CloseButton;
  using BindRow = SettingsUi::BindRow;
  using KeyCap = SettingsUi::KeyCap;

  // ---- Sections and value lists ------------------------------------------------
  static const QList<QPair<QString, QString>>& SECTIONS();
  static const QVariantList& WINDOW_MODE_VALUES();
  static const QStringList& WINDOW_MODE_LABELS();
  static const QVariantList& WINDOW_SIZE_VALUES();
  static const QVariantList& FPS_VALUES();
  static const QStringList& FPS_LABELS();
  static const QVariantList& LAYOUT_VALUES();
  static const QStringList& LAYOUT_LABELS();
  static const QVariantList& REACH_VALUES();
  static const QStringList& REACH_LABELS();
  static const QVariantList& ANIM_VALUES();
  static const QStringList& ANIM_LABELS();
  static const QVariantList& HOVER_VALUES();
  static const QStringList& HOVER_LABELS();
  static const QVariantList& TEXT_SIZE_VALUES();
  static const QStringList& TEXT_SIZE_LABELS();
  static const QVariantMap& TEXT_PREVIEW_ENTRY();

  static constexpr int VOLUME_STEP = 5;
  static inline const QStringList WINDOW_KEYS = {QStringLiteral("window_mode"), QStringLiteral("window_size"),
                                                 QStringLiteral("monitor")};
  static inline const QString FULLSCREEN_KEY = QStringLiteral("fullscreen");
  static inline const QString LAYOUT_KEY = QStringLiteral("key_layout");
  static inline const QString EFFECTS_KEY = QStringLiteral("effects_volume");
  static constexpr int WEB_LINK_INSET = 8;
  static constexpr int SLIDER_WIDTH = 300;
  static constexpr int VALUE_WIDTH = 62;
  static inline const QString PRIVACY_LINK_TEXT = QStringLiteral("Privacy policy");
  // The maker's privacy page; its host is fixed when the program is built.
  static const QString& PRIVACY_URL();

  // ---- Texts -------------------------------------------------------------------
  static inline const QString LAYOUT_CUSTOM_OFF = QStringLiteral("Change a key below to make a Custom set.");
  static inline const QString LAYOUT_HINT =
      QStringLiteral("Grid keeps your hand on the left: Move, Attack, Defend and Watch on %1.");
  static inline const QString ERROR_REPORTS_HINT =
      QStringLiteral("Crash and error reports help us fix bugs. They carry ids, never your email or name.");
  static inline const QString RESTART_NOTE = QStringLiteral("Takes effect the next time Duneholme starts.");
  static inline const QString RESTART_PENDING = QStringLiteral("Restart Duneholme to apply this change.");
  static inline const QString ONLY_WINDOWED = QStringLiteral("Only in windowed mode");
  static inline const QString TOO_BIG =
      QStringLiteral("%1 %2 bigger than this screen's free space. Borderless fullscreen fills the screen.");
  static inline const QString MONITOR_PRIMARY = QStringLiteral("Primary");
  static inline const QString MONITOR_NUMBER = QStringLiteral("Display %1");
  static inline const QString LISTEN_TEXT = QStringLiteral("Press a key…");
  static inline const QString LISTEN_SUB = QStringLiteral("Esc to cancel");
  static inline const QString EMPTY_CAP = QStringLiteral("—");
  static inline const QString RESERVED_TOAST = QStringLiteral("%1 is reserved.");
  static inline const QString CONFLICT_TEXT = QStringLiteral("%1 is already used by %2.");
  static inline const QString VOLUME_OFF = QStringLiteral("Off");

  // ---- Chrome ------------------------------------------------------------------
  static constexpr double HEADER_HEIGHT = 68.0;
  static constexpr double NAV_WIDTH = 240.0;
  static constexpr int MODAL_TITLE_FONT = 28;
  static constexpr int NAV_FONT = 21;
  static constexpr int SECTION_FONT = 30;
  static constexpr int LABEL_FONT = 18;
  static constexpr int HINT_FONT = 15;
  static constexpr int SEGMENT_FONT = 16;
  static constexpr int SELECT_FONT = 17;
  static constexpr int RESET_FONT = 17;
  static constexpr int CAPTION_FONT = 15;
  static constexpr int DONE_FONT = 24;
  static constexpr int DONE_BAND = 4;

  // Set by tests and tools to take the paths of a build whose window belongs
  // to the system (phones), on a desktop build whose store says otherwise.
  static inline bool force_os_window = false;

  explicit SettingsPanel(QGraphicsItem* parent = nullptr);
  ~SettingsPanel() override;

  // Set before the panel enters the tree.
  Notifications* notifications = nullptr;  // none: the panel makes its own layer
  QString section = QStringLiteral("display");
  bool open_links = true;
  QString last_opened_url;

  // ---- Sections, focus and closing ---------------------------------------------
  void show_section(const QString& section_key);
  void focus_first(bool show_ring = false);
  Control* first_focus() const;
  void focus_row(const QString& key, bool show_ring = true);
  QList<Control*> focus_controls() const;
  void reset_section();
  void open_privacy_page();

  Button* nav_item(const QString& section_key) const;
  Row* row(const QString& key) const;
  QStringList row_keys() const;
  Button* reset_button() const { return _reset; }
  Button* done_button() const { return _done; }
  CloseButton* close_button() const { return _close; }
  Button* privacy_link() const;
  Label* restart_note() const;
  Control* text_preview_row() const;
  Label* section_title() const { return _section_title; }
  ScrollContainer* scroll() const { return _scroll; }

  bool os_owns_window() const;
  bool web_display() const;
  // ---- Display-change confirmation ---------------------------------------------
  // A new window mode, size or monitor lasts only when kept within
  // CONFIRM_SECONDS; otherwise, or on Esc or Revert, the store restores the
  // kept display. The dialog lies on the panel's notification layer.
  static constexpr double CONFIRM_SECONDS = 15.0;
  bool confirm_open() const { return _confirm_id >= 0; }
  double confirm_seconds_left() const { return _confirm_left; }
  QString summary_text() const;
  void revert_display();
  void keep_display();
  // Opens the confirmation as a window change would, frozen at `left` seconds
  // (previews and tools).
  void demo_confirm(double left = 12.0);
  void set_confirm_left(double left);

  static SettingsStore* store();
  static QString size_label(const QString& value);
  static QString too_big_text(const QStringList& labels);
  static QString monitor_text(int index);

  // ---- Key rebinding -------------------------------------------------------------
  BindRow* bind_row(const QString& action) const;
  KeyCap* cap(const QString& action, int index) const;
  QVariantList listening() const;
  QVariantMap conflict() const;
  void start_listening(const QString& action, int index);
  void stop_listening();
  void offer_slot(const QVariantMap& slot);
  void clear_listening_slot();
  void swap_conflict();
  void cancel_conflict();
  QString conflict_text() const;

  // ---- Builders shared by the widgets ----------------------------------------------
  static StyleBox _nav_style(const QColor& fill, const QColor& edge);
  static StyleBox done_style(const QColor& fill, bool pressed);
  static StyleBox _reset_style(const QColor& fill);
  static Control* _spacer();
  static Label* _text_label(const QString& text, const QString& font, int base, const QColor& color);
  static Label* _display_label(const QString& text, int base, const QColor& color);
  // The display face at weight 400, set without ligatures: the packaged face
  // draws its "fi" ligature as a broken glyph ("Notifications").
  static QFont display_face();
  static void _set_mouse(Control* control, bool enabled);
  // The UI kit's focus ring for a radius, reaching `extra_bottom` further down.
  static StyleBox _ring(int radius, double extra_bottom = 0);
  // Gives the focus with its ring shown or hidden (the ring shows once the
  // keyboard moves the focus).
  static void give_focus(Control* control, bool show_ring);
  // Whether a focused control draws its ring.
  static bool ring_shown(const Control* control);

signals:
  void close_requested();

protected:
  void entered_scene() override;
  void left_scene() override;

private:
  // The sections build into the rows box and ask for redraws and the
  // display-change confirmation through their base class.
  friend class SettingsUi::Section;

  // Tree
  void _enter_tree();
  // The panel's keys and clicks, heard from the scene before any control.
  bool _on_scene_event(QEvent* event);
  void _exit_tree();
  void _on_focus_changed();
  bool _filter_input(QEvent* event);

  // Chrome
  void _build();
  Control* _build_modal_header();
  Control* _build_card();
  Control* _build_nav();
  Control* _build_footer();
  void _style_nav(Button* item, bool picked);

  // Sections
  std::unique_ptr<SettingsUi::Section> _make_section(const QString& key);
  // The Controls section while it is shown, else null.
  SettingsUi::ControlsSection* _controls() const;
  void _refresh();

  // Display-change confirmation
  QVariant _stored(const QString& key) const;
  void _after_window_change(Control* return_to);
  void _open_confirm(Control* return_to);
  void _close_confirm();
  void _confirm_tick(double delta_s);
  void _drop_confirm_on_leave();

  // Focus
  void _link_focus();

  QPointer<SettingsStore> _store;
  Notifications* _own_notes = nullptr;
  bool _built = false;
  bool _section_built = false;
  SceneEventWatch _keys{[this](QEvent* event) { return _on_scene_event(event); }};
  QMetaObject::Connection _focus_watch;

  // Chrome
  Button* _reset = nullptr;
  Button* _done = nullptr;
  CloseButton* _close = nullptr;
  Label* _section_title = nullptr;
  VBoxContainer* _rows = nullptr;
  ScrollContainer* _scroll = nullptr;
  QList<QPair<QString, Button*>> _nav;

  // The shown section; made anew with its rows each time a section is shown.
  std::unique_ptr<SettingsUi::Section> _section;
  // A click that ended listening redraws once it is over.
  bool _refresh_after_click = false;

  // Display-change confirmation state
  QPointer<DisplayConfirm> _confirm;
  int _confirm_id = -1;
  double _confirm_left = CONFIRM_SECONDS;
  bool _confirm_paused = false;
  QPointer<Control> _confirm_return;
  QPointer<Notifications> _notes;
  QMetaObject::Connection _confirm_ticking;
};
