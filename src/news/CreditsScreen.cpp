/*
 * Builds a credits page beside a rail of section buttons and keeps the two in step. On first
 * entering a scene the sections are read from JSON, the controls are built once and the focus
 * order is linked; later entries just hook up the scene and viewport again. Jumps go from the rail
 * to the page, and the scroll spy goes back from the page to the rail. Both meet in _set_active
 * and share _jump_key, which tells a jump's own scrolling from the user's. Licence texts are made
 * when their fold is first opened. Layout changes run through _apply_layout, which switches phone
 * mode and refits the margins.
 */
#include "news/CreditsScreen.h"

#include <QFile>
#include <QGraphicsScene>
#include <QKeyEvent>

#include <cmath>

#include "core/FrameClock.h"
#include "core/JsonReader.h"
#include "core/ProjectSettings.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/NodePath.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/GridContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "news/ComponentNoticeView.h"
#include "news/NewsScreen.h"
#include "news/NoticePartView.h"

namespace {

Label* make_label(const QString& text, const QFont& font, int base, const QColor& ink, bool wrap = false) {
  return TextStyle{
      .face = font, .base = base, .ink = ink, .wrap = wrap ? Label::AUTOWRAP_WORD_SMART : Label::AUTOWRAP_OFF}
      .label(text);
}

// Sets the mouse filter to ignore as well as the name, so a caller that wants PASS or STOP has to
// set it after this call.
template <class T>
T* named(T* control, const QString& name) {
  control->setObjectName(name);
  control->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  return control;
}

StyleBox box(const QColor& fill, const QColor& edge, int radius) {
  StyleBox s = UiTokens::bordered_style(fill, edge, radius);
  s.set_content_margins(CreditsScreen::RAIL_ITEM_PAD, 0, CreditsScreen::RAIL_ITEM_PAD, 0);
  return s;
}

// Style sides run left, top, right, bottom, so index 3 is the line under the row. The corners are
// rounded on hover alone; at rest the row is just that line on a transparent ground.
StyleBox row_look(bool hover) {
  StyleBox s;
  s.bg_color = hover ? UiTokens::CREDITS_CELL_BG : QColor(Qt::transparent);
  s.border_color = UiTokens::ROW_HOVER;
  s.border[3] = 1;
  if (hover) s.set_radius(CreditsScreen::ROW_RADIUS);
  return s;
}

void style_row_button(Button* b) {
  b->set_style(Button::STATE_NORMAL, row_look(false));
  for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    b->set_style(s, row_look(true));
  b->set_cursor_shape(Qt::PointingHandCursor);
  b->set_focus_mode(Control::FOCUS_ALL);
  b->set_focus_style(UiTokens::focus_ring_style(CreditsScreen::ROW_RADIUS));
}

// The button is as tall as what lies over it, re-measured at the end of the
// frame whenever that changes.
void follow_content(Button* button, Control* content, double least) {
  auto fit = [button, content, least] {
    button->set_custom_minimum_size(QSizeF(0, std::max(least, content->combined_minimum_size().height())));
  };
  // The first fit runs at once so the button has its height before the first layout. Later ones
  // are deferred, and by then the button may be gone, hence the guard. `content` needs no guard of
  // its own as long as it is a child of the button, as it is for both callers.
  fit();
  QPointer<Button> guard(button);
  QObject::connect(content, &Control::minimum_size_changed, button, [guard, fit, button] {
    FrameClock::instance().defer_once(button, "follow_content", [guard, fit] {
      if (guard) fit();
    });
  });
}

// Both cases move the focus; only the reason differs, and with it whether the ring is meant to
// show. A null control is ignored, so callers can pass a lookup result straight in.
void give_focus(Control* control, bool show_ring) {
  if (!control) return;
  control->setFocus(show_ring ? Qt::OtherFocusReason : Qt::MouseFocusReason);
}

QString path_between(const Control* from, const Control* to) { return from ? from->path_to(to) : QString(); }

// Asks for visibility relative to the parent, so a fold that is open still counts as open while
// the whole screen is hidden.
bool shown(const Control* c) { return c && c->isVisibleTo(c->parentItem()); }

}  // namespace

// ---- Tables and data ------------------------------------------------------------------------------

QList<CreditsScreen::Licence> CreditsScreen::LICENCES() {
  // The first three entries name no file: _fill_licence takes their text from the notices by key.
  // The others are read from the file given here. The list is made anew on each call, and its
  // length is also the number shown on the rail and in the section's note.
  const LicenceNoticesView data = notices();
  return {
      {QStringLiteral("engine"), data.engine_name(), ENGINE_META.arg(data.engine_license()), QString()},
      {QStringLiteral("components"), COMPONENTS_TITLE, COMPONENTS_META, QString()},
      {QStringLiteral("texts"), TEXTS_TITLE, TEXTS_META, QString()},
      {QStringLiteral("pixelify"), QStringLiteral("Pixelify Sans"), OFL, QStringLiteral(":/assets/fonts/OFL.txt")},
      {QStringLiteral("barlow"), QStringLiteral("Barlow"), OFL, QStringLiteral(":/assets/fonts/OFL-Barlow.txt")},
      {QStringLiteral("symbols"), QStringLiteral("Duneholme Symbols"), OFL + QStringLiteral(" · from Noto"),
       QStringLiteral(":/assets/fonts/OFL-Noto.txt")},
  };
}

const LicenceNoticesView& CreditsScreen::notices() {
  // Read once, on first use, and kept for the rest of the run. A file that can't be opened leaves
  // an empty view, which is kept just the same and not tried again.
  static const LicenceNoticesView data = [] {
    QFile f(NOTICES_PATH);
    if (!f.open(QIODevice::ReadOnly)) return LicenceNoticesView();
    return LicenceNoticesView(JsonReader::parse_utf8(f.readAll()));
  }();
  return data;
}

QVariantList CreditsScreen::load_sections(const QString& path) {
  // A missing file, a document that is no record or a section list that is no list gives no
  // sections at all. The screen still works then, with Licences as the one entry on the rail.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QVariant doc = JsonReader::parse_utf8(f.readAll());
  if (!Rec::is_map(doc)) return {};
  const QVariant list = doc.toMap().value(SECTIONS_KEY);
  if (!Rec::is_list(list)) return {};
  QVariantList out;
  for (const QVariant& s : list.toList()) {
    if (!Rec::is_map(s)) continue;
    const CreditsSectionView section(s.toMap());
    // A section needs a key of its own (never the Licences one) and a title
    // to be shown at all.
    const QString key = section.key();
    if (key.isEmpty() || key == LICENCES_KEY || section.title().isEmpty()) continue;
    // Keys must be unique because _nav, _blocks and _rows are looked up by them; a second section
    // with the same key would replace the first in those maps. The first one in the file wins, and
    // later ones are dropped whole.
    bool taken = false;
    for (const QVariant& o : std::as_const(out)) taken = taken || CreditsSectionView(o).key() == key;
    if (!taken) out.append(section.record());
  }
  return out;
}

