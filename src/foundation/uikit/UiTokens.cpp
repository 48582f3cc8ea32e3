/*
 * Supplies the interface's fonts, team colours, text measuring, phone checks and panel looks, and
 * keeps live text in step with the text-size setting. Faces are registered on first use and held
 * in one shared cache, from which the font accessors hand out references. Sizes are given as bases
 * at 100 %: set_font and set_number_font store the base on the control and apply the scaled size.
 * refont later walks the tree and computes each size again from its stored base, so repeated
 * changes do not add up. A control sized by hand joins that scheme through adopt_fonts.
 */
#include "foundation/uikit/UiTokens.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPointer>

#include <cmath>
#include <map>

#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/Control.h"
#include "engine/Label.h"
#include "engine/ResourceCache.h"
#include "engine/Theme.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/Durations.h"

namespace {

struct Palette {
  QHash<QString, QColor> blue;
  QHash<QString, QColor> red;
};

// Both palettes are built once, on the first call. They carry the same keys, so a key that works
// for one team works for the other; a new key belongs in both.
const Palette& team_tokens() {
  static const Palette p = [] {
    Palette t;
    t.blue = {
        {"c", UiTokens::BLUE},
        {"panel", QColor(0x13, 0x20, 0x43)},
        {"edge", QColor(0x2f, 0x5a, 0x96)},
        {"dark", QColor(0x1d, 0x4f, 0x8a)},
        {"deep", QColor(0x16, 0x30, 0x5a)},
        {"light", UiTokens::BLUE_TEXT},
        {"pale", QColor(0xe8, 0xf3, 0xff)},
        {"av_bg", QColor(0x1d, 0x3a, 0x66)},
        {"card_line", QColor(0x2c, 0x3f, 0x6e)},
        {"card_bg", QColor(0x16, 0x1d, 0x3a)},
        {"mute", QColor(0x8a, 0xa6, 0xcc)},
    };
    t.red = {
        {"c", UiTokens::RED},
        {"panel", QColor(0x24, 0x14, 0x1c)},
        {"edge", QColor(0x7a, 0x35, 0x30)},
        {"dark", UiTokens::RED_DEEP},
        {"deep", QColor(0x2e, 0x18, 0x20)},
        {"light", UiTokens::RED_TEXT},
        {"pale", QColor(0xff, 0xf0, 0xee)},
        {"av_bg", UiTokens::BG_ART_RED},
        {"card_line", QColor(0x5c, 0x2a, 0x32)},
        {"card_bg", QColor(0x2a, 0x16, 0x20)},
        {"mute", QColor(0xd9, 0xa2, 0x9c)},
    };
    return t;
  }();
  return p;
}

// Half away from zero, in whole numbers, so that no floating-point residue
// can tip 13.5 one way on one machine and the other way on another.
int div_round(qint64 num, qint64 den) {
  // Division drops the fraction, so half the divisor is added first: 1350 / 100 becomes 1400 / 100
  // = 14. A negative value is rounded as its positive twin and negated, so -1350 gives -14. The
  // divisor must be positive.
  const qint64 half = den / 2;
  return int(num >= 0 ? (num + half) / den : -((-num + half) / den));
}

// The font accessors return references into this cache, so an entry must stay in place once it is
// made. use_symbol_fallback therefore edits the fonts where they are instead of clearing the maps.
struct FontCache {
  std::map<int, QFont> display;  // by weight; std::map keeps references stable
  std::map<QString, QFont> body;
  QFont number;
  QFont number_native;
  bool loaded = false;
  bool number_ready = false;
  bool symbol_fallback = false;
};

FontCache& fonts() {
  static FontCache cache;
  return cache;
}

// Registers every packaged face once, through the resource cache that keeps
// the family each file registered under. A face that is missing (a build
// without the packaged assets) falls back to the platform's sans face.
void load_fonts() {
  FontCache& c = fonts();
  if (c.loaded) return;
  c.loaded = true;
  for (const QString& token : {UiTokens::FONT_BODY, UiTokens::FONT_BODY_SEMIBOLD, UiTokens::FONT_BODY_BOLD,
                               UiTokens::FONT_DISPLAY, UiTokens::FONT_SYMBOLS, UiTokens::FONT_NUMBER})
    ResourceCache::font_family(token);
  // Qt 6.4 cannot move a variable weight axis, so the display face also comes
  // as static cuts; registered under the same family, setWeight picks them.
  for (const QString& cut : {QStringLiteral(":/assets/fonts/PixelifySans-SemiBold.ttf"),
                             QStringLiteral(":/assets/fonts/PixelifySans-Bold.ttf")})
    ResourceCache::font_family(cut);
}

// A token other than the bold and semibold ones gets the medium weight.
int body_weight(const QString& token) {
  if (token == UiTokens::FONT_BODY_BOLD) return QFont::Bold;
  if (token == UiTokens::FONT_BODY_SEMIBOLD) return QFont::DemiBold;
  return QFont::Medium;
}

// The order matters: Qt tries the families in turn, so the symbol face only fills in glyphs that
// the main face lacks.
QStringList families_for(const QString& token) {
  QStringList list;
  const QString family = ResourceCache::font_family(token);
  list << (family.isEmpty() ? QStringLiteral("Sans Serif") : family);
  if (fonts().symbol_fallback) {
    const QString symbols = ResourceCache::font_family(UiTokens::FONT_SYMBOLS);
    if (!symbols.isEmpty()) list << symbols;
  }
  return list;
}

// The pixel size is only a starting value; set_font and the measuring functions choose their own.
QFont make_font(const QString& token, int weight) {
  QFont f;
  f.setFamilies(families_for(token));
  f.setWeight(QFont::Weight(weight));
  f.setPixelSize(UiTokens::FONT_SIZE);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

}  // namespace

QColor UiTokens::team_color(const QString& team, const QString& key) {
  const Palette& p = team_tokens();
  // A team other than red gets the blue palette, and an unknown key gives the plain text colour.
  const QHash<QString, QColor>& pal = team == TEAM_RED ? p.red : p.blue;
  return pal.value(key, TEXT);
}

QPixmap UiTokens::texture(const QString& path) { return ResourceCache::texture(path); }

QString UiTokens::family_of(const QString& token) {
  // Registration comes first so that the answer does not depend on whether some font was asked for
  // earlier.
  load_fonts();
  return ResourceCache::font_family(token);
}

const QFont& UiTokens::display_font(int weight) {
  load_fonts();
  FontCache& c = fonts();
  auto it = c.display.find(weight);
  // A weight is built on its first request and later calls return the same object.
  if (it == c.display.end()) it = c.display.emplace(weight, make_font(FONT_DISPLAY, weight)).first;
  return it->second;
}

const QFont& UiTokens::body_font(const QString& token) {
  load_fonts();
  FontCache& c = fonts();
  auto it = c.body.find(token);
  if (it == c.body.end()) it = c.body.emplace(token, make_font(token, body_weight(token))).first;
  return it->second;
}

const QFont& UiTokens::number_font() {
  load_fonts();
  FontCache& c = fonts();
  // Both number fonts are made together, the native one as a copy of the other with its own
  // rendering settings.
  if (!c.number_ready) {
    c.number_ready = true;
    c.number = make_font(FONT_NUMBER, QFont::Bold);
    c.number_native = c.number;
    // No hinting or anti-aliasing: the pixel face is drawn on its own grid.
    c.number_native.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    // This replaces the no-hinting choice that make_font put into the copied font.
    c.number_native.setHintingPreference(QFont::PreferFullHinting);
  }
  return c.number;
}

const QFont& UiTokens::number_font_native() {
  // Called for its side effect: it fills the cache that the next line reads.
  number_font();
  return fonts().number_native;
}

void UiTokens::use_symbol_fallback(bool on) {
  load_fonts();
  FontCache& c = fonts();
  c.symbol_fallback = on;
  // Fonts made later pick up the flag in families_for, but cached ones hold their family lists
  // already and have to be rewritten. A QFont copied from the cache before this call is a separate
  // value and keeps its old list.
  for (auto& [weight, f] : c.display) f.setFamilies(families_for(FONT_DISPLAY));
  for (auto& [token, f] : c.body) f.setFamilies(families_for(token));
}

bool UiTokens::symbol_fallback() { return fonts().symbol_fallback; }

// ---- Settings-dependent scaling ---------------------------------------------

QObject* UiTokens::store() { return SettingsStore::node(); }

QVariant UiTokens::setting(const QString& key, const QVariant& fallback) {
  SettingsStore* s = SettingsStore::node();
  // The fallback counts only while there is no settings store; with a store, its own answer is
  // returned as it is.
  return s ? s->get_value(key) : fallback;
}

int UiTokens::text_size_pct() {
  const QVariant v = setting(SettingsView::TEXT_SIZE, 100);
  return int(Rec::whole(v, 100));
}

int UiTokens::font_px(int base) {
  const int pct = text_size_pct();
  if (pct == 100) return base;
  // The product is taken in 64 bits and rounded in whole numbers: base 15 at 90 % is 1350 / 100,
  // which gives 14. Below or above 100 % the result is at least 1.
  return qMax(1, div_round(qint64(base) * pct, 100));
}

// The scaled size snaps to the nearest multiple of NUMBER_PX, and to at least one of them, so that
// the pixel face stays on its grid. If NUMBER_PX were 8, a size of 13 would become 16 and a size
// of 11 would become 8.
int UiTokens::number_px(int base) { return qMax(NUMBER_PX, div_round(font_px(base), NUMBER_PX) * NUMBER_PX); }

double UiTokens::anim_scale() {
  SettingsStore* s = SettingsStore::node();
  return s ? s->anim_scale() : 1.0;
}

double UiTokens::anim_duration(double seconds) { return seconds * anim_scale(); }

int UiTokens::hover_card_ms() {
  SettingsStore* s = SettingsStore::node();
  return s ? s->hover_card_ms() : Durations::ms(Durations::HOVER_CARD_DELAY);
}

int UiTokens::hover_chip_ms() {
  SettingsStore* s = SettingsStore::node();
  return s ? s->hover_chip_ms() : Durations::ms(Durations::HOVER_CHIP_DELAY);
}

// ---- Shared rules ------------------------------------------------------------

int UiTokens::text_width(const QString& text, const QFont& font, int px) {
  // The size is set on a copy because the font passed in is often a shared one from the cache.
  QFont f(font);
  f.setPixelSize(qMax(1, px));
  // Rounds up so that the text fits the returned width, less a tiny amount so that 80.0000000001
  // stays 80.
  return int(std::ceil(QFontMetricsF(f).horizontalAdvance(text) - 1e-9));
}

namespace {

// Characters, not UTF-16 units: a character outside the basic plane is a
// surrogate pair of two.
qsizetype char_count(const QString& text) {
  // Starts from the unit count and takes one off for each surrogate pair: a letter followed by one
  // emoji has 3 units and counts as 2.
  qsizetype n = text.size();
  for (qsizetype i = 1; i < text.size(); ++i)
    if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) --n;
  return n;
}

void chop_char(QString& text) {
  const qsizetype n = text.size();
  // A pair goes as a whole, since removing only its low half would leave a broken character at the
  // end.
  text.chop(n >= 2 && text[n - 1].isLowSurrogate() && text[n - 2].isHighSurrogate() ? 2 : 1);
}

}  // namespace

