/*
 * Shows the open games of one mode as a grid of cards beside a rail that picks the mode, and turns
 * presses into signals for its owner. Lists are asked for by signal and come back through
 * `apply_games`, which compares them by game id so that cards, order and focus survive a refresh.
 * `_records`, `_order` and `_cards_by_id` describe the same games and have to change together. A
 * change of mode or list runs `_refresh`, which also rebuilds the keyboard links; `_layout`
 * switches between the phone and the ordinary arrangement.
 */
#include "online/GamesScreen.h"

#include <QKeyEvent>
#include <QPainter>

#include "core/Timer.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/Tween.h"
#include "engine/Viewport.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/CenterContainer.h"
#include "engine/layout/FlowContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/UiTokens.h"
#include "net/GameSummaryView.h"
#include "online/BackdropCover.h"
#include "online/GameCard.h"
#include "online/JoinModal.h"
#include "online/LobbyScreen.h"
#include "online/SeatCard.h"
#include "state/Team.h"

namespace {

// The states that get a common look in one loop, before single states are given their own.
const Button::State ALL_STATES[] = {Button::STATE_NORMAL, Button::STATE_HOVER, Button::STATE_PRESSED,
                                    Button::STATE_DISABLED, Button::STATE_HOVER_PRESSED};
// Names of dynamic properties on a button. One without the height property was not set up by
// `_fit`, and `_apply_fit` and `_refit` leave it alone.
const char* const FIT_HEIGHT = "fit_height";
const char* const FIT_PAD = "fit_pad";
// Marks a card that is fading out: still a child of the grid, but no longer in `_cards_by_id`.
const char* const CLOSING = "closing";

Label* label(const QString& name, const QString& text, const QFont& font, int size, const QColor& color) {
  Label* l = LobbyScreen::_label(text, font, size, color);
  l->setObjectName(name);
  return l;
}

QFont display() { return UiTokens::display_font(400); }
QFont body(const QString& token = UiTokens::FONT_BODY) { return UiTokens::body_font(token); }

// An empty control that takes up the spare room of a box and so pushes what follows to the far
// end.
Control* filler(bool vertical) {
  auto* f = new Control();
  f->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  if (vertical)
    f->set_v_size_flags(Control::SIZE_EXPAND_FILL);
  else
    f->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  return f;
}

// The border keeps one width and is made transparent when it should not show, so the looks differ
// in colour alone.
StyleBox mode_look(bool picked, const QColor& edge) {
  StyleBox box = StyleBox::flat(picked ? UiTokens::PICK_BG : QColor(Qt::transparent), GamesScreen::RADIUS_MODE);
  box.set_border(UiTokens::BORDER, edge);
  return box;
}

}  // namespace

// ---- Texts -------------------------------------------------------------------------------

QString GamesScreen::mode_name(const QString& mode) {
  // An unknown mode reads as casual here and in the two functions below, whereas `select_mode`
  // refuses it.
  if (mode == MODE_RANKED) return QStringLiteral("Ranked");
  if (mode == MODE_PRIVATE) return QStringLiteral("Private");
  return QStringLiteral("Casual");
}

QString GamesScreen::mode_caption(const QString& mode) {
  if (mode == MODE_RANKED) return QStringLiteral("Affects rating");
  if (mode == MODE_PRIVATE) return QStringLiteral("Password required");
  return QStringLiteral("Anyone can join");
}

QString GamesScreen::host_sub(const QString& mode) {
  if (mode == MODE_RANKED) return QStringLiteral("Affects your rating");
  if (mode == MODE_PRIVATE) return QStringLiteral("Set a password");
  return QStringLiteral("Anyone can join");
}

bool GamesScreen::can_select(const QString& mode) { return mode != MODE_RANKED || RANKED_OFFERED; }
bool GamesScreen::quick_offered(const QString& mode) { return mode == MODE_CASUAL; }
QString GamesScreen::title_text(const QString& mode) { return QStringLiteral("%1 games").arg(mode_name(mode)); }

// Zero is a real count and a negative one is not: 0 gives "0 open", -1 gives no text.
QString GamesScreen::count_text(int count) { return count < 0 ? QString() : QStringLiteral("%1 open").arg(count); }

QString GamesScreen::quick_sub_text(const QString& mode) {
  if (mode == MODE_PRIVATE) return QStringLiteral("Not for private games");
  return QStringLiteral("Random %1 game").arg(mode_name(mode).toLower());
}

QString GamesScreen::empty_text(const QString& mode) {
  return QStringLiteral("No open %1 games right now.").arg(mode_name(mode).toLower());
}

bool GamesScreen::is_private(const GameSummaryView& game) { return GameCard::is_private(game); }

// ---- Building ----------------------------------------------------------------------------

GamesScreen::GamesScreen(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("GamesScreen"));
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  // The order matters: `_refresh` writes into controls that `_build` makes, and `_layout` returns
  // early until `_built` is set.
  _build();
  _refresh();
  _layout();
}

// Done in the destructor's body, while the members still exist. They are destroyed before the base
// class deletes the child items, and a signal from a child in that gap would reach a
// half-destroyed screen.
GamesScreen::~GamesScreen() { disconnect_descendants(); }

