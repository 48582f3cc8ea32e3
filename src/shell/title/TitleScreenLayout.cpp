// Building, refreshing and placing the title's controls: the board backdrop
// under its shade, the desktop and phone arrangements of the frame, and the
// refresh that applies the state of TitleScreen.cpp to them. The focus graph
// is in TitleScreenFocus.cpp.
#include <QGraphicsScene>
#include <QKeyEvent>
#include <functional>

#include "board/AvatarArt.h"
#include "board/BoardTerracesView.h"
#include "core/FrameClock.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/CenterContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/Spinner.h"
#include "foundation/uikit/UiTokens.h"
#include "online/LobbyScreen.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/ProfileChip.h"
#include "shell/title/StillBackdrop.h"
#include "shell/title/TitleParts.h"
#include "shell/title/TitleScreen.h"
#include "shell/title/TitleTutorial.h"
#include "state/GameStateFixture.h"
#include "state/Team.h"

namespace {

// The update notice's right margin beside its button.
constexpr double NOTICE_BUTTON_MARGIN = 8;
// Avatar name used where a profile or an opponent gives none.
const QString FALLBACK_AVATAR = QStringLiteral("knight");

// A chip: a tile panel with an edge, its content in a margin holder `Pad`,
// and a flat button covering the whole chip.
struct Chip {
  PanelContainer* panel = nullptr;
  MarginContainer* pad = nullptr;
  Button* button = nullptr;
};

// Dresses an existing panel as a chip. The button is added after the pad and so lies over the
// content, while the panel and pad ignore the mouse, which leaves hovers and clicks to the button.
// The parts are children of the panel and go with it; the returned struct only points at them.
Chip make_chip(PanelContainer* panel, const QString& name, double radius, const QMarginsF& margins, double min_height,
               const QColor& hover = UiTokens::OUTLINE_BUTTON) {
  Chip chip;
  chip.panel = panel;
  panel->setObjectName(name + QStringLiteral("Chip"));
  panel->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  panel->set_style(TitleScreen::_box(UiTokens::TILE_BG, UiTokens::TV_EDGE, UiTokens::BORDER, radius));
  panel->set_custom_minimum_size(QSizeF(0, min_height));
  chip.pad = new MarginContainer(panel);
  chip.pad->setObjectName(QStringLiteral("Pad"));
  chip.pad->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  // The border width is added to each margin, so the content keeps the asked distance from the
  // inner side of the edge and not from the panel's outer side.
  chip.pad->set_margins(margins.left() + UiTokens::BORDER, margins.top() + UiTokens::BORDER,
                        margins.right() + UiTokens::BORDER, margins.bottom() + UiTokens::BORDER);
  chip.button = new Button(panel);
  chip.button->setObjectName(name);
  chip.button->set_focus_mode(Control::FOCUS_ALL);
  chip.button->set_cursor_shape(Qt::PointingHandCursor);
  // At rest and when disabled the button draws nothing and the panel shows through. Hovering or
  // pressing adds just an edge in the hover colour over a transparent fill.
  const StyleBox empty;
  chip.button->set_style(Button::STATE_NORMAL, empty);
  chip.button->set_style(Button::STATE_DISABLED, empty);
  const StyleBox edge = TitleScreen::_box(Qt::transparent, hover, UiTokens::BORDER, radius, false);
  for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    chip.button->set_style(s, edge);
  chip.button->set_focus_style(UiTokens::focus_ring_style(int(radius)));
  return chip;
}

// The three settings change together so that a disabled button also leaves the focus graph. The
// cursor is reset on each call, so a busy cursor has to be set afterwards, as _refresh() does.
void set_part_enabled(Button* button, bool on) {
  if (!button) return;
  button->set_disabled(!on);
  button->set_focus_mode(on ? Control::FOCUS_ALL : Control::FOCUS_NONE);
  button->set_cursor_shape(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Hiding the row does not change the link's focus mode, so that is switched along with it. Either
// pointer may be null.
void show_row(Control* row, Button* link, bool on) {
  if (row) row->set_visible(on);
  if (link) link->set_focus_mode(on ? Control::FOCUS_ALL : Control::FOCUS_NONE);
}

// A missing opponent, or one with no avatar, shows the fallback.
QString opponent_avatar(const OwnMatchView& game) {
  const QString avatar = game.opponent_avatar();
  return avatar.isEmpty() ? FALLBACK_AVATAR : avatar;
}

}  // namespace

// ---- Entering the tree, layout switch --------------------------------------------------------

void TitleScreen::entered_scene() {
  // Entering can happen more than once. Each hook has its own flag, set only when its source was
  // found, so a hook that failed is tried again on the next entry and one that succeeded is not
  // connected twice.
  if (!_viewport_hooked) {
    if (Viewport* view = Viewport::of(this)) {
      _viewport_hooked = true;
      connect(view, &Viewport::canvas_resized, this, [this] { _layout_pass(); });
      connect(view, &Viewport::unhandled_key, this, [this](QKeyEvent* event) {
        // Handles a cancel key that no control took, for example when nothing has focus. If focus
        // is on a control outside this screen, the key is left alone and the drawer stays open.
        if (!FocusLinks::is_cancel(event) || !_modes_open || !isVisible()) return;
        Control* focus = FocusLinks::focused(this);
        if (focus && !FocusLinks::is_inside(focus, this)) return;
        event->accept();
        close_modes(true);
      });
    }
  }
  if (!_settings_hooked) {
    if (SettingsStore* store = SettingsStore::node()) {
      _settings_hooked = true;
      connect(store, &SettingsStore::changed, this, &TitleScreen::_on_setting_changed);
    }
  }
  // The controls are built on the first entry only; later entries end here.
  if (_in_tree) return;
  _in_tree = true;
  // The order matters. The backdrop is made first so that the frame lies over it, _phone is
  // settled before _build_frame() because _m() reads it for each size, and the refresh and layout
  // need a finished frame.
  _build_backdrop();
  _phone = UiTokens::is_phone(size(), window_height());
  _build_frame();
  _refresh();
  _layout_pass();
}

// Nothing is torn down on leaving. _in_tree stays true, so a screen that comes back keeps its
// controls and hooks.
void TitleScreen::left_scene() {}

void TitleScreen::resized_event() { _layout_pass(); }

bool TitleScreen::sceneEvent(QEvent* event) {
  // A cancel press reaching the screen from a control inside it closes the
  // open drawer, and nothing behind the screen hears it.
  if (event->type() == QEvent::KeyPress && _modes_open && isVisible() && FocusLinks::is_cancel(event)) {
    event->accept();
    close_modes(true);
    return true;
  }
  return Control::sceneEvent(event);
}

// A positive override wins, then the viewport's height, and the screen's own height serves while
// there is no viewport.
double TitleScreen::window_height() const {
  if (window_height_override > 0) return window_height_override;
  if (Viewport* view = Viewport::of(this)) return view->height();
  return size().height();
}

// Safe-area insets come from the display on mobile systems only; this build
// has none, so they are zero.
double TitleScreen::left_inset() const { return 0; }

// The order is right, top, bottom, which is how _place() reads the list.
QList<double> TitleScreen::corner_insets() const { return {0, 0, 0}; }

// Picks one of a pair of sizes: the first as it is on the desktop, the second scaled by PHONE_K
// and rounded on a phone. _m(0, 7) is therefore 0 on the desktop. The result follows _phone at the
// moment of the call, so sizes taken at build time do not change until the frame is built again.
int TitleScreen::_m(double desktop, double mock) const { return _phone ? qRound(mock * PHONE_K) : int(desktop); }

// Runs on every resize of the screen or canvas. It settles the arrangement and the frame's fit
// first, because _place() works from the frame's size and scale.
void TitleScreen::_layout_pass() {
  // A resize can arrive before the screen is built or while it has no height; there is nothing to
  // lay out then.
  if (!_in_tree || !_frame || size().height() <= 0) return;
  const bool phone = UiTokens::is_phone(size(), window_height());
  // Sizes, fonts and the set of controls are fixed when the frame is built, so crossing between
  // desktop and phone replaces the whole frame instead of adjusting it.
  if (phone != _phone) {
    // Focus is remembered by object name, since the focused control is about to go with the old
    // frame. The new frame uses the same names: "News" is an icon on a phone and a card on the
    // desktop, but is found either way.
    Control* focus = FocusLinks::focused(this);
    const QString name = focus && FocusLinks::is_inside(focus, _frame) ? focus->objectName() : QString();
    _phone = phone;
    // The old frame leaves the picture at once but is freed later by the event loop, so a signal
    // still running in one of its controls does not lose its sender.
    _frame->set_visible(false);
    if (scene()) scene()->removeItem(_frame);
    _frame->deleteLater();
    _frame = nullptr;
    // The drawer died with the frame, and other methods test this pointer before using it. It
    // stays null until _build_frame() makes the next one.
    _drawer = nullptr;
    _build_frame();
    UiTokens::fit_phone_frame(_frame, size(), window_height());
    _refresh();
    if (!name.isEmpty()) {
      // The control may be missing or unable to take focus in the new arrangement. Focus then
      // stays where _refresh() left it.
      Control* again = _named(name);
      if (_can_focus(again)) _give(again, false);
    }
  } else {
    UiTokens::fit_phone_frame(_frame, size(), window_height());
  }
  // The shade outlives a change of arrangement and was built with the desktop value, so the middle
  // of the wash is set again on each pass.
  if (_shade)
    _shade->set_shader_parameter(QStringLiteral("mid_at"),
                                 _phone ? UiTokens::TITLE_WASH_MID_AT_PHONE : UiTokens::TITLE_WASH_MID_AT);
  _fit_board();
  _place();
}

// ---- The board backdrop -------------------------------------------------------------------------

void TitleScreen::_build_backdrop() {
  // Built once and kept when the frame is replaced, since it belongs to the screen and not to the
  // frame.
  if (_backdrop) return;
  _backdrop = new Control(this);
  _backdrop->setObjectName(QStringLiteral("Backdrop"));
  _backdrop->set_mouse_filter(MOUSE_FILTER_IGNORE);
  // The board is laid out to cover the screen and can be larger than it, so the overhang is cut
  // off here.
  _backdrop->set_clip_contents(true);
  _board = backdrop_board(_backdrop);
  _board->make_inert();

  _shade = new TitleShade(this);
  _shade->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _shade->set_shader_parameter(QStringLiteral("saturation"), UiTokens::TITLE_SATURATION);
  _shade->set_shader_parameter(QStringLiteral("left"), UiTokens::TITLE_WASH_LEFT);
  _shade->set_shader_parameter(QStringLiteral("mid"), UiTokens::TITLE_WASH_MID);
  _shade->set_shader_parameter(QStringLiteral("right"), UiTokens::TITLE_WASH_RIGHT);
  _shade->set_shader_parameter(QStringLiteral("mid_at"), UiTokens::TITLE_WASH_MID_AT);
  // The island shows at the shade's saturation, as one still picture made
  // after each layout pass rather than redrawn through the colour mix on
  // every frame.
  _still = new StillBackdrop(_shade->saturation, _backdrop);
  // The item takes ownership of the effect. The shade is made earlier because the effect is given
  // its saturation.
  _backdrop->setGraphicsEffect(_still);
}

// Makes a settled board from the fixture, filling its parent, which owns it. _fit_board() later
// replaces the full-rect anchors with a covering rectangle.
BoardTerracesView* TitleScreen::backdrop_board(Control* parent) {
  AvatarArt::install();
  auto* board = new BoardTerracesView(parent);
  board->setObjectName(BoardTerracesView::NODE_NAME);
  // A fixture that cannot be read leaves an empty state: the island still shows.
  board->bind_state(MatchStateView(GameStateFixture::load_file(FIXTURE)));
  board->settle_village(false);
  board->settle_structures(false);
  board->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  return board;
}

void TitleScreen::_fit_board() {
  if (!_backdrop || !_board) return;
  const QSizeF screen = size();
  // The zoom of an earlier pass is undone before the new rectangle is set, so _zoom_board() starts
  // from a scale of one.
  _backdrop->set_scale_xy({1, 1});
  _backdrop->set_rect(QRectF(QPointF(0, 0), screen));
  const QPointF world = BoardTerracesView::world_size();
  if (screen.isEmpty() || world.x() <= 0 || world.y() <= 0) return;
  // The smallest size with the world's proportions that covers the screen. For a world twice as
  // wide as high and a screen of 1000 by 800, the width is max(1000, 1600) = 1600 and the height
  // max(800, 500) = 800. Rounding up avoids falling a fraction of a pixel short.
  const double aspect = world.x() / world.y();
  const QSizeF cover(std::ceil(qMax(screen.width(), screen.height() * aspect)),
                     std::ceil(qMax(screen.height(), screen.width() / aspect)));
  _board->set_anchors_preset(PRESET_TOP_LEFT);
  // Centres the covering rectangle, so the overhang is shared by both sides: in the example above
  // the left edge is at (1000 - 1600) / 2 = -300.
  _board->set_rect(QRectF(
      QPointF(std::floor((screen.width() - cover.width()) / 2), std::floor((screen.height() - cover.height()) / 2)),
      cover));
  _zoom_board();
  // The board fits its world when it is resized; zoom again once it has.
  if (!_zoom_queued) {
    _zoom_queued = true;
    FrameClock::instance().defer(this, [this] {
      _zoom_queued = false;
      _zoom_board();
    });
  }
}

// Enlarges the whole backdrop until the world, at the scale the board chose for itself, covers the
// screen. It returns without a change while the board has no world or no usable scale.
void TitleScreen::_zoom_board() {
  auto* board = qobject_cast<BoardTerracesView*>(_board);
  if (!board || !board->world()) return;
  const double scale = board->world_scale();
  if (scale <= 0) return;
  const QPointF world = BoardTerracesView::world_size();
  const QSizeF screen = size();
  const QSizeF shown(world.x() * scale, world.y() * scale);
  if (shown.isEmpty() || screen.isEmpty()) return;
  // The larger of the two ratios covers both directions, and the zoom never shrinks. A world shown
  // at 800 by 500 on a screen of 1000 by 500 gives max(1.25, 1) = 1.25.
  const double zoom = qMax(1.0, qMax(screen.width() / shown.width(), screen.height() / shown.height()));
  // The pivot is the middle of the screen, so the enlargement spreads evenly and the board stays
  // centred.
  _backdrop->set_pivot(QPointF(screen.width() / 2, screen.height() / 2));
  _backdrop->set_uniform_scale(zoom);
  // The still picture was taken at the former size and zoom, so it is made again once both are
  // set.
  if (_still) _still->retake();
}

// ---- Building the frame ---------------------------------------------------------------------------

void TitleScreen::_build_frame() {
  // Builds all the parts for the arrangement in _phone and overwrites the member pointers, so the
  // caller must have dealt with an older frame first. Most texts, pictures and visibilities are
  // only placeholders here; _refresh() has to follow to fill them in.
  _frame = new Control(this);
  _frame->setObjectName(QStringLiteral("Frame"));
  _frame->set_mouse_filter(MOUSE_FILTER_IGNORE);
  const bool phone = _phone;

  _logo = new TitleLogo(_frame);

  // Profile chip.
  _chip = new ProfileChip(_frame);
  // Set before make_chip(), which takes it for the panel's corners; _refresh_chip() reads it again
  // for each new look.
  _chip->radius = _m(12, 10);
  const Chip chip = make_chip(_chip, QStringLiteral("Profile"), _chip->radius,
                              QMarginsF(_m(8, 4), _m(8, 4), _m(18, 12), _m(8, 4)), phone ? UiTokens::PHONE_TOUCH : 0);
  _chip->mask = new ChipBanner();
  _chip->add_child(_chip->mask);
  // Moved to the front of the child list so that the banner is drawn under the words and the
  // button, which were added earlier.
  _chip->move_child(_chip->mask, 0);
  // The mask is placed by the chip itself, inside its border.
  _chip->mask->set_visible(false);
  auto* chip_row = new HBoxContainer(chip.pad);
  chip_row->setObjectName(QStringLiteral("Row"));
  chip_row->set_separation(_m(12, 8));
  const int avatar_side = _m(52, 36);
  // The distance from the chip's left side to the end of the avatar, without the border: 8 + 52 =
  // 60 on the desktop.
  _chip->avatar_end = _m(8, 4) + avatar_side;
  _chip->avatar_well = new Panel(_box(UiTokens::TV_WELL, UiTokens::OUTLINE_BUTTON, UiTokens::BORDER, _m(8, 6)));
  _chip->avatar_well->setObjectName(QStringLiteral("Avatar"));
  _chip->avatar_well->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _chip->avatar_well->set_custom_minimum_size(QSizeF(avatar_side, avatar_side));
  _chip->avatar_well->set_v_size_flags(SIZE_SHRINK_CENTER);
  _chip->avatar_well->set_clip_contents(true);
  chip_row->add_child(_chip->avatar_well);
  _chip->avatar = new TextureRect(_chip->avatar_well);
  _chip->avatar->setObjectName(QStringLiteral("Art"));
  _chip->avatar->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _chip->avatar->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  _chip->avatar->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
  _chip->avatar->set_nearest(true);
  _chip->avatar->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // The art is drawn inside the well by one border width on each side, which leaves the well's own
  // edge visible.
  _chip->avatar->set_offsets(UiTokens::BORDER, UiTokens::BORDER, -UiTokens::BORDER, -UiTokens::BORDER);
  auto* chip_words = new VBoxContainer(chip_row);
  chip_words->set_separation(0);
  chip_words->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  _chip->name = _label(SIGN_IN_TEXT, UiTokens::display_font(400), _m(22, 16), UiTokens::TEXT);
  _chip->name->setObjectName(QStringLiteral("Name"));
  chip_words->add_child(_chip->name);
  _chip->caption =
      _label(QString(), UiTokens::body_font(phone ? UiTokens::FONT_BODY_BOLD : UiTokens::FONT_BODY_SEMIBOLD),
             _m(15, 12), UiTokens::TEXT_DIM);
  _chip->caption->setObjectName(QStringLiteral("Caption"));
  chip_words->add_child(_chip->caption);
  _chip->button = chip.button;
  connect(chip.button, &Button::pressed, this, &TitleScreen::profile_pressed);

  // Icon row.
  auto* icons = new HBoxContainer(_frame);
  _icons = icons;
  icons->setObjectName(QStringLiteral("Icons"));
  icons->set_separation(_m(10, 8));
  // A phone icon is never smaller than the touch size, even where the scaled 44 would be.
  const double icon_side = phone ? qMax(double(_m(56, 44)), UiTokens::PHONE_TOUCH) : _m(56, 44);
  // Adds one square chip to the icon row. The order of the calls is the order on screen from left
  // to right.
  auto icon_chip = [&](const QString& name, const QString& icon, const QString& tip, bool quit) {
    auto* panel = new PanelContainer(icons);
    const Chip c = make_chip(panel, name, _m(12, 10), QMarginsF(0, 0, 0, 0), icon_side,
                             quit ? UiTokens::RED : UiTokens::OUTLINE_BUTTON);
    // Replaces the minimum size from make_chip(), which set a height only, to make the chip
    // square.
    panel->set_custom_minimum_size(QSizeF(icon_side, icon_side));
    auto* center = new CenterContainer(c.pad);
    const QColor ink = quit ? UiTokens::RED_TEXT : UiTokens::TEXT_SOFT;
    Control* glyph = _icon(icon, _m(26, 22), ink);
    center->add_child(glyph);
    c.button->set_tooltip_text(tip);
    if (!quit) {
      // The button covers the glyph and takes the pointer, so the glyph's colour is driven from
      // the button's signals. With the glyph as context, the connection ends when the glyph is
      // destroyed. Quit keeps its red and skips this.
      connect(c.button, &Control::mouse_entered, glyph, [glyph] { glyph->set_self_modulate(UiTokens::TEXT_BRIGHT); });
      connect(c.button, &Control::mouse_exited, glyph, [glyph] { glyph->set_self_modulate(UiTokens::TEXT_SOFT); });
    }
    return c;
  };
  // The news parts of a frame built before this one went with it; a phone
  // frame has no headline line.
  _news = nullptr;
  _badge = nullptr;
  _badge_count = nullptr;
  _badge_word = nullptr;
  _news_line = nullptr;
  if (phone) {
    // Called before the other icons so that News stands leftmost, matching its place in
    // focus_controls() on a phone.
    const Chip news = icon_chip(QStringLiteral("News"), QStringLiteral("news"), NEWS_TEXT, false);
    _news = news.button;
    // The badge rides on the icon's top-right corner, in a holder that lets
    // the pointer through.
    auto* holder = new Control(news.panel);
    holder->setObjectName(QStringLiteral("BadgeHolder"));
    holder->set_mouse_filter(MOUSE_FILTER_IGNORE);
    auto* badge = new PanelContainer(holder);
    badge->setObjectName(QStringLiteral("Badge"));
    badge->set_mouse_filter(MOUSE_FILTER_IGNORE);
    const int bh = _m(22, 20);
    // A radius of half the height gives round ends. With the minimum width equal to the height, a
    // short count sits in a circle and a longer one stretches it to a pill.
    StyleBox pill = StyleBox::flat(UiTokens::GOLD, bh / 2.0);
    pill.set_content_margins(_m(8, 5), 0, _m(8, 5), 0);
    badge->set_style(pill);
    badge->set_custom_minimum_size(QSizeF(bh, bh));
    _badge_count = _label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), _m(15, 12), UiTokens::GOLD_INK);
    _badge_count->set_horizontal_alignment(Label::ALIGN_CENTER);
    _badge_count->set_vertical_alignment(Label::ALIGN_MIDDLE);
    badge->add_child(_badge_count);
    _badge = badge;
    const int over = _m(0, 7);
    // The badge is placed by hand against the holder's right side. With a holder 44 wide, a badge
    // 30 wide and an overhang of 7 it starts at 21 and ends at 51, 7 past the edge, and it rises 7
    // above the top.
    connect(badge, &Control::minimum_size_changed, holder, [holder, badge, over] {
      const QSizeF s = badge->combined_minimum_size();
      badge->set_rect(QRectF(holder->size().width() - s.width() + over, -over, s.width(), s.height()));
    });
    // The same placement is needed here because the corner moves when the holder is resized, even
    // if the count stays the same.
    connect(holder, &Control::resized, holder, [holder, badge, over] {
      const QSizeF s = badge->combined_minimum_size();
      badge->set_rect(QRectF(holder->size().width() - s.width() + over, -over, s.width(), s.height()));
    });
  }
  _suggestions =
      icon_chip(QStringLiteral("Suggestions"), QStringLiteral("feedback"), QStringLiteral("Suggestions"), false).button;
  _settings =
      icon_chip(QStringLiteral("Settings"), QStringLiteral("settings"), QStringLiteral("Settings"), false).button;
  const Chip quit = icon_chip(QStringLiteral("Quit"), QStringLiteral("quit"), QStringLiteral("Quit"), true);
  _quit = quit.button;
  _quit_chip = quit.panel;
  // Where the program cannot sensibly quit, the chip is hidden but still built, so _quit stays a
  // valid pointer for the focus lists. Without a focus mode it cannot be reached by keyboard
  // either.
  if (LaunchArgs::browser_owns() || UiTokens::is_mobile_platform()) {
    _quit_chip->set_visible(false);
    _quit->set_focus_mode(FOCUS_NONE);
  }
  // Only the phone's News icon exists by now; the desktop's news card connects its own button
  // further down.
  if (_news) connect(_news, &Button::pressed, this, &TitleScreen::news_pressed);
  connect(_suggestions, &Button::pressed, this, &TitleScreen::suggestions_pressed);
  connect(_settings, &Button::pressed, this, &TitleScreen::settings_pressed);
  connect(_quit, &Button::pressed, this, &TitleScreen::quit_pressed);

