/*
 * Builds the controls for a list of news blocks and keeps their pictures fitted to the column. New
 * blocks or a new base font cause a full rebuild, which discards the old controls, makes new ones,
 * places them in groups and then starts the picture loads. Loads may finish much later, so each
 * carries the generation it was started in and gives up if a rebuild has happened since. Loaded
 * pictures are remembered and fitted again at each resize. The feed has to be set before the
 * blocks are shown, or they are built without pictures.
 */
#include "news/NewsBodyView.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "engine/Label.h"
#include "engine/RichText.h"
#include "engine/TextureRect.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "news/NewsBlockView.h"
#include "news/NewsBody.h"
#include "news/NewsFeed.h"

namespace {

// Halves round away from zero, so 10.5 gives 11.
int round_px(double v) { return int(std::lround(v)); }

QString hex6(const QColor& c) { return c.name(QColor::HexRgb).toLower(); }

// A picture frame whose children are clipped to the rounded inside of its
// border, so a picture's corners never cover the frame's curve.
class ImageFrame final : public PanelContainer {
public:
  ImageFrame() = default;
  QPainterPath shape() const override {
    QPainterPath path;
    const qreal inset = NewsBodyView::IMAGE_BORDER;
    // The corner radius shrinks with the inset, 8 - 2 = 6, so the clip follows the inner edge of
    // the border at an even distance.
    path.addRoundedRect(rect().adjusted(inset, inset, -inset, -inset), NewsBodyView::IMAGE_RADIUS - inset,
                        NewsBodyView::IMAGE_RADIUS - inset);
    return path;
  }
};

}  // namespace

// The keys are in capitals because heading_ink() trims and upper-cases the text before it looks
// here.
const QMap<QString, QColor>& NewsBodyView::HEADING_INKS() {
  static const QMap<QString, QColor> inks = {{QStringLiteral("ADDED"), UiTokens::OK_MENU_TEXT},
                                             {QStringLiteral("CHANGED"), UiTokens::BLUE_TEXT},
                                             {QStringLiteral("FIXED"), UiTokens::GOLD_ID}};
  return inks;
}

NewsBodyView::NewsBodyView(QGraphicsItem* parent) : VBoxContainer(parent) {
  set_mouse_filter(MOUSE_FILTER_PASS);
  // The height of a picture depends on the width of the view, so a resize has to fit the pictures
  // again.
  connect(this, &Control::resized, this, &NewsBodyView::_fit_images);
}

NewsBodyView::~NewsBodyView() = default;

// Sizes are fixed when the controls are built, so a new base font takes effect through a rebuild
// from the stored blocks. Values below 1 are raised to 1.
void NewsBodyView::set_base_font(int size) {
  _base_font = qMax(1, size);
  _rebuild();
}

// Does not rebuild: blocks already on show keep the pictures, or the lack of them, that they were
// built with.
void NewsBodyView::set_feed(NewsFeed* feed) { _feed = feed; }

void NewsBodyView::show_html(const QString& html) { show_blocks(NewsBody::blocks(html)); }

void NewsBodyView::show_blocks(const QVariantList& blocks) {
  _blocks = blocks;
  _rebuild();
}

QSizeF NewsBodyView::minimum_size() const { return {0, VBoxContainer::minimum_size().height()}; }

// With a base font of 15, PARA_EM gives 1.45 * 15 = 21.75, rounded to 22, before
// UiTokens::font_px() is applied.
int NewsBodyView::em_px(double em) const { return UiTokens::font_px(qMax(1, round_px(em * _base_font))); }

int NewsBodyView::_scaled_base() const { return UiTokens::font_px(_base_font); }

QColor NewsBodyView::heading_ink(const QString& text) {
  return HEADING_INKS().value(text.trimmed().toUpper(), INK_HEADING);
}

const QFont& NewsBodyView::italic_font() {
  static const QFont font = UiTokens::body_font(UiTokens::FONT_BODY);
  return font;
}

