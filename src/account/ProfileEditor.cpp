/*
 * Builds and runs the form in the sign-in drawer where a player types a name and picks an avatar,
 * frame and banner beside a preview card. The picks are held in _avatar, _frame and _banner; a
 * cell press goes through pick_item, which changes one of them and repaints the sections and the
 * card from those strings. The name is held by the text field itself, and an edit starts a delay
 * that ends in an asynchronous availability check. _name_serial ties an answer to the text it was
 * asked for, so late answers are dropped. fill() loads the form from the profile and
 * profile_changes() hands the result out; nothing is saved here.
 */
#include "account/ProfileEditor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "account/DrawerLook.h"
#include "account/SignInDrawer.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "core/Timer.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/LineEdit.h"
#include "engine/TextureRect.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/CenterContainer.h"
#include "engine/layout/GridContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/ProfileCard.h"
#include "foundation/uikit/UiTokens.h"
#include "net/GameClient.h"
#include "net/PlayerProfileView.h"
#include "state/Team.h"

namespace {

// Keys of the map that profile_changes() returns.
const QString K_USERNAME = QStringLiteral("username");
const QString K_AVATAR = QStringLiteral("avatar");
const QString K_FRAME = QStringLiteral("frame");
const QString K_BANNER = QStringLiteral("banner");

// Raises the first letter and keeps the rest, so "night" gives "Night". The result is used for
// visible names and for object names alike, so a change here also renames the section and cell
// objects.
QString capitalised(const QString& item) { return item.isEmpty() ? item : item.left(1).toUpper() + item.mid(1); }

QString item_name(const QString& kind, const QString& item) {
  if (kind == ProfileEditor::FRAME) return FramedAvatar::frame_name(item);
  if (kind == ProfileEditor::BANNER) return ProfileBanner::banner_name(item);
  return capitalised(item);
}

// An avatar that is not in AVATARS becomes the first one, so that the pick always matches a cell.
// AVATARS must not be empty, since first() needs an element.
QString resolved_avatar(const QString& avatar) {
  return ProfileEditor::AVATARS.contains(avatar) ? avatar : ProfileEditor::AVATARS.first();
}

// The border is as wide as the inset CosmeticCell::place() uses, so the art starts just inside it.
// Changing one without the other would put the art over the edge or leave a gap.
StyleBox cell_style(const QColor& edge) {
  StyleBox box;
  box.bg_color = UiTokens::BG_WELL;
  box.set_border(ProfileEditor::AVATAR_BORDER, edge);
  box.set_radius(8);
  return box;
}

StyleBox header_style(const QColor& edge) { return UiTokens::bordered_style(UiTokens::BG_WELL, edge, 8); }

// The lock drawn over a cell that is not owned.
void draw_lock(QPainter* p, const QPointF& c) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing, true);
  QColor disc = UiTokens::BG_PAGE;
  disc.setAlphaF(0.85f);
  p->setPen(Qt::NoPen);
  p->setBrush(disc);
  // A radius of 13 fills the 26 by 26 lock control exactly when it is centred at (13, 13).
  p->drawEllipse(c, 13, 13);
  QPen pen(UiTokens::TEXT_SOFT, 2.0);
  p->setPen(pen);
  p->setBrush(Qt::NoBrush);
  // The shackle: the upper half of a circle of radius 4.5 two pixels above
  // the centre, through 12 points, and its two legs down to the body.
  QPainterPath shackle;
  const QPointF hub = c + QPointF(0, -2);
  for (int i = 0; i < 12; ++i) {
    // The y axis points down, so angles from pi to 2 pi give the upper half. Twelve points make
    // eleven steps: i = 0 lands at (-4.5, -2) from the centre and i = 11 at (4.5, -2), where the
    // legs begin.
    const double a = M_PI + M_PI * i / 11.0;
    const QPointF pt = hub + QPointF(4.5 * std::cos(a), 4.5 * std::sin(a));
    if (i == 0)
      shackle.moveTo(pt);
    else
      shackle.lineTo(pt);
  }
  p->drawPath(shackle);
  // The legs end at y = 1, one pixel inside the body that starts at y = 0 and is painted after
  // them, so no gap shows between the two.
  p->drawLine(c + QPointF(-4.5, -2), c + QPointF(-4.5, 1));
  p->drawLine(c + QPointF(4.5, -2), c + QPointF(4.5, 1));
  p->setPen(Qt::NoPen);
  p->setBrush(UiTokens::TEXT_SOFT);
  p->drawRect(QRectF(c + QPointF(-7, 0), QSizeF(14, 10)));
  p->setBrush(UiTokens::BG_PAGE);
  p->drawRect(QRectF(c + QPointF(-1, 3), QSizeF(2, 4)));
  p->restore();
}