  // Update notice.
  _notice = new PanelContainer(_frame);
  _notice->setObjectName(QStringLiteral("UpdateNotice"));
  _notice->set_mouse_filter(MOUSE_FILTER_IGNORE);
  StyleBox notice = UiTokens::subline_style();
  notice.border_color = UiTokens::GOLD;
  notice.set_radius(_m(12, 10));
  // The bottom margin has the height of the gold band added, so the text stays centred in the
  // space above it. The right margin is set again by _refresh(), depending on whether the button
  // shows.
  notice.set_content_margins(18, 6, NOTICE_BUTTON_MARGIN, 6 + UiTokens::GOLD_BAND);
  _notice->set_style(notice);
  auto* notice_row = new HBoxContainer(_notice);
  notice_row->set_separation(14);
  _notice_text = _label(UPDATE_TEXT, UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD), 17, UiTokens::TEXT);
  _notice_text->set_v_size_flags(SIZE_SHRINK_CENTER);
  notice_row->add_child(_notice_text);
  _update = LobbyScreen::_gold_button(UPDATE_NAME, 20, phone ? UiTokens::PHONE_TOUCH : 40);
  _update->setObjectName(QStringLiteral("Update"));
  _update->set_custom_minimum_size(QSizeF(120, phone ? UiTokens::PHONE_TOUCH : 40));
  notice_row->add_child(_update);
  // The address is read when the button is pressed, so one that arrives after the frame was built
  // is used.
  connect(_update, &Button::pressed, this, [this] { emit update_pressed(_update_url); });
  _notice->set_visible(false);

  // The column of cards and links.
  auto* column = new VBoxContainer(_frame);
  _column = column;
  column->setObjectName(QStringLiteral("Column"));
  column->set_separation(_m(18, 12));
  const double column_width = _m(500, 400);
  // Construction order is the order from top to bottom: VS card, its abandon link, play card, its
  // abandon link, skip. The rows in _wire_focus() follow the same order and must change with it.
  _vs = new VsCard(phone, column_width, column);
  connect(_vs->vs, &Button::pressed, this, &TitleScreen::_on_vs);
  connect(_vs->lobby, &Button::pressed, this, &TitleScreen::lobby_pressed);
  // Makes a centred link in a row of its own and hands the button back through `out`. The row
  // starts hidden and show_row() shows it, so an unused link takes no part in the column until it
  // is needed.
  auto link_row = [&](const QString& text, const QString& name, const QString& font, const QColor& color,
                      bool underline, Button** out) {
    auto* row = new HBoxContainer(column);
    row->setObjectName(name + QStringLiteral("Row"));
    row->set_alignment(BoxContainer::ALIGNMENT_CENTER);
    Button* link = LobbyScreen::_text_button(text, UiTokens::body_font(font), _m(17, 14), color);
    link->setObjectName(name);
    link->set_custom_minimum_size(QSizeF(0, phone ? UiTokens::PHONE_TOUCH : 36));
    for (Button::State s : {Button::STATE_HOVER, Button::STATE_HOVER_PRESSED})
      link->set_font_color(s, UiTokens::TEXT_BRIGHT);
    if (underline) _draw_underline(link, color);
    row->add_child(link);
    row->set_visible(false);
    *out = link;
    return row;
  };
  _abandon_row =
      link_row(ABANDON_TEXT, QStringLiteral("Abandon"), UiTokens::FONT_BODY_BOLD, UiTokens::RED_TEXT, false, &_abandon);
  _play = new PlayCard(phone, column_width, column);
  connect(_play->play, &Button::pressed, this, &TitleScreen::_on_play);
  connect(_play->modes, &Button::pressed, this, [this] { open_modes(); });
  _abandon_bot_row = link_row(ABANDON_TEXT, QStringLiteral("AbandonBot"), UiTokens::FONT_BODY_BOLD, UiTokens::RED_TEXT,
                              false, &_abandon_bot);
  _skip_row = link_row(SKIP_TEXT, QStringLiteral("Skip"), UiTokens::FONT_BODY, UiTokens::TEXT_DIM, true, &_skip);
  // Both links read their game at the moment of the press, so they send what the last state change
  // stored and not what was there when the frame was built.
  connect(_abandon, &Button::pressed, this, [this] { emit abandon_pressed(_resume_game); });
  connect(_abandon_bot, &Button::pressed, this, [this] { emit abandon_pressed(_bot_resume_game); });
  connect(_skip, &Button::pressed, this, &TitleScreen::skip_pressed);

  // News card (desktop).
  _news_card = nullptr;
  // A phone has no news card and keeps the null pointer, which _place() and the size connections
  // below test for.
  if (!phone) {
    _news_card = new PanelContainer(_frame);
    const Chip news = make_chip(_news_card, QStringLiteral("News"), 12, QMarginsF(14, 12, 14, 12), 0);
    // The same width of 340 is used when _place() sets the card's rectangle, so the two must
    // agree.
    _news_card->set_custom_minimum_size(QSizeF(340, 0));
    _news = news.button;
    connect(_news, &Button::pressed, this, &TitleScreen::news_pressed);
    auto* row = new HBoxContainer(news.pad);
    row->set_separation(10);
    auto* words = new VBoxContainer(row);
    words->set_separation(4);
    // The words take up the spare width, which pushes the arrow to the right end of the card.
    words->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* head = new HBoxContainer(words);
    head->set_separation(8);
    _news_head = _label(NEWS_TEXT, UiTokens::display_font(400), 20, UiTokens::TEXT);
    _news_head->set_v_size_flags(SIZE_SHRINK_CENTER);
    head->add_child(_news_head);
    auto* badge = new PanelContainer(head);
    badge->setObjectName(QStringLiteral("Badge"));
    badge->set_mouse_filter(MOUSE_FILTER_IGNORE);
    badge->set_v_size_flags(SIZE_SHRINK_CENTER);
    StyleBox pill = StyleBox::flat(UiTokens::GOLD, 11);
    pill.set_content_margins(8, 0, 8, 0);
    badge->set_style(pill);
    badge->set_custom_minimum_size(QSizeF(22, 22));
    auto* badge_row = new HBoxContainer(badge);
    badge_row->set_separation(4);
    badge_row->set_alignment(BoxContainer::ALIGNMENT_CENTER);
    _badge_count = _label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 15, UiTokens::GOLD_INK);
    _badge_count->set_v_size_flags(SIZE_SHRINK_CENTER);
    badge_row->add_child(_badge_count);
    _badge_word = _label(QStringLiteral("new"), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 15, UiTokens::GOLD_INK);
    _badge_word->set_v_size_flags(SIZE_SHRINK_CENTER);
    badge_row->add_child(_badge_word);
    _badge = badge;
    _news_line = _label(NEWS_NONE, UiTokens::body_font(UiTokens::FONT_BODY), 16, UiTokens::TEXT_SOFT);
    // The headline wraps onto at most two lines and then ends in an ellipsis, so a long one cannot
    // make the card grow further.
    _news_line->set_autowrap(Label::AUTOWRAP_WORD);
    _news_line->set_max_lines_visible(2);
    _news_line->set_text_overrun(Label::OVERRUN_ELLIPSIS);
    _news_line->set_custom_minimum_size(QSizeF(260, 0));
    words->add_child(_news_line);
    Label* more = _label(QStringLiteral("›"), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 22, UiTokens::TEXT_DIM);
    more->set_v_size_flags(SIZE_SHRINK_CENTER);
    row->add_child(more);
  }

  // Footer and Credits.
  _footer = _label(QString(), UiTokens::body_font(UiTokens::FONT_BODY), _m(15, 12), UiTokens::VERSION_TEXT);
  _footer->setObjectName(QStringLiteral("Footer"));
  // The line sits straight on the island; a soft dark edge keeps it readable
  // over the bright left of the wash.
  QColor footer_edge = UiTokens::BG_PAGE;
  footer_edge.setAlphaF(0.8);
  _footer->set_outline(4, footer_edge);
  _frame->add_child(_footer);
  _credits = new Button(CREDITS_TEXT, _frame);
  _credits->setObjectName(QStringLiteral("Credits"));
  _credits->set_focus_mode(FOCUS_ALL);
  _credits->set_cursor_shape(Qt::PointingHandCursor);
  _credits->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
  UiTokens::set_font(_credits, _m(15, 12));
  for (Button::State s : {Button::STATE_NORMAL, Button::STATE_PRESSED, Button::STATE_DISABLED})
    _credits->set_font_color(s, UiTokens::TEXT_DIM);
  for (Button::State s : {Button::STATE_HOVER, Button::STATE_HOVER_PRESSED})
    _credits->set_font_color(s, UiTokens::TEXT_BRIGHT);
  // The resting style has the same content margins as the hover pill, so the text does not shift
  // when the pill appears.
  StyleBox plain;
  plain.set_content_margins(10, 6, 10, 6);
  StyleBox hover_pill = StyleBox::flat(
      QColor(UiTokens::TILE_BG.red(), UiTokens::TILE_BG.green(), UiTokens::TILE_BG.blue(), 230), UiTokens::RADIUS_CHIP);
  hover_pill.set_content_margins(10, 6, 10, 6);
  _credits->set_style(Button::STATE_NORMAL, plain);
  _credits->set_style(Button::STATE_DISABLED, plain);
  for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _credits->set_style(s, hover_pill);
  _credits->set_focus_style(UiTokens::focus_ring_style(UiTokens::RADIUS_CHIP));
  if (phone) _credits->set_custom_minimum_size(QSizeF(UiTokens::PHONE_TOUCH, UiTokens::PHONE_TOUCH));
  connect(_credits, &Button::pressed, this, &TitleScreen::credits_pressed);

  // The modes drawer, hidden until opened.
  _drawer = new ModesDrawer();
  _drawer->phone = phone;
  _drawer->set_visible(false);
  _frame->add_child(_drawer);
  connect(_drawer, &ModesDrawer::close_requested, this, [this] { close_modes(true); });
  connect(_drawer, &ModesDrawer::fight_pressed, this, &TitleScreen::_on_drawer_fight);
  connect(_drawer, &ModesDrawer::tutorial_pressed, this, &TitleScreen::_on_drawer_tutorial);
  connect(_drawer, &ModesDrawer::skip_pressed, this, &TitleScreen::skip_pressed);
  connect(_drawer, &ModesDrawer::picked, this, &TitleScreen::_on_drawer_picked);

  // Any change of a placed part's minimum size asks for one placement.
  for (Control* part : QList<Control*>{_column, _chip, _icons, _notice, _footer, _credits, _drawer, _news_card})
    if (part) connect(part, &Control::minimum_size_changed, this, &TitleScreen::_queue_place);
}

