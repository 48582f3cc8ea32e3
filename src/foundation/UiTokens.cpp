/*
 * Supplies the colours, fonts, scaled sizes, delays and phone checks that the interface draws
 * with. Fonts are registered on first use and kept in one process-wide cache, from which callers
 * get references. Scaling and timing look up the settings object by name at each call, so a
 * changed setting shows in the next result, and constants stand in while no such object exists.
 * The measuring helpers work on a copy of the given font, which leaves the cached ones unchanged.
 */
#include "foundation/UiTokens.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMetaObject>

#include <cmath>
#include <map>

#include "engine/Rec.h"
#include "foundation/LaunchArgs.h"

namespace {

struct Palette {
  QHash<QString, QColor> blue;
  QHash<QString, QColor> red;
};

const Palette& team_tokens() {
  static const Palette p = [] {
    Palette t;
    t.blue = {
        {"c", UiTokens::BLUE},          {"panel", QColor(0x13, 0x20, 0x43)},
        {"edge", QColor(0x2f, 0x5a, 0x96)}, {"dark", QColor(0x1d, 0x4f, 0x8a)},
        {"deep", QColor(0x16, 0x30, 0x5a)}, {"light", UiTokens::BLUE_TEXT},
        {"pale", QColor(0xe8, 0xf3, 0xff)}, {"av_bg", QColor(0x1d, 0x3a, 0x66)},
        {"card_line", QColor(0x2c, 0x3f, 0x6e)}, {"card_bg", QColor(0x16, 0x1d, 0x3a)},
        {"mute", QColor(0x8a, 0xa6, 0xcc)},
    };
    t.red = {
        {"c", UiTokens::RED},           {"panel", QColor(0x24, 0x14, 0x1c)},
        {"edge", QColor(0x7a, 0x35, 0x30)}, {"dark", UiTokens::RED_DEEP},
        {"deep", QColor(0x2e, 0x18, 0x20)}, {"light", UiTokens::RED_TEXT},
        {"pale", QColor(0xff, 0xf0, 0xee)}, {"av_bg", UiTokens::BG_ART_RED},
        {"card_line", QColor(0x5c, 0x2a, 0x32)}, {"card_bg", QColor(0x2a, 0x16, 0x20)},
        {"mute", QColor(0xd9, 0xa2, 0x9c)},
    };
    return t;
  }();
  return p;
}

// Half away from zero, in whole numbers, so that no floating-point residue
// can tip 13.5 one way on one machine and the other way on another.
int div_round(qint64 num, qint64 den) {
  // Adding half before the truncating division does the rounding: 1350 / 100 becomes 1400 / 100 =
  // 14, and -1350 gives -14. The divisor must be positive.
  const qint64 half = den / 2;
  return int(num >= 0 ? (num + half) / den : -((-num + half) / den));
}

// Callers hold references into display and body, so entries are changed in place and not erased. A
// container that moves its elements would leave those references dangling.
struct FontCache {
  QHash<QString, QString> families;  // token -> registered family
  std::map<int, QFont> display;      // by weight; std::map keeps references stable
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

// Registers every packaged face once. A face that is missing (a build without
// the packaged assets) falls back to the platform's sans face.
void load_fonts() {
  FontCache& c = fonts();
  if (c.loaded) return;
  // Set before the work, so a face that fails to load is not tried again. QFontDatabase needs a
  // QGuiApplication, so no font may be asked for before one exists.
  c.loaded = true;
  for (const QString& token : {UiTokens::FONT_BODY, UiTokens::FONT_BODY_SEMIBOLD, UiTokens::FONT_BODY_BOLD,
                               UiTokens::FONT_DISPLAY, UiTokens::FONT_SYMBOLS, UiTokens::FONT_NUMBER}) {
    const int id = QFontDatabase::addApplicationFont(token);
    // addApplicationFont returns -1 on failure. The empty name is still stored: families_for turns
    // it into the sans face, while family_of hands it out as it is.
    const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    // A non-regular cut reports ["Barlow", "Barlow SemiBold"]: the first is the family.
    c.families.insert(token, names.isEmpty() ? QString() : names.first());
  }
  // Qt 6.4 cannot move a variable weight axis, so the display face also comes
  // as static cuts; registered under the same family, setWeight picks them.
  for (const QString& cut : {QStringLiteral(":/assets/fonts/PixelifySans-SemiBold.ttf"),
                             QStringLiteral(":/assets/fonts/PixelifySans-Bold.ttf")})
    QFontDatabase::addApplicationFont(cut);
}

int body_weight(const QString& token) {
  if (token == UiTokens::FONT_BODY_BOLD) return QFont::Bold;
  if (token == UiTokens::FONT_BODY_SEMIBOLD) return QFont::DemiBold;
  return QFont::Medium;
}

QStringList families_for(const QString& token) {
  FontCache& c = fonts();
  QStringList list;
  const QString family = c.families.value(token);
  list << (family.isEmpty() ? QStringLiteral("Sans Serif") : family);
  const QString symbols = c.families.value(UiTokens::FONT_SYMBOLS);
  // The symbol face goes last because Qt tries families in order, so it serves only characters
  // that the text face lacks.
  if (c.symbol_fallback && !symbols.isEmpty()) list << symbols;
  return list;
}

QFont make_font(const QString& token, int weight) {
  QFont f;
  f.setFamilies(families_for(token));
  f.setWeight(QFont::Weight(weight));
  f.setPixelSize(UiTokens::FONT_SIZE);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

}  // namespace

// Every team name other than exactly "red" gets the blue palette, and an unknown key gives TEXT,
// so a misspelt name shows as a wrong colour and not as an error.
QColor UiTokens::team_color(const QString& team, const QString& key) {
  const Palette& p = team_tokens();
  const QHash<QString, QColor>& pal = team == QLatin1String("red") ? p.red : p.blue;
  return pal.value(key, TEXT);
}

QString UiTokens::family_of(const QString& token) {
  load_fonts();
  return fonts().families.value(token);
}

// Makes the font for a weight at its first request and returns the same object afterwards. The
// size is always FONT_SIZE; a caller that needs another sets it on a copy.
const QFont& UiTokens::display_font(int weight) {
  load_fonts();
  FontCache& c = fonts();
  auto it = c.display.find(weight);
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
  if (!c.number_ready) {
    c.number_ready = true;
    c.number = make_font(FONT_NUMBER, QFont::Bold);
    // The native variant starts as a copy, so family, weight and size agree and only the rendering
    // hints differ.
    c.number_native = c.number;
    // No hinting or anti-aliasing: the pixel face is drawn on its own grid.
    c.number_native.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    c.number_native.setHintingPreference(QFont::PreferFullHinting);
  }
  return c.number;
}

const QFont& UiTokens::number_font_native() {
  // Called only for its side effect: it fills both number fonts if that has not happened yet.
  number_font();
  return fonts().number_native;
}

void UiTokens::use_symbol_fallback(bool on) {
  load_fonts();
  FontCache& c = fonts();
  // The flag must change before the loops, because families_for reads it. Fonts already handed out
  // by reference pick up the new list, copies do not, and fonts made later get it from make_font.
  c.symbol_fallback = on;
  for (auto& [weight, f] : c.display) f.setFamilies(families_for(FONT_DISPLAY));
  for (auto& [token, f] : c.body) f.setFamilies(families_for(token));
}

bool UiTokens::symbol_fallback() { return fonts().symbol_fallback; }

// ---- Settings-dependent scaling ---------------------------------------------

QObject* UiTokens::store() {
  QCoreApplication* app = QCoreApplication::instance();
  return app ? app->findChild<QObject*>(QStringLiteral("Settings"), Qt::FindDirectChildrenOnly) : nullptr;
}

QVariant UiTokens::setting(const QString& key, const QVariant& fallback) {
  QObject* s = store();
  if (!s) return fallback;
  QVariant value;
  // Calling by name keeps this code free of the store's type, but get_value must stay known to
  // Qt's meta-object system and return a QVariant. If the call fails, value stays invalid and
  // fallback is not used.
  QMetaObject::invokeMethod(s, "get_value", Qt::DirectConnection, Q_RETURN_ARG(QVariant, value), Q_ARG(QString, key));
  return value;
}

int UiTokens::text_size_pct() {
  const QVariant v = setting(QStringLiteral("text_size"), 100);
  return int(Rec::whole(v, 100));
}

// A base of 15 at 90 percent gives 1350 / 100, rounded to 14. The lower limit of 1 matters because
// Qt rejects a pixel size of 0.
int UiTokens::font_px(int base) {
  const int pct = text_size_pct();
  if (pct == 100) return base;
  return qMax(1, div_round(qint64(base) * pct, 100));
}

// Snaps the scaled size to a whole multiple of NUMBER_PX, so that the pixel face keeps to its
// grid. Were NUMBER_PX 8, a size of 20 would become 3 * 8 = 24, and 3 would be raised to 8.
int UiTokens::number_px(int base) { return qMax(NUMBER_PX, div_round(font_px(base), NUMBER_PX) * NUMBER_PX); }

double UiTokens::anim_scale() {
  if (!store()) return 1.0;
  const double speed = Rec::real(setting(QStringLiteral("anim_speed"), 1.0), 1.0);
  // The scale is the inverse of the speed: speed 2 gives 0.5. The floor of 0.01 prevents division
  // by zero and limits the result to 100.
  return 1.0 / qMax(speed, 0.01);
}

int UiTokens::hover_card_ms() {
  if (!store()) return int(HOVER_CARD_DELAY * 1000);
  return int(Rec::whole(setting(QStringLiteral("hover_delay_ms"), 400), 400));
}

int UiTokens::hover_chip_ms() {
  if (!store()) return int(HOVER_CHIP_DELAY * 1000);
  // A chip does not wait longer than a card: if the card delay is set below the chip's constant,
  // the chip follows it down.
  return qMin(int(HOVER_CHIP_DELAY * 1000), hover_card_ms());
}

// ---- Shared rules ------------------------------------------------------------

bool UiTokens::is_spent(const QVariantMap& card) {
  const QVariant v = card.value(QStringLiteral("can_act"));
  // toBool is also false for a card without can_act, so the value has to pass is_truth before a
  // false counts as spent.
  return Rec::is_truth(v) && !v.toBool();
}

int UiTokens::text_width(const QString& text, const QFont& font, int px) {
  QFont f(font);
  f.setPixelSize(qMax(1, px));
  // Rounds up so that the text fits the returned width. The tiny subtraction keeps floating-point
  // residue from adding a pixel: 42.0000000001 stays 42, while 42.3 becomes 43.
  return int(std::ceil(QFontMetricsF(f).horizontalAdvance(text) - 1e-9));
}

// Text that fits, or comes without a font, is returned unchanged. Otherwise characters are dropped
// from the end until the rest fits together with the ellipsis, and outer spaces are trimmed so
// that no gap precedes it.
QString UiTokens::cut_to_width(const QString& text, const QFont* font, int px, double max_width) {
  if (!font) return text;
  QFont f(*font);
  f.setPixelSize(qMax(1, px));
  const QFontMetricsF fm(f);
  if (fm.horizontalAdvance(text) <= max_width) return text;
  const QString ellipsis = QStringLiteral("…");
  QString rest = text;
  while (rest.size() > 1 && fm.horizontalAdvance(rest + ellipsis) > max_width) rest.chop(1);
  // A lone first character keeps even when it is still too wide: something must show.
  const QString trimmed = rest.trimmed();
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
  // Comes first because the aspect ratio below divides by the height, and phone_scale relies on a
  // phone's canvas height being positive.
  if (canvas.height() <= 0) return false;
  if (is_mobile_platform()) return true;
  // Elsewhere both must hold: a canvas wider than the phone aspect and a low window. A wide but
  // tall desktop window is no phone.
  return canvas.width() / canvas.height() > PHONE_ASPECT && window_height <= PHONE_MAX_HEIGHT;
}

double UiTokens::phone_scale(const QSizeF& canvas, double window_height) {
  return is_phone(canvas, window_height) ? canvas.height() / PHONE_FRAME_HEIGHT : 1.0;
}

bool UiTokens::is_mobile_game() {
#if defined(Q_OS_ANDROID)
  return true;
#endif
  if (force_mobile) return true;
  return LaunchArgs::user().contains(MOBILE_FLAG);
}
