/*
 * Keeps one section object alive at a time, shows its rows in a scroll area and refreshes them
 * whenever the settings store reports a change. show_section() frees the old section and its rows
 * and builds the new one, after which _refresh() updates it and rewires the keyboard focus chain.
 * Nothing is built until the panel first enters a scene; before that a chosen section key is only
 * remembered. Scene events go through _on_scene_event(), where key rebinding is served first and
 * Esc then answers the innermost thing open. Questions about rows or key bindings are forwarded to
 * the section shown and come back null or empty when it has no answer.
 */
#include "account/SettingsPanel.h"

#include <QGraphicsScene>
#include <QKeyEvent>

#include <algorithm>

#include "account/DisplayScreens.h"
#include "account/settings/AudioSection.h"
#include "account/settings/BindRow.h"
#include "account/settings/CloseButton.h"
#include "account/settings/ControlsSection.h"
#include "account/settings/DisplaySection.h"
#include "account/settings/GameplaySection.h"
#include "account/settings/KeyCap.h"
#include "account/settings/NotificationsSection.h"
#include "account/settings/PrivacySection.h"
#include "account/settings/Row.h"
#include "account/settings/TextSection.h"
#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/NodePath.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/platform/LinkOpener.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "state/Team.h"

#ifndef DH_WEB_URL
// Used only when the build defines no address of its own. A replacement must be a plain string
// literal without a trailing slash, because PRIVACY_URL() joins it to "/privacy.html" at compile
// time.
#define DH_WEB_URL "https://duneholme.example"
#endif

namespace {

// Naming the parameter type lets a braced list of strings, ints or doubles convert item by item to
// QVariant.
QVariantList list_of(std::initializer_list<QVariant> items) { return QVariantList(items); }

}  // namespace

// ---- Constants ------------------------------------------------------------------------

const QList<QPair<QString, QString>>& SettingsPanel::SECTIONS() {
  // The keys must match those compared in _make_section(): a key added only here would get a
  // navigation entry in this list but build the privacy section. Like the other tables, it is a
  // function-local static, built on the first call, so it does not depend on the initialization
  // order of globals.
  static const QList<QPair<QString, QString>> s = {{QStringLiteral("display"), QStringLiteral("Display")},
                                                   {QStringLiteral("audio"), QStringLiteral("Audio")},
                                                   {QStringLiteral("controls"), QStringLiteral("Controls")},
                                                   {QStringLiteral("gameplay"), QStringLiteral("Gameplay")},
                                                   {QStringLiteral("notifications"), QStringLiteral("Notifications")},
                                                   {QStringLiteral("text"), QStringLiteral("Text")},
                                                   {QStringLiteral("privacy"), QStringLiteral("Privacy")}};
  return s;
}