QString UiTokens::cut_to_width(const QString& text, const QFont* font, int px, double max_width) {
  // Without a font nothing can be measured, so the text comes back whole.
  if (!font) return text;
  QFont f(*font);
  f.setPixelSize(qMax(1, px));
  const QFontMetricsF fm(f);
  if (fm.horizontalAdvance(text) <= max_width) return text;
  const QString ellipsis = QStringLiteral("…");
  QString rest = text;
  // Characters go from the end until the rest and the ellipsis fit together, or until one
  // character is left.
  for (qsizetype left = char_count(rest); left > 1 && fm.horizontalAdvance(rest + ellipsis) > max_width; --left)
    chop_char(rest);
  // A lone first character keeps even when it is still too wide: something must show.
  const QString trimmed = rest.trimmed();
  // Trimming avoids a gap before the ellipsis: "Red Fox" cut down to "Red " shows as "Red…". A
  // rest made only of spaces is kept as it is.
  return (trimmed.isEmpty() ? rest : trimmed) + ellipsis;
}

// ---- Phone checks --------------------------------------------------------------

bool UiTokens::is_mobile_platform() {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
  return true;
#else
  return false;
#endif
}

bool UiTokens::is_phone(const QSizeF& canvas, double window_height) {
  // An empty canvas is turned away before the division below, and on mobile platforms too.
  if (canvas.height() <= 0) return false;
  if (is_mobile_platform()) return true;
  // A desktop window has to be both wide in shape and low in height to count; a large widescreen
  // window fails the second test.
  return canvas.width() / canvas.height() > PHONE_ASPECT && window_height <= PHONE_MAX_HEIGHT;
}

