#include "account/SettingsPanel.h"

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "account/DisplayScreens.h"
#include "account/settings/BindRow.h"
#include "account/settings/CloseButton.h"
#include "account/settings/KeyCap.h"
#include "account/settings/Row.h"
#include "account/settings/Segments.h"
#include "account/settings/Select.h"
#include "account/settings/Speaker.h"
#include "account/settings/Toggle.h"
#include "core/FrameClock.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "engine/BoxContainer.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/MarginContainer.h"
#include "engine/NodePath.h"
#include "engine/PanelContainer.h"
#include "engine/ScrollContainer.h"
#include "engine/Slider.h"
#include "foundation/audio/SfxPlayer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/platform/LinkOpener.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"

#ifndef DH_WEB_URL
#define DH_WEB_URL "https://duneholme.example"
#endif

namespace {

const QString KIND_TOGGLE = QStringLiteral("toggle");
const QString KIND_SEGMENTS = QStringLiteral("segments");
const QString KIND_SELECT = QStringLiteral("select");
const QString KIND_SLIDER = QStringLiteral("slider");
const QString MASTER = QStringLiteral("volume");
const QString MUTED = QStringLiteral("muted");

// A volume slider drawn as a sunken well with a square thumb; the thumb's
// left edge sits at ratio × (width − thumb), which is where the engine's
// slider maps the pointer to values.
class VolumeSlider : public Slider {
public:
  static constexpr double THUMB = 22.0;
  bool muted_look = false;

  VolumeSlider() {
    setObjectName(QStringLiteral("Slider"));
    set_range(0, 100, 1);
    set_focus_mode(FOCUS_NONE);
    set_cursor_shape(Qt::PointingHandCursor);
    set_grabber(Qt::transparent, THUMB);
    set_custom_minimum_size(QSizeF(SettingsPanel::SLIDER_WIDTH, 30));
  }

  void draw(QPainter* painter) override {
    const QColor fill = muted_look ? UiTokens::OUTLINE_BUTTON : UiTokens::BLUE;
    const qreal h = size().height();
    const qreal well_h = 2 * UiTokens::BORDER + 10;
    const QRectF well(0, (h - well_h) / 2, size().width(), well_h);
    StyleBox box;
    box.bg_color = UiTokens::BG_WELL;
    box.set_border(UiTokens::BORDER, UiTokens::LINE_PANEL);
    box.set_radius(5);
    box.paint(painter, well, draw_tint());
    const qreal left = ratio() * (size().width() - THUMB);
    if (left + THUMB / 2 > UiTokens::BORDER) {
      StyleBox bar = StyleBox::flat(fill, 3);
      bar.paint(painter,
                QRectF(well.left() + UiTokens::BORDER, well.top() + UiTokens::BORDER,
                       left + THUMB / 2 - UiTokens::BORDER, well_h - 2 * UiTokens::BORDER),
                draw_tint());
    }
    StyleBox thumb;
    thumb.bg_color = UiTokens::TEXT;
    thumb.set_border(3, fill);
    thumb.set_radius(5);
    thumb.paint(painter, QRectF(left, (h - THUMB) / 2, THUMB, THUMB), draw_tint());
  }
};

QVariantList list_of(std::initializer_list<QVariant> items) { return QVariantList(items); }

}  // namespace

// ---- Constants ------------------------------------------------------------------------

const QList<QPair<QString, QString>>& SettingsPanel::SECTIONS() {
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
  static const QVariantList v = list_of({QStringLiteral("1280x720"), QStringLiteral("1440x900"),
                                         QStringLiteral("1600x900"), QStringLiteral("1920x1080")});
  return v;
}
const QVariantList& SettingsPanel::FPS_VALUES() {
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
                                {QStringLiteral("team"), QStringLiteral("blue")},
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
  QString out = value;
  return out.replace(QLatin1Char('x'), QStringLiteral("×"));
}