const QVariantList& SettingsPanel::WINDOW_MODE_VALUES() {
  // Values and labels are separate lists paired by index, here and in the tables below, so an
  // entry added, removed or moved in one needs the same change in the other.
  static const QVariantList v =
      list_of({QStringLiteral("windowed"), QStringLiteral("borderless"), QStringLiteral("exclusive")});
  return v;
}
const QStringList& SettingsPanel::WINDOW_MODE_LABELS() {
  static const QStringList v = {QStringLiteral("Windowed"), QStringLiteral("Borderless fullscreen"),
                                QStringLiteral("Exclusive fullscreen")};
  return v;
}
const QVariantList& SettingsPanel::WINDOW_SIZE_VALUES() {
  // There is no label list for these; size_label() derives the shown text from the stored value.
  static const QVariantList v = list_of({QStringLiteral("1280x720"), QStringLiteral("1440x900"),
                                         QStringLiteral("1600x900"), QStringLiteral("1920x1080")});
  return v;
}
const QVariantList& SettingsPanel::FPS_VALUES() {
  // The 0 stands for no limit and pairs with "Unlimited" in FPS_LABELS().
  static const QVariantList v = list_of({30, 60, 120, 0});
  return v;
}
const QStringList& SettingsPanel::FPS_LABELS() {
  static const QStringList v = {QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("120"),
                                QStringLiteral("Unlimited")};
  return v;
}
const QVariantList& SettingsPanel::LAYOUT_VALUES() {
  static const QVariantList v = list_of({QStringLiteral("natural"), QStringLiteral("grid"), QStringLiteral("custom")});
  return v;
}
const QStringList& SettingsPanel::LAYOUT_LABELS() {
  static const QStringList v = {QStringLiteral("Natural"), QStringLiteral("Grid"), QStringLiteral("Custom")};
  return v;
}
const QVariantList& SettingsPanel::REACH_VALUES() {
  static const QVariantList v = list_of({QStringLiteral("hold"), QStringLiteral("toggle")});
  return v;
}
const QStringList& SettingsPanel::REACH_LABELS() {
  static const QStringList v = {QStringLiteral("Hold"), QStringLiteral("Toggle")};
  return v;
}
const QVariantList& SettingsPanel::ANIM_VALUES() {
  static const QVariantList v = list_of({0.5, 1.0, 2.0});
  return v;
}
const QStringList& SettingsPanel::ANIM_LABELS() {
  static const QStringList v = {QStringLiteral("0.5×"), QStringLiteral("1×"), QStringLiteral("2×")};
  return v;
}
const QVariantList& SettingsPanel::HOVER_VALUES() {
  static const QVariantList v = list_of({0, 400, 800});
  return v;
}
const QStringList& SettingsPanel::HOVER_LABELS() {
  static const QStringList v = {QStringLiteral("Instant"), QStringLiteral("400 ms"), QStringLiteral("800 ms")};
  return v;
}
const QVariantList& SettingsPanel::TEXT_SIZE_VALUES() {
  static const QVariantList v = list_of({90, 100, 115, 130});
  return v;
}
const QStringList& SettingsPanel::TEXT_SIZE_LABELS() {
  static const QStringList v = {QStringLiteral("90%"), QStringLiteral("100%"), QStringLiteral("115%"),
                                QStringLiteral("130%")};
  return v;
}
const QVariantMap& SettingsPanel::TEXT_PREVIEW_ENTRY() {
  static const QVariantMap e = {{QStringLiteral("text"), QStringLiteral("Blue Knight hit Red Archer in 3A for 5")},
                                {QStringLiteral("team"), Team::BLUE},
                                {QStringLiteral("round"), 1},
                                {QStringLiteral("kind"), QStringLiteral("attack")}};
  return e;
}
const QString& SettingsPanel::PRIVACY_URL() {
  static const QString url = QStringLiteral(DH_WEB_URL "/privacy.html");
  return url;
}

// ---- Static helpers -------------------------------------------------------------------

SettingsStore* SettingsPanel::store() { return SettingsStore::node(); }

QString SettingsPanel::size_label(const QString& value) {
  // QString::replace() edits in place, hence the copy. "1280x720" becomes "1280×720"; the stored
  // value keeps its plain x.
  QString out = value;
  return out.replace(QLatin1Char('x'), QStringLiteral("×"));
}