void draw_chevron(QPainter* p, const QPointF& c, bool open) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing, true);
  QPen pen(UiTokens::TEXT_DIM, 2.0);
  pen.setCapStyle(Qt::RoundCap);
  p->setPen(pen);
  // Open gives ends at +2 and the tip at -2, which points up; closed swaps the signs and points
  // down.
  const double y = open ? 2 : -2;
  p->drawLine(c + QPointF(-7, y), c + QPointF(0, -y));
  p->drawLine(c + QPointF(0, -y), c + QPointF(7, y));
  p->restore();
}

// One item of a section: its art above its name, and a lock while it is not
// owned. The art and the name are laid by hand inside the 3 px edge.
class CosmeticCell : public Button {
public:
  CosmeticCell(const QString& kind, const QString& item) : kind_(kind), item_(item) {
    caption = DrawerLook::label(item_name(kind, item), UiTokens::FONT_BODY_SEMIBOLD, ProfileEditor::CELL_NAME_FONT,
                                UiTokens::TEXT_SOFT);
    caption->setObjectName(QStringLiteral("Name"));
    caption->set_horizontal_alignment(Label::ALIGN_CENTER);
    caption->set_vertical_alignment(Label::ALIGN_MIDDLE);
    add_child(caption);
    lock = new Control(this);
    lock->setObjectName(QStringLiteral("Lock"));
    lock->set_mouse_filter(MOUSE_FILTER_IGNORE);
    lock->set_size(QSizeF(26, 26));
    lock->set_draw_hook([](QPainter* p) { draw_lock(p, QPointF(13, 13)); });
    lock->set_visible(false);
  }