// ---- Placement -------------------------------------------------------------------------------------------

void TitleScreen::_queue_place() {
  // A part whose minimum size follows the width it was just given asks again
  // while it is being placed; that placement is already under way.
  if (_place_queued || _placing) return;
  // Many parts can change size in one refresh; the flag turns all their requests into a single
  // deferred placement.
  _place_queued = true;
  FrameClock::instance().defer(this, [this] {
    _place_queued = false;
    _place();
  });
}

namespace {

// Pins a part to a rectangle of its parent by its offsets alone, so a later
// re-clamp or parent resize keeps it there.
void pin(Control* c, const QRectF& r) {
  if (!c) return;
  // With all anchors at zero, the offsets are plain distances from the parent's top-left corner.
  c->set_anchors(0, 0, 0, 0);
  c->set_offsets(r.left(), r.top(), r.right(), r.bottom());
}

}  // namespace

// Places all the parts in the frame's own units. It needs the frame already fitted, and does
// nothing while the frame is empty.
void TitleScreen::_place() {
  if (!_frame) return;
  const QSizeF area = _frame->size();
  if (area.isEmpty()) return;
  // Set after the early returns and cleared on the last line, so no path leaves it on. A return
  // added in between would stop _queue_place() from ever placing again.
  _placing = true;
  // Insets are measured outside the frame, which may be scaled, so they are divided by its scale:
  // 30 at a scale of 1.5 becomes 20 frame units. The lower limit prevents a division by zero.
  const double scale = qMax(0.0001, _frame->scale_xy().x());
  const QList<double> corners = corner_insets();
  const double inset_left = left_inset() / scale, inset_right = corners[0] / scale, inset_top = corners[1] / scale,
               inset_bottom = corners[2] / scale;
  // Gives a part exactly its minimum size at a point; a null part is skipped.
  auto at_min = [](Control* c, const QPointF& p) {
    if (c) pin(c, QRectF(p, c->combined_minimum_size()));
  };

  // Column.
  const QSizeF column = _column->combined_minimum_size();
  double top = 0;
  if (_phone) {
    top = _m(0, 74);
  } else {
    // The desktop centres the two cards and the gap between them, leaving the link rows out of the
    // sum, so the column's top does not jump when a link appears. Cards of 200 each with a gap of
    // 18 make 418, and an area 1080 high puts the top at 331.
    const double pair_height = _vs->card_height() + _play->card_height() + _m(18, 12);
    top = std::round((area.height() - pair_height) / 2.0);
  }
  // Placed from the right side: the margin, the inset and the column's own width are taken off, so
  // a wider column grows to the left.
  at_min(_column, QPointF(area.width() - _m(110, 44) - inset_right - column.width(), top));

  // Chip, icons, notice.
  const double chip_top = _m(20, 12) + inset_top;
  at_min(_chip, QPointF(_m(20, 44) + inset_left, chip_top));
  at_min(_icons, QPointF(area.width() - _m(20, 44) - inset_right - _icons->combined_minimum_size().width(), chip_top));
  at_min(_notice, QPointF(std::round((area.width() - _notice->combined_minimum_size().width()) / 2.0), chip_top));

  // Footer and credits.
  const double bottom = area.height() - _m(14, 10) - inset_bottom;
  at_min(_footer, QPointF(_m(20, 44) + inset_left, bottom - _footer->combined_minimum_size().height()));
  const QSizeF credits = _credits->combined_minimum_size();
  at_min(_credits, QPointF(area.width() - _m(20, 44) - inset_right - credits.width(), bottom - credits.height()));
  if (_phone) {
    // A phone's touch box is taller than the text; the footer sits on the same middle line.
    const double mid = bottom - credits.height() / 2.0;
    at_min(_footer, QPointF(_m(20, 44) + inset_left, mid - _footer->combined_minimum_size().height() / 2.0));
  }

  // Drawer.
  const double drawer_top = _m(96, 10) + inset_top;
  const double drawer_right = area.width() - _m(60, 44) - inset_right;
  // On the desktop the drawer has a fixed width measured back from its right side. On a phone it
  // spans the area between the two side margins.
  const double drawer_left = _phone ? _m(44, 44) + inset_left : drawer_right - DRAWER_WIDTH;
  const double drawer_bottom = area.height() - _m(40, 10) - inset_bottom;
  pin(_drawer, QRectF(drawer_left, drawer_top, drawer_right - drawer_left, drawer_bottom - drawer_top));

  // News card.
  if (_news_card) {
    // The height follows the headline's lines, and the bottom edge stays 44 above the area's
    // bottom, so a longer headline makes the card grow upwards.
    const QSizeF news = _news_card->combined_minimum_size();
    _news_card->set_anchors_preset(PRESET_TOP_LEFT);
    _news_card->set_rect(
        QRectF(20 + inset_left, area.height() - 44 - inset_bottom - news.height(), 340, news.height()));
  }

  // Logo.
  const double logo_width = _m(560, 300);
  pin(_logo, QRectF(_m(150, 90), _m(150, 72), logo_width, TitleLogo::height_for(logo_width)));
  _placing = false;
}

