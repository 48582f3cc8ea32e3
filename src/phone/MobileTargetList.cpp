/*
 * Shows the targets of one attacker as a titled, scrolling list and turns a tap on a row into
 * `target_picked`. The constructor builds the fixed frame once; `bind` then replaces the group
 * boxes and their rows on every call, so a row pointer from `rows` or `row_of` should not be kept
 * across a `bind`. Each row carries its target id and team as properties, which the lookup methods
 * and `tap_row` read back. The rows share one press position, written on press and compared on
 * release.
 */
#include "phone/MobileTargetList.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPointer>

#include "core/FrameClock.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/TargetPanel.h"
#include "panels/UnitPanel.h"
#include "phone/MobileDrawer.h"
#include "phone/MobileShell.h"
#include "phone/MobileTargetPill.h"
#include "phone/PhoneKit.h"
#include "state/Team.h"

MobileTargetList::MobileTargetList(QGraphicsItem* parent) : VBoxContainer(parent) {
  setObjectName(QStringLiteral("TargetList"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  build();
}

void MobileTargetList::build() {
  set_separation(PhoneKit::whole(GAP));

  auto* header = new HBoxContainer(this);
  header->setObjectName(QStringLiteral("Header"));
  header->set_separation(PhoneKit::whole(10));
  header->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _title = PhoneKit::label(QStringLiteral("Title"), UiTokens::display_font(400), 20, UiTokens::RED_TEXT, header);
  _title->set_h_size_flags(SIZE_EXPAND_FILL);
  _title->set_v_size_flags(SIZE_SHRINK_CENTER);
  _title->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  _title->set_clip_text(true);
  _title->set_mouse_filter(MOUSE_FILTER_PASS);
  header->add_child(MobileTargetPill::cancel_button([this] { emit cancel_pressed(); }));

  _scroll = new ScrollContainer(this);
  _scroll->setObjectName(QStringLiteral("Scroll"));
  _scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  _scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  _scroll->set_mouse_filter(MOUSE_FILTER_PASS);
  // A finger that travels no farther than a tap allows is still tapping.
  _scroll->set_steal_distance(TAP_SLOP);
  MobileDrawer::style_scrollbar(_scroll);
  auto* pad = new MarginContainer(_scroll);
  pad->setObjectName(QStringLiteral("Pad"));
  pad->set_margins(0, 0, MobileShell::mpx(SCROLL_PAD), 0);
  pad->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _groups = new VBoxContainer(pad);
  _groups->setObjectName(QStringLiteral("Groups"));
  _groups->set_separation(PhoneKit::whole(GROUP_GAP));
  _groups->set_h_size_flags(SIZE_EXPAND_FILL);
  _groups->set_mouse_filter(MOUSE_FILTER_IGNORE);
}

QString MobileTargetList::row_name(const QString& target_id) { return TargetPanel::row_name(target_id); }

void MobileTargetList::bind(const MatchStateView& state, const CardView& card) {
  const QString id = card.id();
  // `_bound` marks the first call. Without it, a first card with an empty id would match the
  // initial empty `_card_id` and count as the same attacker.
  const bool other = !_bound || id != _card_id;
  // Emptying the list clamps the scroll to nothing, so the place is noted first.
  const QPointF kept = other ? QPointF() : _scroll->scroll();
  _bound = true;
  _card_id = id;

  const QString title = TargetPanel::title_text(card);
  _title->set_text(title);
  _title->set_tooltip_text(title);

  // The old boxes are detached at once, since `deleteLater` only frees them when control returns
  // to the event loop and `live_groups` would list old and new together until then. Deleting them
  // on the spot would be wrong too: a pick is emitted from inside a row's own event handler, and a
  // `bind` made in answer would destroy the row still running it.
  for (Control* old : _groups->child_controls()) {
    _groups->remove_child(old);
    old->deleteLater();
  }

  for (const UnitPanel::TargetGroup& group : UnitPanel::grouped_targets(card, state)) {
    auto* box = new VBoxContainer(_groups);
    box->setObjectName(QStringLiteral("Group"));
    box->set_separation(PhoneKit::whole(ROW_GAP));
    box->set_h_size_flags(SIZE_EXPAND_FILL);
    box->set_mouse_filter(MOUSE_FILTER_IGNORE);
    auto* header = new HBoxContainer(box);
    header->setObjectName(QStringLiteral("Header"));
    header->set_mouse_filter(MOUSE_FILTER_IGNORE);
    Label* label = PhoneKit::label(QStringLiteral("Label"), PhoneKit::spaced_bold(), 12, UiTokens::RED_TEXT, header);
    label->set_text(group.label);
    label->set_h_size_flags(SIZE_EXPAND_FILL);
    label->set_text_overrun(Label::OVERRUN_ELLIPSIS);
    Label* note = PhoneKit::label(QStringLiteral("Note"), UiTokens::body_font(UiTokens::FONT_BODY), 12,
                                  UiTokens::TEXT_MUTE, header);
    note->set_text(group.note);
    for (const TargetView& target : group.rows) box->add_child(make_row(state, target));
  }
  _scroll->set_scroll(kept);
  // And once more when the new rows have their sizes.
  QPointer<MobileTargetList> self(this);
  // The list may be destroyed before this runs, so the callback checks the guarded pointer before
  // it touches `_scroll`.
  FrameClock::instance().defer_once(this, "keep_scroll", [self, kept] {
    if (self) self->_scroll->set_scroll(kept);
  });
}

// Builds one row without a parent; the caller has to add it to a box, as `bind` does. Everything
// the row shows is read here, so a change in health or outcome appears only after the next `bind`.
PanelContainer* MobileTargetList::make_row(const MatchStateView& state, const TargetView& target) {
  const TargetPanel::Subject subject = TargetPanel::subject_of(state, target);
  const QString target_id = target.target_id();
  const QString team = subject.is_structure ? subject.structure.team() : subject.card.team();

  auto* row = new PanelContainer();
  row->setObjectName(row_name(target_id));
  // The raw id is kept as a property because the node name is not a faithful copy: characters a
  // name may not hold become "_", so two different ids could end up with one name. `row_of`
  // therefore compares this property.
  row->setProperty(TAG_TARGET_ID, target_id);
  row->setProperty(TAG_TEAM, team);
  row->set_custom_minimum_size({0, MobileShell::mpx(ROW_H)});
  row->set_mouse_filter(MOUSE_FILTER_PASS);
  row->set_cursor_shape(Qt::CrossCursor);
  StyleBox look = StyleBox::flat(UiTokens::BG_WELL, PhoneKit::whole(RADIUS));
  look.set_border(PhoneKit::whole(EDGE), UiTokens::TARGET_ROW_LINE);
  look.set_content_margins(MobileShell::mpx(4), MobileShell::mpx(2), MobileShell::mpx(10), MobileShell::mpx(2));
  row->set_style(look);

  // A tap is a release near its press; a finger that travelled scrolled the
  // list (the scroll area then takes the press over), and the lift that ends
  // a long press opened the details instead.
  QPointer<MobileTargetList> self(this);
  // The id and team are captured by value, as the target and subject they come from are gone once
  // this method returns.
  connect(row, &Control::gui_event, this, [self, target_id, team](QEvent* event) {
    if (!self) return;
    const QEvent::Type type = event->type();
    // This test has to come before the cast below, which is valid only for mouse events of the
    // graphics scene.
    if (type != QEvent::GraphicsSceneMousePress && type != QEvent::GraphicsSceneMouseRelease) return;
    auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
    if (e->button() != Qt::LeftButton) return;
    if (type == QEvent::GraphicsSceneMousePress) {
      // Kept in screen coordinates, which do not shift when the list scrolls under the finger, so
      // the distance measured on release is the finger's own travel.
      self->_press_at = e->screenPos();
      // Taken, so the release comes back to this row.
      event->accept();
      return;
    }
    if (LongPress::claimed()) return;
    // Straight-line distance, with the limit itself still a tap: 9 px across and 7 down is about
    // 11.4 and picks, while 10 across and 8 down is about 12.8 and does not.
    if (QLineF(e->screenPos(), self->_press_at).length() > TAP_SLOP) return;
    event->accept();
    // Emitted last, because a receiver may rebind the list and so detach this very row.
    emit self->target_picked(target_id, team);
  });

  auto* line = new HBoxContainer(row);
  line->setObjectName(QStringLiteral("Line"));
  line->set_separation(PhoneKit::whole(10));
  line->set_mouse_filter(MOUSE_FILTER_IGNORE);

  // Only the red team gets the red backdrop; any other team value falls to the default one.
  auto* portrait =
      new Panel(StyleBox::flat(team == Team::RED ? UiTokens::BG_ART_RED : UiTokens::BG_ART, PhoneKit::whole(6)), line);
  portrait->setObjectName(QStringLiteral("Portrait"));
  portrait->set_custom_minimum_size({MobileShell::mpx(PORTRAIT), MobileShell::mpx(PORTRAIT)});
  portrait->set_v_size_flags(SIZE_SHRINK_CENTER);
  portrait->set_clip_contents(true);
  portrait->set_mouse_filter(MOUSE_FILTER_IGNORE);
  auto* art = new TextureRect(TargetPanel::target_art(subject), portrait);
  art->setObjectName(QStringLiteral("Art"));
  art->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  art->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
  art->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  art->set_nearest(true);
  art->set_flip_h(TargetPanel::art_flipped(subject));

  Label* name = PhoneKit::label(QStringLiteral("Name"), PhoneKit::bold(), 15, UiTokens::TEXT, line);
  name->set_text(TargetPanel::target_name(subject));
  name->set_v_size_flags(SIZE_SHRINK_CENTER);

  Label* preview = PhoneKit::label(QStringLiteral("Preview"), PhoneKit::bold(), 13, UiTokens::RED_TEXT, line);
  preview->set_text(UnitPanel::preview_text(target));
  preview->set_tooltip_text(preview->text());
  // The preview takes the spare width, which keeps the name at its own width and pushes the health
  // to the row's right end. Text too long for the two lines set below can still be read in the
  // tooltip.
  preview->set_h_size_flags(SIZE_EXPAND_FILL);
  preview->set_v_size_flags(SIZE_SHRINK_CENTER);
  PhoneKit::wrap(preview, 2);
  preview->set_mouse_filter(MOUSE_FILTER_PASS);

  Label* health = PhoneKit::label(QStringLiteral("Health"), PhoneKit::bold(), 14, UiTokens::TEXT, line);
  health->set_text(TargetPanel::target_hp(subject));
  // A minimum width with right alignment lines the numbers up from row to row, for instance "8"
  // under "12".
  health->set_custom_minimum_size({MobileShell::mpx(38), 0});
  health->set_horizontal_alignment(Label::ALIGN_RIGHT);
  health->set_v_size_flags(SIZE_SHRINK_CENTER);
  return row;
}

QList<Control*> MobileTargetList::live_groups() const { return _groups->child_controls(); }

QString MobileTargetList::title() const { return _title->text(); }

// Walks the groups in display order. Each group also holds its header box, which has no id
// property and is skipped by that test.
QList<PanelContainer*> MobileTargetList::rows() const {
  QList<PanelContainer*> out;
  for (Control* group : live_groups())
    for (Control* c : group->child_controls())
      if (c->property(TAG_TARGET_ID).isValid())
        if (auto* row = qobject_cast<PanelContainer*>(c)) out << row;
  return out;
}

// Searches the rows in order and returns the first match, or null when the id is not listed.
PanelContainer* MobileTargetList::row_of(const QString& target_id) const {
  for (PanelContainer* row : rows())
    if (row->property(TAG_TARGET_ID).toString() == target_id) return row;
  return nullptr;
}

QStringList MobileTargetList::group_labels() const {
  QStringList out;
  for (Control* group : live_groups())
    if (auto* label = group->find_as<Label>(QStringLiteral("Header/Label"))) out << label->text();
  return out;
}

// Sends the same id and team as a finger tap would, but skips the press, distance and long-press
// checks of the row's handler.
bool MobileTargetList::tap_row(const QString& target_id) {
  PanelContainer* row = row_of(target_id);
  if (!row) return false;
  emit target_picked(target_id, row->property(TAG_TEAM).toString());
  return true;
}

void MobileTargetList::press_cancel() { emit cancel_pressed(); }