const QFont& NewsBodyView::bold_italic_font() {
  static const QFont font = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  return font;
}

// Keeps one font per spacing, as the letter spacing is part of the QFont and differs with the
// heading size.
const QFont& NewsBodyView::heading_font(int spacing) {
  static QHash<int, QFont> fonts;
  auto it = fonts.find(spacing);
  if (it == fonts.end()) {
    QFont f = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    it = fonts.insert(spacing, f);
  }
  return it.value();
}

// Wraps each bold and link tag in a colour tag, so "[b]x[/b]" gains a [color] before it and a
// [/color] after it. Plain replacement works on the parser's output because a "[b]" typed in the
// article arrives as "[lb]b]" and does not match.
QString NewsBodyView::_styled(const QString& bbcode) {
  QString s = bbcode;
  const QString bold = QStringLiteral("[color=%1]").arg(hex6(INK_BOLD));
  const QString link = QStringLiteral("[color=%1]").arg(hex6(INK_LINK));
  s.replace(QStringLiteral("[b]"), bold + QStringLiteral("[b]"));
  s.replace(QStringLiteral("[/b]"), QStringLiteral("[/b][/color]"));
  s.replace(QStringLiteral("[url="), link + QStringLiteral("[url="));
  s.replace(QStringLiteral("[/url]"), QStringLiteral("[/url][/color]"));
  return s;
}

// ---- Building -------------------------------------------------------------------------

void NewsBodyView::_rebuild() {
  // Makes picture loads that are still under way give up when they resume.
  ++_generation;
  _images.clear();
  // One layout for the whole body, however many blocks it has.
  hold_layout();
  for (Control* child : child_controls()) {
    remove_child(child);
    // Deletion waits for the event loop, so a rebuild started from a signal of one of these
    // controls does not destroy it in the middle of its own call.
    child->deleteLater();
  }
  const int gap = round_px(BLOCK_GAP_EM * _scaled_base());
  set_separation(gap);
  // The blocks first, outside the body; pictures start loading only once
  // their frames are in place.
  QList<Control*> made;
  QList<std::pair<PanelContainer*, QString>> pictures;
  for (const QVariant& b : std::as_const(_blocks)) {
    // Anything that is not a block reads as one of no type and is skipped.
    const NewsBlockView block(b);
    const QString type = block.type();
    if (type == NewsBlockView::PARAGRAPH) {
      made << _rich(block.bbcode(), PARA_LINE);
    } else if (type == NewsBlockView::HEADING) {
      made << _heading(block.plain_text());
    } else if (type == NewsBlockView::ITEM) {
      made << _item(block);
    } else if (type == NewsBlockView::PICTURE) {
      // Without a feed there is no frame, and the picture is left out altogether.
      if (PanelContainer* frame = _image(block.alt())) {
        made << frame;
        pictures.append({frame, block.src()});
      }
    }
  }
  // The runs join the body while they are empty (see the class comment).
  QList<VBoxContainer*> groups;
  // Makes one group for each started run of 64: 130 blocks give three groups, holding 64, 64 and
  // 2.
  for (qsizetype first = 0; first < made.size(); first += GROUP_BLOCKS) {
    auto* group = new VBoxContainer();
    group->set_separation(gap);
    group->hold_layout();
    add_child(group);
    groups << group;
  }
  for (qsizetype i = 0; i < made.size(); ++i) groups[i / GROUP_BLOCKS]->add_child(made[i]);
  for (VBoxContainer* group : std::as_const(groups)) {
    // A run of pictures alone shows once one of them has come (_load_image):
    // until then it must not take a gap in the body.
    const QList<Control*> run = group->child_controls();
    // Visibility is asked relative to the group, so the answer does not depend on whether the body
    // itself is on show.
    group->set_visible(std::any_of(run.begin(), run.end(), [group](Control* c) { return c->isVisibleTo(group); }));
    group->release_layout();
  }
  for (const auto& [frame, src] : std::as_const(pictures)) {
    _load_image(src, qobject_cast<TextureRect*>(frame->child_controls().value(0)), frame, _generation);
  }
  release_layout();
}