void GamesScreen::_build() {
  auto* background = new ColorRect(UiTokens::BG_PAGE, this);
  background->setObjectName(QStringLiteral("Background"));
  background->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // The backdrop later receives the board in `set_backdrop`; the frame holds the modal and is what
  // `_layout` fits to the window.
  const ScreenLayers layers = screen_layers(this);
  _backdrop = layers.backdrop;
  _frame = layers.frame;
  HBoxContainer* row = layers.row;
  PanelContainer* rail = rail_panel();
  row->add_child(rail);
  _build_rail(rail);
  auto* content = new Control();
  content->setObjectName(QStringLiteral("Content"));
  // Clipping keeps cards that reach past this area from painting over the rail.
  content->set_clip_contents(true);
  content->set_h_size_flags(SIZE_EXPAND_FILL);
  content->set_mouse_filter(MOUSE_FILTER_IGNORE);
  row->add_child(content);
  _build_content(content);

  // The modal only reports what was entered. Its requests are passed on as this screen's own
  // signals, and a password set for hosting becomes a host request in private mode.
  _modal = new JoinModal(_frame);
  connect(_modal, &JoinModal::id_join_requested, this, &GamesScreen::id_join_requested);
  connect(_modal, &JoinModal::password_join_requested, this, &GamesScreen::password_join_requested);
  connect(_modal, &JoinModal::create_requested, this,
          [this](const QString& password) { emit host_requested(MODE_PRIVATE, password); });
  connect(_modal, &JoinModal::closed, this, &GamesScreen::_on_modal_closed);

  _poll = new Timer(this);
  _poll->setObjectName(QStringLiteral("Poll"));
  _poll->set_one_shot(false);
  _poll->set_wait_time(POLL_SECONDS);
  // `_mode` is read at each tick, so a change of mode needs no new connection.
  connect(_poll, &Timer::timeout, this, [this] { emit list_requested(_mode); });
  // A resize that arrives during the build is ignored by `_layout`, since the controls it touches
  // may not exist yet; from here on it is handled.
  _built = true;
}

// Ties a button's minimum size to its content. The wanted height and the side padding are stored
// on the button, so `_apply_fit` can work from the button alone and `_refit` can change the height
// later. It runs again whenever the content's own minimum changes.
void GamesScreen::_fit(Button* button, Control* content, double height, double pad) {
  button->setProperty(FIT_HEIGHT, height);
  button->setProperty(FIT_PAD, pad);
  // `_apply_fit` finds the content by this name, so it replaces whatever name the caller gave.
  content->setObjectName(QStringLiteral("Content"));
  // The button itself has to get the mouse events, whatever filter the caller set on the content.
  content->set_mouse_filter(MOUSE_FILTER_IGNORE);
  button->add_child(content);
  content->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  content->set_offsets(pad, 0, -pad, 0);
  connect(content, &Control::minimum_size_changed, this, [this, button] { _apply_fit(button); });
  _apply_fit(button);
  // Measures once more through a zero-delay timer, for a minimum that settles only after this
  // call.
  Timer::after(button, 0, [this, button] { _apply_fit(button); });
}

void GamesScreen::_apply_fit(Button* button) {
  auto* content = button->find_as<Control>(QStringLiteral("Content"));
  if (!content || !button->property(FIT_HEIGHT).isValid()) return;
  const QSizeF need = content->combined_minimum_size();
  const double pad = button->property(FIT_PAD).toDouble();
  // The stored height is a floor. With a floor of 44, content 30 high leaves it at 44, while
  // content 40 high needs 48 with its 8 pixels of air.
  const double h = std::max(button->property(FIT_HEIGHT).toDouble(), need.height() + 8);
  // Never narrower than its content: a rail button widens the rail at a
  // large text size rather than let its words run past its edge.
  button->set_custom_minimum_size(QSizeF(need.width() + 2 * pad, h));
}

// Changes the height floor of a fitted button and measures it at once. `_layout` uses it to move
// between the phone and the ordinary heights.
void GamesScreen::_refit(Button* button, double height) {
  if (!button || !button->property(FIT_HEIGHT).isValid()) return;
  button->setProperty(FIT_HEIGHT, height);
  _apply_fit(button);
}

Button* GamesScreen::_mode_button(const QString& mode) {
  auto* b = new Button();
  b->setObjectName(mode_name(mode));
  b->set_focus_mode(FOCUS_ALL);
  b->set_cursor_shape(Qt::PointingHandCursor);
  b->set_focus_style(UiTokens::focus_ring_style(RADIUS_MODE));
  auto* content = new HBoxContainer();
  content->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  content->set_separation(8);
  auto* names = new VBoxContainer();
  // The names form look-up paths: `_refresh` reads Content/Names/Name and `_refresh_counts` reads
  // Content/Count. Renaming or re-nesting these controls means changing those paths too.
  names->setObjectName(QStringLiteral("Names"));
  names->set_separation(0);
  names->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  names->set_h_size_flags(SIZE_EXPAND_FILL);
  names->add_child(label(QStringLiteral("Name"), mode_name(mode), display(), 28, UiTokens::TEXT_DIM));
  Label* caption = label(QStringLiteral("Caption"), mode_caption(mode), body(), 15, UiTokens::CAPTION_LIST);
  names->add_child(caption);
  content->add_child(names);
  Label* count = label(QStringLiteral("Count"), QString(), body(UiTokens::FONT_BODY_BOLD), 19, UiTokens::TEXT_ROUND);
  count->set_v_size_flags(SIZE_SHRINK_CENTER);
  content->add_child(count);
  _fit(b, content, MODE_HEIGHT, RAIL_ITEM_PAD);
  // A mode that cannot be chosen stays in the rail, faded and without focus, instead of being
  // hidden. `rail_controls` leaves it out of the keyboard order by the same test.
  if (!can_select(mode)) {
    b->set_disabled(true);
    b->set_focus_mode(FOCUS_NONE);
    b->set_cursor_shape(Qt::ArrowCursor);
    QColor m = b->modulate();
    m.setAlphaF(UiTokens::RANKED_OFF_ALPHA);
    b->set_modulate(m);
  }
  connect(b, &Button::pressed, this, [this, mode] { select_mode(mode); });
  return b;
}