QString CreditsScreen::version_text() { return VERSION_TEXT.arg(ProjectSettings::app_version(), STAGE); }

QStringList CreditsScreen::chunks(const QString& text) {
  // Packs paragraphs, split at blank lines, into chunks, and closes a chunk before the paragraph
  // that would take it past the limit. With a limit of 100, paragraphs of 60, 30 and 20 characters
  // give a chunk of 92 (60 + 2 + 30) and one of 20. A paragraph is never cut, so one above the
  // limit makes a chunk that is longer than the limit.
  QStringList out;
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return out;
  QString chunk;
  for (const QString& para : trimmed.split(QStringLiteral("\n\n"))) {
    if (!chunk.isEmpty() && chunk.size() + para.size() > FOLD_TEXT_CHUNK) {
      out << chunk;
      chunk.clear();
    }
    chunk = chunk.isEmpty() ? para : chunk + QStringLiteral("\n\n") + para;
  }
  if (!chunk.isEmpty()) out << chunk;
  return out;
}

// ---- Life in the tree --------------------------------------------------------------------------------

CreditsScreen::CreditsScreen(QGraphicsItem* parent) : Control(parent) { set_mouse_filter(MOUSE_FILTER_IGNORE); }

CreditsScreen::~CreditsScreen() {
  // The base destructors run after this one and may still cause focus or resize signals. The
  // lambdas behind these two connections use members that would be gone by then, so they are cut
  // here first.
  disconnect(_canvas_watch);
  disconnect(_focus_watch);
  _keys.stop();
}

QVariant CreditsScreen::itemChange(GraphicsItemChange change, const QVariant& value) {
  const QVariant result = Control::itemChange(change, value);
  // For this change `value` is the new scene, or null when the item has left one. Leaving stops
  // the key watch and the focus connection but keeps the built controls, so coming back is cheap
  // and the scroll position isn't rebuilt.
  if (change == ItemSceneHasChanged) {
    if (value.value<QGraphicsScene*>()) {
      _enter_tree();
    } else if (_keys.scene()) {
      _keys.stop();
      disconnect(_focus_watch);
    }
  }
  return result;
}

void CreditsScreen::_enter_tree() {
  // The steps depend on each other: _build needs the sections, _set_active needs the rail buttons,
  // and _link_focus needs the finished list of stops. `data_path` therefore has to be set before
  // the first entry; a later change isn't read. The two connections sit inside this block so that
  // a second entry doesn't double them.
  if (!_built) {
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    sections = load_sections(data_path);
    _build();
    _built = true;
    _set_active(_rail_keys.value(0));
    _link_focus();
    connect(this, &Control::resized, this, &CreditsScreen::_apply_layout);
    connect(&FrameClock::instance(), &FrameClock::frame, this, &CreditsScreen::_on_frame);
  }
  // The old connection is dropped before the new one is made, so there is at most one, and it
  // belongs to the current scene. The canvas connection below follows the same rule.
  if (QGraphicsScene* s = scene(); _keys.watch(s)) {
    disconnect(_focus_watch);
    _focus_watch = connect(s, &QGraphicsScene::focusItemChanged, this, [this] {
      // Both scroll areas follow the keyboard.
      Control* f = _focused();
      if (!f) return;
      if (_page && _page->content() && _page->content()->isAncestorOf(f)) _page->ensure_control_visible(f);
      if (_rail_scroll && _rail_scroll->isAncestorOf(f)) _rail_scroll->ensure_control_visible(f);
    });
  }
  if (Viewport* view = Viewport::of(this)) {
    disconnect(_canvas_watch);
    _canvas_watch = connect(view, &Viewport::canvas_resized, this, [this] { _apply_layout(); });
  }
  // Runs on every entry, because the size may have changed while the screen was out of a scene.
  _apply_layout();
}

// ---- Building ------------------------------------------------------------------------------------------

void CreditsScreen::_build() {
  auto* background = new ColorRect(UiTokens::BG_PAGE, this);
  background->set_mouse_filter(Control::MOUSE_FILTER_STOP);
  named(background, QStringLiteral("Background"));
  background->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  _frame = named(new Control(this), QStringLiteral("Frame"));
  _frame->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  auto* row = named(new HBoxContainer(_frame), QStringLiteral("Row"));
  row->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  row->set_separation(0);
  row->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  row->add_child(_build_rail());

  auto* content = named(new Control(), QStringLiteral("Content"));
  content->set_h_size_flags(SIZE_EXPAND_FILL);
  content->set_clip_contents(true);
  row->add_child(content);
  auto* board = named(new TextureRect(UiTokens::texture(QStringLiteral(":/assets/ui/banner_board.png")), content),
                      QStringLiteral("Board"));
  board->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  board->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  board->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
  board->set_nearest(true);
  board->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  auto* scrim = named(new ColorRect(UiTokens::CREDITS_SCRIM, content), QStringLiteral("Scrim"));
  scrim->set_mouse_filter(Control::MOUSE_FILTER_STOP);
  scrim->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  _page = new ScrollContainer(content);
  _page->setObjectName(QStringLiteral("Page"));
  _page->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  _page->set_bar_colors(UiTokens::BG_WELL, UiTokens::OUTLINE_BUTTON);
  _page->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _pad = named(new MarginContainer(_page), QStringLiteral("Pad"));
  _pad->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  auto* column = named(new VBoxContainer(_pad), QStringLiteral("Column"));
  column->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  column->set_separation(CONTENT_GAP);
  column->add_child(_build_header());
  for (const QVariant& s : std::as_const(sections)) column->add_child(_build_section(CreditsSectionView(s)));
  column->add_child(_build_licences());
  const QString footer_text =
      QStringList{MAKER_NOTICE, QStringLiteral("Made with ") + notices().engine_name(), THANKS_TEXT}.join(
          QStringLiteral(" · "));
  auto* footer_box = named(new MarginContainer(), QStringLiteral("FooterBox"));
  footer_box->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  footer_box->set_margins(0, 15, 0, 0);
  Label* footer =
      make_label(footer_text, UiTokens::body_font(UiTokens::FONT_BODY), FOOTER_FONT, UiTokens::TEXT_MUTE, true);
  footer->setObjectName(QStringLiteral("Footer"));
  footer_box->add_child(footer);
  column->add_child(footer_box);

  // The spy has to run for more than scrolling: a fold that opens or a text that wraps anew moves
  // the section tops while the scroll value stays put. When the page itself is resized, the
  // margins are fitted first so that the spy measures the new tops.
  connect(_page, &ScrollContainer::scrolled, this, &CreditsScreen::_on_scrolled);
  connect(_pad, &Control::resized, this, &CreditsScreen::_on_scrolled);
  connect(_page, &Control::resized, this, [this] {
    _fit_page();
    _on_scrolled();
  });
}