QString SettingsPanel::too_big_text(const QStringList& labels) {
  if (labels.isEmpty()) return {};
  const QString names = labels.size() == 1 ? labels.first()
                                           : labels.mid(0, labels.size() - 1).join(QStringLiteral(", ")) +
                                                 QStringLiteral(" and ") + labels.last();
  return TOO_BIG.arg(names, labels.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
}

QString SettingsPanel::monitor_text(int index) {
  QString name = index == DisplayScreens::primary() ? MONITOR_PRIMARY : MONITOR_NUMBER.arg(index + 1);
  const QSize size = DisplayScreens::at(index).size;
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
  if (_store) disconnect(_store, nullptr, this, nullptr);
  // Freed with the confirmation up (the owner changed screens): the display
  // goes back, as when the panel leaves the tree.
  _drop_confirm_on_leave();
  _keys.stop();
}

void SettingsPanel::entered_scene() { _enter_tree(); }

void SettingsPanel::left_scene() { _exit_tree(); }

void SettingsPanel::_enter_tree() {
  if (!_built) {
    _built = true;
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    _store = store();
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
    show_section(section);
  }
  if (QGraphicsScene* s = scene(); _keys.watch(s)) {
    _focus_watch = connect(s, &QGraphicsScene::focusItemChanged, this, [this] { _on_focus_changed(); });
  }
}

void SettingsPanel::_exit_tree() {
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
  if (control && _scroll->content()->isAncestorOf(control)) _scroll->ensure_control_visible(control);
}

bool SettingsPanel::os_owns_window() const { return force_os_window || (_store && _store->os_window()); }

bool SettingsPanel::web_display() const { return _store && _store->fullscreen_toggle(); }

// ---- Sections ---------------------------------------------------------------------------

Button* SettingsPanel::nav_item(const QString& section_key) const {
  for (const auto& [key, item] : _nav) {
    if (key == section_key) return item;
  }
  return nullptr;
}

SettingsPanel::Row* SettingsPanel::row(const QString& key) const { return _row_map.value(key); }

void SettingsPanel::show_section(const QString& section_key) {
  bool known = false;
  for (const auto& entry : SECTIONS()) known = known || entry.first == section_key;
  const QString key = known ? section_key : QStringLiteral("display");
  if (!_built) {
    section = key;
    return;
  }
  if (key == section && _section_built) return;

  bool focus_in_rows = false;
  if (scene() && scene()->focusItem()) {
    QGraphicsItem* f = scene()->focusItem();
    focus_in_rows = _rows->isAncestorOf(f);
  }

  section = key;
  _drop_rebinding();
  for (const auto& [k, item] : _nav) _style_nav(item, k == key);
  for (const auto& entry : SECTIONS()) {
    if (entry.first == key) _section_title->set_text(entry.second);
  }

  for (Control* child : _rows->child_controls()) delete child;
  _row_map.clear();
  _row_order.clear();
  _bind_rows.clear();
  _privacy_link = nullptr;
  _restart_note = nullptr;
  _preview_row = nullptr;
  if (_scroll) _scroll->set_scroll(QPointF(0, 0));

  _build_section();
  _section_built = true;
  _refresh();
  if (focus_in_rows) focus_first(false);
}

void SettingsPanel::_build_section() {
  if (section == QLatin1String("display")) return _build_display();
  if (section == QLatin1String("audio")) return _build_audio();
  if (section == QLatin1String("controls")) return _build_controls();
  if (section == QLatin1String("gameplay")) return _build_gameplay();
  if (section == QLatin1String("notifications")) return _build_notifications();
  if (section == QLatin1String("text")) return _build_text();
  _build_privacy();
}

SettingsPanel::Row* SettingsPanel::_add_row(const QString& key, const QString& label, const QString& hint,
                                            const QString& kind, Control* control) {
  auto* r = new Row(key, label, hint, kind, control);
  _rows->add_child(r);
  _row_map.insert(key, r);
  _row_order.append(key);
  connect(r, &Control::gui_event, this, [this, r](QEvent* event) {
    if (event->type() == QEvent::KeyPress && _row_key(r, static_cast<QKeyEvent*>(event))) event->accept();
  });
  return r;
}

SettingsPanel::Row* SettingsPanel::_toggle_row(const QString& key, const QString& label, const QString& hint) {
  auto* toggle = new Toggle();
  Row* r = _add_row(key, label, hint, KIND_TOGGLE, toggle);
  connect(toggle, &Button::pressed, this, [this, key] { _pick(key, !Rec::truth(_value(key))); });
  return r;
}

SettingsPanel::Row* SettingsPanel::_segments_row(const QString& key, const QString& label, const QString& hint,
                                                 const QVariantList& values, const QStringList& labels) {
  auto* segments = new Segments(values, labels);
  Row* r = _add_row(key, label, hint, KIND_SEGMENTS, segments);
  connect(segments, &Segments::picked, this, [this, key](const QVariant& v) { _pick(key, v); });
  return r;
}

SettingsPanel::Row* SettingsPanel::_volume_row(const QString& key, const QString& label, const QString& hint,
                                               bool master) {
  auto* box = new HBoxContainer();
  box->setObjectName(QStringLiteral("Volume"));
  box->set_separation(16);
  box->set_mouse_filter(MOUSE_FILTER_IGNORE);
  if (master) {
    auto* speaker = new Speaker();
    speaker->set_v_size_flags(SIZE_SHRINK_CENTER);
    connect(speaker, &Button::pressed, this, &SettingsPanel::_flip_mute);
    box->add_child(speaker);
  }
  auto* slider = new VolumeSlider();
  slider->set_v_size_flags(SIZE_SHRINK_CENTER);
  connect(slider, &Slider::value_changed, this, [this, key](double v) { _on_slider(key, v); });
  if (key == EFFECTS_KEY) {
    // The click lets the player hear the level just set, changed or not.
    connect(slider, &Slider::drag_ended, this, [] { SfxPlayer::ask(QStringLiteral("ui_click")); });
  }
  box->add_child(slider);
  Label* value = _display_label(QString(), 22, UiTokens::TEXT);
  value->setObjectName(QStringLiteral("Value"));
  value->set_custom_minimum_size(QSizeF(VALUE_WIDTH, 0));
  value->set_v_size_flags(SIZE_SHRINK_CENTER);
  box->add_child(value);
  return _add_row(key, label, hint, KIND_SLIDER, box);
}

void SettingsPanel::_add_spacer(double height) {
  auto* gap = new Control();
  gap->setObjectName(QStringLiteral("Gap"));
  gap->set_mouse_filter(MOUSE_FILTER_IGNORE);
  gap->set_custom_minimum_size(QSizeF(0, height));
  _rows->add_child(gap);
}

void SettingsPanel::_build_display() {
  if (web_display()) {
    _toggle_row(FULLSCREEN_KEY, QStringLiteral("Fullscreen"), QStringLiteral("Esc leaves fullscreen."));
    return;
  }
  if (!os_owns_window()) {
    _segments_row(QStringLiteral("window_mode"), QStringLiteral("Window mode"), QString(), WINDOW_MODE_VALUES(),
                  WINDOW_MODE_LABELS());
    QStringList size_labels;
    for (const QVariant& v : WINDOW_SIZE_VALUES()) size_labels << size_label(v.toString());
    Row* sizes = _segments_row(QStringLiteral("window_size"), QStringLiteral("Window size"), QString(),
                               WINDOW_SIZE_VALUES(), size_labels);
    sizes->disabled_hint = ONLY_WINDOWED;
    auto* select = new Select();
    connect(select, &Button::pressed, this, [this] { _cycle_monitor(1); });
    _add_row(QStringLiteral("monitor"), QStringLiteral("Monitor"), QString(), KIND_SELECT, select);
  }
  _toggle_row(QStringLiteral("vsync"), QStringLiteral("VSync"),
              QStringLiteral("Stops tearing. Can add a little input delay."));
  _segments_row(QStringLiteral("fps_cap"), QStringLiteral("Frame rate cap"), QString(), FPS_VALUES(), FPS_LABELS());
}

void SettingsPanel::_build_audio() {
  _volume_row(MASTER, QStringLiteral("Master volume"), QStringLiteral("The speaker button mutes everything."), true);
  _volume_row(QStringLiteral("music_volume"), QStringLiteral("Music"), QStringLiteral("How loud the music can get."),
              false);
  _volume_row(EFFECTS_KEY, QStringLiteral("Effects"), QStringLiteral("Clicks, moves, hits and the rest."), false);
  _toggle_row(QStringLiteral("mute_unfocused"), QStringLiteral("Mute when the window isn’t focused"),
              QStringLiteral("Sound stops when you switch to another window."));
}

void SettingsPanel::_build_controls() {
  _segments_row(LAYOUT_KEY, QStringLiteral("Layout"), _layout_hint(), LAYOUT_VALUES(), LAYOUT_LABELS());
  _add_spacer(10);
  _build_bind_table();
  _add_spacer(10);
  _segments_row(QStringLiteral("reach_mode"), QStringLiteral("Show enemy reach"),
                QStringLiteral("Hold shows reach while the key is down. Toggle turns it on and off."), REACH_VALUES(),
                REACH_LABELS());
}

void SettingsPanel::_build_gameplay() {
  _toggle_row(QStringLiteral("confirm_end_turn"), QStringLiteral("Confirm End turn"),
              QStringLiteral("Asks for a second press while a unit can still act."));
  _toggle_row(QStringLiteral("auto_continue"), QStringLiteral("Auto-continue at round end"),
              QStringLiteral("The next round starts after a 5 s countdown."));
  _toggle_row(QStringLiteral("skip_reveal"), QStringLiteral("Skip the reveal animation"),
              QStringLiteral("Show both sides’ cards at once."));
  _segments_row(QStringLiteral("anim_speed"), QStringLiteral("Animation speed"), QString(), ANIM_VALUES(),
                ANIM_LABELS());
  _segments_row(QStringLiteral("hover_delay_ms"), QStringLiteral("Card hover delay"),
                QStringLiteral("How long before a card’s details appear."), HOVER_VALUES(), HOVER_LABELS());
}

void SettingsPanel::_build_notifications() {
  _toggle_row(QStringLiteral("flash_taskbar"), QStringLiteral("Flash the taskbar"),
              QStringLiteral("On your turn, or when someone joins your lobby."));
}

void SettingsPanel::_build_text() {
  Row* r = _segments_row(QStringLiteral("text_size"), QStringLiteral("Text size"),
                         QStringLiteral("Cards, HUD and menus."), TEXT_SIZE_VALUES(), TEXT_SIZE_LABELS());
  auto* well = new PanelContainer();
  well->setObjectName(QStringLiteral("Preview"));
  well->set_mouse_filter(MOUSE_FILTER_IGNORE);
  StyleBox look;
  look.bg_color = UiTokens::BG_WELL;
  look.set_border(UiTokens::BORDER, UiTokens::LINE_PANEL);
  look.set_radius(8);
  look.set_content_margins(18, 14, 18, 14);
  well->set_style(look);
  auto* box = new VBoxContainer(well);
  box->setObjectName(QStringLiteral("Box"));
  box->set_separation(4);
  box->set_mouse_filter(MOUSE_FILTER_IGNORE);
  Label* caption = _text_label(QStringLiteral("PREVIEW"), UiTokens::FONT_BODY_BOLD, 15, UiTokens::TEXT_MUTE);
  QFont spaced = caption->text_font();
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  caption->set_text_font(spaced);
  caption->setObjectName(QStringLiteral("Caption"));
  box->add_child(caption);
  _preview_row = _preview_row_for(TEXT_PREVIEW_ENTRY());
  box->add_child(_preview_row);
  r->add_below(well);
}

void SettingsPanel::_build_privacy() {
  if (LaunchArgs::browser_owns()) {
    auto* inset = new MarginContainer();
    inset->setObjectName(QStringLiteral("PrivacyInset"));
    inset->set_margins(WEB_LINK_INSET, 0, 0, 0);
    inset->set_mouse_filter(MOUSE_FILTER_IGNORE);
    inset->add_child(_make_privacy_link());
    _rows->add_child(inset);
    return;
  }
  Row* r = _toggle_row(QStringLiteral("send_error_reports"), QStringLiteral("Send error reports"), ERROR_REPORTS_HINT);
  auto* below = new VBoxContainer();
  below->setObjectName(QStringLiteral("Below"));
  below->set_separation(6);
  below->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _restart_note = _text_label(RESTART_NOTE, UiTokens::FONT_BODY_SEMIBOLD, 15, UiTokens::TEXT_DIM);
  _restart_note->setObjectName(QStringLiteral("RestartNote"));
  below->add_child(_restart_note);
  below->add_child(_make_privacy_link());
  r->add_below(below);
}

Button* SettingsPanel::_make_privacy_link() {
  auto* link = new Button(PRIVACY_LINK_TEXT);
  link->setObjectName(QStringLiteral("PrivacyLink"));
  link->set_text_alignment(Button::ALIGN_LEFT);
  link->set_cursor_shape(Qt::PointingHandCursor);
  link->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
  UiTokens::set_font(link, 16);
  link->set_h_size_flags(SIZE_SHRINK_BEGIN);
  StyleBox bare;
  bare.set_content_margins_all(2);
  for (int s = 0; s < Button::STATE_COUNT; ++s) link->set_style(Button::State(s), bare);
  // Lightened a quarter of the way to white under the pointer.
  const QColor light = QColor::fromRgbF(UiTokens::LINK.redF() + (1 - UiTokens::LINK.redF()) * 0.25,
                                        UiTokens::LINK.greenF() + (1 - UiTokens::LINK.greenF()) * 0.25,
                                        UiTokens::LINK.blueF() + (1 - UiTokens::LINK.blueF()) * 0.25);
  link->set_font_color(Button::STATE_NORMAL, UiTokens::LINK);
  link->set_font_color(Button::STATE_DISABLED, UiTokens::LINK);
  for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    link->set_font_color(s, light);
  link->set_focus_style(_ring(4));
  link->set_tooltip_text(PRIVACY_URL());
  connect(link, &Button::pressed, this, &SettingsPanel::open_privacy_page);
  _privacy_link = link;
  return link;
}

Control* SettingsPanel::_preview_row_for(const QVariantMap& entry) const {
  auto* row = new HBoxContainer();
  row->setObjectName(QStringLiteral("Sample"));
  row->set_separation(12);
  row->set_mouse_filter(MOUSE_FILTER_IGNORE);
  const QVariant round = entry.value(QStringLiteral("round"));
  const bool has_round = round.isValid() && !round.isNull() && Rec::text(entry, QStringLiteral("kind")) != "legacy";
  Label* tag = _text_label(has_round ? QStringLiteral("R%1").arg(Rec::whole(round)) : QString(),
                           UiTokens::FONT_BODY_BOLD, UiTokens::FONT_SIZE, UiTokens::TEXT_ROUND);
  tag->setObjectName(QStringLiteral("Round"));
  tag->set_custom_minimum_size(QSizeF(30, 0));
  tag->set_v_size_flags(SIZE_SHRINK_CENTER);
  row->add_child(tag);
  const QString team = Rec::text(entry, QStringLiteral("team"));
  auto* bar = new ColorRect(team == QLatin1String("blue")  ? UiTokens::BLUE
                            : team == QLatin1String("red") ? UiTokens::RED
                                                           : UiTokens::TEXT_MUTE);
  bar->setObjectName(QStringLiteral("Bar"));
  bar->set_mouse_filter(MOUSE_FILTER_IGNORE);
  bar->set_custom_minimum_size(QSizeF(4, 0));
  row->add_child(bar);
  Label* text = _text_label(Rec::text(entry, QStringLiteral("text")), UiTokens::FONT_BODY, UiTokens::FONT_SIZE,
                            UiTokens::TEXT_LOG);
  text->setObjectName(QStringLiteral("Text"));
  text->set_autowrap(Label::AUTOWRAP_WORD);
  text->set_h_size_flags(SIZE_EXPAND_FILL);
  row->add_child(text);
  return row;
}

QString SettingsPanel::_layout_hint() const {
  const QVariantMap grid = _store ? _store->layout_bindings(QStringLiteral("grid")) : QVariantMap();
  QStringList keys;
  for (const char* action : {"ui_move", "ui_attack", "ui_defend", "ui_watch"}) {
    const QVariantList bound = Rec::list(grid.value(QString::fromLatin1(action)));
    keys << (bound.isEmpty() ? QString() : Keybinds::slot_text(Rec::map(bound.first())));
  }
  return LAYOUT_HINT.arg(keys.join(QLatin1Char(' ')));
}

// ---- Values and picks ---------------------------------------------------------------------

QVariant SettingsPanel::_value(const QString& key) const {
  if (!_store) return {};
  if (key == FULLSCREEN_KEY) return _store->is_fullscreen();
  if (key == LAYOUT_KEY) return _store->key_layout();
  return _store->get_value(key);
}

void SettingsPanel::_pick(const QString& key, const QVariant& value) {
  if (!_store || !value.isValid() || _value(key) == value) return;
  if (key == LAYOUT_KEY) {
    _drop_rebinding();
    // A layout the store refuses (no custom set yet) shows the one in force again.
    if (!_store->apply_layout(value.toString())) _refresh();
    return;
  }
  if (key == FULLSCREEN_KEY) {
    _store->set_fullscreen(Rec::truth(value));
    return;
  }
  // Only a value the store took can need keeping; a refused one changed nothing.
  if (_store->set_value(key, value) && WINDOW_KEYS.contains(key)) _after_window_change(row(key));
}

bool SettingsPanel::_row_key(Row* r, QKeyEvent* event) {
  if (!r || r->disabled) return false;
  const int key = event->key();
  const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
  if (!arrow && !enter) return false;
  if (enter && event->isAutoRepeat()) return true;
  const int direction = key == Qt::Key_Left ? -1 : 1;
  if (r->kind == KIND_TOGGLE) {
    if (enter) _pick(r->key, !Rec::truth(_value(r->key)));
  } else if (r->kind == KIND_SEGMENTS) {
    if (arrow) {
      if (auto* segments = qobject_cast<Segments*>(r->control)) _pick(r->key, segments->step(direction));
    }
  } else if (r->kind == KIND_SELECT) {
    _cycle_monitor(direction);
  } else if (r->kind == KIND_SLIDER) {
    if (arrow)
      _step_volume(r->key, direction * VOLUME_STEP);
    else if (r->key == MASTER)
      _flip_mute();
  }
  return true;
}

void SettingsPanel::_step_volume(const QString& key, int delta) {
  if (!_store) return;
  const bool muted_master = key == MASTER && Rec::truth(_store->get_value(MUTED));
  const int before = int(Rec::whole(_store->get_value(key)));
  const int result = std::clamp((muted_master ? 0 : before) + delta, 0, 100);
  if (muted_master) _store->set_value(MUTED, false);
  _pick(key, result);
  if (key == EFFECTS_KEY && int(Rec::whole(_store->get_value(key))) != before)
    SfxPlayer::ask(QStringLiteral("ui_click"));
}

void SettingsPanel::_on_slider(const QString& key, double value) {
  if (!_store) return;
  const int n = int(std::lround(value));
  // Moving the master slider always unmutes.
  if (key == MASTER && Rec::truth(_store->get_value(MUTED))) _store->set_value(MUTED, false);
  if (n != int(Rec::whole(_store->get_value(key)))) _store->set_value(key, n);
}

void SettingsPanel::_flip_mute() { _pick(MUTED, !Rec::truth(_value(MUTED))); }

int SettingsPanel::_monitor_index() const {
  const int setting = _store ? int(Rec::whole(_store->get_value(QStringLiteral("monitor")), -1)) : -1;
  return DisplayScreens::in_use(setting);
}

void SettingsPanel::_cycle_monitor(int direction) {
  const int n = DisplayScreens::count();
  if (n <= 1 || !_store) return;
  const int next = ((_monitor_index() + direction) % n + n) % n;
  _pick(QStringLiteral("monitor"), next == DisplayScreens::primary() ? -1 : next);
}

// ---- Refresh ------------------------------------------------------------------------------

void SettingsPanel::_refresh() {
  if (!_store || !_built) return;
  for (const QString& key : _row_order) {
    Row* r = _row_map.value(key);
    if (!r) continue;
    if (r->kind == KIND_TOGGLE) {
      if (auto* toggle = qobject_cast<Toggle*>(r->control)) toggle->set_on(Rec::truth(_value(key)));
    } else if (r->kind == KIND_SEGMENTS) {
      if (auto* segments = qobject_cast<Segments*>(r->control)) segments->set_value(_value(key));
    } else if (r->kind == KIND_SELECT) {
      if (auto* select = qobject_cast<Select*>(r->control)) select->set_text_value(monitor_text(_monitor_index()));
    } else if (r->kind == KIND_SLIDER) {
      _refresh_volume(r);
    }
  }
  if (Row* sizes = row(QStringLiteral("window_size"))) _refresh_window_size(sizes);
  if (Row* layout = row(LAYOUT_KEY)) {
    if (auto* segments = qobject_cast<Segments*>(layout->control)) {
      const bool has_custom = _store->has_custom_layout();
      segments->set_option_disabled(QStringLiteral("custom"), !has_custom);
      if (Button* option = segments->buttons.value(2))
        option->set_tooltip_text(has_custom ? QString() : LAYOUT_CUSTOM_OFF);
    }
  }
  _refresh_binds();
  _refresh_restart_note();
  _link_focus();
}

void SettingsPanel::_refresh_volume(Row* r) {
  auto* slider = r->control ? r->control->find_as<Slider>(QStringLiteral("Slider")) : nullptr;
  Label* value = r->control ? r->control->find_as<Label>(QStringLiteral("Value")) : nullptr;
  auto* speaker = r->control ? r->control->find_as<Speaker>(QStringLiteral("Speaker")) : nullptr;
  const bool muted = Rec::truth(_store->get_value(MUTED));
  const bool muted_master = r->key == MASTER && muted;
  const int level = int(Rec::whole(_store->get_value(r->key)));
  if (slider) {
    slider->set_value(muted_master ? 0 : level, true);
    static_cast<VolumeSlider*>(slider)->muted_look = muted_master;
    slider->update();
  }
  if (value) {
    value->set_text(muted_master ? VOLUME_OFF : QString::number(level));
    value->set_font_color(muted_master ? UiTokens::TEXT_MUTE : UiTokens::TEXT);
  }
  if (speaker) speaker->set_muted(muted);
}

void SettingsPanel::_refresh_window_size(Row* r) {
  auto* segments = qobject_cast<Segments*>(r->control);
  if (!segments) return;
  const QSize area = DisplayScreens::at(_monitor_index()).usable;
  const bool known = area.width() > 0 && area.height() > 0;
  QStringList too_big;
  for (int i = 0; i < segments->values.size(); ++i) {
    const QString value = segments->values[i].toString();
    const QStringList parts = value.split(QLatin1Char('x'));
    const QSize size(parts.value(0).toInt(), parts.value(1).toInt());
    const bool off = known && (size.width() > area.width() || size.height() > area.height());
    segments->set_option_disabled(value, off);
    const QString label = size_label(value);
    if (Button* option = segments->buttons.value(i)) option->set_tooltip_text(off ? too_big_text({label}) : QString());
    if (off) too_big << label;
  }
  r->hint_text = too_big_text(too_big);
  r->disabled_hint = ONLY_WINDOWED;
  r->set_disabled(Rec::text(_store->get_value(QStringLiteral("window_mode"))) != QLatin1String("windowed"));
}

void SettingsPanel::_refresh_restart_note() {
  if (!_restart_note) return;
  const bool pending =
      Rec::truth(_store->get_value(QStringLiteral("send_error_reports"))) != _store->error_reports_at_start();
  _restart_note->set_text(pending ? RESTART_PENDING : RESTART_NOTE);
  _restart_note->set_font_color(pending ? UiTokens::GOLD : UiTokens::TEXT_DIM);
}

// ---- Reset, links, closing --------------------------------------------------------------------

void SettingsPanel::reset_section() {
  if (!_store) return;
  _drop_rebinding();
  _store->reset_section(section);
  _refresh();
  if (section == QLatin1String("display") && !os_owns_window() && _store->display_pending()) _open_confirm(_reset);
}

void SettingsPanel::open_privacy_page() {
  last_opened_url = PRIVACY_URL();
  if (open_links) LinkOpener::open(last_opened_url);
}

bool SettingsPanel::_on_scene_event(QEvent* event) {
  if (!isVisible()) return false;
  // What the panel takes is marked as handled, so the window does not hand
  // it on to the screen below as a key nobody took.
  const bool taken = _filter_input(event);
  if (taken) event->accept();
  return taken;
}

bool SettingsPanel::_filter_input(QEvent* event) {
  if (_refresh_after_click && event->type() == QEvent::GraphicsSceneMouseRelease) {
    _refresh_after_click = false;
    FrameClock::instance().defer(this, [this] { _refresh(); });
    return false;
  }
  if (!_listen_action.isEmpty()) return _listen_event(event);
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Escape) return false;
  if (key->isAutoRepeat()) return true;
  if (!_conflict.isEmpty()) {
    cancel_conflict();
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
  if (r && r->isVisible() && r->focus_mode() != FOCUS_NONE) give_focus(r, show_ring);
}

QList<Control*> SettingsPanel::focus_controls() const {
  QList<Control*> chain;
  if (Button* item = nav_item(section)) chain << item;
  auto enabled = [](Row* r) { return r && !r->disabled && r->focus_mode() != FOCUS_NONE; };
  if (Row* layout = row(LAYOUT_KEY); enabled(layout)) chain << layout;
  for (BindRow* b : _bind_rows) {
    chain << b->caps[0] << b->caps[1];
    if (b->in_conflict()) chain << b->cancel_button << b->swap_button;
  }
  for (const QString& key : _row_order) {
    if (key == LAYOUT_KEY) continue;
    if (Row* r = row(key); enabled(r)) chain << r;
  }
  if (_privacy_link) chain << _privacy_link;
  chain << _reset << _done;
  return chain;
}

QString SettingsPanel::_path(const Control* from, const Control* to) { return from ? from->path_to(to) : QString(); }

void SettingsPanel::_link_focus() {
  const QList<Control*> chain = focus_controls();
  const int n = int(chain.size());
  if (n == 0) return;
  const QString stay = QStringLiteral(".");
  auto at = [&](int i) { return chain[((i % n) + n) % n]; };
  auto set_sides = [&](Control* c, Control* up, Control* down, const QString& left, const QString& right) {
    c->set_focus_neighbor(SIDE_TOP, up ? _path(c, up) : QString());
    c->set_focus_neighbor(SIDE_BOTTOM, down ? _path(c, down) : QString());
    c->set_focus_neighbor(SIDE_LEFT, left);
    c->set_focus_neighbor(SIDE_RIGHT, right);
  };

  for (int i = 0; i < n; ++i) {
    Control* c = chain[i];
    c->set_focus_next(_path(c, at(i + 1)));
    c->set_focus_previous(_path(c, at(i - 1)));
    if (qobject_cast<Row*>(c)) set_sides(c, at(i - 1), at(i + 1), stay, stay);
  }

  // Key caps move by column, Cancel and Swap along their banner.
  for (int r = 0; r < _bind_rows.size(); ++r) {
    BindRow* b = _bind_rows[r];
    // Below the last row, or with the banner open, Down leaves the row's caps.
    const int after_caps = int(chain.indexOf(b->caps[1])) + 1;
    for (int k = 0; k < 2; ++k) {
      KeyCap* c = b->caps[k];
      Control* up = r > 0 ? static_cast<Control*>(_bind_rows[r - 1]->caps[k]) : row(LAYOUT_KEY);
      Control* down = r + 1 < _bind_rows.size() && !b->in_conflict() ? _bind_rows[r + 1]->caps[k] : at(after_caps);
      set_sides(c, up, down, _path(c, b->caps[0]), _path(c, b->caps[1]));
    }
    if (b->in_conflict()) {
      const int ci = int(chain.indexOf(b->cancel_button));
      set_sides(b->cancel_button, at(ci - 1), at(ci + 1), stay, _path(b->cancel_button, b->swap_button));
      const int si = int(chain.indexOf(b->swap_button));
      set_sides(b->swap_button, at(si - 1), at(si + 1), _path(b->swap_button, b->cancel_button), stay);
    }
  }
  if (_privacy_link) {
    const int i = int(chain.indexOf(_privacy_link));
    set_sides(_privacy_link, at(i - 1), at(i + 1), QString(), QString());
  }

  // Section buttons: Tab enters the chain, arrows walk the column.
  for (int i = 0; i < _nav.size(); ++i) {
    Button* item = _nav[i].second;
    if (item != chain.first()) {
      item->set_focus_next(_path(item, at(1)));
      item->set_focus_previous(_path(item, at(n - 1)));
    }
    set_sides(item, _nav[std::max(0, i - 1)].second, _nav[std::min(int(_nav.size()) - 1, i + 1)].second, stay, stay);
  }

  const int reset_at = int(chain.indexOf(_reset));
  set_sides(_reset, at(reset_at - 1), _done, stay, _path(_reset, _done));
  set_sides(_done, _reset, nullptr, _path(_done, _reset), stay);
  _done->set_focus_neighbor(SIDE_BOTTOM, stay);
}