  // Lays out the children by hand from the cell's size. With a 3 px inset, a cell 100 wide gets
  // art 94 wide, and the name takes the strip below it. The clamp keeps the art's height from
  // going negative while the cell is still smaller than its edge and name.
  void place() {
    const double inset = ProfileEditor::AVATAR_BORDER;
    const QSizeF s = size();
    const QRectF art_rect(inset, inset, s.width() - 2 * inset,
                          std::max(0.0, s.height() - 2 * inset - ProfileEditor::CELL_NAME_HEIGHT));
    // The art is attached only after the constructor, so a resize before that must cope with null.
    // Attaching it does not lay it out; that happens on the next resize or call to place().
    if (art) {
      if (kind_ == ProfileEditor::FRAME) {
        // A frame keeps its fixed side and is centred in the art area, whatever the column's
        // width.
        const double side = ProfileEditor::FRAME_SIDE;
        art->set_rect(QRectF(art_rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
      } else if (kind_ == ProfileEditor::BANNER) {
        // Five pixels are left free at the left, top and right; the name strip below already
        // separates the bottom.
        art->set_rect(art_rect.adjusted(5, 5, -5, 0));
      } else {
        art->set_rect(art_rect);
      }
    }
    caption->set_rect(QRectF(inset, art_rect.bottom(), s.width() - 2 * inset, ProfileEditor::CELL_NAME_HEIGHT));
    // The lock is 26 wide and sits 6 px from the cell's top and right edges.
    lock->set_position(QPointF(s.width() - 6 - 26, 6));
  }

  QString kind_;
  QString item_;
  // The concrete type follows kind_: FramedAvatar, ProfileBanner or TextureRect, as _build_cell
  // makes it. _refresh_sections casts on that basis, so both must change together.
  Control* art = nullptr;
  Label* caption = nullptr;
  Control* lock = nullptr;
  // Written by _refresh_sections. It only records the look; pick_item asks owns() again and does
  // not read it.
  bool locked = false;

protected:
  void resized_event() override { place(); }
};

// A section's header: caption, the current pick's name, its swatch and the
// chevron in one row.
class SectionHeader : public Button {
public:
  SectionHeader() {
    row = new HBoxContainer(this);
    row->setObjectName(QStringLiteral("Row"));
    row->set_separation(12);
  }
  HBoxContainer* row;

protected:
  void resized_event() override {
    const QSizeF s = size();
    // The row starts 16 px in and ends 14 px before the right edge: a header 400 wide gets a row
    // from 16 to 386.
    row->set_rect(QRectF(16, 0, std::max(0.0, s.width() - 30), s.height()));
  }
};

}  // namespace

// ---- Building -------------------------------------------------------------------------------

ProfileEditor::ProfileEditor(SignInDrawer* drawer) : QObject(drawer), _drawer(drawer) {
  _wait = new Timer(this);
  // One shot, so one pause in typing leads to one check and not to a repeating series.
  _wait->set_one_shot(true);
  _wait->set_wait_time(NAME_CHECK_DELAY);
  connect(_wait, &Timer::timeout, this, &ProfileEditor::_on_wait_over);
  _build();
}

ProfileEditor::~ProfileEditor() = default;

// The refreshes come last because they read the sections, the name field and the card made above
// them. They also read the drawer's profile and state, so the drawer must have both ready before
// it creates this editor.
void ProfileEditor::_build() {
  _name_group = _build_name_group();
  auto* column = new VBoxContainer();
  column->setObjectName(QStringLiteral("Cosmetics"));
  column->set_separation(SECTION_GAP);
  // The index is shared by SECTIONS, SECTION_CAPTIONS, SECTION_COLUMNS and OWNED_KEYS; a new
  // section needs an entry at the same place in each.
  for (int i = 0; i < SECTIONS.size(); ++i) column->add_child(_build_section(i));
  _cosmetics = column;
  _preview = _build_preview();
  _refresh_sections();
  _refresh_preview();
}

Control* ProfileEditor::_build_name_group() {
  _name = DrawerLook::field(QStringLiteral("Name"), NAME_PAD_RIGHT);
  // QLineEdit sends textEdited for the user's typing but not for text set by code, which is why
  // set_name_text calls the handler itself.
  connect(_name->editor(), &QLineEdit::textEdited, this, [this] { _on_name_edited(); });
  connect(_name, &LineEdit::text_submitted, this, [this] { _drawer->submit(); });
  _available = DrawerLook::label(AVAILABLE_TEXT, UiTokens::FONT_BODY_BOLD, 15, UiTokens::OK_MENU_TEXT);
  _available->setObjectName(QStringLiteral("Available"));
  _available->set_horizontal_alignment(Label::ALIGN_RIGHT);
  _available->set_vertical_alignment(Label::ALIGN_MIDDLE);
  // The word is a child of the field, not of the group, and lies over the field's right end. It is
  // anchored to the right edge and spans the NAME_PAD_RIGHT that the field keeps free, so typed
  // text does not run beneath it.
  _available->setParentItem(_name);
  _available->set_anchors(1, 0, 1, 1);
  _available->set_offsets(-NAME_PAD_RIGHT, 0, -DrawerLook::FIELD_PAD_X, 0);
  _available->set_visible(false);
  VBoxContainer* group = DrawerLook::field_group(QStringLiteral("NameGroup"), NAME_CAPTION, _name);
  _name_error = DrawerLook::error_line(QStringLiteral("NameError"));
  group->add_child(_name_error);
  return group;
}

Control* ProfileEditor::_build_section(int index) {
  Section s;
  s.kind = SECTIONS[index];
  auto* box = new VBoxContainer();
  box->setObjectName(capitalised(s.kind) + QStringLiteral("Section"));
  box->set_separation(SECTION_GAP);
  s.box = box;

  auto* header = new SectionHeader();
  header->setObjectName(QStringLiteral("Header"));
  header->set_focus_mode(Control::FOCUS_ALL);
  header->set_cursor_shape(Qt::PointingHandCursor);
  header->set_custom_minimum_size(QSizeF(0, SECTION_HEADER));
  header->set_focus_style(UiTokens::focus_ring_style(8));
  Label* caption = DrawerLook::label(SECTION_CAPTIONS[index], UiTokens::FONT_BODY_BOLD, 15, UiTokens::TEXT_MUTE);
  caption->setObjectName(QStringLiteral("Caption"));
  // The caption takes all spare width and so pushes the pick's name, the swatch and the chevron to
  // the right.
  caption->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  caption->set_vertical_alignment(Label::ALIGN_MIDDLE);
  header->row->add_child(caption);
  s.pick_name = DrawerLook::label(QString(), UiTokens::FONT_BODY_SEMIBOLD, PICK_NAME_FONT, UiTokens::TEXT_SOFT);
  s.pick_name->setObjectName(QStringLiteral("Pick"));
  s.pick_name->set_vertical_alignment(Label::ALIGN_MIDDLE);
  header->row->add_child(s.pick_name);
  // The swatch's type per kind must match the casts at the end of _refresh_sections.
  if (s.kind == FRAME) {
    auto* swatch = new FramedAvatar();
    swatch->set_side(SWATCH_SIDE);
    s.swatch = swatch;
  } else if (s.kind == BANNER) {
    auto* swatch = new ProfileBanner();
    swatch->set_radius(4);
    swatch->set_dashed_none(true);
    swatch->set_custom_minimum_size(SWATCH_BANNER);
    s.swatch = swatch;
  } else {
    auto* swatch = new TextureRect();
    swatch->set_mouse_filter(Control::MOUSE_FILTER_PASS);
    swatch->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
    // Covering the square lets a picture that is not square reach past it, so the contents are
    // clipped below.
    swatch->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
    swatch->set_nearest(true);
    swatch->set_clip_contents(true);
    swatch->set_custom_minimum_size(QSizeF(SWATCH_SIDE, SWATCH_SIDE));
    s.swatch = swatch;
  }
  s.swatch->setObjectName(QStringLiteral("Swatch"));
  // The swatch and its children let the pointer through, so that a press on them counts as a press
  // on the header. This replaces any filter set on the swatch above.
  s.swatch->set_mouse_filter_recursive(Control::MOUSE_FILTER_IGNORE);
  s.swatch->set_h_size_flags(Control::SIZE_SHRINK_CENTER);
  s.swatch->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  header->row->add_child(s.swatch);
  auto* chevron = new Control();
  chevron->setObjectName(QStringLiteral("Chevron"));
  chevron->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  chevron->set_custom_minimum_size(QSizeF(16, 16));
  chevron->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  // The lambdas below outlive the local section, so they hold their own copy of the kind.
  const QString kind = s.kind;
  // The hook reads _open_section when it paints, so a queued redraw is enough to turn the chevron.
  chevron->set_draw_hook([this, kind](QPainter* p) { draw_chevron(p, QPointF(8, 8), _open_section == kind); });
  header->row->add_child(chevron);
  s.chevron = chevron;
  connect(header, &Button::pressed, this, [this, kind] { toggle_section(kind); });
  box->add_child(header);
  s.header = header;

  auto* body = new ScrollContainer();
  body->setObjectName(QStringLiteral("Body"));
  body->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  body->set_custom_minimum_size(QSizeF(0, SECTION_BODY));
  auto* margin = new MarginContainer();
  margin->setObjectName(QStringLiteral("Margin"));
  margin->set_margins_all(SECTION_INSET);
  auto* grid = new GridContainer();
  grid->setObjectName(QStringLiteral("Grid"));
  grid->set_columns(SECTION_COLUMNS[index]);
  grid->set_h_separation(CELL_GAP);
  grid->set_v_separation(CELL_GAP);
  const int height = s.kind == BANNER ? BANNER_CELL_HEIGHT : s.kind == FRAME ? FRAME_CELL_HEIGHT : AVATAR_CELL_HEIGHT;
  // Cells are stored in the order they enter the grid. link_grid works out rows and columns from
  // that index.
  for (const QString& item : section_items(s.kind)) {
    Button* cell = _build_cell(s.kind, item, height);
    grid->add_child(cell);
    s.cells.append(cell);
  }
  margin->add_child(grid);
  body->add_child(margin);
  box->add_child(body);
  s.body = body;

  s.error = DrawerLook::error_line(QStringLiteral("Error"));
  box->add_child(s.error);
  // The list takes a copy, so the section must be complete by now; a later change to the local one
  // would be lost.
  _sections.append(s);
  return box;
}

Button* ProfileEditor::_build_cell(const QString& kind, const QString& item, int height) {
  auto* cell = new CosmeticCell(kind, item);
  cell->setObjectName(capitalised(item));
  cell->set_focus_mode(Control::FOCUS_ALL);
  cell->set_custom_minimum_size(QSizeF(0, height));
  cell->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  cell->set_focus_style(UiTokens::focus_ring_style(8));
  if (kind == FRAME) {
    // No avatar is given here: _refresh_sections draws the current avatar in each frame cell, so a
    // frame is seen on the player's own pick.
    auto* art = new FramedAvatar(cell);
    art->set_side(FRAME_SIDE);
    cell->art = art;
  } else if (kind == BANNER) {
    auto* art = new ProfileBanner(cell);
    art->set_radius(5);
    art->set_dashed_none(true);
    art->show_banner(item);
    // The strip takes the cell's size; its own default would widen the grid.
    art->set_custom_minimum_size(QSizeF(0, 0));
    cell->art = art;
  } else {
    auto* art = new TextureRect(cell);
    art->set_mouse_filter(Control::MOUSE_FILTER_PASS);
    art->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
    art->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
    art->set_nearest(true);
    art->set_clip_contents(true);
    art->set_texture(FramedAvatar::avatar_texture(Team::BLUE, item));
    cell->art = art;
  }
  cell->art->setObjectName(QStringLiteral("Art"));
  cell->art->set_mouse_filter_recursive(Control::MOUSE_FILTER_IGNORE);
  // The art is created after the caption, so it has to be moved below it to keep from covering the
  // name.
  cell->art->stackBefore(cell->caption);
  // Locked cells send presses too; pick_item turns them down.
  connect(cell, &Button::pressed, this, [this, kind, item] { pick_item(kind, item); });
  connect(cell, &Control::focus_entered, this, [this, kind, cell] { _scroll_to_cell(kind, cell); });
  return cell;
}

Control* ProfileEditor::_build_preview() {
  auto* center = new CenterContainer();
  center->setObjectName(QStringLiteral("Center"));
  auto* column = new VBoxContainer(center);
  column->setObjectName(QStringLiteral("Column"));
  column->set_separation(14);
  Label* caption = DrawerLook::label(PREVIEW_CAPTION, UiTokens::FONT_BODY_BOLD, 15, UiTokens::TEXT_MUTE);
  caption->setObjectName(QStringLiteral("Caption"));
  caption->set_horizontal_alignment(Label::ALIGN_CENTER);
  column->add_child(caption);
  _card = new ProfileCard();
  _card->setObjectName(QStringLiteral("Card"));
  _card->set_h_size_flags(Control::SIZE_SHRINK_CENTER);
  column->add_child(_card);
  return center;
}

// ---- Filling and the record -------------------------------------------------------------------

PlayerProfileView ProfileEditor::current_profile() const {
  // On the account path of step 2 a held profile that is not a guest's is replaced by an empty
  // view, so its name, picks and record do not carry into the form. A guest's profile does carry
  // over, as does the held one in other states.
  const PlayerProfileView& held = _drawer->profile;
  if (_drawer->state() == SignInDrawer::STATE_STEP2 && _drawer->step2_path() == SignInDrawer::PATH_ACCOUNT &&
      !held.is_guest())
    return {};
  return held;
}

void ProfileEditor::fill() {
  const PlayerProfileView p = current_profile();
  // While this is set, _on_name_edited returns at once, so loading a name neither starts a check
  // nor counts as an edit.
  _filling = true;
  _name->set_text(p.username());
  _filling = false;
  _avatar = resolved_avatar(p.avatar());
  _frame = FramedAvatar::resolve_frame(p.frame());
  _banner = ProfileBanner::resolve_banner(p.banner());
  _open_section = AVATAR;
  // Cancels a check that has not been sent yet; the serial deals with one that has.
  _wait->stop();
  ++_name_serial;  // an answer still on its way belongs to the text before
  clear_errors();
  // The refreshes read the picks, the open section and the name, so they run once all of these are
  // set.
  _refresh_sections();
  _refresh_preview();
}

// Holds all four values whether or not they differ from the profile, with the name just as it
// stands in the field.
QVariantMap ProfileEditor::profile_changes() const {
  return {{K_USERNAME, name_text()}, {K_AVATAR, _avatar}, {K_FRAME, _frame}, {K_BANNER, _banner}};
}

QString ProfileEditor::name_text() const { return _name->text(); }

// ---- Sections, owned items and picks -------------------------------------------------------------

QStringList ProfileEditor::section_items(const QString& kind) {
  if (kind == FRAME) return FramedAvatar::ORDER;
  // The entry for no banner is a cell like the others and comes first.
  if (kind == BANNER) return QStringList{ProfileBanner::NONE} + ProfileBanner::ORDER;
  return AVATARS;
}

// What counts as owned when the profile has no list for the kind: one frame, one banner and every
// avatar. An unknown kind gives an empty list.
QStringList ProfileEditor::free_owned(const QString& kind) {
  if (kind == FRAME) return {FramedAvatar::STEEL};
  if (kind == BANNER) return {QStringLiteral("night")};
  if (kind == AVATAR) return AVATARS;
  return {};
}

// With no list under the kind's key the free items apply, but a list that is present and empty
// means nothing is owned. An unknown kind owns nothing.
QStringList ProfileEditor::owned_items(const QString& kind) const {
  const int i = int(SECTIONS.indexOf(kind));
  if (i < 0) return {};
  // Each key falls back on its own; a list that is there counts as it is,
  // even when it is empty.
  const std::optional<QStringList> owned = _drawer->profile.owned_list(OWNED_KEYS[i]);
  return owned ? *owned : free_owned(kind);
}

bool ProfileEditor::owns(const QString& kind, const QString& item) const {
  // Going without a banner needs no ownership, so it is allowed even when the owned list does not
  // mention it.
  if (kind == BANNER && item == ProfileBanner::NONE) return true;
  return owned_items(kind).contains(item);
}

// Any kind other than frame or banner gets the avatar.
QString ProfileEditor::pick(const QString& kind) const {
  if (kind == FRAME) return _frame;
  if (kind == BANNER) return _banner;
  return _avatar;
}

void ProfileEditor::pick_item(const QString& kind, const QString& item) {
  // This is the gate for picks made in the form: unknown or locked items are ignored without a
  // message, and the old pick stays.
  if (!section_items(kind).contains(item) || !owns(kind, item)) return;
  if (kind == FRAME)
    _frame = item;
  else if (kind == BANNER)
    _banner = item;
  else
    _avatar = item;
  set_section_error(kind, QString());
  // Every section is redrawn, not just this one, because a new avatar also changes the frame cells
  // and the frame swatch.
  _refresh_sections();
  _refresh_preview();
}

void ProfileEditor::toggle_section(const QString& kind) { open_cosmetic(_open_section == kind ? QString() : kind); }

void ProfileEditor::open_cosmetic(const QString& kind) {
  // One string holds the open section, so at most one is open; an empty or unknown kind closes
  // them all.
  _open_section = SECTIONS.contains(kind) ? kind : QString();
  _refresh_sections();
  // Opening or closing changes what section_controls() returns, so the focus links have to be made
  // again after the refresh.
  _drawer->relink_focus();
}

// Brings each cell and header in line with the picks, ownership and open section. It keeps no
// record of what changed, so it can be called after any of them, and must be, or the old look
// stays.
void ProfileEditor::_refresh_sections() {
  for (const Section& s : _sections) {
    const QString current = pick(s.kind);
    for (Button* b : s.cells) {
      auto* cell = static_cast<CosmeticCell*>(b);
      const bool locked = !owns(s.kind, cell->item_);
      const bool picked = cell->item_ == current;
      cell->locked = locked;
      const QColor edge = picked ? UiTokens::GOLD : UiTokens::LINE_PANEL;
      // A locked cell keeps its normal edge under the pointer, so it does not look pressable. The
      // pick comes first: a profile may hold an item that is not on its owned list, which then
      // shows both the gold edge and the lock.
      const QColor hover = picked ? UiTokens::GOLD : locked ? UiTokens::LINE_PANEL : UiTokens::OUTLINE_BUTTON;
      cell->set_style(Button::STATE_NORMAL, cell_style(edge));
      cell->set_style(Button::STATE_HOVER, cell_style(hover));
      cell->set_style(Button::STATE_PRESSED, cell_style(hover));
      cell->set_style(Button::STATE_HOVER_PRESSED, cell_style(hover));
      cell->set_cursor_shape(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
      cell->set_tooltip_text(locked ? LOCKED_TIP : item_name(s.kind, cell->item_));
      QColor fade(Qt::white);
      // The fade goes on the art and the name but not on the lock, which stays at full strength.
      fade.setAlphaF(float(locked ? LOCKED_ALPHA : 1.0));
      cell->art->set_modulate(fade);
      cell->caption->set_modulate(fade);
      cell->lock->set_visible(locked);
      if (s.kind == FRAME) static_cast<FramedAvatar*>(cell->art)->show_avatar(_avatar, cell->item_);
    }
    const bool open = _open_section == s.kind;
    s.body->set_visible(open);
    s.pick_name->set_text(item_name(s.kind, current));
    s.chevron->queue_redraw();
    const QColor edge = open ? UiTokens::OUTLINE_BUTTON : UiTokens::DIVIDER;
    s.header->set_style(Button::STATE_NORMAL, header_style(edge));
    s.header->set_style(Button::STATE_HOVER, header_style(UiTokens::OUTLINE_BUTTON));
    s.header->set_style(Button::STATE_PRESSED, header_style(UiTokens::OUTLINE_BUTTON));
    s.header->set_style(Button::STATE_HOVER_PRESSED, header_style(UiTokens::OUTLINE_BUTTON));
    if (s.kind == FRAME)
      static_cast<FramedAvatar*>(s.swatch)->show_avatar(_avatar, _frame);
    else if (s.kind == BANNER)
      static_cast<ProfileBanner*>(s.swatch)->show_banner(_banner);
    else
      static_cast<TextureRect*>(s.swatch)->set_texture(FramedAvatar::avatar_texture(Team::BLUE, _avatar));
  }
}

void ProfileEditor::_refresh_preview() {
  // Only the wins and losses come from the profile; the name and the looks are the unsaved ones
  // from the form.
  const PlayerProfileView p = current_profile();
  _card->show_profile(name_text(), _avatar, _frame, _banner, ProfileCard::record_text(p.wins(), p.losses()));
}

// ---- The name and its availability ------------------------------------------------------------

void ProfileEditor::set_name_text(const QString& text) {
  // Runs the same steps as typing would, including the delayed check.
  _name->set_text(text);
  _on_name_edited();
}

void ProfileEditor::_on_name_edited() {
  if (_filling) return;
  DrawerLook::set_error(_name_error, QString());
  _available->set_visible(false);
  // Raised before the early return below, so that clearing the field also voids an answer still on
  // its way.
  ++_name_serial;
  _refresh_preview();
  const QString text = name_text();
  // An empty name and the player's present one need no check. A delay left from an earlier edit is
  // stopped, or it would check this text anyway.
  if (text.isEmpty() || text == current_profile().username()) {
    _wait->stop();
    return;
  }
  // Started again at each edit, so the check waits for NAME_CHECK_DELAY after the last one.
  _wait->start();
}

// True during the delay only, not while a sent check awaits its answer.
bool ProfileEditor::name_check_waiting() const { return _wait->is_active(); }

void ProfileEditor::_on_wait_over() { _run_name_check(); }

QCoro::Task<void> ProfileEditor::_run_name_check() {
  // With checks turned off or no client, this ends without emitting name_check_done.
  if (!_drawer->check_names || !_drawer->client) co_return;
  // The editor can be destroyed while the coroutine is suspended, so no member may be touched
  // after the await until this pointer has been tested.
  QPointer<ProfileEditor> self(this);
  const int serial = _name_serial;
  const QString text = name_text();
  const NameCheckView answer(co_await _drawer->client->check_name(text));
  if (!self) co_return;
  // If the serial was 5 when the check was sent and one more letter made it 6, the answer is for
  // the old text and is dropped. An empty answer is dropped too. The signal still goes out with
  // false, so a listener learns that the check has ended.
  if (serial != _name_serial || answer.is_empty()) {
    emit name_check_done(false);
    co_return;
  }
  apply_name_check(answer);
  emit name_check_done(true);
}

void ProfileEditor::apply_name_check(const NameCheckView& result) {
  // An answer that names another text is ignored; one without a name is taken to be about the
  // current text.
  if (result.has_name() && result.name() != name_text()) return;
  if (result.available()) {
    _available->set_visible(true);
    DrawerLook::set_error(_name_error, QString());
    return;
  }
  _available->set_visible(false);
  // If the reason is empty the error line stays hidden, and neither the word nor an error shows.
  DrawerLook::set_error(_name_error, result.reason());
}

// ---- Rejections -----------------------------------------------------------------------------

void ProfileEditor::show_name_error(const QString& message) {
  // The available word must go first, or it would stand beside a message that contradicts it.
  _available->set_visible(false);
  DrawerLook::set_error(_name_error, message);
}

void ProfileEditor::set_section_error(const QString& kind, const QString& message) {
  // A kind without a section is ignored.
  if (const Section* s = _section(kind)) DrawerLook::set_error(s->error, message);
}

void ProfileEditor::clear_errors() {
  DrawerLook::set_error(_name_error, QString());
  _available->set_visible(false);
  for (const Section& s : _sections) DrawerLook::set_error(s.error, QString());
}

// ---- Inspection -------------------------------------------------------------------------------

const ProfileEditor::Section* ProfileEditor::_section(const QString& kind) const {
  // The pointer leads into _sections, so it holds only until that list is changed.
  for (const Section& s : _sections)
    if (s.kind == kind) return &s;
  return nullptr;
}

QList<Button*> ProfileEditor::cells(const QString& kind) const {
  const Section* s = _section(kind);
  return s ? s->cells : QList<Button*>{};
}

Button* ProfileEditor::header_button(const QString& kind) const {
  const Section* s = _section(kind);
  return s ? s->header : nullptr;
}

Button* ProfileEditor::cell_for(const QString& kind, const QString& item) const {
  for (Button* b : cells(kind))
    if (static_cast<CosmeticCell*>(b)->item_ == item) return b;
  return nullptr;
}

QString ProfileEditor::section_error(const QString& kind) const {
  const Section* s = _section(kind);
  // An error inside a hidden parent counts as not shown and gives an empty string, even if the
  // line holds text.
  return s && s->error->isVisible() ? s->error->text() : QString();
}

bool ProfileEditor::is_locked_look(const QString& kind, const QString& item) const {
  auto* cell = static_cast<CosmeticCell*>(cell_for(kind, item));
  // Visibility is asked relative to the cell, so the answer is also right for a cell in a closed
  // section.
  return cell && cell->locked && cell->lock->isVisibleTo(cell);
}

// ---- Focus ------------------------------------------------------------------------------------

QList<Control*> ProfileEditor::section_controls() const {
  // Headers are listed in section order, and the open section's cells follow their own header.
  // Cells of closed sections are left out because they are hidden and must not take focus.
  QList<Control*> out;
  for (const Section& s : _sections) {
    out << s.header;
    if (s.kind == _open_section)
      for (Button* b : s.cells) out << b;
  }
  return out;
}

// Links the open section's cells for the arrow keys; with none open it does nothing. Seven cells
// in three columns give last = 6: cell 1 goes up to the header, cell 4 down to min(7, 6) = 6, and
// cell 6 down to after_grid. A side with no neighbour points back at the cell itself, so focus
// stays put. Links leading into the grid from the header or after_grid are not set here.
void ProfileEditor::link_grid(Control* after_grid) {
  const Section* s = _section(_open_section);
  if (!s) return;
  const int columns = SECTION_COLUMNS[SECTIONS.indexOf(s->kind)];
  const int n = int(s->cells.size());
  const int last = n - 1;
  for (int i = 0; i < n; ++i) {
    Button* cell = s->cells[i];
    const int col = i % columns;
    FocusLinks::set_side(cell, Control::SIDE_LEFT, col == 0 ? cell : s->cells[i - 1]);
    FocusLinks::set_side(cell, Control::SIDE_RIGHT, (col == columns - 1 || i == last) ? cell : s->cells[i + 1]);
    FocusLinks::set_side(cell, Control::SIDE_TOP,
                         i < columns ? static_cast<Control*>(s->header) : s->cells[i - columns]);
    const int row = i / columns;
    const int last_row = last / columns;
    Control* down = nullptr;
    if (row == last_row)
      down = after_grid ? after_grid : cell;
    else
      down = s->cells[std::min(i + columns, last)];
    FocusLinks::set_side(cell, Control::SIDE_BOTTOM, down);
  }
}

void ProfileEditor::_scroll_to_cell(const QString& kind, Button* cell) {
  QPointer<Button> target(cell);
  // The work is deferred, and by the time it runs the cell may be gone or its section closed,
  // hence the guarded pointer and the visibility test.
  FrameClock::instance().defer(this, [this, kind, target] {
    const Section* s = _section(kind);
    if (!target || !s || !s->body->isVisible()) return;
    ScrollContainer* body = s->body;
    const double view_h = body->size().height();
    // Measured in the content's coordinates, so it can be compared directly with the scroll
    // offset.
    const double top = target->mapToItem(body->content(), QPointF(0, 0)).y();
    const double bottom = top + target->size().height();
    const double y = body->scroll().y();
    // Scrolls only as far as needed to show the cell with its margin. With an inset of 10, a view
    // 200 high at offset 0 and a cell from 180 to 260, the bottom needs 270, so the offset becomes
    // 70. Rounding goes down at the top and up at the bottom, so no part of a pixel is cut off.
    if (top - SECTION_INSET < y)
      body->set_scroll(QPointF(0, std::floor(top - SECTION_INSET)));
    else if (bottom + SECTION_INSET > y + view_h)
      body->set_scroll(QPointF(0, std::ceil(bottom + SECTION_INSET - view_h)));
  });
}
