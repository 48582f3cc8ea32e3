/*
 * Shows a feed's posts as a list beside the one open post, or a message in their place when there
 * are none. The controls are built once, on first entering a scene; after that the feed's changed
 * signal, set_filter and open_post all lead to _refresh, which brings rail, list, post and focus
 * links in line with feed, filter and selected_id. Presses that change read marks only write to
 * the feed, and the page follows at its next changed. Layout has a path of its own, from a resize
 * of page or canvas through _apply_layout to the post's margins and the place of the date. Header
 * pictures arrive later and are matched to the open post by a serial number.
 */
#include "news/NewsScreen.h"

#include <QDateTime>
#include <QGraphicsScene>
#include <QImage>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/NodePath.h"
#include "engine/RichText.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/CenterContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/Spinner.h"
#include "foundation/uikit/TextStyle.h"
#include "news/NewsBody.h"
#include "news/NewsBodyView.h"
#include "news/NewsRail.h"

namespace {

Label* make_label(const QString& text, const QFont& font, int base, const QColor& ink) {
  return TextStyle{.face = font, .base = base, .ink = ink}.label(text);
}

// Its own visibility, whatever its ancestors'.
bool shown(const Control* c) { return c && c->isVisibleTo(c->parentItem()); }

void set_text_colors(Button* button, const QColor& ink) {
  for (int s = 0; s < Button::STATE_COUNT; ++s) button->set_font_color(Button::State(s), ink);
}

// Null does nothing, so first_focus can be passed on even when it finds no button.
void give_focus(Control* control, bool show_ring) {
  if (!control) return;
  // A focus that came from the pointer draws no ring; the keyboard's does.
  control->setFocus(show_ring ? Qt::OtherFocusReason : Qt::MouseFocusReason);
}

QString path_between(const Control* from, const Control* to) { return from ? from->path_to(to) : QString(); }

// Four pixels of width are enough: each row has a single colour, and the picture is stretched over
// the header.
QPixmap fade_picture() {
  // Clear for the top 40 per cent, then down to the page colour at the bottom.
  QImage img(4, 64, QImage::Format_ARGB32);
  for (int y = 0; y < 64; ++y) {
    // Dividing by 63, the last row's number, makes that row reach exactly 1. Row 25 (0.397) is
    // still clear, row 26 (0.413) starts at an alpha of about 0.02 and row 63 is the full page
    // colour.
    const double t = y / 63.0;
    const double a = t <= 0.4 ? 0.0 : (t - 0.4) / 0.6;
    QColor c = UiTokens::BG_PAGE;
    c.setAlphaF(float(a));
    for (int x = 0; x < 4; ++x) img.setPixelColor(x, y, c);
  }
  return QPixmap::fromImage(img);
}

}  // namespace

// Anything but the two kinds reads "All". The rail also uses the result as the object name of the
// filter's button.
QString NewsScreen::filter_name(const QString& which) {
  if (which == NewsPostView::KIND_UPDATE) return QStringLiteral("Updates");
  if (which == QLatin1String("news")) return QStringLiteral("News");
  return QStringLiteral("All");
}

// No children are made here. They wait for the first scene, which leaves the owner time to set the
// feed; until then the focus lists cannot be asked for, as they use the built buttons.
NewsScreen::NewsScreen(QGraphicsItem* parent) : Control(parent) { set_mouse_filter(MOUSE_FILTER_IGNORE); }

// The feed and the viewport are not owned and can outlive the page. Their connections are cut
// first, and the key watch is stopped, so that no signal or key reaches the page while its members
// are being destroyed.
NewsScreen::~NewsScreen() {
  disconnect(_canvas_watch);
  if (feed) disconnect(feed, nullptr, this, nullptr);
  _keys.stop();
}

// The change is handled after the scene has been switched, so scene() already gives the new one
// when _enter_tree asks for it. A null scene means the page was taken out; it then stops watching
// keys but keeps its controls for the next entry.
QVariant NewsScreen::itemChange(GraphicsItemChange change, const QVariant& value) {
  const QVariant result = Control::itemChange(change, value);
  if (change == ItemSceneHasChanged) {
    if (value.value<QGraphicsScene*>()) {
      _enter_tree();
    } else {
      _keys.stop();
    }
  }
  return result;
}

// Runs on each entry into a scene, but builds and connects the feed only the first time. The feed
// must therefore be set before that: nothing here connects one that is set later, and the body
// view is also handed its feed during the build.
void NewsScreen::_enter_tree() {
  if (!_built) {
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    _build();
    // Must be set before the _refresh below, which returns at once while it is false.
    _built = true;
    if (feed) connect(feed, &NewsFeed::changed, this, &NewsScreen::_refresh);
    _refresh();
    connect(this, &Control::resized, this, &NewsScreen::_apply_layout);
  }
  _keys.watch(scene());
  if (Viewport* view = Viewport::of(this)) {
    // Drops the connection made on an earlier entry, so that a canvas resize does not run the
    // layout twice or follow a viewport the page has left.
    disconnect(_canvas_watch);
    _canvas_watch = connect(view, &Viewport::canvas_resized, this, [this] { _apply_layout(); });
  }
  // The size may have changed while the page was out of a scene, so the layout is redone on each
  // entry and not just after the build.
  _apply_layout();
}

// ---- Looks ---------------------------------------------------------------------------------

StyleBox NewsScreen::_box(const QColor& fill, const QColor& edge, int radius) {
  // Shared with NewsRail, so that the rail's buttons and "Try again" have the same border and side
  // margins. There is no margin above or below; the height comes from each button's minimum size.
  StyleBox s = UiTokens::bordered_style(fill, edge, radius);
  s.set_content_margins(RAIL_ITEM_PAD, 0, RAIL_ITEM_PAD, 0);
  return s;
}

StyleBox NewsScreen::_item_box(const QColor& fill, const QColor& edge) {
  return UiTokens::bordered_style(fill, edge, ITEM_RADIUS);
}

StyleBox NewsScreen::_toggle_box(const QColor& fill, const QColor& edge, bool band) {
  StyleBox s = UiTokens::bordered_style(fill, edge, TOGGLE_RADIUS);
  s.set_content_margins(TOGGLE_PAD, 0, TOGGLE_PAD, 0);
  // The band is a thicker bottom edge (index 3) drawn outside the button. The border grows by
  // TOGGLE_BAND and the drawn box is extended downwards by the same amount, so the face above
  // keeps its height. With a border of 1 and a band of 3, the edge would be 4 thick, 3 of them
  // below the button.
  if (band) {
    s.border[3] = UiTokens::BORDER + TOGGLE_BAND;
    s.expand[3] = TOGGLE_BAND;
  }
  return s;
}