// The rail's texts are the program's own and short: none is cut. At a large
// text size its buttons grow with them and the rail widens (see _apply_fit).
void GamesScreen::_build_rail(PanelContainer* rail) {
  auto* items = rail->find_as<BoxContainer>(QStringLiteral("Items"));
  _back = rail_back_button();
  connect(_back, &Button::pressed, this, &GamesScreen::back_requested);
  items->add_child(_back);
  items->add_child(rail_rule());
  for (const QString& mode : MODES) {
    Button* b = _mode_button(mode);
    _mode_buttons.insert(mode, b);
    items->add_child(b);
  }
  // Pushes Quick Play and the bot button to the bottom of the rail.
  items->add_child(filler(true));

  _quick = new Button();
  _quick->setObjectName(QStringLiteral("QuickPlay"));
  StyleBox gold = UiTokens::gold_style(UiTokens::GOLD, 12);
  StyleBox hover = UiTokens::gold_style(UiTokens::GOLD_HOVER, 12);
  _quick->set_style(Button::STATE_NORMAL, gold);
  // The disabled look is the same gold box; being off is shown by the fade that `_refresh` puts on
  // the whole button.
  _quick->set_style(Button::STATE_DISABLED, gold);
  _quick->set_style(Button::STATE_HOVER, hover);
  _quick->set_style(Button::STATE_PRESSED, hover);
  _quick->set_style(Button::STATE_HOVER_PRESSED, hover);
  _quick->set_focus_style(LobbyScreen::_gold_ring(12));
  auto* quick_content = new VBoxContainer();
  quick_content->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  quick_content->set_separation(0);
  quick_content->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  quick_content->add_child(
      label(QStringLiteral("Name"), QStringLiteral("Quick Play"), display(), 30, UiTokens::GOLD_INK));
  _quick_caption = label(QStringLiteral("Caption"), QString(), body(UiTokens::FONT_BODY_BOLD), 18, UiTokens::QUICK_SUB);
  quick_content->add_child(_quick_caption);
  _fit(_quick, quick_content, QUICK_HEIGHT, RAIL_ITEM_PAD);
  // Starts switched off; the `_refresh` that follows the build turns it on if the current mode
  // offers quick play.
  _quick->set_disabled(true);
  _quick->set_focus_mode(FOCUS_NONE);
  connect(_quick, &Button::pressed, this, [this] {
    // The offer is checked again at the press, so the request does not depend on the button's
    // disabled state alone.
    if (quick_offered(_mode)) emit quick_requested(_mode);
  });
  items->add_child(_quick);

  _bot = new Button();
  _bot->setObjectName(QStringLiteral("PlayVsBot"));
  _bot->set_focus_mode(FOCUS_ALL);
  _bot->set_cursor_shape(Qt::PointingHandCursor);
  // The loop has to come first, as it would overwrite the gold hover and pressed looks set below
  // it.
  for (Button::State s : ALL_STATES) _bot->set_style(s, _box(UiTokens::PICK_BG, UiTokens::OUTLINE_BUTTON, 12));
  _bot->set_style(Button::STATE_HOVER, _box(UiTokens::PICK_BG, UiTokens::GOLD, 12));
  _bot->set_style(Button::STATE_PRESSED, _box(UiTokens::PICK_BG, UiTokens::GOLD, 12));
  _bot->set_style(Button::STATE_HOVER_PRESSED, _box(UiTokens::PICK_BG, UiTokens::GOLD, 12));
  _bot->set_focus_style(UiTokens::focus_ring_style(12));
  auto* bot_content = new HBoxContainer();
  bot_content->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  bot_content->set_separation(BOT_GAP);
  bot_content->add_child(_portrait_well(BOT_PORTRAIT, 2, UiTokens::SEAT_LINE, 7,
                                        FramedAvatar::avatar_texture(Team::RED, QStringLiteral("mage"))));
  Label* bot_name = label(QStringLiteral("Name"), QStringLiteral("Play vs Bot"), display(), 25, UiTokens::TEXT);
  bot_name->set_h_size_flags(SIZE_EXPAND_FILL);
  bot_name->set_v_size_flags(SIZE_SHRINK_CENTER);
  bot_content->add_child(bot_name);
  _fit(_bot, bot_content, BOT_HEIGHT, 8);
  connect(_bot, &Button::pressed, this, &GamesScreen::bot_requested);
  items->add_child(_bot);
}