// Flattens the groups again. Frames whose picture has not arrived are in the list too, though
// hidden.
QList<Control*> NewsBodyView::blocks() const {
  QList<Control*> out;
  for (Control* group : child_controls()) out << group->child_controls();
  return out;
}

// Serves both paragraphs and item texts, which differ in their line height.
RichText* NewsBodyView::_rich(const QString& bbcode, double line) {
  const int size = em_px(PARA_EM);
  auto* rich = new RichText();
  rich->set_h_size_flags(SIZE_EXPAND_FILL);
  rich->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY));
  rich->set_bold_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
  rich->set_italic_font(italic_font());
  rich->set_bold_italic_font(bold_italic_font());
  rich->set_slant(ITALIC_SLANT);
  rich->set_font_size(size);
  rich->set_default_color(INK_BODY);
  QFont natural(UiTokens::body_font(UiTokens::FONT_BODY));
  natural.setPixelSize(size);
  // The line height is a multiple of the font size, and the label gets what the font's own height
  // leaves of it. At size 22 and 1.5 the goal is 33, so a face 26 high gets 7 extra. A taller face
  // gets 0, never a negative spacing.
  rich->set_line_spacing(qMax(0, round_px(line * size - QFontMetricsF(natural).height())));
  rich->set_text(_styled(bbcode));
  // Last, so the text is laid out once, with everything above in place.
  rich->set_fit_content(true);
  connect(rich, &RichText::meta_clicked, this, &NewsBodyView::_on_meta);
  return rich;
}

// Takes the plain text, since a Label is used here and not a RichText, so bold or links inside a
// heading do not show. The space above is a margin of the box, on top of the gap between blocks.
Control* NewsBodyView::_heading(const QString& text) {
  const int size = em_px(HEADING_EM);
  auto* box = new MarginContainer();
  box->set_margins(0, round_px(HEADING_TOP_EM * size), 0, 0);
  auto* label = new Label(text.toUpper());
  label->set_autowrap(Label::AUTOWRAP_WORD_SMART);
  label->set_text_font(heading_font(round_px(HEADING_SPACING_EM * size)));
  label->set_font_size(size);
  label->set_font_color(heading_ink(text));
  box->add_child(label);
  return box;
}

Control* NewsBodyView::_item(const NewsBlockView& block) {
  const int size = em_px(PARA_EM);
  auto* row = new HBoxContainer();
  row->set_separation(round_px(BULLET_GAP_EM * size));
  const int depth = int(block.depth());
  // The outermost depth is 1 and gets no indent. Each further level adds PARA_EM times the scaled
  // base, which is 22 pixels for a scaled base of 15.
  const int indent = round_px((depth - 1) * PARA_EM * _scaled_base());
  if (indent > 0) {
    auto* pad = new Control();
    pad->set_custom_minimum_size(QSizeF(indent, 0));
    pad->set_mouse_filter(MOUSE_FILTER_IGNORE);
    row->add_child(pad);
  }
  const qint64 number = block.number();
  const bool cont = block.cont();
  QString mark;
  // A continued item has no mark, so an item split by a picture or a nested list does not show its
  // bullet twice.
  if (!cont) mark = number > 0 ? QString::number(number) + QLatin1Char('.') : QStringLiteral("•");
  const QFont& body = UiTokens::body_font(UiTokens::FONT_BODY);
  auto* label = new Label(mark);
  label->set_text_font(body);
  label->set_font_size(size);
  label->set_font_color(INK_BULLET);
  label->set_vertical_alignment(Label::ALIGN_TOP);
  label->set_v_size_flags(SIZE_SHRINK_BEGIN);
  QFont sized(body);
  sized.setPixelSize(size);
  // Numbered items reserve room for two digits, so that the text of "9." and "10." starts at about
  // the same place.
  const int width = UiTokens::text_width(number > 0 ? QStringLiteral("00.") : QStringLiteral("•"), body, size);
  label->set_custom_minimum_size(QSizeF(width, std::ceil(QFontMetricsF(sized).height())));
  row->add_child(label);
  row->add_child(_rich(block.bbcode(), ITEM_LINE));
  return row;
}