// ---- Refresh -------------------------------------------------------------------------------------------------

void TitleScreen::_refresh() {
  // Applies the whole state to the controls and can be called after any change; before the frame
  // exists it does nothing.
  if (!_frame) return;
  // Taken before anything is disabled or hidden, because the steps below can cost this control its
  // focus.
  Control* before = FocusLinks::focused(this);
  const bool update = _update_required;
  const bool vs_resume = is_resume();
  const bool play_resume = is_bot_resume();
  const bool is_settled = settled();
  const bool live = _live();
  // A match to resume opens the VS button even to a player who is not settled, while the lobby
  // still needs a settled one. Neither works unless the screen is live.
  const bool vs_on = live && (is_settled || vs_resume);
  const bool lobby_on = live && is_settled;

  set_part_enabled(_vs->vs, vs_on);
  set_part_enabled(_vs->lobby, lobby_on);
  set_part_enabled(_play->play, live);
  set_part_enabled(_play->modes, live);
  // A required update outranks being offline, and both outrank the locked hint, which is shown
  // only when neither applies and the button is off.
  const QString tip = update ? UPDATE_TIP : (!_online ? OFFLINE_TIP : QString());
  _vs->vs->set_tooltip_text(!tip.isEmpty() ? tip : (vs_on ? QString() : LOCKED_TIP));
  _vs->lobby->set_tooltip_text(!tip.isEmpty() ? tip : (lobby_on ? QString() : LOCKED_TIP));
  _play->play->set_tooltip_text(tip);
  _play->modes->set_tooltip_text(tip);
  // The drawer cannot stay open when its games could not be started. The flag is cleared here,
  // before _refresh_drawer() and _wire_focus() read it.
  if (!live) _modes_open = false;

  show_row(_abandon_row, _abandon, vs_resume);
  show_row(_abandon_bot_row, _abandon_bot, play_resume);
  // Skip is offered to a player who is not settled, but gives way to the abandon link while a bot
  // game waits to be resumed.
  show_row(_skip_row, _skip, !is_settled && !play_resume);

  _notice->set_visible(update);
  // Without an address to go to (outside a web page, which reloads itself)
  // the notice stands alone: a button that could do nothing is not offered.
  const bool update_button = update && (LaunchArgs::browser_owns() || !_update_url.isEmpty());
  _update->set_visible(update_button);
  _update->set_focus_mode(update_button ? FOCUS_ALL : FOCUS_NONE);
  // The narrow right margin makes room for the button; a lone text sits
  // in even margins.
  StyleBox notice_look = _notice->style();
  notice_look.content_margin[SIDE_RIGHT] = update_button ? NOTICE_BUTTON_MARGIN : notice_look.content_margin[SIDE_LEFT];
  // The style is set only if the margin really changed, so an ordinary refresh does not restyle
  // the notice.
  if (notice_look.content_margin[SIDE_RIGHT] != _notice->style().content_margin[SIDE_RIGHT])
    _notice->set_style(notice_look);
  _update->set_text(LaunchArgs::browser_owns() ? RELOAD_NAME : UPDATE_NAME);

  // These come after the buttons were enabled or disabled, because _refresh_vs() and
  // _refresh_play() read is_disabled() to choose their looks.
  _refresh_chip();
  _refresh_vs();
  _refresh_play();
  // The busy cursor goes on last, over the hand that set_part_enabled() gave the button at the
  // start of this refresh.
  if (vs_on && ((vs_resume && _resuming) || (!vs_resume && _quick_busy))) _vs->vs->set_cursor_shape(Qt::BusyCursor);
  const QString play_text = play_caption();
  if (play_text == RESUMING_TEXT || play_text == STARTING_TEXT) _play->play->set_cursor_shape(Qt::BusyCursor);
  _refresh_footer();
  _refresh_news();
  _refresh_drawer();
  // Wired once all visibilities and focus modes are final, so that _can_focus() gives the right
  // answer for each control.
  _wire_focus();
  // If the control that had focus can no longer hold it, focus moves to the first choice without a
  // ring, so the keyboard is not left on a hidden or disabled part.
  if (before && FocusLinks::is_inside(before, this) && !_can_focus(before)) _give(first_focus(), false);
  _queue_place();
}