// Stacks the header, the strip of the player's own matches and the scrolling cards in one column.
// Of the three only the scroll area expands, so it gets the height that the others leave.
void GamesScreen::_build_content(Control* content) {
  auto* column = new VBoxContainer(content);
  column->setObjectName(QStringLiteral("Column"));
  column->set_separation(0);
  column->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  auto* header_margin = new MarginContainer(column);
  header_margin->setObjectName(QStringLiteral("HeaderMargin"));
  header_margin->set_margins(HEADER_PAD_X, HEADER_PAD_TOP, HEADER_PAD_X, HEADER_PAD_BOTTOM);
  auto* header = new HBoxContainer(header_margin);
  header->setObjectName(QStringLiteral("Header"));
  header->set_separation(HEADER_GAP);
  _title = label(QStringLiteral("Title"), QString(), display(), 33, UiTokens::TEXT);
  _title->set_v_size_flags(SIZE_SHRINK_CENTER);
  _count = label(QStringLiteral("OpenCount"), QString(), body(UiTokens::FONT_BODY_BOLD), 21, UiTokens::TEXT_MUTE);
  _count->set_v_size_flags(SIZE_SHRINK_CENTER);
  header->add_child(_title);
  header->add_child(_count);
  // Takes the spare width, so the join button sits at the header's right end.
  header->add_child(filler(false));
  _join_id = new Button();
  _join_id->setObjectName(QStringLiteral("JoinById"));
  _join_id->set_focus_mode(FOCUS_ALL);
  _join_id->set_cursor_shape(Qt::PointingHandCursor);
  for (Button::State s : ALL_STATES) _join_id->set_style(s, _box(UiTokens::BG_WELL, UiTokens::DIVIDER, ID_RADIUS));
  _join_id->set_style(Button::STATE_HOVER, _box(UiTokens::BG_WELL, UiTokens::OUTLINE_BUTTON, ID_RADIUS));
  _join_id->set_style(Button::STATE_PRESSED, _box(UiTokens::BG_WELL, UiTokens::OUTLINE_BUTTON, ID_RADIUS));
  _join_id->set_style(Button::STATE_HOVER_PRESSED, _box(UiTokens::BG_WELL, UiTokens::OUTLINE_BUTTON, ID_RADIUS));
  _join_id->set_focus_style(UiTokens::focus_ring_style(ID_RADIUS));
  _join_id->set_v_size_flags(SIZE_SHRINK_CENTER);
  auto* id_content = new HBoxContainer();
  id_content->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  id_content->set_separation(ID_GAP);
  for (Label* l : {label(QStringLiteral("Hash"), QStringLiteral("#"), display(), 24, UiTokens::GOLD_ID),
                   label(QStringLiteral("Name"), QStringLiteral("Join by game ID"), body(UiTokens::FONT_BODY_SEMIBOLD),
                         21, UiTokens::TEXT_DIM)}) {
    l->set_v_size_flags(SIZE_SHRINK_CENTER);
    id_content->add_child(l);
  }
  _fit(_join_id, id_content, ID_HEIGHT, RAIL_ITEM_PAD);
  connect(_join_id, &Button::pressed, this, [this] { open_join_by_id(); });
  header->add_child(_join_id);

  _strip_margin = new MarginContainer(column);
  _strip_margin->setObjectName(QStringLiteral("YourMatchesStrip"));
  _strip_margin->set_margins(HEADER_PAD_X, MINE_PAD_TOP, HEADER_PAD_X, 0);
  auto* strip = new VBoxContainer(_strip_margin);
  strip->setObjectName(QStringLiteral("YourMatches"));
  strip->set_separation(8);
  _strip = strip;
  strip->add_child(label(QStringLiteral("Heading"), QStringLiteral("YOUR MATCHES"),
                         SeatCard::_spaced(body(UiTokens::FONT_BODY_BOLD), 1), 15, UiTokens::GOLD));
  _strip_rows = new HBoxContainer(strip);
  _strip_rows->setObjectName(QStringLiteral("Rows"));
  _strip_rows->set_separation(MINE_GAP);
  // The whole margin box is hidden, with heading and padding, not just the empty row.
  _strip_margin->set_visible(false);

  _scroll = new ScrollContainer(column);
  _scroll->setObjectName(QStringLiteral("Scroll"));
  _scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  // This is the ordinary arrangement, where cards wrap to the width and scroll down; `_layout`
  // swaps the axes for a phone.
  _scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  _scroll->set_mouse_filter(MOUSE_FILTER_PASS);
  _pad = new MarginContainer(_scroll);
  _pad->setObjectName(QStringLiteral("Pad"));
  _pad->set_margins(CARDS_PAD_X, CARDS_PAD_TOP, CARDS_PAD_X, CARDS_PAD_BOTTOM);
  _cards = new FlowContainer(_pad);
  _cards->setObjectName(QStringLiteral("Cards"));
  _cards->set_h_separation(CARD_GAP);
  _cards->set_v_separation(CARD_GAP);
  // Which cards share a row is known only once the container has placed them, so the arrow-key
  // links are rebuilt after each sort.
  connect(_cards, &Container::sort_children_done, this, &GamesScreen::_relink_grid);

  _host_card = new Button();
  _host_card->setObjectName(QStringLiteral("HostGame"));
  _host_card->set_custom_minimum_size(card_size());
  _host_card->set_focus_mode(FOCUS_ALL);
  _host_card->set_cursor_shape(Qt::PointingHandCursor);
  for (Button::State s : ALL_STATES)
    _host_card->set_style(s, StyleBox::flat(UiTokens::HOST_CARD_BG, UiTokens::RADIUS_GAME_CARD));
  _host_card->set_focus_style(UiTokens::focus_ring_style(UiTokens::RADIUS_GAME_CARD));
  // The dashed outline is painted by hand, as the flat style only fills. Its colour is worked out
  // while painting, so entering and leaving with the mouse must ask for a redraw.
  _host_card->set_draw_hook([this](QPainter* p) {
    LobbyScreen::draw_dashed_round_rect(p, _host_card->rect(), UiTokens::RADIUS_GAME_CARD,
                                        _host_card->is_hovered() ? UiTokens::GOLD : UiTokens::OUTLINE_BUTTON,
                                        UiTokens::BORDER + 0.7);
  });
  connect(_host_card, &Control::mouse_entered, _host_card, [this] { _host_card->queue_redraw(); });
  connect(_host_card, &Control::mouse_exited, _host_card, [this] { _host_card->queue_redraw(); });
  auto* host_content = new VBoxContainer(_host_card);
  host_content->setObjectName(QStringLiteral("Content"));
  host_content->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  host_content->set_separation(HOST_GAP);
  host_content->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  Label* plus = label(QStringLiteral("Plus"), QStringLiteral("+"), display(), 75, UiTokens::GOLD);
  Label* host_name = label(QStringLiteral("Name"), QStringLiteral("Host a game"), display(), 30, UiTokens::TEXT);
  _host_caption = label(QStringLiteral("Caption"), QString(), body(), 20, UiTokens::CAPTION_LIST);
  for (Label* l : {plus, host_name, _host_caption}) {
    l->set_horizontal_alignment(Label::ALIGN_CENTER);
    host_content->add_child(l);
  }
  // Private hosting needs a password first, so the modal opens and its answer becomes the request.
  // The other modes ask at once, with no password.
  connect(_host_card, &Button::pressed, this, [this] {
    if (_mode == MODE_PRIVATE)
      open_host_password();
    else
      emit host_requested(_mode, QString());
  });
  connect(_host_card, &Control::focus_entered, this, [this] { _scroll->ensure_control_visible(_host_card); });
  // The Host card must be the first child and the empty notice the second, because `apply_games`
  // places the game cards from index 2 on.
  _cards->add_child(_host_card);

  auto* empty = new CenterContainer();
  empty->setObjectName(QStringLiteral("Empty"));
  // As tall as a card, so the notice lines up with the Host card beside it; `_layout` keeps the
  // two heights equal.
  empty->set_custom_minimum_size(QSizeF(EMPTY_WIDTH, card_size().height()));
  auto* empty_column = new VBoxContainer(empty);
  empty_column->setObjectName(QStringLiteral("Column"));
  empty_column->set_separation(10);
  _empty_title = label(QStringLiteral("EmptyTitle"), QString(), display(), 28, UiTokens::TEXT);
  Label* hint = label(QStringLiteral("EmptyHint"), EMPTY_HINT, body(), 19, UiTokens::TEXT_DIM);
  for (Label* l : {_empty_title, hint}) {
    l->set_autowrap(Label::AUTOWRAP_WORD);
    l->set_custom_minimum_size(QSizeF(440, 0));
    empty_column->add_child(l);
  }
  _empty = empty;
  _empty->set_visible(false);
  _cards->add_child(_empty);
}

