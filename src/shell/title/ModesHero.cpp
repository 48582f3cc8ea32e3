/*
 * Builds and fills a banner card from stacked children: clipped art, a translucent veil, the
 * padded content row and an outline on top. The tree is built once, either on entering the scene
 * or on the first setter call, whichever comes first. The setters then push texts, pictures and
 * colours into the children kept from that build. Sizes go through one helper that picks the
 * desktop or phone figure, so the arrangement has to be chosen before anything triggers the build.
 */
#include "shell/title/ModesHero.h"

#include <QPainter>
#include <QPainterPath>

#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "shell/title/Diamond.h"
#include "shell/title/TitleScreen.h"

namespace {

// The hero art, covering the card (cropped, aspect kept, nearest-neighbour)
// and clipped to its rounded shape.
class HeroClip : public Control {
public:
  // The object name tells this child apart from the hidden "Art" rectangle parented to it.
  explicit HeroClip(QGraphicsItem* parent = nullptr) : Control(parent) {
    setObjectName(QStringLiteral("Clip"));
    set_mouse_filter(MOUSE_FILTER_IGNORE);
  }
  double radius = 16;
  QPixmap art;
  QRectF art_rect() const {
    // Also keeps the divisions below away from a zero art width or height.
    if (art.isNull() || size().isEmpty()) return {};
    // The larger ratio covers both directions; the smaller would leave bars. A 400x100 card with
    // 200x100 art gives max(2, 1) = 2, so the art is shown at 400x200 and placed at (0, -50),
    // losing 50 from top and bottom.
    const double scale = qMax(size().width() / art.width(), size().height() / art.height());
    const QSizeF shown(art.width() * scale, art.height() * scale);
    return QRectF(QPointF((size().width() - shown.width()) / 2, (size().height() - shown.height()) / 2), shown);
  }
  void draw(QPainter* painter) override {
    if (art.isNull()) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath clip;
    clip.addRoundedRect(rect(), radius, radius);
    painter->setClipPath(clip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawPixmap(art_rect(), art, QRectF(art.rect()));
    painter->restore();
  }
};

// An unfilled rounded frame.
class RoundFrame : public Control {
public:
  explicit RoundFrame(QGraphicsItem* parent = nullptr) : Control(parent) { set_mouse_filter(MOUSE_FILTER_IGNORE); }
  double radius = 12;
  double width = 3;
  QColor color = UiTokens::GOLD;
  void draw(QPainter* painter) override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(tinted(color), width));
    painter->setBrush(Qt::NoBrush);
    const double h = width / 2;
    // A pen is centred on its path, so the path moves in by half the width to keep the stroke
    // inside the control. The radius shrinks equally: radius 12 and width 4 give a path radius of
    // 10 and an outer edge of 12. The clamp stops a thick line from making it negative.
    painter->drawRoundedRect(rect().adjusted(h, h, -h, -h), qMax(0.0, radius - h), qMax(0.0, radius - h));
    painter->restore();
  }
};

}  // namespace