// Keeps a button's minimum height equal to that of the content inside it, but not below `least`.
// The width is left at 0, for the surrounding container to decide. It matters for wrapped titles,
// whose height depends on the width they get.
void NewsScreen::_follow_content(Button* button, Control* content, double least) {
  auto fit = [button, content, least] {
    button->set_custom_minimum_size(QSizeF(0, std::max(least, content->combined_minimum_size().height())));
  };
  fit();
  QPointer<Button> guard(button);
  QObject::connect(content, &Control::minimum_size_changed, button, [guard, fit, button] {
    // The fit is put off instead of run inside the signal, so the button's minimum does not change
    // while the content is still announcing its own. The button may be freed in between, as
    // _rebuild_items does with old items, hence the guard.
    FrameClock::instance().defer_once(button, "follow_content", [guard, fit] {
      if (guard) fit();
    });
  });
}

QFont NewsScreen::_spaced(const QString& font_file, int px, double em) {
  static QHash<QString, QFont> cache;
  // The spacing is a whole number of pixels, rounded half away from zero: 0.1 em at 15 px is 1.5
  // and becomes 2, and -1.5 becomes -2. `px` serves only this sum; the font's size is not set
  // here, so sizes that come to the same spacing can share one cache entry.
  const double raw = em * px;
  const int spacing = int(raw < 0 ? -std::floor(-raw + 0.5) : std::floor(raw + 0.5));
  const QString key = QStringLiteral("%1:%2").arg(font_file).arg(spacing);
  auto it = cache.find(key);
  if (it == cache.end()) {
    QFont f = UiTokens::body_font(font_file);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    it = cache.insert(key, f);
  }
  return it.value();
}

// ---- Building ------------------------------------------------------------------------------

void NewsScreen::_build() {
  // Added first so that it lies under everything else, and to the page instead of the frame, so
  // that it goes on filling the page when _apply_layout fits the frame for a phone.
  auto* background = new ColorRect(UiTokens::BG_PAGE, this);
  background->setObjectName(QStringLiteral("Background"));
  background->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  _frame = new Control(this);
  _frame->setObjectName(QStringLiteral("Frame"));
  _frame->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _frame->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  auto* row = new HBoxContainer(_frame);
  row->setObjectName(QStringLiteral("Row"));
  row->set_separation(0);
  row->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // The rail makes its buttons in its constructor, so they can be fetched right away. The pointers
  // kept here are for the focus chain and the phone sizes; the buttons stay the rail's.
  _rail = new NewsRail();
  connect(_rail, &NewsRail::back_pressed, this, &NewsScreen::back_requested);
  connect(_rail, &NewsRail::filter_pressed, this, &NewsScreen::set_filter);
  connect(_rail, &NewsRail::mark_all_pressed, this, &NewsScreen::_on_mark_all);
  _back = _rail->back_button();
  _mark_all = _rail->mark_all_button();
  for (const QString& which : FILTERS) _filters.insert(which, _rail->filter_button(which));
  row->add_child(_rail);

  auto* content = new Control();
  content->setObjectName(QStringLiteral("Content"));
  content->set_mouse_filter(MOUSE_FILTER_IGNORE);
  content->set_h_size_flags(SIZE_EXPAND_FILL);
  row->add_child(content);

  auto* columns = new HBoxContainer(content);
  columns->setObjectName(QStringLiteral("Columns"));
  columns->set_separation(0);
  columns->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // The columns and the message are siblings that fill the same area, and _refresh shows one or
  // the other. The rail lies outside both and so stays usable while there are no posts.
  _columns = columns;
  columns->add_child(_build_list());
  columns->add_child(_build_post());
  content->add_child(_build_message());
}

Control* NewsScreen::_build_list() {
  auto* list = new PanelContainer();
  list->setObjectName(QStringLiteral("List"));
  list->set_custom_minimum_size(QSizeF(LIST_WIDTH, 0));
  StyleBox look;
  look.bg_color = UiTokens::NEWS_LIST_BG;
  look.border_color = UiTokens::LINE_BAR;
  look.border[2] = UiTokens::BORDER;
  look.set_content_margins(0, 0, UiTokens::BORDER, 0);
  list->set_style(look);
  _list = list;
  auto* column = new VBoxContainer(list);
  column->setObjectName(QStringLiteral("Column"));
  column->set_separation(0);

  auto* header = new MarginContainer();
  header->setObjectName(QStringLiteral("Header"));
  header->set_margins(LIST_PAD_X, LIST_PAD_TOP, LIST_PAD_X, LIST_PAD_BOTTOM);
  auto* lines = new VBoxContainer(header);
  lines->setObjectName(QStringLiteral("Lines"));
  lines->set_separation(6);
  auto* line = new HBoxContainer(lines);
  line->setObjectName(QStringLiteral("Line"));
  line->set_separation(LIST_TITLE_GAP);
  _title = make_label(filter_name(QString()), UiTokens::display_font(400), LIST_TITLE_FONT, UiTokens::TEXT);
  _title->setObjectName(QStringLiteral("Title"));
  _title->set_v_size_flags(SIZE_SHRINK_END);
  line->add_child(_title);
  _unread = make_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), UNREAD_FONT, UiTokens::TEXT_MUTE);
  _unread->setObjectName(QStringLiteral("Unread"));
  _unread->set_v_size_flags(SIZE_SHRINK_END);
  line->add_child(_unread);
  _stale = make_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY), STALE_FONT, UiTokens::TEXT_MUTE);
  _stale->setObjectName(QStringLiteral("Stale"));
  _stale->set_autowrap(Label::AUTOWRAP_WORD_SMART);
  _stale->set_visible(false);
  lines->add_child(_stale);
  column->add_child(header);

  _list_scroll = new ScrollContainer();
  _list_scroll->setObjectName(QStringLiteral("ListScroll"));
  // With no sideways scrolling the items are held to the list's width, and long titles wrap.
  _list_scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  _list_scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  _list_scroll->set_bar_colors(UiTokens::BG_WELL, UiTokens::OUTLINE_BUTTON);
  auto* pad = new MarginContainer(_list_scroll);
  pad->setObjectName(QStringLiteral("Pad"));
  pad->set_margins(ITEMS_PAD_X, ITEMS_PAD_TOP, ITEMS_PAD_X, ITEMS_PAD_BOTTOM);
  _item_box_list = new VBoxContainer(pad);
  _item_box_list->setObjectName(QStringLiteral("Items"));
  _item_box_list->set_separation(ITEM_GAP);
  // Stays in the list for good, as _rebuild_items takes out only the buttons it made. It is seen
  // when the feed has posts but none of the picked kind.
  _nothing = make_label(NOTHING_TEXT, UiTokens::body_font(UiTokens::FONT_BODY), STALE_FONT, UiTokens::TEXT_MUTE);
  _nothing->setObjectName(QStringLiteral("Nothing"));
  _nothing->set_visible(false);
  _item_box_list->add_child(_nothing);
  column->add_child(_list_scroll);
  return list;
}