void GamesScreen::set_backdrop(Control* board) {
  if (!board) return;
  // The board has to be added before the refit, which looks for it among the backdrop's children.
  _backdrop->add_child(board);
  BackdropCover::refit(_backdrop);
  board->make_inert();
}

// ---- Refresh ------------------------------------------------------------------------------

int GamesScreen::count_for(const QString& mode) const { return _counts.open_count(mode); }

// Reads the label as it is on screen, so a hidden count gives an empty text, and so does a mode
// that has no button.
QString GamesScreen::mode_count(const QString& mode) const {
  Button* b = mode_button(mode);
  auto* l = b ? b->find_as<Label>(QStringLiteral("Content/Count")) : nullptr;
  return l && l->isVisible() ? l->text() : QString();
}

// Touches only the count labels, so `apply_counts` can call it alone without restyling buttons or
// rebuilding focus links.
void GamesScreen::_refresh_counts() {
  for (const QString& mode : MODES) {
    Button* b = _mode_buttons.value(mode);
    const bool picked = mode == _mode;
    auto* count = b->find_as<Label>(QStringLiteral("Content/Count"));
    const int n = count_for(mode);
    // A count of 0 is shown and a negative one is not; a mode that cannot be chosen shows none at
    // all.
    count->set_visible(can_select(mode) && n >= 0);
    count->set_text(n >= 0 ? QString::number(n) : QString());
    count->set_font_color(picked ? UiTokens::GOLD : UiTokens::TEXT_ROUND);
  }
  const int n = count_for(_mode);
  _count->set_text(count_text(n));
  _count->set_font_color(n > 0 ? UiTokens::OK_MENU_TEXT : UiTokens::TEXT_MUTE);
}