void TitleScreen::_refresh_chip() {
  if (!_chip) return;
  const bool has = !_profile.is_empty();
  _chip->avatar_well->set_visible(has);
  // Without a profile the avatar's well is hidden, so its old texture can stay. With one, an empty
  // avatar name falls back to the default art.
  if (has) {
    const QString avatar = _profile.avatar();
    _chip->avatar->set_texture(avatar_texture(avatar.isEmpty() ? FALLBACK_AVATAR : avatar, Team::BLUE));
  }
  _chip->name->set_text(chip_name());
  _chip->caption->set_text(chip_caption());
  _chip->caption->set_font_color(_profile_state == QStringLiteral("guest") ? UiTokens::GOLD : UiTokens::TEXT_DIM);
  StyleBox look = _box(UiTokens::TILE_BG, chip_edge(), UiTokens::BORDER, _chip->radius);
  // A paid frame adds its glow as a shadow round the chip. The look is built afresh each time, so
  // the glow disappears when the frame changes to one that is not paid.
  if (has && FramedAvatar::is_paid(_profile.frame())) {
    const QString frame = FramedAvatar::resolve_frame(_profile.frame());
    QColor glow = FramedAvatar::FRAMES().value(frame).glow;
    glow.setAlphaF(UiTokens::FRAME_GLOW_ALPHA);
    look.shadow_color = glow;
    look.shadow_size = CHIP_GLOW_SIZE;
  }
  _chip->set_style(look);
  const QString banner = chip_banner();
  _chip->mask->set_visible(!banner.isEmpty());
  if (!banner.isEmpty()) _chip->mask->banner->show_banner(banner);
}