// The labels are made empty here and filled by _show_post, which also decides whether the whole
// scroll area is visible.
Control* NewsScreen::_build_post() {
  _post_scroll = new ScrollContainer();
  _post_scroll->setObjectName(QStringLiteral("PostScroll"));
  _post_scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  _post_scroll->set_h_size_flags(SIZE_EXPAND_FILL);
  _post_scroll->set_bar_colors(UiTokens::BG_WELL, UiTokens::OUTLINE_BUTTON);
  // The margins of the post depend on this width. _detail does not exist yet at this point;
  // _fit_detail's null test covers a resize that comes before it does.
  connect(_post_scroll, &Control::resized, this, &NewsScreen::_fit_detail);
  auto* post = new VBoxContainer(_post_scroll);
  post->setObjectName(QStringLiteral("Post"));
  post->set_separation(0);

  _header_image = new Control();
  _header_image->setObjectName(QStringLiteral("HeaderImage"));
  _header_image->set_clip_contents(true);
  _header_image->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _header_image->set_custom_minimum_size(QSizeF(0, HEADER_IMAGE));
  _header_image->set_visible(false);
  // The three layers lie in the order they are added: a plain fill, the picture, then the fade
  // that blends its lower part into the page colour.
  auto* well = new ColorRect(UiTokens::NAV_PICK_BG, _header_image);
  well->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _art = new TextureRect(_header_image);
  _art->setObjectName(QStringLiteral("Art"));
  _art->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  _art->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
  _art->set_nearest(true);
  _art->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  auto* fade = new TextureRect(fade_picture(), _header_image);
  fade->setObjectName(QStringLiteral("Fade"));
  fade->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  fade->set_stretch_mode(TextureRect::STRETCH_SCALE);
  fade->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  post->add_child(_header_image);

  _detail = new MarginContainer();
  _detail->setObjectName(QStringLiteral("Detail"));
  auto* box = new VBoxContainer(_detail);
  box->setObjectName(QStringLiteral("Box"));
  box->set_separation(DETAIL_GAP);

  auto* head = new HBoxContainer(box);
  head->setObjectName(QStringLiteral("Head"));
  head->set_separation(15);
  _chip = new PanelContainer();
  _chip->setObjectName(QStringLiteral("Chip"));
  _chip->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _chip->set_v_size_flags(SIZE_SHRINK_CENTER);
  StyleBox chip = StyleBox::flat(UiTokens::NEWS_TAG_UPDATE_BG, UiTokens::RADIUS_CHIP);
  chip.set_content_margins(CHIP_PAD_X, CHIP_PAD_Y, CHIP_PAD_X, CHIP_PAD_Y);
  _chip->set_style(chip);
  _tag = make_label(QString(), _spaced(UiTokens::FONT_BODY_BOLD, CHIP_FONT, 0.1), CHIP_FONT, UiTokens::BLUE_TEXT);
  _tag->setObjectName(QStringLiteral("Tag"));
  _chip->add_child(_tag);
  head->add_child(_chip);
  _date = make_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY), POST_DATE_FONT, UiTokens::CAPTION_LIST);
  _date->setObjectName(QStringLiteral("Date"));
  _date->set_v_size_flags(SIZE_SHRINK_CENTER);
  head->add_child(_date);
  // Takes the free width, which holds the read toggle at the right edge. The date's place before
  // it, at index 1, is the one _place_date puts it back into.
  auto* spacer = new Control(head);
  spacer->setObjectName(QStringLiteral("Spacer"));
  spacer->set_h_size_flags(SIZE_EXPAND_FILL);
  spacer->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _head = head;
  _toggle = new Button();
  _toggle->setObjectName(QStringLiteral("MarkRead"));
  _toggle->set_custom_minimum_size(QSizeF(0, TOGGLE_HEIGHT));
  _toggle->set_v_size_flags(SIZE_SHRINK_CENTER);
  _toggle->set_cursor_shape(Qt::PointingHandCursor);
  _toggle->set_focus_mode(FOCUS_ALL);
  _toggle->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(_toggle, TOGGLE_FONT);
  connect(_toggle, &Button::pressed, this, &NewsScreen::_on_toggle);
  head->add_child(_toggle);
  _style_toggle(false);

  _post_title = make_label(QString(), UiTokens::display_font(400), POST_TITLE_FONT, UiTokens::TEXT);
  _post_title->setObjectName(QStringLiteral("PostTitle"));
  _post_title->set_autowrap(Label::AUTOWRAP_WORD_SMART);
  box->add_child(_post_title);

  auto* body_pad = new MarginContainer(box);
  body_pad->setObjectName(QStringLiteral("BodyPad"));
  body_pad->set_margins(0, BODY_TOP, 0, 0);
  _body = new NewsBodyView();
  _body->setObjectName(QStringLiteral("Body"));
  _body->set_h_size_flags(SIZE_EXPAND_FILL);
  _body->set_feed(feed);
  _body->set_base_font(15);
  connect(_body, &NewsBodyView::link_clicked, this, &NewsScreen::link_clicked);
  body_pad->add_child(_body);
  post->add_child(_detail);
  return _post_scroll;
}