double UiTokens::phone_scale(const QSizeF& canvas, double window_height) {
  // Dividing the canvas height by this factor gives PHONE_FRAME_HEIGHT, so a phone layout has the
  // same height in its own units on each phone canvas.
  return is_phone(canvas, window_height) ? canvas.height() / PHONE_FRAME_HEIGHT : 1.0;
}

bool UiTokens::is_mobile_game() {
#if defined(Q_OS_ANDROID)
  return true;
#endif
  // Outside Android the phone game can be switched on in a desktop build, by force_mobile or by
  // the launch flag.
  if (force_mobile) return true;
  return LaunchArgs::user().contains(MOBILE_FLAG);
}

// ---- Panel looks ----------------------------------------------------------------

StyleBox UiTokens::bordered_style(const QColor& fill, const QColor& edge, qreal radius) {
  StyleBox s;
  s.bg_color = fill;
  s.set_border(BORDER, edge);
  s.set_radius(radius);
  return s;
}

StyleBox UiTokens::frame_style() { return bordered_style(WATER, LINE_BAR, RADIUS_PANEL); }

StyleBox UiTokens::panel_style() { return bordered_style(BG_PANEL, LINE_PANEL, RADIUS_PANEL); }

StyleBox UiTokens::subline_style() {
  StyleBox s = bordered_style(BG_POPOVER, PHASE_PREP_BORDER, SUBLINE_RADIUS);
  s.set_content_margins(SUBLINE_PAD_X, SUBLINE_PAD_Y, SUBLINE_PAD_X, SUBLINE_PAD_Y);
  return s;
}