// The frame starts hidden and takes its place only when _load_image() has a picture for it, so a
// failed load leaves no empty box.
PanelContainer* NewsBodyView::_image(const QString& alt) {
  if (!_feed) return nullptr;
  auto* frame = new ImageFrame();
  frame->set_visible(false);
  frame->set_tooltip_text(alt);
  frame->set_h_size_flags(SIZE_SHRINK_BEGIN);
  frame->set_clip_contents(true);
  StyleBox style;
  style.bg_color = UiTokens::BG_WELL;
  style.set_border(IMAGE_BORDER, IMAGE_EDGE);
  style.set_radius(IMAGE_RADIUS);
  // The margin equals the border, which puts the picture inside the border and not over it.
  style.set_content_margins_all(IMAGE_BORDER);
  frame->set_style(style);
  auto* picture = new TextureRect();
  // The picture's own pixel size must not set the layout; _fit_images() gives it a minimum size
  // instead.
  picture->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  picture->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
  picture->set_nearest(false);
  frame->add_child(picture);
  return frame;
}

// The parameters are taken by value because the coroutine outlives the call that starts it, and
// references to the caller's variables would dangle after the first wait.
QCoro::Task<> NewsBodyView::_load_image(QString src, QPointer<TextureRect> picture, QPointer<PanelContainer> frame,
                                        int generation) {
  // Tells after the wait whether the view still exists. It has to be tested before _generation,
  // which is a member of the view.
  QPointer<NewsBodyView> self(this);
  QPointer<NewsFeed> feed = _feed;
  if (!feed) co_return;
  const QImage image = co_await feed->image(src);
  // A rebuild since the request started means these controls are gone or
  // belong to another post. A feed freed meanwhile answers a null picture (its
  // QPointer still reads non-null while it is being freed).
  if (!self || !feed || generation != _generation || !picture || !frame || image.isNull()) co_return;
  picture->set_texture(QPixmap::fromImage(image));
  // Recorded before _fit_images() runs below, as that sizes just the pictures in this list.
  _images.append({frame, picture, image.size()});
  frame->set_visible(true);
  // The group may have been hidden for holding nothing but pictures still to come.
  if (Control* group = frame->parent_control(); group && group != this) group->set_visible(true);
  _fit_images();
}

void NewsBodyView::_fit_images() {
  // The 4 is the border of 2 on both sides of the frame.
  const double column = size().width() - 4;
  for (const Loaded& loaded : std::as_const(_images)) {
    if (!loaded.picture) continue;
    const double natural_w = loaded.natural.width();
    // Before the first layout the view has no width and column is negative, so the picture's own
    // width serves until a resize arrives.
    const double width = column > 0 ? column : natural_w;
    // Nearest-pixel drawing is used just for pictures that are enlarged.
    loaded.picture->set_nearest(width > natural_w);
    // Keeps the proportions: an 800 by 400 picture in a column of 400 gets a height of 400 * 400 /
    // 800 = 200. The lower limit of 1 avoids a division by zero.
    const double height = width * loaded.natural.height() / qMax(1.0, natural_w);
    loaded.picture->set_custom_minimum_size(QSizeF(std::round(width), std::round(height)));
  }
}

// The address is checked again here because show_blocks() also accepts blocks that did not come
// from the parser.
void NewsBodyView::_on_meta(const QString& address) {
  if (NewsBody::is_https(address)) emit link_clicked(address);
}