QString SettingsPanel::too_big_text(const QStringList& labels) {
  if (labels.isEmpty()) return {};
  // Commas join all but the last name: one label gives "A" with "is", three give "A, B and C" with
  // "are". Two leave a single name in the mid() part, so the result is "A and B" without a comma.
  const QString names = labels.size() == 1 ? labels.first()
                                           : labels.mid(0, labels.size() - 1).join(QStringLiteral(", ")) +
                                                 QStringLiteral(" and ") + labels.last();
  // The two-argument arg() fills both places in one pass, so a percent sign followed by a digit
  // inside a label is not taken for a placeholder.
  return TOO_BIG.arg(names, labels.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
}

QString SettingsPanel::monitor_text(int index) {
  // Screen indexes start at 0 but the shown numbers at 1, so index 1 reads as monitor 2 unless it
  // is the primary one, which has its own caption.
  QString name = index == DisplayScreens::primary() ? MONITOR_PRIMARY : MONITOR_NUMBER.arg(index + 1);
  const QSize size = DisplayScreens::at(index).size;
  // A screen that reports no usable size keeps the bare name, without a "0×0" behind it.
  if (size.width() > 0 && size.height() > 0)
    name = QStringLiteral("%1 · %2×%3").arg(name).arg(size.width()).arg(size.height());
  return name;
}

// ---- Life in the tree -----------------------------------------------------------------

SettingsPanel::SettingsPanel(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Settings"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

SettingsPanel::~SettingsPanel() {
  // The children go after this body, and freeing a focused one moves the
  // scene's focus: nothing of the panel may answer that any more.
  disconnect(_focus_watch);
  // Done before the confirmation is dropped, so a store change made while the display goes back
  // cannot start a refresh of a panel being destroyed.
  if (_store) disconnect(_store, nullptr, this, nullptr);
  // Freed with the confirmation up (the owner changed screens): the display
  // goes back, as when the panel leaves the tree.
  _drop_confirm_on_leave();
  _keys.stop();
  // The shown section goes before the rows it bound.
  _section.reset();
}

void SettingsPanel::entered_scene() { _enter_tree(); }

void SettingsPanel::left_scene() { _exit_tree(); }

void SettingsPanel::_enter_tree() {
  // Building happens once; on a later entry the controls, the section and the store connection are
  // still there.
  if (!_built) {
    _built = true;
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    _store = store();
    // An owner that supplies notifications, as SettingsModal does, must do so before this point.
    // Otherwise the panel creates its own, which are added after _build() so that they come later
    // among the children than the rest of the panel.
    if (!notifications) {
      _own_notes = new Notifications();
      _own_notes->setObjectName(QStringLiteral("Notifications"));
    }
    _build();
    if (_own_notes) {
      add_child(_own_notes);
      _own_notes->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
      notifications = _own_notes;
    }
    _notes = notifications;
    if (_store) connect(_store, &SettingsStore::changed, this, [this] { _refresh(); });
    // `section` already holds the wanted key, yet the call still builds, because show_section()
    // returns early only once _section_built is set.
    show_section(section);
  }
  // Runs on every entry, not just the first, since _exit_tree() stopped the key watcher and cut
  // the focus connection.
  if (QGraphicsScene* s = scene(); _keys.watch(s)) {
    _focus_watch = connect(s, &QGraphicsScene::focusItemChanged, this, [this] { _on_focus_changed(); });
  }
}

void SettingsPanel::_exit_tree() {
  // Leaving the tree with the confirmation up counts as not confirming, so this must not wait for
  // the destructor: the panel may live on outside a scene.
  _drop_confirm_on_leave();
  _keys.stop();
  disconnect(_focus_watch);
}

void SettingsPanel::_on_focus_changed() {
  // The scroll area follows the keyboard: whatever takes the focus in the
  // rows is scrolled into view.
  if (!scene() || !_scroll || !_scroll->content()) return;
  QGraphicsItem* item = scene()->focusItem();
  auto* control = item ? qobject_cast<Control*>(item->toGraphicsObject()) : nullptr;
  // Controls outside the scrolled content, such as the section buttons, take the focus without
  // moving the scroll position.
  if (control && _scroll->content()->isAncestorOf(control)) _scroll->ensure_control_visible(control);
}

// True either by the store's word or by the override flag; reset_section() then asks for no
// display confirmation.
bool SettingsPanel::os_owns_window() const { return force_os_window || (_store && _store->os_window()); }

// Without a store both this and the test above count as no, apart from the override.
bool SettingsPanel::web_display() const { return _store && _store->fullscreen_toggle(); }

// ---- Sections ---------------------------------------------------------------------------

Button* SettingsPanel::nav_item(const QString& section_key) const {
  for (const auto& [key, item] : _nav) {
    if (key == section_key) return item;
  }
  return nullptr;
}

// The pointer belongs to the section shown and dies with the next show_section(), so callers
// should look it up again instead of keeping it.
SettingsPanel::Row* SettingsPanel::row(const QString& key) const { return _section ? _section->row(key) : nullptr; }

QStringList SettingsPanel::row_keys() const { return _section ? _section->row_keys() : QStringList(); }

Button* SettingsPanel::privacy_link() const {
  // qobject_cast gives null both for another section and for no section at all, so one test covers
  // the two cases here and in the lookups below.
  auto* privacy = qobject_cast<SettingsUi::PrivacySection*>(_section.get());
  return privacy ? privacy->privacy_link() : nullptr;
}

Label* SettingsPanel::restart_note() const {
  auto* privacy = qobject_cast<SettingsUi::PrivacySection*>(_section.get());
  return privacy ? privacy->restart_note() : nullptr;
}

Control* SettingsPanel::text_preview_row() const {
  auto* text = qobject_cast<SettingsUi::TextSection*>(_section.get());
  return text ? text->preview_row() : nullptr;
}

SettingsUi::ControlsSection* SettingsPanel::_controls() const {
  return qobject_cast<SettingsUi::ControlsSection*>(_section.get());
}

std::unique_ptr<SettingsUi::Section> SettingsPanel::_make_section(const QString& key) {
  using namespace SettingsUi;
  if (key == QLatin1String("display")) return std::make_unique<DisplaySection>(this, _rows);
  if (key == QLatin1String("audio")) return std::make_unique<AudioSection>(this, _rows);
  if (key == QLatin1String("controls")) return std::make_unique<ControlsSection>(this, _rows);
  if (key == QLatin1String("gameplay")) return std::make_unique<GameplaySection>(this, _rows);
  if (key == QLatin1String("notifications")) return std::make_unique<NotificationsSection>(this, _rows);
  if (key == QLatin1String("text")) return std::make_unique<TextSection>(this, _rows);
  // Every key that matches nothing above ends here, not only "privacy". show_section() prevents
  // surprises by turning unknown keys into "display" first.
  return std::make_unique<PrivacySection>(this, _rows);
}

void SettingsPanel::show_section(const QString& section_key) {
  bool known = false;
  for (const auto& entry : SECTIONS()) known = known || entry.first == section_key;
  const QString key = known ? section_key : QStringLiteral("display");
  // Too early to build: the corrected key is kept and _enter_tree() shows it later.
  if (!_built) {
    section = key;
    return;
  }
  // Asking for the section already shown keeps its rows, scroll position and focus untouched.
  if (key == section && _section_built) return;

  // Noted before the rows are freed, since afterwards the scene can no longer tell that the focus
  // was among them. Focus elsewhere, for instance on a section button, is left where it is.
  bool focus_in_rows = false;
  if (scene() && scene()->focusItem()) {
    QGraphicsItem* f = scene()->focusItem();
    focus_in_rows = _rows->isAncestorOf(f);
  }

  section = key;
  // An unfinished rebinding has to be dropped while the old Controls section still exists; after
  // the reset below there is nothing left to ask.
  if (SettingsUi::ControlsSection* controls = _controls()) controls->drop_rebinding();
  for (const auto& [k, item] : _nav) _style_nav(item, k == key);
  for (const auto& entry : SECTIONS()) {
    if (entry.first == key) _section_title->set_text(entry.second);
  }

  // The old section goes before its rows, so nothing it bound can answer
  // while they are freed.
  _section.reset();
  for (Control* child : _rows->child_controls()) delete child;
  if (_scroll) _scroll->set_scroll(QPointF(0, 0));

  // Stored before build() runs, so that row() and the other lookups already reach the new section
  // if they are called during it.
  _section = _make_section(key);
  _section->build();
  _section_built = true;
  _refresh();
  // The row that had the focus is gone, so the new section's button takes it, without a ring.
  if (focus_in_rows) focus_first(false);
}

// ---- Refresh ------------------------------------------------------------------------------

void SettingsPanel::_refresh() {
  // Store changes, section switches and deferred clicks all meet here. The focus chain is linked
  // after the section's refresh, so it is made from the rows as that refresh left them.
  if (!_store || !_built) return;
  if (_section) _section->refresh();
  _link_focus();
}

// ---- Reset, links, closing --------------------------------------------------------------------

void SettingsPanel::reset_section() {
  if (!_store) return;
  // The reset may replace the very binding being edited, so the rebinding ends before the store
  // changes.
  if (SettingsUi::ControlsSection* controls = _controls()) controls->drop_rebinding();
  _store->reset_section(section);
  _refresh();
  // Resetting the display can leave a change that still awaits the player's answer, just as a
  // single display choice can; no question is asked when the system owns the window.
  if (section == QLatin1String("display") && !os_owns_window() && _store->display_pending()) _open_confirm(_reset);
}

void SettingsPanel::open_privacy_page() {
  // Recorded even when open_links is off, so the requested address can be read without opening a
  // browser.
  last_opened_url = PRIVACY_URL();
  if (open_links) LinkOpener::open(last_opened_url);
}

bool SettingsPanel::_on_scene_event(QEvent* event) {
  // A hidden panel lets every event pass, so Esc still reaches whatever is shown instead.
  if (!isVisible()) return false;
  // What the panel takes is marked as handled, so the window does not hand
  // it on to the screen below as a key nobody took.
  const bool taken = _filter_input(event);
  if (taken) event->accept();
  return taken;
}

bool SettingsPanel::_filter_input(QEvent* event) {
  // The flag asks for one refresh after the current click. It is deferred, and the release is
  // passed on, so that the control under the pointer finishes its click before rows change.
  if (_refresh_after_click && event->type() == QEvent::GraphicsSceneMouseRelease) {
    _refresh_after_click = false;
    FrameClock::instance().defer(this, [this] { _refresh(); });
    return false;
  }
  SettingsUi::ControlsSection* controls = _controls();
  // While a key cap listens, the section sees every event first, Esc included, so a press meant as
  // a new binding cannot close the settings.
  if (controls && controls->listening_now()) return controls->listen_event(event);
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Escape) return false;
  // Repeats are swallowed without acting. Otherwise holding Esc would cancel a conflict with the
  // first press, then go on to close the whole panel.
  if (key->isAutoRepeat()) return true;
  // One press undoes one thing: first a key conflict, then the display confirmation, and only with
  // neither open does it ask the owner to close.
  if (controls && controls->in_conflict()) {
    controls->cancel_conflict();
    return true;
  }
  // Esc answers the confirmation first: it reverts and leaves the settings open.
  if (confirm_open()) {
    revert_display();
    return true;
  }
  // The owner may free the panel on this signal; nothing of it is touched after.
  emit close_requested();
  return true;
}

// ---- Focus ----------------------------------------------------------------------------------

Control* SettingsPanel::first_focus() const { return nav_item(section); }

void SettingsPanel::focus_first(bool show_ring) { give_focus(first_focus(), show_ring); }

void SettingsPanel::focus_row(const QString& key, bool show_ring) {
  Row* r = row(key);
  // An unknown key, a hidden row or one that takes no focus leaves the focus where it is.
  if (r && r->isVisible() && r->focus_mode() != FOCUS_NONE) give_focus(r, show_ring);
}

// The order is the Tab order: the shown section's button, its own controls, then Reset and Done.
// _link_focus() relies on the button being first and on both end buttons being present.
QList<Control*> SettingsPanel::focus_controls() const {
  QList<Control*> chain;
  if (Button* item = nav_item(section)) chain << item;
  if (_section) chain << _section->focus_controls();
  chain << _reset << _done;
  return chain;
}

void SettingsPanel::_link_focus() {
  using SettingsUi::Section;
  const QList<Control*> chain = focus_controls();
  const int n = int(chain.size());
  if (n == 0) return;
  const QString stay = QStringLiteral(".");
  // The loop asks for positions -1 and n at the two ends, so Tab on Done leads back to the
  // section's button and Shift+Tab on that button leads to Done.
  auto at = [&](int i) { return Section::wrap(chain, i); };

  // General links come first and the section's link_focus() afterwards, so a section can replace
  // them for controls laid out in columns. Rows move up and down along the chain, while left and
  // right stay put.
  for (int i = 0; i < n; ++i) {
    Control* c = chain[i];
    c->set_focus_next(Section::path(c, at(i + 1)));
    c->set_focus_previous(Section::path(c, at(i - 1)));
    if (qobject_cast<Row*>(c)) Section::set_sides(c, at(i - 1), at(i + 1), stay, stay);
  }
  // The section's own controls: key caps by column, the privacy link.
  if (_section) _section->link_focus(chain);

  // Section buttons: Tab enters the chain, arrows walk the column.
  for (int i = 0; i < _nav.size(); ++i) {
    Button* item = _nav[i].second;
    // The shown section's button was linked in the loop above. The others are not in the chain, so
    // Tab sends them to its second entry, the first control after the section button, and
    // Shift+Tab to Done.
    if (item != chain.first()) {
      item->set_focus_next(Section::path(item, at(1)));
      item->set_focus_previous(Section::path(item, at(n - 1)));
    }
    // The indexes are clamped, not wrapped: of seven buttons, Up on index 0 gives 0 and Down on
    // index 6 gives 6.
    Section::set_sides(item, _nav[std::max(0, i - 1)].second, _nav[std::min(int(_nav.size()) - 1, i + 1)].second, stay,
                       stay);
  }

  const int reset_at = int(chain.indexOf(_reset));
  // Reset sits before Done, reached by Right or Down; Up returns to the last control of the
  // section, or to its button when the section has none.
  Section::set_sides(_reset, at(reset_at - 1), _done, stay, Section::path(_reset, _done));
  Section::set_sides(_done, _reset, nullptr, Section::path(_done, _reset), stay);
  // set_sides() got no control for the bottom side, so it is set by path here to keep Down on Done
  // from leaving the button.
  _done->set_focus_neighbor(SIDE_BOTTOM, stay);
}

// ---- Key rebinding ----------------------------------------------------------------------
// The Controls section holds the key table and the rebinding state; in any
// other section there is nothing to listen for or swap.

SettingsPanel::BindRow* SettingsPanel::bind_row(const QString& action) const {
  SettingsUi::ControlsSection* controls = _controls();
  return controls ? controls->bind_row(action) : nullptr;
}

SettingsPanel::KeyCap* SettingsPanel::cap(const QString& action, int index) const {
  SettingsUi::ControlsSection* controls = _controls();
  return controls ? controls->cap(action, index) : nullptr;
}

// In another section this gives an empty list, as conflict() gives an empty map and
// conflict_text() an empty string, so callers need not check which section is shown.
QVariantList SettingsPanel::listening() const {
  SettingsUi::ControlsSection* controls = _controls();
  return controls ? controls->listening() : QVariantList();
}

QVariantMap SettingsPanel::conflict() const {
  SettingsUi::ControlsSection* controls = _controls();
  return controls ? controls->conflict() : QVariantMap();
}

QString SettingsPanel::conflict_text() const {
  SettingsUi::ControlsSection* controls = _controls();
  return controls ? controls->conflict_text() : QString();
}

void SettingsPanel::start_listening(const QString& action, int index) {
  if (SettingsUi::ControlsSection* controls = _controls()) controls->start_listening(action, index);
}

void SettingsPanel::stop_listening() {
  // With another section shown there is no rebinding to end, and the call comes down to a plain
  // refresh.
  if (SettingsUi::ControlsSection* controls = _controls())
    controls->stop_listening();
  else
    _refresh();
}

void SettingsPanel::offer_slot(const QVariantMap& slot) {
  if (SettingsUi::ControlsSection* controls = _controls()) controls->offer_slot(slot);
}

void SettingsPanel::clear_listening_slot() {
  if (SettingsUi::ControlsSection* controls = _controls()) controls->clear_listening_slot();
}

void SettingsPanel::swap_conflict() {
  if (SettingsUi::ControlsSection* controls = _controls()) controls->swap_conflict();
}

// Esc takes the same route to the section's cancel_conflict(), but from _filter_input() and
// without passing through here.
void SettingsPanel::cancel_conflict() {
  if (SettingsUi::ControlsSection* controls = _controls()) controls->cancel_conflict();
}