// Without a profile the edge is the plain one that make_chip() gave the chip.
QColor TitleScreen::chip_edge() const {
  if (_profile.is_empty()) return UiTokens::TV_EDGE;
  return FramedAvatar::card_edge(_profile.frame());
}

// Both a missing profile and the "none" banner come back as an empty string, so callers need a
// single test.
QString TitleScreen::chip_banner() const {
  if (_profile.is_empty()) return QString();
  const QString id = ProfileBanner::resolve_banner(_profile.banner());
  return id == ProfileBanner::NONE ? QString() : id;
}

QString TitleScreen::vs_banner() const { return _vs ? _vs->banner() : QString(); }

void TitleScreen::_refresh_vs() {
  const bool resume = is_resume();
  // Read back from the button, so _refresh() must have enabled or disabled it before this runs.
  const bool on = _vs->vs->is_disabled() == false;
  _vs->set_locked(!on);
  _vs->set_resume(resume);
  _vs->set_word(vs_word());
  const QString avatar = _profile.avatar();
  _vs->left->show_avatar(avatar.isEmpty() ? FALLBACK_AVATAR : avatar, _profile.frame(), Team::BLUE);
  if (resume) {
    // The opponent is drawn in red and the player in blue. With no match to resume, the right side
    // is cleared and the question mark stands in for the unknown opponent.
    _vs->right->set_art(avatar_texture(opponent_avatar(_resume_game), Team::RED));
    _vs->question->set_visible(false);
  } else {
    _vs->right->set_art(QPixmap());
    _vs->question->set_visible(true);
  }
  const QString caption = vs_caption();
  _vs->caption->set_text(caption);
  // The lock follows the player's progress and not the button: being offline disables the button
  // without showing a lock to a settled player.
  _vs->lock->set_visible(!resume && !settled());
  _vs->spinner->set_visible(caption == RESUMING_TEXT || caption == FINDING_TEXT);
  _vs->set_banner(on ? chip_banner() : QString());
  // Called last, after the texts, art and visibilities it has to arrange are in place.
  _vs->place();
}