Control* CreditsScreen::_build_rail() {
  auto* rail = named(new PanelContainer(), QStringLiteral("Rail"));
  rail->set_custom_minimum_size(QSizeF(RAIL_WIDTH, 0));
  StyleBox look;
  look.bg_color = UiTokens::BG_BAR;
  look.border_color = UiTokens::LINE_BAR;
  look.border[2] = RAIL_EDGE;
  // Index 2 is the right side. The edge line's width is added to the right margin so that the
  // items keep their full padding beside it.
  look.set_content_margins(RAIL_PAD_LEFT, RAIL_PAD_TOP, RAIL_PAD_RIGHT + RAIL_EDGE, RAIL_PAD_BOTTOM);
  rail->set_style(look);
  auto* items = named(new VBoxContainer(rail), QStringLiteral("Items"));
  items->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  items->set_separation(RAIL_GAP);

  _back = new Button(BACK_TEXT);
  _back->setObjectName(QStringLiteral("Back"));
  _back->set_text_alignment(Button::ALIGN_LEFT);
  _back->set_custom_minimum_size(QSizeF(0, BACK_HEIGHT));
  _back->set_cursor_shape(Qt::PointingHandCursor);
  _back->set_focus_mode(FOCUS_ALL);
  _back->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(_back, BACK_FONT);
  for (int s = 0; s < Button::STATE_COUNT; ++s) _back->set_font_color(Button::State(s), UiTokens::TEXT);
  _back->set_style(Button::STATE_NORMAL, box(UiTokens::BG_PANEL, UiTokens::DIVIDER, UiTokens::RADIUS_RAIL));
  for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _back->set_style(s, box(UiTokens::BG_PANEL, UiTokens::OUTLINE_BUTTON, UiTokens::RADIUS_RAIL));
  _back->set_focus_style(UiTokens::focus_ring_style(UiTokens::RADIUS_RAIL));
  connect(_back, &Button::pressed, this, [this] { emit back_requested(); });
  items->add_child(_back);

  auto* rule_box = named(new MarginContainer(), QStringLiteral("RuleMargin"));
  rule_box->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  // The column puts RAIL_GAP on either side of this box too, so the rule stands RULE_MARGIN plus
  // half of RAIL_GAP from its neighbours. With a margin of 10 and a gap of 6 that is 7 + 6 = 13.
  const int rule_pad = RULE_MARGIN - RAIL_GAP / 2;
  rule_box->set_margins(0, rule_pad, 0, rule_pad);
  auto* rule = named(new ColorRect(UiTokens::LINE_PANEL, rule_box), QStringLiteral("Rule"));
  rule->set_mouse_filter(Control::MOUSE_FILTER_STOP);
  rule->set_custom_minimum_size(QSizeF(0, UiTokens::BORDER));
  items->add_child(rule_box);

  _rail_scroll = new ScrollContainer();
  _rail_scroll->setObjectName(QStringLiteral("RailScroll"));
  _rail_scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  _rail_scroll->set_vertical_mode(ScrollContainer::SCROLL_NEVER_SHOW);
  _rail_scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* ring_room = named(new MarginContainer(_rail_scroll), QStringLiteral("RingRoom"));
  ring_room->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  // The focus ring is drawn outside its button; this margin keeps room for it inside the scroll
  // area, which would otherwise cut it off at the edges.
  ring_room->set_margins_all(UiTokens::FOCUS_RING_GAP + UiTokens::FOCUS_RING_WIDTH);
  auto* buttons = named(new VBoxContainer(ring_room), QStringLiteral("Buttons"));
  buttons->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  buttons->set_separation(9);
  for (const QVariant& s : std::as_const(sections)) {
    const CreditsSectionView section(s);
    buttons->add_child(_make_nav(section.key(), section.rail_words(), int(section.rows().size())));
  }
  buttons->add_child(_make_nav(LICENCES_KEY, LICENCES_TITLE, int(LICENCES().size())));
  items->add_child(_rail_scroll);
  return rail;
}

// Makes one rail button and enters it in _nav and _rail_keys, so the order of the calls is the
// order on the rail. The object names set here are more than labels: _set_active and nav_count
// find the two texts by the paths Content/Name and Content/Count.
Button* CreditsScreen::_make_nav(const QString& key, const QString& label, int count) {
  auto* b = new Button();
  b->setObjectName(QStringLiteral("Nav-") + key);
  b->set_custom_minimum_size(QSizeF(0, NAV_HEIGHT));
  b->set_cursor_shape(Qt::PointingHandCursor);
  b->set_focus_mode(FOCUS_ALL);
  b->set_focus_style(UiTokens::focus_ring_style(NAV_RADIUS));
  auto* row = named(new HBoxContainer(b), QStringLiteral("Content"));
  row->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  row->set_separation(8);
  row->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  row->set_offsets(RAIL_ITEM_PAD, 0, -RAIL_ITEM_PAD, 0);
  Label* name = make_label(label, UiTokens::display_font(400), NAV_FONT, UiTokens::TEXT_DIM);
  name->setObjectName(QStringLiteral("Name"));
  name->set_h_size_flags(SIZE_EXPAND_FILL);
  name->set_v_size_flags(SIZE_SHRINK_CENTER);
  UiTokens::clip_ellipsis(name);
  row->add_child(name);
  Label* number = make_label(QString::number(count), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), NAV_COUNT_FONT,
                             UiTokens::TEXT_ROUND);
  number->setObjectName(QStringLiteral("Count"));
  number->set_v_size_flags(SIZE_SHRINK_CENTER);
  row->add_child(number);
  connect(b, &Button::pressed, this, [this, key] { jump_to(key); });
  // Moving along the rail with the keyboard scrolls the page as a press does. The test leaves the
  // page alone when the focus lands on the section that is already active, for instance on coming
  // back from a row with the Left key; without it the page would snap to the top of that section.
  connect(b, &Control::focus_entered, this, [this, key] {
    if (_jump_key != key && active_section != key) jump_to(key);
  });
  _nav.insert(key, b);
  _rail_keys << key;
  return b;
}