StyleBox UiTokens::toast_style() {
  // Starts from the subline look, so a change to its fill, radius or padding reaches toasts as
  // well.
  StyleBox s = subline_style();
  s.border_color = RED;
  return s;
}

StyleBox UiTokens::chip_style(const QColor& bg, const QColor& border) {
  return bordered_style(bg, border, RADIUS_CHIP);
}

StyleBox UiTokens::circle_style(const QColor& fill, const QColor& edge) { return bordered_style(fill, edge, 1024); }

StyleBox UiTokens::focus_ring_style(int radius) {
  StyleBox s;
  s.draw_center = false;
  s.set_border(FOCUS_RING_WIDTH, GOLD);
  // The ring lies outside the control, so its corner radius grows by the same distance to run
  // parallel to the control's own corner. With radius 8, a gap of 2 and a width of 2, the ring has
  // radius 12 and expands by 4.
  s.set_radius(radius + FOCUS_RING_GAP + FOCUS_RING_WIDTH);
  s.set_expand(FOCUS_RING_GAP + FOCUS_RING_WIDTH);
  s.anti_aliased = true;
  return s;
}

StyleBox UiTokens::gold_style(const QColor& fill, int radius) {
  StyleBox s = bordered_style(fill, GOLD_EDGE, radius);
  // Index 3 is the bottom side. The border and the expansion grow by the same GOLD_BAND, so the
  // band takes no height from the fill.
  s.border[3] = BORDER + GOLD_BAND;
  // The darker band hangs below the control.
  s.expand[3] = GOLD_BAND;
  return s;
}

// ---- Text-size scaling over the live tree ------------------------------------------