// One box serves the loading, empty and failed cases; _refresh_message chooses the text and
// whether the spinner or the button goes with it.
Control* NewsScreen::_build_message() {
  auto* message = new CenterContainer();
  message->setObjectName(QStringLiteral("Message"));
  message->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  message->set_visible(false);
  _message = message;
  auto* column = new VBoxContainer(message);
  column->setObjectName(QStringLiteral("Column"));
  column->set_separation(MESSAGE_GAP);
  auto* line = new HBoxContainer(column);
  line->setObjectName(QStringLiteral("Line"));
  line->set_separation(14);
  line->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  _spinner = new Spinner(line);
  _spinner->setObjectName(QStringLiteral("Spinner"));
  _spinner->set_custom_minimum_size(QSizeF(SPINNER_SIZE, SPINNER_SIZE));
  _spinner->set_v_size_flags(SIZE_SHRINK_CENTER);
  _message_text =
      make_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD), MESSAGE_FONT, UiTokens::TEXT_DIM);
  _message_text->setObjectName(QStringLiteral("MessageText"));
  _message_text->set_v_size_flags(SIZE_SHRINK_CENTER);
  line->add_child(_message_text);
  _try_again = new Button(TRY_AGAIN_TEXT);
  _try_again->setObjectName(QStringLiteral("TryAgain"));
  _try_again->set_custom_minimum_size(QSizeF(220, BACK_HEIGHT));
  _try_again->set_h_size_flags(SIZE_SHRINK_CENTER);
  _try_again->set_cursor_shape(Qt::PointingHandCursor);
  _try_again->set_focus_mode(FOCUS_ALL);
  _try_again->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(_try_again, MARK_ALL_FONT);
  set_text_colors(_try_again, UiTokens::TEXT);
  _try_again->set_style(Button::STATE_NORMAL, _box(Qt::transparent, UiTokens::OUTLINE_BUTTON, UiTokens::RADIUS_RAIL));
  for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _try_again->set_style(s, _box(Qt::transparent, UiTokens::GAME_CARD_HOVER, UiTokens::RADIUS_RAIL));
  _try_again->set_focus_style(UiTokens::focus_ring_style(UiTokens::RADIUS_RAIL));
  connect(_try_again, &Button::pressed, this, &NewsScreen::_on_try_again);
  column->add_child(_try_again);
  return message;
}

// The id is copied into the press handler, so the button does not depend on the feed's list
// staying as it is. The object names "Dot" and "Title" are looked up again by _restyle_items,
// which sets the colours that depend on the read mark and the selection.
Button* NewsScreen::_make_item(const NewsPostView& post) {
  const QString id = post.id();
  auto* button = new Button();
  button->setObjectName(QStringLiteral("Item-%1").arg(id));
  button->set_cursor_shape(Qt::PointingHandCursor);
  button->set_focus_mode(FOCUS_ALL);
  button->set_focus_style(UiTokens::focus_ring_style(ITEM_RADIUS));
  connect(button, &Button::pressed, this, [this, id] { open_post(id); });

  auto* pad = new MarginContainer(button);
  pad->setObjectName(QStringLiteral("Pad"));
  // ITEM_PAD runs top, right, bottom, left, while set_margins takes left, top, right, bottom; that
  // is why the indices are out of order.
  pad->set_margins(ITEM_PAD[3], ITEM_PAD[0], ITEM_PAD[1], ITEM_PAD[2]);
  pad->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  auto* column = new VBoxContainer(pad);
  column->setObjectName(QStringLiteral("Column"));
  column->set_separation(ITEM_INNER_GAP);
  auto* line = new HBoxContainer(column);
  line->setObjectName(QStringLiteral("Line"));
  line->set_separation(9);
  Label* tag = make_label(tag_text(post), _spaced(UiTokens::FONT_BODY_BOLD, TAG_FONT, 0.1), TAG_FONT, tag_ink(post));
  tag->setObjectName(QStringLiteral("Tag"));
  tag->set_h_size_flags(SIZE_EXPAND_FILL);
  tag->set_v_size_flags(SIZE_SHRINK_CENTER);
  UiTokens::clip_ellipsis(tag, true);
  line->add_child(tag);
  Label* date =
      make_label(date_text(post.date()), UiTokens::body_font(UiTokens::FONT_BODY), DATE_FONT, UiTokens::TEXT_MUTE);
  date->setObjectName(QStringLiteral("Date"));
  date->set_v_size_flags(SIZE_SHRINK_CENTER);
  line->add_child(date);
  Label* title = make_label(post.title(), UiTokens::display_font(400), ITEM_TITLE_FONT, UiTokens::TEXT_BRIGHT);
  title->setObjectName(QStringLiteral("Title"));
  title->set_autowrap(Label::AUTOWRAP_WORD_SMART);
  column->add_child(title);

  // A child of the button and not of the column, at a fixed position, so showing or hiding it does
  // not move the text.
  auto* dot = new PanelContainer(button);
  dot->setObjectName(QStringLiteral("Dot"));
  dot->set_mouse_filter(MOUSE_FILTER_IGNORE);
  dot->set_style(UiTokens::circle_style(UiTokens::GOLD, UiTokens::GOLD));
  dot->set_rect(QRectF(DOT_POS, QSizeF(DOT_SIZE, DOT_SIZE)));
  // Comes last, so that the first fit measures the complete content.
  _follow_content(button, pad, 0);
  return button;
}

// ---- Reading the feed ------------------------------------------------------------------------

QVariantList NewsScreen::shown_posts() const {
  // The feed's order is kept, and an empty filter lets each kind through. Without a feed the list
  // is empty.
  QVariantList out;
  if (!feed) return out;
  for (const QVariant& p : std::as_const(feed->posts)) {
    const NewsPostView post(p);
    if (filter.isEmpty() || post.kind() == filter) out.append(post.record());
  }
  return out;
}

// Posts win over the feed's state, so a reload that is running or has failed leaves the old posts
// on screen. Without any, a missing feed reads as still loading, and a state other than loading or
// empty ends in "none". _refresh and _refresh_message compare against these very strings.
QString NewsScreen::view_state() const {
  if (feed && !feed->posts.isEmpty()) return QStringLiteral("posts");
  if (!feed || feed->state == NewsFeed::STATE_LOADING) return QStringLiteral("loading");
  if (feed->state == NewsFeed::STATE_EMPTY) return QStringLiteral("empty");
  return QStringLiteral("none");
}

// An override above 0 wins. The answer is 0 when the page is in no viewport, which means the
// height is unknown.
double NewsScreen::window_height() const {
  if (window_height_override > 0) return window_height_override;
  if (Viewport* view = Viewport::of(this)) return view->window()->height();
  return 0;
}

bool NewsScreen::_post_read(const QString& id) const { return feed && feed->is_read(id); }

// Searches the whole feed, whatever the filter. An empty id or one that is not found gives an
// empty view, which _show_post takes as nothing to show.
NewsPostView NewsScreen::_post_by_id(const QString& id) const {
  if (!feed || id.isEmpty()) return {};
  for (const QVariant& p : std::as_const(feed->posts)) {
    const NewsPostView post(p);
    if (post.id() == id) return post;
  }
  return {};
}

// ---- Operations --------------------------------------------------------------------------------