void TitleScreen::_refresh_play() {
  const bool resume = is_bot_resume();
  const bool is_settled = settled();
  // Gold marks the button for a player who is not settled yet; a settled one gets the plain look.
  _play->set_look(is_settled ? PlayCard::plain_look() : PlayCard::gold_look(), _play->play->is_disabled());
  _play->name->set_text(play_name());
  const QString caption = play_caption();
  _play->caption->set_text(caption);
  _play->spinner->set_visible(caption == RESUMING_TEXT || caption == STARTING_TEXT);
  if (resume) {
    const QString avatar = opponent_avatar(_bot_resume_game);
    // The ring takes the colour of the bot whose avatar matches the opponent's, and stays gold if
    // no bot does.
    QColor ring = UiTokens::GOLD;
    for (const Bot& bot : BOTS())
      if (bot.avatar == avatar) ring = bot.color;
    _play->set_portrait(avatar_texture(avatar, Team::RED), true, ring);
  } else if (!is_settled) {
    _play->set_portrait(avatar_texture(QStringLiteral("militia"), Team::BLUE), false, UiTokens::GOLD_INK);
  } else {
    // With nothing to resume, a settled player sees the bot of the chosen level in that bot's
    // colour.
    const Bot bot = bot_of(bot_level());
    _play->set_portrait(avatar_texture(bot.avatar, Team::RED), true, bot.color);
  }
}