namespace {

const QString FONT_SIZE_NAME = QStringLiteral("font_size");

// Labels and buttons have a setter for the plain font size; other size names, and other kinds of
// control, go through a property of that name.
void apply_size(Control* control, const QString& name, int px) {
  if (name == FONT_SIZE_NAME) {
    if (auto* label = qobject_cast<Label*>(control)) return label->set_font_size(px);
    if (auto* button = qobject_cast<Button*>(control)) return button->set_font_size(px);
  }
  // Custom-drawn controls carry their sizes as properties under the theme name.
  control->setProperty(name.toUtf8().constData(), px);
}

// Gives null for a null item, for a plain graphics item and for an object that is not a Control,
// so callers need a single check.
Control* as_control(QGraphicsItem* item) { return item ? qobject_cast<Control*>(item->toGraphicsObject()) : nullptr; }

// A child of the walk, held so that one freed on the way (by a hook) is
// skipped: objects through a guard, plain items by asking their parent.
struct ChildRef {
  QGraphicsItem* parent;
  QGraphicsItem* item;
  bool is_object;
  QPointer<QGraphicsObject> object;
  // A plain item has no guard, so its address is only compared with the parent's present children
  // before use. The parent itself must still exist when this is called.
  QGraphicsItem* alive() const {
    if (is_object) return object.data();
    return parent->childItems().contains(item) ? item : nullptr;
  }
};

// Takes a snapshot, so the walk does not depend on a child list that may change under it.
QList<ChildRef> children_of(QGraphicsItem* item) {
  QList<ChildRef> out;
  for (QGraphicsItem* child : item->childItems()) {
    QGraphicsObject* object = child->toGraphicsObject();
    out.append({item, child, object != nullptr, object});
  }
  return out;
}

// A size the control was given by hand: text controls know it; custom-drawn
// controls carry their sizes as properties set under the theme name.
bool has_own_size(const Control* control) {
  if (control->has_own_font_size()) return true;
  return control->dynamicPropertyNames().contains(QByteArrayLiteral("font_size")) &&
         control->property("font_size").toInt() > 0;
}

}  // namespace

QVariantMap UiTokens::font_bases(const Control* control) {
  // A control without a mark gives an empty map, so loops over its bases simply do nothing.
  return control ? control->property(FONT_BASE_META).toMap() : QVariantMap();
}

int UiTokens::font_size_of(const Control* control, const QString& name) {
  if (!control) return 0;
  if (name == FONT_SIZE_NAME) {
    if (auto* label = qobject_cast<const Label*>(control)) return label->font_size();
    if (auto* button = qobject_cast<const Button*>(control)) return button->font_size();
  }
  // A property that was not set reads as 0.
  return control->property(name.toUtf8().constData()).toInt();
}

namespace {

// Keeps the base size of `name` in the control's mark, for later rescaling.
void remember_base(Control* control, const QString& name, int base) {
  // The property holds the map by value, so it is read, changed and written back whole. Bases
  // under other names survive, and a second call for the same name replaces its base.
  QVariantMap bases = UiTokens::font_bases(control);
  bases.insert(name, base);
  control->setProperty(UiTokens::FONT_BASE_META, bases);
}

}  // namespace

void UiTokens::set_font(Control* control, int base, const QString& name) {
  if (!control) return;
  // The unscaled base is stored, not the size shown: base 20 at 125 % shows 25, and a return to
  // 100 % gives 20 again.
  remember_base(control, name, base);
  apply_size(control, name, font_px(base));
}

void UiTokens::set_number_font(Control* control, int base, const QString& name) {
  if (!control) return;
  if (auto* label = qobject_cast<Label*>(control))
    label->set_text_font(number_font_native());
  else if (auto* button = qobject_cast<Button*>(control))
    button->set_text_font(number_font_native());
  // The mark tells refont_item to scale with number_px, so that the digits stay on their pixel
  // grid after a text-size change.
  control->setProperty(NUMBER_META, true);
  remember_base(control, name, base);
  apply_size(control, name, number_px(base));
}

namespace {

void adopt_item(QGraphicsItem* item) {
  // Controls that already carry bases are passed over, which makes repeated calls harmless.
  // Otherwise, at 125 %, a size of 20 shown as 25 would be taken as a new base and grow to 31.
  if (Control* control = as_control(item); control && !control->property(UiTokens::FONT_BASE_META).isValid()) {
    // Only a size given by hand is a base; a theme-sized control already
    // shows the theme's size for the text size in force.
    if (has_own_size(control)) UiTokens::set_font(control, UiTokens::font_size_of(control));
  }
  for (QGraphicsItem* child : item->childItems()) adopt_item(child);
}

void refont_item(QGraphicsItem* item, int pct) {
  Control* control = as_control(item);
  // The guard turns null if a hook further down deletes this control, which the raw pointer could
  // not show.
  QPointer<Control> self(control);
  if (control) {
    // Comes before the stored bases are applied, so a control with a base of its own ends up with
    // that size.
    control->follow_theme_font_size();
    // Works on a copy of the map, so setting properties inside the loop cannot disturb the
    // iteration.
    const QVariantMap bases = UiTokens::font_bases(control);
    const bool number = control->property(UiTokens::NUMBER_META).toBool();
    for (auto it = bases.constBegin(); it != bases.constEnd(); ++it) {
      const int base = int(Rec::whole(it.value(), 0));
      apply_size(control, it.key(), number ? UiTokens::number_px(base) : UiTokens::font_px(base));
    }
    if (auto* label = qobject_cast<Label*>(control); label && label->property(UiTokens::CLIP_META).toBool()) {
      // Labels marked by clip_ellipsis are clipped only at sizes other than 100 %.
      label->set_clip_text(pct != 100);
    }
  }
  item->update();
  // A hook below may free items; visit only the children that still exist.
  for (const ChildRef& child : children_of(item)) {
    // If this control is gone, its item and the parent pointers in the snapshot are gone too, so
    // the walk must stop before it asks for the next child.
    if (control && !self) return;
    if (QGraphicsItem* alive = child.alive()) refont_item(alive, pct);
  }
  // Widgets that measure their own text re-measure once their subtree is done.
  if (self) self->_on_text_size_changed();
}

}  // namespace