void NewsScreen::set_filter(const QString& which) {
  // An unknown filter and the one already picked are ignored. The selection is not touched here:
  // _refresh keeps it if the post is still listed and otherwise takes the first one.
  if (!FILTERS.contains(which) || which == filter) return;
  filter = which;
  _refresh();
}

void NewsScreen::open_post(const QString& id) {
  // Only posts in the current list can be opened, so one hidden by the filter is refused. Opening
  // leaves the read mark as it is.
  if (!_items.contains(id)) return;
  selected_id = id;
  _refresh();
}

// The picked filter's button, or null before the build, when the hash is still empty.
Control* NewsScreen::first_focus() const { return _filters.value(filter); }

void NewsScreen::focus_first(bool show_ring) { give_focus(first_focus(), show_ring); }

// Null when there is no scene, when nothing has the focus, or when the focused item is not a
// Control.
Control* NewsScreen::_focused() const {
  if (!scene() || !scene()->focusItem()) return nullptr;
  return qobject_cast<Control*>(scene()->focusItem()->toGraphicsObject());
}

// The order matters. The selection is settled first because the item styles and the open post
// depend on it, and the focus links come last because they need the final items, links and
// visibility.
void NewsScreen::_refresh() {
  if (!_built) return;
  const QVariantList posts = shown_posts();
  QStringList ids;
  for (const QVariant& p : posts) ids << NewsPostView(p).id();
  // With posts a, b and c listed and c selected, a filter that leaves a and b moves the selection
  // to a. An empty list clears it.
  if (!ids.contains(selected_id)) selected_id = ids.isEmpty() ? QString() : ids.first();

  const QString state = view_state();
  _columns->set_visible(state == QLatin1String("posts"));
  _message->set_visible(state != QLatin1String("posts"));
  _rail->refresh(filter, feed);
  if (state == QLatin1String("posts")) {
    _refresh_header();
    // The buttons are remade only when the ids or their order differ. A changed read mark or
    // selection just restyles them, so the focus stays where it is.
    if (ids != _item_ids) _rebuild_items(posts);
    _restyle_items();
    _nothing->set_visible(_item_ids.isEmpty());
    _show_post(_post_by_id(selected_id));
  } else {
    // Clears the items and the open post as well, so that no hidden button or link is left in the
    // focus chain.
    _rebuild_items({});
    _show_post({});
    _refresh_message(state);
  }
  _link_focus();
}

void NewsScreen::_refresh_header() {
  _title->set_text(filter_name(filter));
  // Counted over the posts that pass the filter, so the number belongs to the title above the list
  // and not to the whole feed.
  int unread = 0;
  for (const QVariant& p : shown_posts()) {
    if (!_post_read(NewsPostView(p).id())) ++unread;
  }
  if (unread > 0) {
    _unread->set_text(UNREAD_TEXT.arg(unread));
    _unread->set_font_color(UiTokens::GOLD);
  } else {
    _unread->set_text(ALL_READ_TEXT);
    _unread->set_font_color(UiTokens::TEXT_MUTE);
  }
  // A time of 0 means the feed was never fetched; without this test the note would name a day
  // around the start of Unix time.
  const bool stale = feed && feed->state == NewsFeed::STATE_STALE && feed->fetched_at > 0;
  _stale->set_text(stale ? STALE_TEXT.arg(short_date(feed->fetched_at)) : QString());
  _stale->set_visible(stale);
}

void NewsScreen::_rebuild_items(const QVariantList& posts) {
  // The buttons are about to be replaced, so the focus is remembered by post id. It counts as in
  // an item when it is on the button or on something inside it.
  QString focused_id;
  if (Control* f = _focused()) {
    for (auto it = _items.cbegin(); it != _items.cend(); ++it) {
      if (it.value() == f || it.value()->isAncestorOf(f)) focused_id = it.key();
    }
  }
  for (Button* item : std::as_const(_items)) {
    // Taken out of the list at once but freed later, since a button whose own signal led here must
    // not be deleted while that signal is still running.
    _item_box_list->remove_child(item);
    item->deleteLater();
  }
  _items.clear();
  _item_ids.clear();
  for (const QVariant& p : posts) {
    const NewsPostView post(p);
    Button* item = _make_item(post);
    _item_box_list->add_child(item);
    const QString id = post.id();
    _items.insert(id, item);
    _item_ids << id;
  }
  // The focus returns to the new button of the same post, or goes to the picked filter if that
  // post is gone. If it was not in the list to begin with, it is left alone.
  if (!focused_id.isEmpty()) give_focus(_items.contains(focused_id) ? _items.value(focused_id) : first_focus(), true);
}

void NewsScreen::_restyle_items() {
  for (auto it = _items.cbegin(); it != _items.cend(); ++it) {
    Button* item = it.value();
    const bool picked = it.key() == selected_id;
    const bool read = _post_read(it.key());
    // The selection goes before the read mark: a picked item has the picked fill even when read.
    // Among the others, unread ones get a panel fill and read ones none. The dot and the title's
    // colour follow the read mark alone.
    const QColor fill = picked ? UiTokens::PICK_BG : (read ? QColor(Qt::transparent) : UiTokens::BG_PANEL);
    const QColor edge = picked ? UiTokens::GOLD : UiTokens::LINE_PANEL;
    const StyleBox normal = _item_box(fill, edge);
    item->set_style(Button::STATE_NORMAL, normal);
    const StyleBox hover = picked ? normal : _item_box(fill, UiTokens::OUTLINE_BUTTON);
    for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED}) item->set_style(s, hover);
    if (auto* dot = item->find_as<Control>(QStringLiteral("Dot"))) dot->set_visible(!read);
    if (auto* t = qobject_cast<Label*>(NodePath::find_descendant(item, QStringLiteral("Title"))))
      t->set_font_color(read ? UiTokens::TEXT_DIM : UiTokens::TEXT_BRIGHT);
  }
}