// Sets everything that follows from the mode and the list afresh instead of tracking what changed,
// so it can be repeated at any time after the build. The focus links come last because Quick Play
// may just have joined or left the keyboard order.
void GamesScreen::_refresh() {
  for (const QString& mode : MODES) {
    Button* b = _mode_buttons.value(mode);
    const bool picked = mode == _mode;
    const StyleBox plain = mode_look(picked, picked ? UiTokens::GOLD : QColor(Qt::transparent));
    b->set_style(Button::STATE_NORMAL, plain);
    b->set_style(Button::STATE_DISABLED, plain);
    // The picked mode and one that cannot be chosen keep their resting look under the pointer; the
    // others gain an outline.
    const StyleBox over = picked || !can_select(mode) ? plain : mode_look(false, UiTokens::OUTLINE_BUTTON);
    for (Button::State s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
      b->set_style(s, over);
    b->find_as<Label>(QStringLiteral("Content/Names/Name"))
        ->set_font_color(picked ? UiTokens::TEXT_BRIGHT : UiTokens::TEXT_DIM);
  }
  _refresh_counts();
  _quick_caption->set_text(quick_sub_text(_mode));
  const bool offered = quick_offered(_mode);
  // Has to be read before the button is disabled, since that may take the focus away and lose the
  // answer.
  const bool had_focus = _quick->has_focus();
  _quick->set_disabled(!offered);
  _quick->set_focus_mode(offered ? FOCUS_ALL : FOCUS_NONE);
  _quick->set_cursor_shape(offered ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QColor m = _quick->modulate();
  m.setAlphaF(offered ? 1.0 : UiTokens::QUICK_OFF_ALPHA);
  _quick->set_modulate(m);
  // Focus that sat on Quick Play moves to the picked mode's button, so keyboard use does not stall
  // on a button that is now off.
  if (!offered && had_focus) FocusLinks::give(mode_button(_mode), false);
  _title->set_text(title_text(_mode));
  _host_caption->set_text(host_sub(_mode));
  _empty_title->set_text(empty_text(_mode));
  _empty->set_visible(is_empty_state());
  _relink_focus();
}

// ---- Mode, polling, lists -----------------------------------------------------------------

void GamesScreen::select_mode(const QString& mode) {
  // Choosing the current mode again changes nothing, so its list is neither cleared nor asked for
  // a second time.
  if (!MODES.contains(mode) || !can_select(mode) || mode == _mode) return;
  _mode = mode;
  // Makes the next list count as a first one, taken in its own order and not merged with the old
  // mode's.
  _loaded = false;
  for (GameCard* card : std::as_const(_cards_by_id)) {
    // Deletion waits for the event loop, so the card is also hidden to take it out of view at
    // once.
    card->set_visible(false);
    card->deleteLater();
  }
  // Cards still fading from the last list go at once too.
  for (Control* c : _cards->child_controls())
    if (c->property(CLOSING).toBool()) {
      c->set_visible(false);
      c->deleteLater();
    }
  // All three go together: ids left in `_order` would look up cards and records that no longer
  // exist.
  _cards_by_id.clear();
  _records.clear();
  _order.clear();
  _scroll->set_scroll(QPointF(0, 0));
  _refresh();
  if (_polling) {
    // Restarting the timer puts the next tick a full interval after the request below, instead of
    // wherever the old interval happened to end.
    _poll->start(POLL_SECONDS);
    emit list_requested(_mode);
  }
}

// Asks for a list straight away, so the first one does not have to wait for the timer.
void GamesScreen::start_polling() {
  _polling = true;
  _poll->start(POLL_SECONDS);
  emit list_requested(_mode);
}

// Follows `_order`, since the hash of records has no order of its own.
QList<GameSummaryView> GamesScreen::games() const {
  QList<GameSummaryView> out;
  for (const QString& id : _order) out << _records.value(id);
  return out;
}

// Makes and connects a card at the end of the grid. The caller still has to enter it in
// `_cards_by_id` and move it to its place.
GameCard* GamesScreen::_new_card(const GameSummaryView& game) {
  auto* card = new GameCard();
  const QString id = game.game_id();
  card->setObjectName(QStringLiteral("Card-%1").arg(id));
  // Uses the current arrangement's size, so a card made while the phone one is on gets the phone
  // height.
  card->set_custom_minimum_size(card_size());
  card->bind(game);
  connect(card, &GameCard::join_requested, this, &GamesScreen::_on_card_join);
  // The grid scrolls to whichever card takes the focus.
  connect(card->join_button(), &Control::focus_entered, this, [this, card] { _scroll->ensure_control_visible(card); });
  _cards->add_child(card);
  return card;
}

// Takes the card out of use at once and lets only its picture linger: mouse, button and focus are
// switched off before the fade starts. The caller removes it from `_cards_by_id` first, so a game
// that returns during the fade gets a new card.
void GamesScreen::_fade_out(GameCard* card) {
  card->setProperty(CLOSING, true);
  card->set_mouse_filter_recursive(MOUSE_FILTER_IGNORE);
  card->join_button()->set_disabled(true);
  card->join_button()->set_focus_mode(FOCUS_NONE);
  QColor to = card->modulate();
  to.setAlphaF(0);
  Tween* fade = Tween::create(card);
  fade->tween_property(card, "modulate", to, FADE_SECONDS);
  // Deletion is deferred because this callback runs inside a tween that was created on the card
  // itself.
  fade->tween_callback([card] { card->deleteLater(); });
}

void GamesScreen::apply_games(const QList<GameSummaryView>& list, const std::optional<GameCountsView>& counts) {
  // A list may come without counts; the last known ones then stay on show.
  if (counts) _counts = *counts;

  QList<QString> incoming;
  QHash<QString, GameSummaryView> records;
  for (const GameSummaryView& game : list) {
    const QString id = game.game_id();
    // One card per game: a repeated id keeps its first place and its last record.
    if (id.isEmpty()) continue;
    if (!records.contains(id)) incoming << id;
    records.insert(id, game);
  }

  Control* focus = FocusLinks::focused(this);
  // The focused card's place is noted before anything is removed, so the focus can later go to
  // whatever card takes that place. It stays -1 when no card holds the focus.
  int focused_at = -1;
  for (int i = 0; i < _order.size(); ++i)
    if (FocusLinks::is_inside(focus, _cards_by_id.value(_order[i]))) focused_at = i;

  // A game still listed keeps its card and is bound to the new record in place, so focus and hover
  // are not disturbed. A game that is gone leaves the map first and then fades.
  QList<QString> kept;
  for (const QString& id : std::as_const(_order)) {
    GameCard* card = _cards_by_id.value(id);
    if (records.contains(id)) {
      kept << id;
      card->bind(records.value(id));
    } else {
      _cards_by_id.remove(id);
      _fade_out(card);
    }
  }
  QList<QString> fresh;
  for (const QString& id : std::as_const(incoming)) {
    if (_cards_by_id.contains(id)) continue;
    fresh << id;
    _cards_by_id.insert(id, _new_card(records.value(id)));
  }
  // On a refresh new games go in front and known ones keep their places, so cards do not jump when
  // the incoming order changes. With b, a on show, a list of a, c, b gives c, b, a. The first list
  // of a mode is taken as it comes.
  _order = _loaded ? fresh + kept : incoming;
  _records = records;
  _loaded = true;

  // Indexes 0 and 1 belong to the Host card and the empty notice. Fading cards are not in
  // `_order`, so they end up behind the listed ones.
  for (int i = 0; i < _order.size(); ++i) _cards->move_child(_cards_by_id.value(_order[i]), 2 + i);
  // Has to follow the new order and map, from which the focus links are built.
  _refresh();

  if (focused_at >= 0) {
    Control* now = FocusLinks::focused(this);
    // Focus counts as lost when it is gone, can no longer be held, lies outside this screen or
    // sits in a fading card. The loop climbs the parents because the mark is on the card while the
    // focus is on its button.
    const bool lost = !now || !FocusLinks::can_focus(now) || !FocusLinks::is_inside(now, this) || [&] {
      for (QGraphicsItem* it = now; it; it = it->parentItem())
        if (auto* c = qobject_cast<Control*>(it->toGraphicsObject()); c && c->property(CLOSING).toBool()) return true;
      return false;
    }();
    if (lost) {
      // The card now at the old place takes the focus, or the last one if the list got shorter:
      // place 4 with three cards left becomes place 2. With no cards left the Host card takes it.
      if (_order.isEmpty())
        FocusLinks::give(_host_card, false);
      else
        FocusLinks::give(_cards_by_id.value(_order[std::min(focused_at, int(_order.size()) - 1)])->join_button(),
                         false);
    }
  }
}

void GamesScreen::apply_counts(const GameCountsView& counts) {
  _counts = counts;
  _refresh_counts();
}

GameCard* GamesScreen::card_for(const QString& game_id) const { return _cards_by_id.value(game_id); }

// Does the same as a press on the card's button; an id without a card is ignored.
void GamesScreen::activate_card(const QString& game_id) {
  if (GameCard* card = card_for(game_id)) _on_card_join(card->game());
}

void GamesScreen::_on_card_join(const GameSummaryView& game) {
  // A private game is not requested here: the modal asks for the password, and its own signal
  // carries the request.
  if (is_private(game)) {
    open_password(game);
    return;
  }
  emit join_requested(game.game_id(), QString());
}

// ---- The join modal ------------------------------------------------------------------------

void GamesScreen::_remember_opener() {
  Control* focus = FocusLinks::focused(this);
  // When the modal is reopened from within itself, the earlier opener is kept, since a control of
  // the modal could not take the focus back after it closes.
  if (FocusLinks::is_inside(focus, _modal)) return;
  // Focus outside this screen is not remembered, and closing then falls back to `focus_first`.
  _opener = FocusLinks::is_inside(focus, this) ? focus : nullptr;
}

JoinModal* GamesScreen::open_join_by_id() {
  // Must come before the modal opens, as opening it can move the focus.
  _remember_opener();
  _modal->open_id();
  emit join_by_id_requested();
  return _modal;
}

JoinModal* GamesScreen::open_password(const GameSummaryView& game) {
  _remember_opener();
  _modal->open_password(game, false);
  return _modal;
}

JoinModal* GamesScreen::open_host_password() {
  // Set outright instead of read from the focus, so closing returns to the Host card however this
  // was called.
  _opener = _host_card;
  _modal->open_host();
  return _modal;
}

void GamesScreen::_on_modal_closed() {
  Control* opener = _opener;
  _opener = nullptr;
  // The opener may have become unusable while the modal was up, as when `_fade_out` switches off a
  // card's button. The picked mode's button then takes the focus.
  if (opener && opener->isVisible() && FocusLinks::can_focus(opener))
    FocusLinks::give(opener, false);
  else
    focus_first();
}

// ---- Focus ----------------------------------------------------------------------------------

Button* GamesScreen::mode_button(const QString& mode) const { return _mode_buttons.value(mode); }
Control* GamesScreen::first_focus() const { return mode_button(_mode); }
void GamesScreen::focus_first(bool show_ring) { FocusLinks::give(first_focus(), show_ring); }
void GamesScreen::focus_host() { FocusLinks::give(_host_card, false); }

// The rail's stops from top to bottom, without those that cannot be used now. The links made from
// this list go stale when Quick Play is switched on or off, so `_refresh` relinks after doing so.
QList<Control*> GamesScreen::rail_controls() const {
  QList<Control*> out{_back};
  for (const QString& mode : MODES)
    if (can_select(mode)) out << _mode_buttons.value(mode);
  if (!_quick->is_disabled()) out << _quick;
  out << _bot;
  return out;
}

QList<Control*> GamesScreen::card_controls() const {
  QList<Control*> out{_host_card};
  // The map may lag the order for a moment while a list is applied.
  for (const QString& id : _order)
    if (GameCard* card = _cards_by_id.value(id)) out << card->join_button();
  return out;
}

// This is the Tab order: the rail, join by ID, the player's own matches, then the Host card and
// the games.
QList<Control*> GamesScreen::focus_controls() const {
  QList<Control*> out = rail_controls();
  out << _join_id;
  for (Button* b : _mine_buttons) out << b;
  out << card_controls();
  return out;
}

// Sets the Tab chain and the arrow keys of the rail, the header and the strip, then leaves the
// cards to `_relink_grid`. A side linked to the control itself keeps the focus where it is.
void GamesScreen::_relink_focus() {
  FocusLinks::link_tab_chain(focus_controls());
  Control* picked = mode_button(_mode);
  Control* first_strip = _mine_buttons.isEmpty() ? nullptr : _mine_buttons.first();
  const QList<Control*> rail = rail_controls();
  for (int i = 0; i < rail.size(); ++i) {
    // Clamped at both ends, so Up on the first button and Down on the last do not wrap round.
    FocusLinks::set_side(rail[i], SIDE_TOP, rail[std::max(0, i - 1)]);
    FocusLinks::set_side(rail[i], SIDE_BOTTOM, rail[std::min(int(rail.size()) - 1, i + 1)]);
    FocusLinks::set_side(rail[i], SIDE_LEFT, rail[i]);
    FocusLinks::set_side(rail[i], SIDE_RIGHT, _host_card);
  }
  FocusLinks::set_side(_join_id, SIDE_TOP, _join_id);
  FocusLinks::set_side(_join_id, SIDE_RIGHT, _join_id);
  FocusLinks::set_side(_join_id, SIDE_LEFT, picked);
  // The strip lies between the header and the cards, so Down enters it when it has buttons and
  // otherwise goes straight to the Host card.
  FocusLinks::set_side(_join_id, SIDE_BOTTOM, first_strip ? first_strip : static_cast<Control*>(_host_card));
  for (int i = 0; i < _mine_buttons.size(); ++i) {
    Button* b = _mine_buttons[i];
    FocusLinks::set_side(b, SIDE_TOP, _join_id);
    FocusLinks::set_side(b, SIDE_BOTTOM, _host_card);
    FocusLinks::set_side(b, SIDE_LEFT, i == 0 ? picked : _mine_buttons[i - 1]);
    FocusLinks::set_side(b, SIDE_RIGHT, _mine_buttons[std::min(int(_mine_buttons.size()) - 1, i + 1)]);
  }
  _relink_grid();
}

// Takes the row length from where the cells were actually placed, then links the stops as a grid
// of that width. Positions are read from the cards while the focus goes to their buttons, hence
// the two lists in the same order.
void GamesScreen::_relink_grid() {
  const QList<Control*> stops = card_controls();
  const int n = int(stops.size());
  // Cells in the first row: those whose top edge is level with the Host card's.
  int per_row = 0;
  const double host_top = _host_card->position().y();
  QList<Control*> cells{_host_card};
  for (const QString& id : _order)
    if (GameCard* card = _cards_by_id.value(id)) cells << card;
  for (Control* c : cells)
    if (std::abs(c->position().y() - host_top) <= 1) ++per_row;
  // Keeps the divisor below at one or more.
  per_row = std::max(1, per_row);
  // With 7 stops and 3 in a row this is 2: the rows are 0 to 2, 3 to 5, and 6 alone.
  const int last_row = (n - 1) / per_row;
  Control* picked = mode_button(_mode);
  Control* above = _mine_buttons.isEmpty() ? static_cast<Control*>(_join_id) : _mine_buttons.first();
  for (int i = 0; i < n; ++i) {
    const int row = i / per_row;
    const int col = i % per_row;
    Control* s = stops[i];
    FocusLinks::set_side(s, SIDE_LEFT, col == 0 ? picked : stops[i - 1]);
    FocusLinks::set_side(s, SIDE_RIGHT, (col == per_row - 1 || i == n - 1) ? s : stops[i + 1]);
    FocusLinks::set_side(s, SIDE_TOP, row == 0 ? above : stops[i - per_row]);
    Control* down = s;
    // Down goes to the cell below, or to the last cell when a shorter last row has none there, and
    // stays put in the last row. With 7 stops and 3 in a row, 2 goes to 5, 4 goes to 6, and 6
    // stays.
    if (i + per_row < n)
      down = stops[i + per_row];
    else if (row < last_row)
      down = stops[n - 1];
    FocusLinks::set_side(s, SIDE_BOTTOM, down);
  }
}

// ---- Keys -----------------------------------------------------------------------------------

void GamesScreen::_on_cancel(QEvent* event) {
  if (!isVisible()) return;
  if (_modal->is_open()) return;  // the modal takes its own cancel
  Control* focus = FocusLinks::focused(this);
  // Focus elsewhere in the window means the key belongs there. With no focus at all this screen
  // still answers.
  if (focus && !FocusLinks::is_inside(focus, this)) return;
  // Accepting marks the key as used; `gui_input` checks this before it passes the event on.
  event->accept();
  emit back_requested();
}

void GamesScreen::gui_input(QEvent* event) {
  if (FocusLinks::is_cancel(event)) {
    _on_cancel(event);
    if (event->isAccepted()) return;
  }
  Control::gui_input(event);
}

// ---- Layout -----------------------------------------------------------------------------------

QSizeF GamesScreen::card_size() const {
  return _phone ? QSizeF(GameCard::CARD_SIZE.width(), UiTokens::PHONE_CARD_HEIGHT) : GameCard::CARD_SIZE;
}

// The override wins when it is above zero, then the viewport's height, and the screen's own height
// serves when there is no viewport.
double GamesScreen::window_height() const {
  if (window_height_override > 0) return window_height_override;
  if (Viewport* view = Viewport::of(this)) return view->height();
  return size().height();
}

QVariant GamesScreen::itemChange(GraphicsItemChange change, const QVariant& value) {
  const QVariant out = Control::itemChange(change, value);
  // The viewport can be found only once the item is in a scene, so it is hooked here and not in
  // the constructor. The flag keeps a second entry from connecting again, which would handle each
  // key twice.
  if (change == ItemSceneHasChanged && !_viewport_hooked) {
    if (Viewport* view = Viewport::of(this)) {
      _viewport_hooked = true;
      connect(view, &Viewport::unhandled_key, this, [this](QKeyEvent* event) {
        if (!FocusLinks::is_cancel(event)) return;
        // Cancel closes an open modal even when no control took the key; `_on_cancel` alone would
        // return without doing anything.
        if (_modal->is_open() && isVisible()) {
          event->accept();
          _modal->close();
          return;
        }
        _on_cancel(event);
      });
      // The choice of arrangement depends on the window's height, which can change while this
      // control's own size does not.
      connect(view, &Viewport::canvas_resized, this, [this] { _layout(); });
    }
  }
  return out;
}

void GamesScreen::resized_event() { _layout(); }

void GamesScreen::_layout() {
  if (!_built || size().height() <= 0) return;
  // The frame is fitted on each call, but the rest runs only when the answer flips, so an ordinary
  // resize does not reset the scroll position or rebuild the strip.
  const bool phone = UiTokens::fit_phone_frame(_frame, size(), window_height());
  if (phone == _phone) return;
  // Has to be set before the sizes below, because `card_size` reads it.
  _phone = phone;
  // A QPointer, since the control may be gone by the time the delayed call at the end uses it.
  QPointer<Control> remembered = FocusLinks::focused(this);
  // A phone gets one unwrapped row that scrolls sideways, otherwise the cards wrap and scroll
  // down. The old offset belongs to the other axis, so it is set back to zero.
  _cards->set_wrap(!phone);
  _scroll->set_horizontal_mode(phone ? ScrollContainer::SCROLL_AUTO : ScrollContainer::SCROLL_DISABLED);
  _scroll->set_vertical_mode(phone ? ScrollContainer::SCROLL_DISABLED : ScrollContainer::SCROLL_AUTO);
  _scroll->set_scroll(QPointF(0, 0));
  if (phone)
    _pad->set_margins(CARDS_PAD_X, UiTokens::PHONE_CARDS_PAD, CARDS_PAD_X, UiTokens::PHONE_CARDS_PAD);
  else
    _pad->set_margins(CARDS_PAD_X, CARDS_PAD_TOP, CARDS_PAD_X, CARDS_PAD_BOTTOM);
  _strip_margin->set_margins(HEADER_PAD_X, phone ? UiTokens::PHONE_MINE_PAD : MINE_PAD_TOP, HEADER_PAD_X, 0);
  const QSizeF cell = card_size();
  _host_card->set_custom_minimum_size(cell);
  for (GameCard* card : std::as_const(_cards_by_id)) card->set_custom_minimum_size(cell);
  _empty->set_custom_minimum_size(QSizeF(EMPTY_WIDTH, cell.height()));
  for (Button* b : std::as_const(_mode_buttons)) _refit(b, phone ? UiTokens::PHONE_TOUCH : MODE_HEIGHT);
  _refit(_join_id, phone ? UiTokens::PHONE_TOUCH : ID_HEIGHT);
  _modal->set_phone(phone);
  if (!_mine.isEmpty()) _rebuild_strip();
  _relink_focus();
  if (remembered && remembered->isVisible()) {
    // Delayed so that the containers can settle in the new arrangement first; giving focus to a
    // card also scrolls to it, which needs its final position.
    Timer::after(this, 0, [remembered] {
      if (remembered) FocusLinks::give(remembered, false);
    });
  }
}