Control* CreditsScreen::_build_header() {
  auto* header = named(new HBoxContainer(), QStringLiteral("Header"));
  header->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  header->set_separation(HEADER_GAP);
  _crest = named(new TextureRect(UiTokens::texture(QStringLiteral(":/assets/ui/duneholme-crest.png"))),
                 QStringLiteral("Crest"));
  _crest->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  _crest->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  _crest->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
  _crest->set_nearest(true);
  _crest->set_custom_minimum_size(QSizeF(CREST_SIZE, CREST_SIZE));
  _crest->set_v_size_flags(SIZE_SHRINK_CENTER);
  header->add_child(_crest);
  auto* words = named(new VBoxContainer(), QStringLiteral("Words"));
  words->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  words->set_separation(6);
  words->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  words->set_h_size_flags(SIZE_EXPAND_FILL);
  words->set_v_size_flags(SIZE_SHRINK_CENTER);
  _name = make_label(NAME_TEXT, UiTokens::display_font(400), NAME_FONT, UiTokens::GOLD);
  _name->setObjectName(QStringLiteral("Name"));
  // The drop is 8% of the font size in whole pixels, but at least 1: size 30 gives 2.4 and so 2,
  // size 5 gives 0.4, which rounds to 0 and is raised to 1. _set_phone repeats this for its own
  // size.
  _name->set_shadow(UiTokens::GOLD_EDGE, QPointF(0, std::max(1.0, std::round(0.08 * NAME_FONT))));
  words->add_child(_name);
  _version = make_label(version_text(), UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD), VERSION_FONT,
                        UiTokens::CAPTION_LIST);
  _version->setObjectName(QStringLiteral("Version"));
  words->add_child(_version);
  header->add_child(words);
  return header;
}

// Shared by the data sections and the licences. section_title reads the heading back by the path
// Head/Line/Title, so these names and their nesting must stay as they are. Both labels shrink to
// the lower end, which lines up a large title and a small note at the bottom.
Control* CreditsScreen::_build_head(const QString& title, const QString& note) {
  auto* head = named(new PanelContainer(), QStringLiteral("Head"));
  StyleBox look;
  look.border_color = UiTokens::LINE_PANEL;
  look.border[3] = UiTokens::BORDER;
  look.set_content_margins(0, 0, 0, SECTION_RULE_PAD + UiTokens::BORDER);
  head->set_style(look);
  auto* row = named(new HBoxContainer(head), QStringLiteral("Line"));
  row->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  row->set_separation(SECTION_GAP);
  Label* t = make_label(title, UiTokens::display_font(400), SECTION_FONT, UiTokens::TEXT);
  t->setObjectName(QStringLiteral("Title"));
  t->set_v_size_flags(SIZE_SHRINK_END);
  row->add_child(t);
  Label* n = make_label(note, UiTokens::body_font(UiTokens::FONT_BODY), SECTION_NOTE_FONT, UiTokens::TEXT_MUTE, true);
  n->setObjectName(QStringLiteral("Note"));
  n->set_h_size_flags(SIZE_EXPAND_FILL);
  n->set_v_size_flags(SIZE_SHRINK_END);
  row->add_child(n);
  return head;
}

// Builds a section as a grid of names or as a list of rows, then records its controls in _rows and
// its block in _blocks under the section's key. Jumps and the spy measure the block; the
// inspection methods read the controls.
Control* CreditsScreen::_build_section(const CreditsSectionView& section) {
  const QString key = section.key();
  auto* block = named(new VBoxContainer(), QStringLiteral("Section-") + key);
  block->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  block->set_separation(SECTION_GAP);
  block->add_child(_build_head(section.title(), section.note()));
  QList<Control*> controls;
  const QVariantList rows = section.rows();
  if (section.grid()) {
    auto* grid = named(new GridContainer(), QStringLiteral("Grid"));
    grid->set_mouse_filter(Control::MOUSE_FILTER_PASS);
    grid->set_h_separation(TESTER_GAP);
    grid->set_v_separation(TESTER_GAP);
    int index = 0;
    for (const QVariant& r : rows) {
      // Entries that are no records are passed over, and the index moves on only for those that
      // are built, so the cell names run without gaps.
      if (!Rec::is_map(r)) continue;
      auto* cell = named(new PanelContainer(), QStringLiteral("Cell-%1").arg(index++));
      cell->set_custom_minimum_size(QSizeF(0, TESTER_HEIGHT));
      cell->set_h_size_flags(SIZE_EXPAND_FILL);
      StyleBox look;
      look.bg_color = UiTokens::CREDITS_CELL_BG;
      look.set_border(UiTokens::BORDER, UiTokens::LINE_PANEL);
      look.set_radius(TESTER_RADIUS);
      look.set_content_margins(TESTER_PAD, 0, TESTER_PAD, 0);
      cell->set_style(look);
      Label* name = make_label(CreditsRowView(r).name(), UiTokens::display_font(400), TESTER_FONT, UiTokens::TEXT);
      name->setObjectName(QStringLiteral("Name"));
      name->set_v_size_flags(SIZE_SHRINK_CENTER);
      UiTokens::clip_ellipsis(name, true);
      cell->add_child(name);
      grid->add_child(cell);
      controls << cell;
    }
    // Kept so that _fit_page can set the number of columns, which depends on the page's width and
    // isn't known yet. Cells aren't put in _stops, so the keyboard passes over a grid.
    _grids << grid;
    block->add_child(grid);
  } else {
    auto* list = named(new VBoxContainer(), QStringLiteral("Rows"));
    list->set_mouse_filter(Control::MOUSE_FILTER_PASS);
    list->set_separation(0);
    int index = 0;
    for (const QVariant& r : rows) {
      if (!Rec::is_map(r)) continue;
      Control* row = _build_row(CreditsRowView(r));
      row->setObjectName(QStringLiteral("Row-%1").arg(index++));
      list->add_child(row);
      controls << row;
    }
    block->add_child(list);
  }
  _rows.insert(key, controls);
  _blocks.insert(key, block);
  return block;
}