void NewsScreen::_show_post(const NewsPostView& post) {
  if (post.is_empty()) {
    _post_scroll->set_visible(false);
    // Forgetting the id makes the next post draw in full, even if it is the same one again.
    _shown_id.clear();
    _links.clear();
    return;
  }
  _post_scroll->set_visible(true);
  const QString id = post.id();
  // Done on each call, before the test below, because the read mark can change while the same post
  // stays open.
  _style_toggle(_post_read(id));
  // The same post again is left untouched, which keeps the reader's scroll position and the loaded
  // picture.
  if (id == _shown_id) return;
  _shown_id = id;
  _post_scroll->set_scroll(QPointF(0, 0));
  _tag->set_text(tag_text(post));
  _tag->set_font_color(tag_ink(post));
  StyleBox chip = _chip->style();
  chip.bg_color = post.is_update() ? UiTokens::NEWS_TAG_UPDATE_BG : UiTokens::NEWS_TAG_NEWS_BG;
  _chip->set_style(chip);
  _date->set_text(date_text(post.date()));
  // The chip and the date have new texts and so new widths; whether they fit beside the toggle has
  // to be worked out again.
  _place_date();
  _post_title->set_text(post.title());
  _body->show_html(post.body());
  // Must follow show_html, because it walks the blocks the body view holds for this post.
  _collect_links();

  // Raised even when the post has no picture, so that a load still out for the previous post no
  // longer matches. The header stays hidden until a picture has arrived.
  ++_image_serial;
  _header_image->set_visible(false);
  _art->set_texture(QPixmap());
  const QString image = post.image();
  if (!image.isEmpty()) _load_header(image, _image_serial);
}

// The path is taken by value because the coroutine goes on after the caller's string is gone. If
// post A starts a load with serial 1 and post B is opened meanwhile with serial 2, A's picture
// finds 1 != 2 and is dropped. A null picture also ends here and leaves the header hidden.
QCoro::Task<> NewsScreen::_load_header(QString path, int serial) {
  QPointer<NewsScreen> self(this);
  // Local guarded pointers, because the page itself may be freed during the wait. Its members may
  // be read afterwards only once `self` has been found to be still there.
  QPointer<NewsFeed> source = feed;
  if (!source) co_return;
  QPointer<TextureRect> art = _art;
  const QImage image = co_await source->image(path);
  // A feed freed meanwhile answers a null picture (its QPointer still reads
  // non-null while it is being freed), so the last test covers it too.
  if (!self || !source || !art || _image_serial != serial || image.isNull()) co_return;
  art->set_texture(QPixmap::fromImage(image));
  _header_image->set_visible(true);
}

// The text names what a press will do, not the present state. An unread post gets the filled gold
// button with its band, a read one a plain outline.
void NewsScreen::_style_toggle(bool read) {
  _toggle->set_text(read ? MARK_UNREAD_TEXT : MARK_READ_TEXT);
  set_text_colors(_toggle, read ? UiTokens::TEXT_DIM : UiTokens::GOLD_INK);
  if (read) {
    _toggle->set_style(Button::STATE_NORMAL, _toggle_box(Qt::transparent, UiTokens::DIVIDER, false));
    for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
      _toggle->set_style(s, _toggle_box(Qt::transparent, UiTokens::OUTLINE_BUTTON, false));
    _toggle->set_focus_style(UiTokens::focus_ring_style(TOGGLE_RADIUS));
  } else {
    _toggle->set_style(Button::STATE_NORMAL, _toggle_box(UiTokens::GOLD, UiTokens::GOLD_EDGE, true));
    for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
      _toggle->set_style(s, _toggle_box(UiTokens::GOLD_HOVER, UiTokens::GOLD_EDGE, true));
    StyleBox ring = UiTokens::focus_ring_style(TOGGLE_RADIUS);
    // The band is drawn below the button's own rectangle, so the ring has to reach down by the
    // same amount to go round it.
    ring.expand[3] += TOGGLE_BAND;
    _toggle->set_focus_style(ring);
  }
}

void NewsScreen::_on_toggle() {
  // Acts on the post on screen. The button's new look is not set here; it comes through the feed's
  // changed signal and _refresh.
  if (!feed || _shown_id.isEmpty()) return;
  feed->set_read(_shown_id, !feed->is_read(_shown_id));
}

void NewsScreen::_on_mark_all() {
  if (feed) feed->mark_all_read();
}

void NewsScreen::_refresh_message(const QString& state) {
  const bool loading = state == QLatin1String("loading");
  const bool empty = state == QLatin1String("empty");
  _spinner->set_visible(loading);
  _message_text->set_text(loading ? LOADING_TEXT : (empty ? EMPTY_TEXT : NONE_TEXT));
  // "Try again" is shown only in the empty state. If it is about to be hidden while it holds the
  // focus, the focus is moved first, as it could not be found on the button afterwards.
  if (!empty && _try_again->has_focus()) give_focus(first_focus(), true);
  _try_again->set_visible(empty);
}

void NewsScreen::_on_try_again() {
  // The task is not awaited: the outcome comes back through the feed's changed signal. True is
  // passed to force the fetch.
  if (feed) feed->refresh(true);
}

// ---- Links and focus ----------------------------------------------------------------------------

void NewsScreen::_collect_links() {
  // Texts of the previous post may still be alive. Their handlers are removed so that a text that
  // stays in use does not answer one key press twice.
  for (const QPointer<RichText>& old : std::as_const(_links)) {
    if (old) disconnect(old, &Control::gui_event, this, nullptr);
  }
  _links.clear();
  // Captures the address inside an opening link tag. Only the first match in a text is used, so a
  // paragraph with two links is one focus stop, for the first of them.
  static const QRegularExpression url_tag(QStringLiteral("\\[url=([^\\]]+)\\]"));
  // Level by level: every paragraph (a child of the body) before any list
  // item's text (a grandchild).
  QList<Control*> level{_body};
  while (!level.isEmpty()) {
    QList<Control*> next;
    for (Control* c : std::as_const(level)) {
      if (auto* rich = qobject_cast<RichText*>(c)) {
        const QRegularExpressionMatch m = url_tag.match(rich->text());
        if (m.hasMatch()) {
          const QString address = m.captured(1);
          // Focus neighbours are node paths: the label and the blocks that
          // hold it need names of their own to be reached.
          const int index = int(_links.size());
          // The index is the number of links found so far, starting at 0. Names that are already
          // set are kept, here and on the blocks above, up to but not including the body.
          if (rich->objectName().isEmpty()) rich->setObjectName(QStringLiteral("Link-%1").arg(index));
          for (Control* up = rich->parent_control(); up && up != _body; up = up->parent_control()) {
            if (up->objectName().isEmpty()) up->setObjectName(QStringLiteral("LinkBlock-%1").arg(index));
          }
          rich->set_focus_mode(FOCUS_ALL);
          rich->set_focus_style(UiTokens::focus_ring_style(4));
          QPointer<RichText> guard(rich);
          // The keyboard's way to follow a link: Return or Enter while the text itself has the
          // focus. The address is a copy, and the guard covers a text that has been freed.
          connect(rich, &Control::gui_event, this, [this, guard, address](QEvent* event) {
            if (event->type() != QEvent::KeyPress || !guard || !guard->has_focus()) return;
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
            event->accept();
            // The key is used up either way, but only an https address is passed on.
            if (NewsBody::is_https(address)) emit link_clicked(address);
          });
          _links.append(rich);
        }
      }
      next << c->child_controls();
    }
    level = next;
  }
}