void UiTokens::adopt_fonts(Control* root) {
  if (root) adopt_item(root);
}

void UiTokens::refont(Control* root) {
  // The percentage passed along only decides the clipping; the sizes read the setting through
  // font_px and number_px.
  if (root) refont_item(root, text_size_pct());
}

Label* UiTokens::clip_ellipsis(Label* label, bool always) {
  if (!label) return label;
  // Only a label that clips depending on text size is marked. One that always clips stays
  // unmarked, so refont leaves its clipping alone.
  if (!always) label->setProperty(CLIP_META, true);
  label->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  label->set_clip_text(always || text_size_pct() != 100);
  return label;
}

void UiTokens::apply_theme_text_size() {
  const int px = font_px(FONT_SIZE);
  // Changes only the theme's default, and only when it differs; controls with stored bases get
  // their new sizes from refont.
  if (Theme::default_font_size() != px) Theme::set_default_font_size(px);
}

const ShaderMaterial& UiTokens::spent_material() {
  // Built on the first call and shared by all callers, which is why it is handed out as const.
  static const ShaderMaterial material = [] {
    ShaderMaterial m(SPENT_SHADER);
    m.set_shader_parameter(QStringLiteral("saturation"), SPENT_SATURATION);
    return m;
  }();
  return material;
}

void UiTokens::fit_name(Label* label, const QString& name, double max_width) {
  if (!label) return;
  // Counts characters rather than units, so an emoji in a name weighs as much as a letter when the
  // smaller size is chosen.
  const int base = char_count(name) > NAME_LONG ? NAME_PX_LONG : NAME_PX;
  label->set_text_font(display_font(400));
  set_font(label, base);
  label->set_text(name);
  label->set_tooltip_text(name);
  // A label ignores the pointer by default, and the tooltip with the full name needs it.
  label->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  label->set_autowrap(Label::AUTOWRAP_OFF);
  // Measures with the same face and scaled size that the label was just given; the two must be
  // changed together. The result holds for the text size in force at this call.
  const bool cut = text_width(name, display_font(400), font_px(base)) > max_width;
  label->set_text_overrun(cut ? Label::OVERRUN_ELLIPSIS : Label::OVERRUN_NONE);
  label->set_clip_text(cut);
  // A cut name reserves the full allowed width, while a name that fits sets no minimum of its own.
  label->set_custom_minimum_size(QSizeF(cut ? max_width : 0.0, 0.0));
  label->setProperty(NAME_CUT_META, cut);
}

// Reads the mark left by fit_name; a null label or one that was not fitted counts as not cut.
bool UiTokens::name_cut(const Label* label) { return label && label->property(NAME_CUT_META).toBool(); }

bool UiTokens::fit_phone_frame(Control* frame, const QSizeF& canvas, double window_height) {
  const double f = phone_scale(canvas, window_height);
  if (frame) {
    frame->set_anchors_preset(Control::PRESET_TOP_LEFT);
    frame->set_pivot({0, 0});
    frame->set_uniform_scale(f);
    frame->set_position({0, 0});
    // The size is divided by the scale so that the drawn frame fills the canvas: at a factor of
    // 1.5, a 1500 by 600 canvas gets a frame of 1000 by 400. An empty canvas has factor 1, so this
    // does not divide by zero.
    frame->set_size(QSizeF(canvas.width() / f, canvas.height() / f));
  }
  // The answer does not depend on the frame, so a caller may pass null just to ask.
  return is_phone(canvas, window_height);
}