// The content is the same for each row; the outer control differs. A row with an address becomes a
// button that can take the focus and is added to _stops, any other row becomes a plain panel that
// ignores the mouse. The caller names the control and puts it in the list.
Control* CreditsScreen::_build_row(const CreditsRowView& row) {
  auto* inner = named(new MarginContainer(), QStringLiteral("Pad"));
  inner->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  inner->set_margins(ROW_PAD_X, ROW_PAD_Y, ROW_PAD_X, ROW_PAD_Y);
  auto* line = named(new HBoxContainer(inner), QStringLiteral("Line"));
  line->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  line->set_separation(ROW_GAP);
  auto* words = named(new VBoxContainer(line), QStringLiteral("Words"));
  words->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  words->set_separation(4);
  words->set_h_size_flags(SIZE_EXPAND_FILL);
  Label* name = make_label(row.name(), UiTokens::display_font(400), ROW_NAME_FONT, UiTokens::TEXT, true);
  name->setObjectName(QStringLiteral("Name"));
  words->add_child(name);
  const QString meta = row.meta();
  if (!meta.isEmpty()) {
    Label* m = make_label(meta, UiTokens::body_font(UiTokens::FONT_BODY), ROW_META_FONT, UiTokens::TEXT_DIM, true);
    m->setObjectName(QStringLiteral("Meta"));
    words->add_child(m);
  }
  // Just this one tag value gets a chip; a row with any other tag is shown without one.
  if (row.tag() == STORE_TAG) {
    auto* chip = named(new PanelContainer(line), QStringLiteral("StoreTag"));
    chip->set_v_size_flags(SIZE_SHRINK_CENTER);
    StyleBox look;
    look.bg_color = UiTokens::CREDITS_STORE_TAG_BG;
    look.set_border(UiTokens::BORDER, UiTokens::CREDITS_STORE_TAG_EDGE);
    look.set_radius(TAG_RADIUS);
    look.set_content_margins(TAG_PAD_X, TAG_PAD_Y, TAG_PAD_X, TAG_PAD_Y);
    chip->set_style(look);
    chip->add_child(make_label(STORE_NAME.toUpper(), NewsScreen::_spaced(UiTokens::FONT_BODY_BOLD, TAG_FONT, 0.08),
                               TAG_FONT, UiTokens::BLUE_TEXT));
  }
  if (!row.has_url()) {
    auto* plain = new PanelContainer();
    plain->set_mouse_filter(MOUSE_FILTER_IGNORE);
    plain->set_style(row_look(false));
    plain->add_child(inner);
    return plain;
  }
  const QString address = row.url();
  auto* link = new Button();
  style_row_button(link);
  link->set_tooltip_text(address);
  // The content is stretched over the button, so the button has to be told how tall to be:
  // follow_content passes on the content's minimum height, which grows when a text wraps.
  inner->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  link->add_child(inner);
  follow_content(link, inner, 0);
  connect(link, &Button::pressed, this, [this, address] { _on_link(address); });
  _stops << link;
  return link;
}

// Adds a fold button and an empty, hidden body for each licence. The bodies stay empty until
// set_licence_open fills them, which keeps long texts out of the first build. Each fold is a
// keyboard stop, and since this section is built last its folds come after the links in _stops.
Control* CreditsScreen::_build_licences() {
  const QList<Licence> table = LICENCES();
  auto* block = named(new VBoxContainer(), QStringLiteral("Section-") + LICENCES_KEY);
  block->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  block->set_separation(SECTION_GAP);
  block->add_child(_build_head(LICENCES_TITLE, LICENCES_NOTE.arg(table.size())));
  auto* list = named(new VBoxContainer(), QStringLiteral("Rows"));
  list->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  list->set_separation(0);
  const int components = int(notices().components().size());
  const int texts = int(notices().licenses().size());
  QList<Control*> controls;
  for (const Licence& l : table) {
    auto* fold = new Button();
    fold->setObjectName(QStringLiteral("Fold-") + l.key);
    style_row_button(fold);
    auto* inner = named(new MarginContainer(fold), QStringLiteral("Pad"));
    inner->set_mouse_filter(Control::MOUSE_FILTER_PASS);
    inner->set_margins(3, 14, 12, 14);
    inner->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    auto* line = named(new HBoxContainer(inner), QStringLiteral("Line"));
    line->set_mouse_filter(Control::MOUSE_FILTER_PASS);
    line->set_separation(ROW_GAP);
    auto* words = named(new VBoxContainer(line), QStringLiteral("Words"));
    words->set_mouse_filter(Control::MOUSE_FILTER_PASS);
    words->set_separation(4);
    words->set_h_size_flags(SIZE_EXPAND_FILL);
    Label* name = make_label(l.title, UiTokens::display_font(400), ROW_NAME_FONT, UiTokens::TEXT, true);
    name->setObjectName(QStringLiteral("Name"));
    words->add_child(name);
    QString meta = l.meta;
    // A %d in the line stands for a count: the number of components for that entry, the number of
    // licence texts for any other. Lines without one stay as they are.
    if (meta.contains(QStringLiteral("%d")))
      meta.replace(QStringLiteral("%d"), QString::number(l.key == QLatin1String("components") ? components : texts));
    Label* m = make_label(meta, UiTokens::body_font(UiTokens::FONT_BODY), ROW_META_FONT, UiTokens::TEXT_DIM, true);
    m->setObjectName(QStringLiteral("Meta"));
    words->add_child(m);
    Label* mark =
        make_label(SHUT_MARK, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), ROW_NAME_FONT, UiTokens::TEXT_DIM);
    mark->setObjectName(QStringLiteral("Mark"));
    mark->set_v_size_flags(SIZE_SHRINK_CENTER);
    line->add_child(mark);
    // The fold is at least as tall as a rail button and grows with its wrapped text.
    follow_content(fold, inner, NAV_HEIGHT);
    const QString key = l.key;
    connect(fold, &Button::pressed, this, [this, key] { toggle_licence(key); });
    list->add_child(fold);
    auto* body = named(new VBoxContainer(), QStringLiteral("Text-") + l.key);
    body->set_mouse_filter(Control::MOUSE_FILTER_PASS);
    body->set_separation(0);
    body->set_visible(false);
    list->add_child(body);
    _folds.insert(l.key, fold);
    _fold_bodies.insert(l.key, body);
    _stops << fold;
    controls << fold;
  }
  block->add_child(list);
  _rows.insert(LICENCES_KEY, controls);
  _blocks.insert(LICENCES_KEY, block);
  return block;
}

// ---- Jumps and the scroll spy ------------------------------------------------------------------------------

double CreditsScreen::_page_top(const Control* control) const {
  // Measured within _pad, which moves along with the scrolled content, so the result doesn't
  // depend on how far the page is scrolled and can be compared with the scroll value directly. A
  // null control, as for an unknown key, gives 0.
  if (!control || !_pad) return 0;
  return control->mapToItem(_pad, QPointF()).y();
}