QList<Control*> NewsScreen::link_controls() const {
  // Texts freed since the last _collect_links read as null and are left out.
  QList<Control*> out;
  for (const QPointer<RichText>& l : _links) {
    if (l) out << l;
  }
  return out;
}

QList<Control*> NewsScreen::rail_controls() const {
  QList<Control*> out{_back};
  for (const QString& which : FILTERS) out << _filters.value(which);
  // Left out while disabled, because NewsRail::refresh then takes its focus mode away and the
  // chain would lead to a button that cannot hold the focus.
  if (!_mark_all->is_disabled()) out << _mark_all;
  return out;
}

// The order of this list is the Tab order: rail, posts, read toggle, links, then "Try again". The
// toggle and the links are in it only while a post is shown.
QList<Control*> NewsScreen::focus_controls() const {
  QList<Control*> out = rail_controls();
  for (const QString& id : _item_ids) out << _items.value(id);
  if (!_shown_id.isEmpty()) {
    out << _toggle;
    out << link_controls();
  }
  if (shown(_message) && shown(_try_again)) out << _try_again;
  return out;
}

// Writes two sets of links: a closed ring for next and previous, and the neighbours for the four
// arrow directions. They are stored as node paths, not pointers, so they must be written anew
// whenever items or links have been replaced.
void NewsScreen::_link_focus() {
  const QList<Control*> chain = focus_controls();
  const int n = int(chain.size());
  for (int i = 0; i < n; ++i) {
    Control* c = chain[i];
    c->set_focus_next(path_between(c, chain[(i + 1) % n]));
    // Adding n keeps the left side from going negative. With three stops, the first one's previous
    // is (0 - 1 + 3) % 3 = 2, the last; without it the index would be -1.
    c->set_focus_previous(path_between(c, chain[(i - 1 + n) % n]));
  }
  Control* picked = first_focus();
  Control* open = _items.value(selected_id);
  Control* toggle = _shown_id.isEmpty() ? nullptr : _toggle;
  const bool try_visible = shown(_message) && shown(_try_again);
  auto set = [](Control* c, Control* up, Control* down, Control* left, Control* right) {
    c->set_focus_neighbor(SIDE_TOP, path_between(c, up));
    c->set_focus_neighbor(SIDE_BOTTOM, path_between(c, down));
    c->set_focus_neighbor(SIDE_LEFT, path_between(c, left));
    c->set_focus_neighbor(SIDE_RIGHT, path_between(c, right));
  };
  const QList<Control*> rail = rail_controls();
  // Right from the rail leads to the first of these that is there: the selected post, the read
  // toggle, "Try again". With none of them each rail button points to itself.
  Control* rail_right = open ? open : (toggle ? toggle : (try_visible ? static_cast<Control*>(_try_again) : nullptr));
  // The clamped indices make the first and last buttons their own neighbours, so the arrows stop
  // at the ends while Tab goes round.
  for (int i = 0; i < rail.size(); ++i) {
    Control* c = rail[i];
    set(c, rail[qMax(0, i - 1)], rail[qMin(int(rail.size()) - 1, i + 1)], c, rail_right ? rail_right : c);
  }
  // "Mark all read" while unavailable is out of the rail; it keeps no stale neighbours.
  if (_mark_all->is_disabled()) set(_mark_all, nullptr, nullptr, nullptr, nullptr);
  // Up and down stop at the ends in the same way. Left goes back to the picked filter and right to
  // the open post's toggle.
  for (int i = 0; i < _item_ids.size(); ++i) {
    Control* c = _items.value(_item_ids[i]);
    Control* up = _items.value(_item_ids[qMax(0, i - 1)]);
    Control* down = _items.value(_item_ids[qMin(int(_item_ids.size()) - 1, i + 1)]);
    set(c, up, down, picked, toggle ? toggle : c);
  }
  QList<Control*> post_stops{_toggle};
  post_stops << link_controls();
  // Up and down point to the control itself because _filter_input uses those keys to scroll the
  // post while the focus is in it. The toggle is included even when no post is shown, so that it
  // does not keep paths to items that are gone.
  for (Control* c : post_stops) set(c, c, c, open ? open : picked, c);
  _try_again->set_focus_neighbor(SIDE_TOP, QString());
  _try_again->set_focus_neighbor(SIDE_BOTTOM, QString());
  _try_again->set_focus_neighbor(SIDE_RIGHT, QString());
  _try_again->set_focus_neighbor(SIDE_LEFT, path_between(_try_again, picked));
}

// ---- Keys ----------------------------------------------------------------------------------------

bool NewsScreen::_on_scene_event(QEvent* event) {
  // The watch covers the whole scene and goes on while the page is hidden, so a hidden page has to
  // let the event pass. True means it was taken here.
  if (!isVisible()) return false;
  const bool taken = _filter_input(event);
  if (taken) event->accept();
  return taken;
}

bool NewsScreen::_filter_input(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  Control* focus = _focused();
  if (key->key() == Qt::Key_Escape) {
    // An overlay above the screen that holds the focus handles its own Escape.
    if (focus && !isAncestorOf(focus)) return false;
    // A held Escape is taken but not acted on again, so one long press asks to go back only once.
    if (key->isAutoRepeat()) return true;
    emit back_requested();
    return true;
  }
  if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
    // Only a focus inside the post scrolls it. In the rail or the list the key is passed on, so
    // that the neighbours set in _link_focus can apply.
    if (!focus || !_post_scroll->isAncestorOf(focus)) return false;
    const double step = key->key() == Qt::Key_Down ? SCROLL_STEP : -SCROLL_STEP;
    _post_scroll->set_scroll(_post_scroll->scroll() + QPointF(0, step));
    return true;
  }
  return false;
}

// ---- Layout ----------------------------------------------------------------------------------------

void NewsScreen::_apply_layout() {
  // Nothing can be fitted before the build or while the page has no height yet.
  if (!_built || size().height() <= 0) return;
  const bool on = UiTokens::fit_phone_frame(_frame, size(), window_height());
  // The phone sizes are switched only when the answer changes, but the post's margins are refitted
  // each time, since the width may have changed without it.
  if (on != phone) _set_phone(on);
  _fit_detail();
}