ModesHero::ModesHero(QGraphicsItem* parent) : PanelContainer(parent), _ring(UiTokens::GOLD) {
  setObjectName(QStringLiteral("Hero"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

// Entering the scene again keeps the existing children and what the setters put in them.
void ModesHero::entered_scene() {
  if (!_built) _build();
}

// Phone figures are scaled by 585/430 and rounded: 12 becomes 16.33, then 16. Desktop figures are
// used as given, cut to whole numbers.
int ModesHero::_m(double desktop, double mock) const { return phone ? qRound(mock * PHONE_K) : int(desktop); }

void ModesHero::_build() {
  _built = true;
  const double radius = _m(16, 12);
  const double border = _m(3, 2);
  set_style(StyleBox::flat(UiTokens::TV_HERO_BG, radius));

  // Siblings paint in the order they are created, so clip, wash, pad and edge must stay in this
  // sequence for the veil to dim the art but not the words.
  auto* clip = new HeroClip(this);
  clip->radius = radius;
  _clip = clip;
  _art = new TextureRect(clip);
  _art->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  _art->setObjectName(QStringLiteral("Art"));
  _art->set_visible(false);  // the clip draws the picture itself, rounded

  auto* wash = new Panel(this);
  wash->setObjectName(QStringLiteral("Wash"));
  QColor veil = UiTokens::TV_HERO_BG;
  // The veil takes the remaining share: 1 - 0.35 = 0.65 opaque, which lets 35% of the art through.
  veil.setAlphaF(1.0 - ART_ALPHA);
  wash->set_style(StyleBox::flat(veil, radius));
  _wash = wash;

  auto* pad = new MarginContainer(this);
  pad->setObjectName(QStringLiteral("Pad"));
  // The border width is added on each side so that the content clears the outline drawn over the
  // card's rim.
  pad->set_margins(_m(16, 5) + border, _m(16, 5) + border, _m(16, 12) + border, _m(16, 5) + border);
  auto* content = new HBoxContainer(pad);
  content->setObjectName(QStringLiteral("Content"));
  content->set_separation(_m(16, 12));

  const int side = _m(96, 54);
  auto* portrait = new Panel(content);
  portrait->setObjectName(QStringLiteral("Portrait"));
  portrait->set_custom_minimum_size(QSizeF(side, side));
  portrait->set_v_size_flags(SIZE_SHRINK_CENTER);
  portrait->set_style(StyleBox::flat(UiTokens::TV_WELL_BLUE, _m(12, 8)));
  portrait->set_clip_contents(true);
  _portrait = portrait;
  _portrait_art = new TextureRect(portrait);
  _portrait_art->setObjectName(QStringLiteral("Art"));
  _portrait_art->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  _portrait_art->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
  _portrait_art->set_nearest(true);
  const int inset = _m(4, 3);
  _portrait_art->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _portrait_art->set_offsets(inset, inset, -inset, -inset);
  auto* ring = new RoundFrame(portrait);
  ring->setObjectName(QStringLiteral("Ring"));
  ring->radius = _m(12, 8);
  ring->width = _m(4, 3);
  ring->color = _ring;
  ring->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _ring_frame = ring;

  auto* words = new VBoxContainer(content);
  words->setObjectName(QStringLiteral("Words"));
  words->set_separation(_m(6, 3));
  words->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  words->set_h_size_flags(SIZE_EXPAND_FILL);
  QFont eyebrow_font = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  eyebrow_font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
  // The ring colour is only a starting value here; set_words replaces it, and a later set_portrait
  // does not touch the eyebrow.
  _eyebrow = TitleScreen::_label(QString(), eyebrow_font, _m(15, 12), _ring);
  _eyebrow->setObjectName(QStringLiteral("Eyebrow"));
  _name = TitleScreen::_label(QString(), UiTokens::display_font(400), _m(36, 22), UiTokens::TEXT);
  _name->setObjectName(QStringLiteral("Name"));
  _sub = TitleScreen::_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY), 16, UiTokens::TEXT_SOFT);
  _sub->setObjectName(QStringLiteral("Sub"));
  // Created without a parent because its place depends on the arrangement; both branches below
  // must add it to the tree.
  auto* pips = new HBoxContainer();
  pips->setObjectName(QStringLiteral("Pips"));
  pips->set_separation(_m(14, 8));
  pips->set_visible(false);
  _pips = pips;
  // Desktop stacks eyebrow, name, wrapped sub line and pips in one column. Phone puts the name
  // above the eyebrow and the pips beside the words. The sub line is hidden there but still added,
  // so set_words can fill it in either arrangement. Only desktop sets _pip_pad, so it stays null
  // on phone.
  if (!phone) {
    words->add_child(_eyebrow);
    words->add_child(_name);
    _sub->set_autowrap(Label::AUTOWRAP_WORD);
    _sub->set_custom_minimum_size(QSizeF(260, 0));
    words->add_child(_sub);
    auto* pip_pad = new MarginContainer(words);
    pip_pad->setObjectName(QStringLiteral("PipPad"));
    pip_pad->set_margins(3, 4, 0, 0);
    pip_pad->add_child(pips);
    pip_pad->set_visible(false);
    _pip_pad = pip_pad;
  } else {
    words->add_child(_name);
    words->add_child(_eyebrow);
    _sub->set_visible(false);
    words->add_child(_sub);
    pips->set_v_size_flags(SIZE_SHRINK_CENTER);
    content->add_child(pips);
  }

  auto* edge = new RoundFrame(this);
  edge->setObjectName(QStringLiteral("Edge"));
  edge->radius = radius;
  edge->width = border;
  edge->color = UiTokens::GOLD_EDGE;
}

void ModesHero::set_words(const QString& eyebrow, const QString& title, const QString& sub, const QColor& eyebrow_color,
                          const QPixmap& art) {
  // Callers may fill the card before it enters a scene, so the labels must be made first.
  if (!_built) _build();
  _eyebrow->set_text(eyebrow);
  _eyebrow->set_font_color(eyebrow_color);
  _name->set_text(title);
  _sub->set_text(sub);
  // The cast holds because _build stores nothing but a HeroClip in _clip. The art is a plain
  // field, so changing it needs the explicit redraw below.
  static_cast<HeroClip*>(_clip)->art = art;
  _art->set_texture(art);
  _clip->queue_redraw();
}

void ModesHero::set_portrait(const QPixmap& texture, bool flip, const QColor& ring, const QColor& well) {
  if (!_built) _build();
  _ring = ring;
  _portrait_art->set_texture(texture);
  _portrait_art->set_flip_h(flip);
  // The style is replaced whole, so the corner radius must repeat the one from _build: 12 on
  // desktop, 11 on phone. It is worked out from phone again, which is why that flag must not
  // change after the build.
  static_cast<Panel*>(_portrait)->set_style(StyleBox::flat(well, _m(12, 8)));
  static_cast<RoundFrame*>(_ring_frame)->color = ring;
  _ring_frame->queue_redraw();
}

// Replaces the whole row of pips. Each inner list becomes its own tight row, with the wider gap
// between rows: {won, next}, {open} gives two rows holding two diamonds and one. An empty outer
// list hides the area.
void ModesHero::set_pips(const QList<QStringList>& groups) {
  if (!_built) _build();
  _groups = groups;
  // The old rows go at once, taking their diamonds with them, so pointers to earlier pips must not
  // be kept across calls.
  for (Control* old : _pips->child_controls()) delete old;
  const bool any = !groups.isEmpty();
  _pips->set_visible(any);
  if (_pip_pad) _pip_pad->set_visible(any);
  for (const QStringList& group : groups) {
    auto* row = new HBoxContainer(_pips);
    row->set_separation(_m(6, 3));
    for (const QString& state : group) {
      auto* pip = new Diamond(row);
      pip->setObjectName(QStringLiteral("Vad"));
      pip->setProperty("state", state);
      const int side = _m(15, 12);
      pip->set_custom_minimum_size(QSizeF(side, side));
      pip->set_v_size_flags(SIZE_SHRINK_CENTER);
      pip->border = 2;
      // Won and next are both lit and differ by colour. Any other string, not just VAD_OPEN, gives
      // an unlit pip.
      pip->lit = state == VAD_WON || state == VAD_NEXT;
      pip->color = state == VAD_WON ? UiTokens::OK_MENU_TEXT : UiTokens::GOLD;
      // The card's art shows through behind the pips: an open pip is a light
      // outline on a dark well, or it would vanish into the picture.
      pip->edge = UiTokens::TEXT_DIM;
      pip->well = UiTokens::TV_INK;
    }
  }
}

// Before the build there is no label to ask, so the answer is an empty string; art_rect likewise
// gives an empty rectangle.
QString ModesHero::name_text() const { return _name ? _name->text() : QString(); }
QRectF ModesHero::art_rect() const { return _clip ? static_cast<HeroClip*>(_clip)->art_rect() : QRectF(); }