double CreditsScreen::section_top(const QString& key) const { return _page_top(_blocks.value(key)); }

double CreditsScreen::_max_scroll() const { return _page ? std::max(0.0, _page->max_scroll().y()) : 0.0; }

void CreditsScreen::jump_to(const QString& key) {
  // Unknown keys are ignored, which leaves a running jump alone. Otherwise the jump is applied now
  // and again on each of the next JUMP_FRAMES frames, because the section tops may still shift
  // while the layout settles.
  if (!_blocks.contains(key)) return;
  _jump_key = key;
  _jump_frames = JUMP_FRAMES;
  _apply_jump();
}

void CreditsScreen::_apply_jump() {
  if (_jump_key.isEmpty()) return;
  // With a section top of 700 and a margin of 20 the target is 680; if the page can scroll no
  // further than 500, it is 500. The target is noted in _jump_value before scrolling, because
  // set_scroll can lead to _on_scrolled, which compares the two to recognise the jump.
  const double target = std::trunc(std::clamp(section_top(_jump_key) - JUMP_MARGIN, 0.0, _max_scroll()));
  _jump_value = target;
  _page->set_scroll(QPointF(0, target));
  // Set directly and not left to the spy: a short section near the end can't reach the top of the
  // page, and the spy would then name another one.
  _set_active(_jump_key);
}

void CreditsScreen::_on_frame() {
  // Running out of frames ends the repeats but leaves _jump_key in place, so the chosen section
  // stays lit until the page is scrolled elsewhere.
  if (_jump_frames <= 0 || _jump_key.isEmpty()) return;
  --_jump_frames;
  _apply_jump();
}

void CreditsScreen::_on_scrolled() {
  if (_rail_keys.isEmpty() || !_page) return;
  const double value = _page->scroll().y();
  if (!_jump_key.isEmpty()) {
    // Within one pixel of the target the scroll still counts as the jump's own, and the chosen
    // section stays active. Anything further off comes from elsewhere: the jump is given up, so
    // _on_frame no longer pulls the page back, and the spy takes over.
    if (std::abs(value - _jump_value) <= 1) {
      _set_active(_jump_key);
      return;
    }
    _jump_key.clear();
    _jump_frames = 0;
  }
  // Picks the last section whose top lies above a line SPY_LINE below the upper edge, or the first
  // section when none does. With tops at 100, 600 and 1200, a line of 80 and a scroll of 550, the
  // limit is 630 and the second section is picked.
  QString key = _rail_keys.first();
  for (const QString& k : std::as_const(_rail_keys)) {
    if (section_top(k) < value + SPY_LINE) key = k;
  }
  const double most = _max_scroll();
  // The last section may be too short for its top ever to reach the line, so the end of the page,
  // within 4 pixels, picks it outright. The test for `most` keeps a page that doesn't scroll from
  // always showing the last section.
  if (most > 0 && value >= most - 4) key = _rail_keys.last();
  _set_active(key);
}