void NewsScreen::_set_phone(bool on) {
  // Set before anything else, because _fit_detail and _place_date choose their padding by it.
  phone = on;
  _list->set_custom_minimum_size(QSizeF(on ? LIST_WIDTH_PHONE : LIST_WIDTH, 0));
  _header_image->set_custom_minimum_size(QSizeF(0, on ? HEADER_IMAGE_PHONE : HEADER_IMAGE));
  UiTokens::set_font(_post_title, on ? POST_TITLE_FONT_PHONE : POST_TITLE_FONT);
  for (Button* b : std::as_const(_filters))
    b->set_custom_minimum_size(QSizeF(0, on ? UiTokens::PHONE_TOUCH : FILTER_HEIGHT));
  _toggle->set_custom_minimum_size(QSizeF(0, on ? UiTokens::PHONE_TOUCH : TOGGLE_HEIGHT));
  _fit_detail();
}

void NewsScreen::_fit_detail() {
  // Can be called before the post column exists, through the scroll area's resized signal.
  if (!_detail) return;
  const int* pad = phone ? DETAIL_PAD_PHONE : DETAIL_PAD;
  const double width = _post_scroll->size().width();
  // The paddings run top, right, bottom, left. The right one takes up the width beyond DETAIL_MAX,
  // so lines do not get longer than that on a wide page. For example, with a width of 1000, side
  // paddings of 40 and a limit of 700 it is 260, which leaves 700; with a width of 600 the sum is
  // -140 and the plain 40 is used.
  const double right = std::max<double>(pad[1], std::trunc(width - pad[3] - DETAIL_MAX));
  _detail->set_margins(pad[3], pad[0], right, pad[2]);
  _place_date();
}

// The date is never cut: when the chip, the date and the read toggle do not
// fit one line of the column (a phone's), the date moves to a line of its own
// under them, and back into the head line when there is room again.
void NewsScreen::_place_date() {
  // Reached through _fit_detail while the page is still being built, so each part it measures or
  // moves is tested first.
  if (!_detail || !_head || !_date || !_post_scroll) return;
  auto* box = _head->parent_control();
  if (!box) return;
  // The room the page gives the post, whatever the post holds: the columns'
  // own box is not widened by what it contains, and the post takes what the
  // other columns leave.
  const int* pad = phone ? DETAIL_PAD_PHONE : DETAIL_PAD;
  double room = _post_scroll->size().width();
  if (Control* content = _columns ? _columns->parent_control() : nullptr) {
    double others = 0;
    for (Control* c : _columns->child_controls())
      if (c != _post_scroll && c->isVisibleTo(_columns)) others += c->combined_minimum_size().width();
    // The smaller of the two, so that a scroll area widened by its own content does not count as
    // room.
    room = std::min(room, content->size().width() - others);
  }
  // The same sum as in _fit_detail, so that `column` is the width the post's text gets in this
  // room.
  const double right = std::max<double>(pad[1], std::trunc(room - pad[3] - DETAIL_MAX));
  const double column = room - pad[3] - right;
  const double gap = _head->separation();
  // Least widths of chip, date and toggle with the gaps between them. With 90, 120 and 160 and a
  // gap of 15 the line needs 400: a column of 400 keeps the date in the head line, one of 399
  // moves it below.
  const double line = _chip->combined_minimum_size().width() + gap + _date->combined_minimum_size().width() + gap +
                      _toggle->combined_minimum_size().width();
  Control* home = line <= column ? _head : box;
  // Moving the date changes the layout, which can lead back here; stopping when it is already in
  // the right place keeps that from repeating.
  if (_date->parent_control() == home) return;
  home->add_child(_date);
  // Index 1 suits both homes: after the chip in the head line, and in the column right under the
  // head line, above the title.
  home->move_child(_date, 1);
}

// ---- Dates and tags ----------------------------------------------------------------------------------

QString NewsScreen::date_text(const QString& date) {
  // Turns year-month-day into day, month name and year: 2001-03-05 gives 5, MONTHS[2] and 2001,
  // without the leading zero. A text that is not three parts, or whose month is not 1 to 12, is
  // returned unchanged; a day that is not a number is written as 0.
  const QStringList parts = date.split(QLatin1Char('-'));
  if (parts.size() != 3) return date;
  bool ok_month = false, ok_day = false;
  const int month = parts[1].toInt(&ok_month);
  const int day = parts[2].toInt(&ok_day);
  if (!ok_month || month < 1 || month > 12) return date;
  return QStringLiteral("%1 %2 %3").arg(ok_day ? day : 0).arg(MONTHS[month - 1], parts[0]);
}

QString NewsScreen::short_date(qint64 unix) {
  // Adds the local offset and then reads the sum as UTC, which yields the local day. At two hours
  // ahead, 23:30 UTC on the 4th becomes 01:30 and shows the 5th. The offset is the one in force
  // now, not the one at the time given.
  const qint64 offset = QDateTime::currentDateTime().offsetFromUtc();
  const QDate d = QDateTime::fromSecsSinceEpoch(unix + offset, QTimeZone::utc()).date();
  // An invalid date has month 0, which would index before the start of MONTHS; the clamp turns it
  // into 1.
  const int month = std::clamp(d.month(), 1, 12);
  return QStringLiteral("%1 %2").arg(d.day()).arg(MONTHS[month - 1]);
}

QString NewsScreen::tag_text(const NewsPostView& post) {
  // A post that is not an update is tagged as news, whatever its kind says. tag_ink and the chip's
  // fill in _show_post go by the same test, so text and colours agree.
  if (!post.is_update()) return QStringLiteral("NEWS");
  const QString version = post.version();
  return version.isEmpty() ? QStringLiteral("UPDATE") : QStringLiteral("UPDATE · %1").arg(version);
}

QColor NewsScreen::tag_ink(const NewsPostView& post) {
  return post.is_update() ? UiTokens::BLUE_TEXT : UiTokens::OK_MENU_TEXT;
}

// ---- Inspection ------------------------------------------------------------------------------------------

QString NewsScreen::list_title() const { return _title ? _title->text() : QString(); }
// Like its neighbours it answers an empty string before the build, when the label does not exist
// yet.
QString NewsScreen::unread_text() const { return _unread ? _unread->text() : QString(); }
QString NewsScreen::stale_text() const { return _stale && shown(_stale) ? _stale->text() : QString(); }
QString NewsScreen::filter_count(const QString& which) const { return _rail ? _rail->filter_count(which) : QString(); }
// Empty while the message is hidden, although the label still holds the last text set. Only the
// message box's own visibility counts, not that of the page around it.
QString NewsScreen::message_text() const { return _message && shown(_message) ? _message_text->text() : QString(); }
bool NewsScreen::header_visible() const { return _header_image && shown(_header_image); }