void TitleScreen::_refresh_footer() {
  if (_footer) _footer->set_text(footer_text());
}

void TitleScreen::_refresh_news() {
  if (!_frame) return;
  if (_badge) {
    // The badge and its count are built together, so one test covers both. Zero unread hides the
    // badge.
    _badge->set_visible(_news_unread > 0);
    _badge_count->set_text(news_badge_text());
  }
  if (_news_line) _news_line->set_text(_news_headline.isEmpty() ? NEWS_NONE : _news_headline);
}

void TitleScreen::_refresh_drawer() {
  if (!_drawer) return;
  // The drawer and the column take turns, so the cards are never shown beside an open drawer.
  _drawer->set_visible(_modes_open);
  _column->set_visible(!_modes_open);
  if (_phone) {
    // A phone's drawer takes nearly the whole area, so the other parts are hidden. The desktop
    // keeps them and only fades the logo.
    for (Control* c : QList<Control*>{_icons, _credits, _chip, _footer, _logo}) c->set_visible(!_modes_open);
  } else {
    QColor alpha = Qt::white;
    alpha.setAlphaF(_modes_open ? MODES_LOGO_ALPHA : 1.0);
    _logo->set_modulate(alpha);
  }
  // The bot level and the tutorial's progress are read again on each refresh, so the drawer
  // follows changes made elsewhere once the screen refreshes.
  _drawer->set_state(_drawer_tab, _drawer_pick, bot_level(), TitleTutorial::state(), TitleTutorial::chapters_done(),
                     _drawer_chapter);
}