// Restyles the whole rail each time, so no button keeps the lit look from before. A key without a
// button lights none.
void CreditsScreen::_set_active(const QString& key) {
  active_section = key;
  for (auto it = _nav.cbegin(); it != _nav.cend(); ++it) {
    Button* b = it.value();
    const bool on = it.key() == key;
    if (on) {
      const StyleBox look = box(UiTokens::PICK_BG, UiTokens::GOLD, NAV_RADIUS);
      for (auto s : {Button::STATE_NORMAL, Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
        b->set_style(s, look);
    } else {
      b->set_style(Button::STATE_NORMAL, box(Qt::transparent, Qt::transparent, NAV_RADIUS));
      for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
        b->set_style(s, box(Qt::transparent, UiTokens::OUTLINE_BUTTON, NAV_RADIUS));
    }
    if (auto* name = b->find_as<Label>(QStringLiteral("Content/Name")))
      name->set_font_color(on ? UiTokens::TEXT_BRIGHT : UiTokens::TEXT_DIM);
    if (auto* count = b->find_as<Label>(QStringLiteral("Content/Count")))
      count->set_font_color(on ? UiTokens::GOLD : UiTokens::TEXT_ROUND);
  }
  // The call is put off, and by the time it runs the button or the rail may be gone; the guarded
  // pointers turn it into nothing then.
  QPointer<Button> lit = _nav.value(key);
  QPointer<ScrollContainer> rail = _rail_scroll;
  FrameClock::instance().defer_once(this, "rail_into_view", [lit, rail] {
    if (lit && rail) rail->ensure_control_visible(lit);
  });
}

void CreditsScreen::_on_link(const QString& url) {
  // Only secure web addresses leave the program; any other row is inert.
  if (url.startsWith(QStringLiteral("https://"))) emit link_clicked(url);
}

// ---- Licence folds --------------------------------------------------------------------------------------------

bool CreditsScreen::is_licence_open(const QString& key) const { return shown(_fold_bodies.value(key)); }

void CreditsScreen::toggle_licence(const QString& key) { set_licence_open(key, !is_licence_open(key)); }

void CreditsScreen::set_licence_open(const QString& key, bool on) {
  VBoxContainer* body = _fold_bodies.value(key);
  // An unknown key has no body and does nothing. An empty body means the text hasn't been made
  // yet, so it is filled on the first opening and kept when the fold shuts. _fill_licence adds its
  // frame even when a file can't be opened, so a failed read isn't tried again.
  if (!body) return;
  if (on && body->child_controls().isEmpty()) _fill_licence(key);
  body->set_visible(on);
  if (auto* mark = qobject_cast<Label*>(NodePath::find_descendant(_folds.value(key), QStringLiteral("Mark"))))
    mark->set_text(on ? OPEN_MARK : SHUT_MARK);
}

// The first three keys take their text from the notices; any other key is looked up in the
// LICENCES table and read from its file. The body must exist, which set_licence_open has checked,
// and it must be empty, or the text would appear twice.
void CreditsScreen::_fill_licence(const QString& key) {
  VBoxContainer* body = _fold_bodies.value(key);
  auto* margin = named(new MarginContainer(), QStringLiteral("Margin"));
  margin->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  margin->set_margins(0, 6, 0, 12);
  auto* panel = named(new PanelContainer(margin), QStringLiteral("Panel"));
  StyleBox look = StyleBox::flat(UiTokens::CREDITS_FOLD_BG, TESTER_RADIUS);
  look.set_content_margins(FOLD_TEXT_PAD_X, FOLD_TEXT_PAD_Y, FOLD_TEXT_PAD_X, FOLD_TEXT_PAD_Y);
  panel->set_style(look);
  auto* column = named(new VBoxContainer(panel), QStringLiteral("Column"));
  column->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  column->set_separation(FOLD_ENTRY_GAP);
  const LicenceNoticesView& data = notices();
  if (key == QLatin1String("engine")) {
    _add_text(column, data.engine_text());
  } else if (key == QLatin1String("components")) {
    for (const QVariant& c : data.components()) {
      const ComponentNoticeView component(c);
      QStringList texts;
      for (const QVariant& p : component.parts()) {
        const NoticePartView part(p);
        QStringList lines;
        for (const QString& holder : part.holders()) lines << QStringLiteral("© ") + holder;
        lines << QStringLiteral("Licence: ") + part.license();
        // Parts often share their holders and licence, so equal blocks are listed once per
        // component. Three parts of which two read the same give two blocks, in the order they
        // first appear.
        const QString text = lines.join(QLatin1Char('\n'));
        if (!texts.contains(text)) texts << text;
      }
      _add_entry(column, component.name(), texts.join(QStringLiteral("\n\n")));
    }
  } else if (key == QLatin1String("texts")) {
    const QVariantMap licenses = data.licenses();
    // A QVariantMap runs in key order, so the texts come out sorted by name whatever their order
    // in the file.
    for (auto it = licenses.cbegin(); it != licenses.cend(); ++it) _add_entry(column, it.key(), Rec::text(it.value()));
  } else {
    for (const Licence& l : LICENCES()) {
      if (l.key != key) continue;
      QFile f(l.file);
      if (f.open(QIODevice::ReadOnly)) _add_text(column, QString::fromUtf8(f.readAll()));
    }
  }
  body->add_child(margin);
}

void CreditsScreen::_add_entry(VBoxContainer* column, const QString& head, const QString& text) {
  auto* entry = named(new VBoxContainer(), QStringLiteral("Entry"));
  entry->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  entry->set_separation(6);
  Label* h = make_label(head, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), FOLD_HEAD_FONT, UiTokens::TEXT, true);
  h->setObjectName(QStringLiteral("Head"));
  entry->add_child(h);
  _add_text(entry, text);
  column->add_child(entry);
}

void CreditsScreen::_add_text(VBoxContainer* column, const QString& text) {
  // One label for each chunk, so a long licence isn't laid out as a single huge text. An empty
  // text has no chunks and adds no label.
  for (const QString& chunk : chunks(text)) {
    Label* label =
        make_label(chunk, UiTokens::body_font(UiTokens::FONT_BODY), FOLD_TEXT_FONT, UiTokens::TEXT_DIM, true);
    label->setObjectName(QStringLiteral("Text"));
    column->add_child(label);
  }
}

// ---- Focus and keys ----------------------------------------------------------------------------------------------

Control* CreditsScreen::first_focus() const {
  // The active section's button, so that the focus returns to where the page is; the back button
  // when there is no such button.
  Button* b = _nav.value(active_section);
  return b ? static_cast<Control*>(b) : _back;
}

void CreditsScreen::focus_first(bool show_ring) { give_focus(first_focus(), show_ring); }

QList<Control*> CreditsScreen::rail_controls() const {
  // The back button comes first, so a section button's index here is one more than its index in
  // _rail_keys. _filter_input relies on that shift.
  QList<Control*> out{_back};
  for (const QString& k : _rail_keys) out << _nav.value(k);
  return out;
}

QList<Control*> CreditsScreen::focus_controls() const { return rail_controls() + _stops; }

// Joins the rail and the stops into one ring for Tab and Shift+Tab. With 5 controls the one after
// index 4 is (4 + 1) % 5 = 0, and the one before index 0 is (0 - 1 + 5) % 5 = 4. The paths are
// worked out once, after building, so a control added later would need this to run again.
void CreditsScreen::_link_focus() {
  const QList<Control*> chain = focus_controls();
  const int n = int(chain.size());
  for (int i = 0; i < n; ++i) {
    Control* c = chain[i];
    c->set_focus_next(path_between(c, chain[(i + 1) % n]));
    c->set_focus_previous(path_between(c, chain[(i - 1 + n) % n]));
    // The screen moves the focus by arrow itself; the platform's arrow
    // navigation always stays put.
    for (Side side : {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM}) c->set_focus_neighbor(side, QStringLiteral("."));
  }
}

Control* CreditsScreen::_focused() const {
  // Null also when the focused item isn't a Control, such as a plain graphics item.
  if (!scene() || !scene()->focusItem()) return nullptr;
  return qobject_cast<Control*>(scene()->focusItem()->toGraphicsObject());
}

Control* CreditsScreen::_stop_for(const QString& key) const {
  if (_stops.isEmpty()) return nullptr;
  // Finds the first stop at or below the section's top, with one pixel of slack for rounding. A
  // section without stops, such as a grid, thus leads to the next stop further down, and when
  // there is none below, to the last one. This relies on _stops running from top to bottom.
  const double top = section_top(key) - 1;
  for (Control* stop : _stops) {
    if (_page_top(stop) >= top) return stop;
  }
  return _stops.last();
}

bool CreditsScreen::_in_view(Control* stop) const {
  // True only when the stop fits in the visible part from top to bottom; a stop taller than the
  // page is never in view.
  const double y = _page_top(stop) - _page->scroll().y();
  return y >= 0 && y + stop->size().height() <= _page->size().height();
}

bool CreditsScreen::_on_scene_event(QEvent* event) {
  // A hidden screen lets each event pass. An event that is taken is also accepted, so both the
  // return value and the event say so.
  if (!isVisible()) return false;
  const bool taken = _filter_input(event);
  if (taken) event->accept();
  return taken;
}

bool CreditsScreen::_filter_input(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  Control* focus = _focused();
  if (key->key() == Qt::Key_Escape) {
    // Escape belongs to this screen when the focus is inside it or nowhere; with the focus
    // elsewhere it is left to others. Repeats from a held key are taken without a signal, so one
    // press asks to go back once.
    if (focus && !isAncestorOf(focus)) return false;
    if (!key->isAutoRepeat()) emit back_requested();
    return true;
  }
  const int k = key->key();
  if (k != Qt::Key_Up && k != Qt::Key_Down && k != Qt::Key_Left && k != Qt::Key_Right) return false;
  if (!focus || !isAncestorOf(focus)) return false;
  const QList<Control*> rail = rail_controls();
  const int at_rail = int(rail.indexOf(focus));
  if (at_rail >= 0) {
    if (k == Qt::Key_Up || k == Qt::Key_Down) {
      // The ends are firm here, unlike with Tab: Up on the back button stays there. Giving the
      // focus to a section's button also scrolls the page, through the focus_entered handler in
      // _make_nav.
      const int next = std::clamp(at_rail + (k == Qt::Key_Down ? 1 : -1), 0, int(rail.size()) - 1);
      give_focus(rail[next], true);
    } else if (k == Qt::Key_Right) {
      // From the back button, Right enters the section that is active now. Otherwise it enters the
      // one whose button has the focus, at at_rail - 1 because the back button holds index 0.
      const QString section = focus == _back ? active_section : _rail_keys.value(at_rail - 1);
      if (Control* stop = _stop_for(section)) give_focus(stop, true);
    }
    return true;
  }
  const int at_stop = int(_stops.indexOf(focus));
  if (at_stop >= 0) {
    if (k == Qt::Key_Left) {
      give_focus(first_focus(), true);
    } else if (k == Qt::Key_Up || k == Qt::Key_Down) {
      const int step = k == Qt::Key_Down ? 1 : -1;
      // Past either end value() gives null. Then, or when the next stop isn't fully in view, the
      // page scrolls by one step and the focus stays; further presses scroll on until the stop
      // comes into view and takes the focus. Text between two stops can be read this way without
      // being skipped.
      Control* next = _stops.value(at_stop + step);
      if (next && _in_view(next))
        give_focus(next, true);
      else
        _page->set_scroll(_page->scroll() + QPointF(0, step * SCROLL_STEP));
    }
  }
  // Arrow keys are taken even when nothing moves, so they don't go on to other handlers while the
  // focus is in this screen.
  return true;
}

// ---- Layout --------------------------------------------------------------------------------------------------------

double CreditsScreen::window_height() const {
  // An override above 0 takes the place of the real window height; without a viewport the height
  // is 0.
  if (window_height_override > 0) return window_height_override;
  if (Viewport* view = Viewport::of(this)) return view->window()->height();
  return 0;
}

void CreditsScreen::_apply_layout() {
  // Resize signals can come before there is a usable size, and fitting to a height of 0 would make
  // no sense. _set_phone runs only on a change of mode, but _fit_page runs each time, after it,
  // because it reads `phone` to choose its paddings.
  if (!_built || size().height() <= 0) return;
  const bool on = UiTokens::fit_phone_frame(_frame, size(), window_height());
  if (on != phone) _set_phone(on);
  _fit_page();
}

void CreditsScreen::_set_phone(bool on) {
  // Sizes are set for both directions here, so going back from phone mode restores what
  // _build_header and _make_nav set at first.
  phone = on;
  const int crest = on ? CREST_SIZE_PHONE : CREST_SIZE;
  _crest->set_custom_minimum_size(QSizeF(crest, crest));
  const int name = on ? NAME_FONT_PHONE : NAME_FONT;
  UiTokens::set_font(_name, name);
  _name->set_shadow(UiTokens::GOLD_EDGE, QPointF(0, std::max(1.0, std::round(0.08 * name))));
  for (Button* b : std::as_const(_nav)) b->set_custom_minimum_size(QSizeF(0, on ? UiTokens::PHONE_TOUCH : NAV_HEIGHT));
}

void CreditsScreen::_fit_page() {
  if (!_page || !_pad) return;
  // The paddings are listed as top, right, bottom, left. The right margin takes up what is left
  // beyond CONTENT_MAX: with a width of 1400, side paddings of 40 and a maximum of 1000 it is 360
  // and the column is 1000 wide. At a width of 900 the rest is negative, so the padding of 40
  // holds and the column is 820.
  const int* pad = phone ? PAD_PHONE : PAD;
  const double width = _page->size().width();
  const double right = std::max<double>(pad[1], width - pad[3] - CONTENT_MAX);
  _pad->set_margins(pad[3], pad[0], right, pad[2]);
  const double inner = std::min<double>(width - pad[1] - pad[3], CONTENT_MAX);
  const int least = phone ? TESTER_MIN_PHONE : TESTER_MIN;
  // There is one gap fewer than there are columns, so a gap is added to the width before dividing.
  // With 1000 to fill, cells of at least 200 and gaps of 10, 1010 / 210 gives 4; a fifth column
  // would need 1040. A page narrower than one cell still gets one column.
  const int columns = std::max(1, int(std::floor((inner + TESTER_GAP) / (least + TESTER_GAP))));
  for (GridContainer* g : std::as_const(_grids)) g->set_columns(columns);
}

// ---- Inspection
// ------------------------------------------------------------------------------------------------------

QString CreditsScreen::nav_count(const QString& key) const {
  Button* b = _nav.value(key);
  auto* count = b ? b->find_as<Label>(QStringLiteral("Content/Count")) : nullptr;
  return count ? count->text() : QString();
}

QString CreditsScreen::section_title(const QString& key) const {
  Control* block = _blocks.value(key);
  auto* t = block ? block->find_as<Label>(QStringLiteral("Head/Line/Title")) : nullptr;
  return t ? t->text() : QString();
}

QStringList CreditsScreen::row_names(const QString& key) const {
  QStringList out;
  for (Control* row : _rows.value(key)) {
    auto* name = qobject_cast<Label*>(NodePath::find_descendant(row, QStringLiteral("Name")));
    // A row without a name label still adds an empty entry, so that positions here match those in
    // _rows; row_control depends on it.
    out << (name ? name->text() : QString());
  }
  return out;
}

Control* CreditsScreen::row_control(const QString& key, const QString& name) const {
  const QStringList names = row_names(key);
  // Where two rows share a name, the first is returned; an unknown key or name gives null.
  const int i = int(names.indexOf(name));
  return i >= 0 ? _rows.value(key).value(i) : nullptr;
}

QString CreditsScreen::licence_text(const QString& key) const {
  if (!is_licence_open(key)) return {};
  QStringList texts;
  QList<Control*> level{_fold_bodies.value(key)};
  // Walks the fold's controls level by level and gathers each label's text. The head and texts of
  // the entries lie at the same depth, so they come out in the order they are shown. A shut fold
  // gives an empty string even if it was filled before.
  while (!level.isEmpty()) {
    QList<Control*> next;
    for (Control* c : std::as_const(level)) {
      if (auto* l = qobject_cast<Label*>(c)) texts << l->text();
      next << c->child_controls();
    }
    level = next;
  }
  return texts.join(QLatin1Char('\n'));
}
