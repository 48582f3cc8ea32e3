#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <QPixmap>

#include "engine/ShaderMaterial.h"
#include "engine/StyleBox.h"

class Control;
class Label;
class QObject;

// The program's one table of visual decisions: colours, alphas, radii, border
// widths, fonts and base font sizes, the two team palettes and the panel-look
// factories; plus the functions that adapt the interface to the player's
// settings (text size, animation speed, hover delays) and to the device (the
// phone checks). Nothing ever makes an instance; every screen takes its looks
// from here by name.
class UiTokens {
public:
  UiTokens() = delete;

  // ---- Colours and alpha levels ---------------------------------------------
  // Page, bars and panels
  static constexpr QColor BG_PAGE{0x0e, 0x13, 0x26};
  static constexpr QColor BG_BAR{0x12, 0x18, 0x31};
  static constexpr QColor LINE_BAR{0x21, 0x2a, 0x4a};
  static constexpr QColor BG_PANEL{0x14, 0x1b, 0x36};
  static constexpr QColor LINE_PANEL{0x23, 0x2d, 0x52};
  static constexpr QColor BG_WELL{0x0b, 0x10, 0x20};
  static constexpr QColor BG_POPOVER{0x10, 0x15, 0x2a};
  static constexpr QColor ROW_HOVER{0x1a, 0x22, 0x44};
  static constexpr QColor BG_ART{0x14, 0x1a, 0x30};
  static constexpr QColor BG_ART_RED{0x30, 0x14, 0x1a};
  static constexpr QColor LINE_CARD{0x3a, 0x5a, 0x92};
  static constexpr QColor DIVIDER{0x2a, 0x35, 0x58};
  static constexpr QColor WATER{0x2d, 0x8b, 0x90};
  static constexpr QColor PICK_BG{0x1c, 0x22, 0x40};
  static constexpr QColor SEG_PICK_BG{0x1f, 0x3a, 0x5f};
  static constexpr QColor NAV_PICK_BG{0x1f, 0x2a, 0x4d};
  static constexpr QColor TILE_BG{0x14, 0x1b, 0x36, 242};  // alpha 0.95
  static constexpr QColor OUTLINE_BUTTON{0x5a, 0x6a, 0x9a};
  static constexpr QColor CAPTION_LIST{0x8a, 0x93, 0xb0};
  static constexpr QColor VERSION_TEXT{0x6f, 0x78, 0x97};
  static constexpr QColor LINK{0x8c, 0xc4, 0xf5};
  // Text
  static constexpr QColor TEXT{0xe8, 0xec, 0xf7};
  static constexpr QColor TEXT_BRIGHT{0xff, 0xff, 0xff};
  static constexpr QColor TEXT_LOG{0xdf, 0xe4, 0xf2};
  static constexpr QColor TEXT_SOFT{0xc9, 0xd0, 0xe6};
  static constexpr QColor TEXT_DIM{0xa9, 0xb2, 0xcf};
  static constexpr QColor TEXT_MUTE{0x7d, 0x86, 0xa6};
  static constexpr QColor TEXT_ROUND{0x6f, 0x78, 0x97};
  // Teams and accents
  static constexpr QColor BLUE{0x5a, 0xa6, 0xec};
  static constexpr QColor BLUE_TEXT{0x8c, 0xc4, 0xf5};
  static constexpr QColor BLUE_DEEP{0x1d, 0x5a, 0x9c};
  static constexpr QColor RED{0xe0, 0x62, 0x5a};
  static constexpr QColor RED_TEXT{0xff, 0x9c, 0x94};
  static constexpr QColor RED_DEEP{0x8a, 0x2f, 0x28};
  // Positive, ready and target
  static constexpr QColor OK_TEXT{0x8f, 0xe3, 0xa8};
  static constexpr QColor OK_MENU_TEXT{0x7f, 0xe0, 0xa0};
  static constexpr QColor OK_EDGE{0x2f, 0x7a, 0x55};
  static constexpr QColor OK_BG{0x0f, 0x2a, 0x22};
  static constexpr QColor TARGET{0xff, 0x8a, 0x80};
  static constexpr QColor TARGET_ROW_LINE{0x3a, 0x22, 0x30};
  static constexpr QColor TARGET_CHIP_BG{0x2a, 0x1a, 0x24};
  // Gold
  static constexpr QColor GOLD{0xf0, 0xc2, 0x4b};
  static constexpr QColor GOLD_EDGE{0x9a, 0x6a, 0x14};
  static constexpr QColor GOLD_INK{0x2a, 0x1a, 0x00};
  static constexpr QColor GOLD_HOVER{0xff, 0xd6, 0x6a};
  static constexpr QColor GOLD_PRESSED{0xe0, 0xb2, 0x3e};
  static constexpr QColor GOLD_ID{0xf5, 0xb2, 0x4a};
  static constexpr QColor KEEP_BAND{0xc8, 0x96, 0x2a};
  static constexpr QColor VS_SHADOW{0x6a, 0x4a, 0x0c};
  static constexpr QColor QUICK_SUB{0x6a, 0x4a, 0x0c};
  // Phase chip of the match top bar
  static constexpr QColor PHASE_PREP_BG{0x1f, 0x2a, 0x4d};
  static constexpr QColor PHASE_PREP_BORDER{0x3a, 0x4a, 0x7a};
  static constexpr QColor PHASE_BATTLE_BG{0x4a, 0x2a, 0x1a};
  static constexpr QColor PHASE_BATTLE_BORDER{0xb0, 0x62, 0x3a};
  static constexpr QColor PHASE_BATTLE_TEXT{0xff, 0xd7, 0xb8};
  static constexpr QColor PHASE_ROUND{0x8a, 0x93, 0xb0};
  // Life dial
  static constexpr QColor LIFE_DISC{0xef, 0xe2, 0xc2};
  static constexpr QColor LIFE_INK{0x1d, 0x12, 0x0a};
  static constexpr QColor LIFE_OUTLINE{0x1d, 0x12, 0x0a};
  static constexpr QColor LIFE_EMPTY{0x3a, 0x24, 0x14};
  static constexpr QColor LIFE_SHADOW{0x12, 0x0a, 0x05};
  static constexpr QColor LIFE_BRASS_TOP{0xf3, 0xd2, 0x7a};
  static constexpr QColor LIFE_BRASS_FOOT{0xa8, 0x78, 0x2a};
  static constexpr QColor LIFE_HEALTHY{0x5b, 0xbf, 0x4a};
  static constexpr QColor LIFE_WOUNDED{0xf0, 0x8a, 0x2c};
  static constexpr QColor LIFE_CRITICAL{0xd9, 0x47, 0x3c};
  // Parchment sheets (ink and fills drawn on the parchment)
  static constexpr QColor PARCHMENT_INK{0x3a, 0x2c, 0x1e};
  static constexpr QColor PARCHMENT_CAPTION{0x6b, 0x56, 0x34};
  static constexpr QColor PARCHMENT_BLUE{0x2f, 0x6f, 0x8a};
  static constexpr QColor PARCHMENT_BLUE_DEEP{0x1d, 0x4f, 0x73};
  static constexpr QColor PARCHMENT_RED{0x9a, 0x3a, 0x2e};
  static constexpr QColor PARCHMENT_RED_DEEP{0x8a, 0x2f, 0x28};
  static constexpr QColor PARCHMENT_RULE{0xc9, 0xb6, 0x88};
  static constexpr QColor PARCHMENT_TRACK{0xcd, 0xb8, 0x8c};
  static constexpr QColor PARCHMENT_FILL{0x8a, 0x5a, 0x1c};
  // Ribbon inks
  static constexpr QColor RIBBON_INK{0xf4, 0xee, 0xd0};
  static constexpr QColor RIBBON_SHADOW{0x1c, 0x30, 0x40};
  static constexpr QColor RIBBON_INK_RED{0xfb, 0xe9, 0xd6};
  static constexpr QColor RIBBON_SHADOW_RED{0x4a, 0x18, 0x12};
  // Resign sheet and crest
  static constexpr QColor RESIGN_EDGE{0x3a, 0x16, 0x12};
  static constexpr QColor RESIGN_SHADOW{0x5e, 0x1d, 0x18};
  static constexpr QColor CREST_SHADOW{0x0a, 0x0d, 0x1c};
  // Scrims and dims
  static constexpr QColor SCRIM{0x07, 0x0a, 0x16};
  static constexpr double SCRIM_ROUND = 0.62;
  static constexpr double SCRIM_VICTORY = 0.72;
  static constexpr double SCRIM_DEFEAT = 0.76;
  static constexpr double REVEAL_DIM = 0.4;
  static constexpr QColor LOBBY_SCRIM{0x0e, 0x13, 0x26, 219};         // alpha 0.86
  static constexpr QColor JOIN_SCRIM{0x07, 0x0a, 0x16, 153};          // alpha 0.6
  static constexpr QColor CREDITS_SCRIM{0x0e, 0x13, 0x26, 235};       // alpha 0.92
  static constexpr QColor DRAWER_DIM{0x07, 0x0a, 0x16, 115};          // alpha 0.45
  static constexpr QColor DRAWER_DIM_PROFILE{0x0a, 0x0e, 0x1e, 199};  // alpha 0.78
  static constexpr double BOARD_GREY = 0.6;
  // Lobby seats
  static constexpr QColor SEAT_LINE{0x3a, 0x45, 0x70};
  static constexpr QColor SEAT_EMPTY_LINE{0x4a, 0x55, 0x80};
  static constexpr QColor HATCH_A{0x16, 0x1d, 0x38};
  static constexpr QColor HATCH_B{0x1a, 0x22, 0x42};
  // Title backdrop
  static constexpr double TITLE_SATURATION = 0.8;
  static constexpr QColor TITLE_WASH_LEFT{0x0e, 0x13, 0x26, 140};   // alpha 0.55
  static constexpr QColor TITLE_WASH_MID{0x0e, 0x13, 0x26, 204};    // alpha 0.8
  static constexpr QColor TITLE_WASH_RIGHT{0x0e, 0x13, 0x26, 237};  // alpha 0.93
  static constexpr double TITLE_WASH_MID_AT = 0.55;
  static constexpr double TITLE_WASH_MID_AT_PHONE = 0.5;
  // Title screen and single-player modes
  static constexpr QColor TV_EDGE{0x2a, 0x35, 0x58};
  static constexpr QColor TV_INK{0x10, 0x13, 0x1f};
  static constexpr QColor TV_BAND{0x05, 0x07, 0x0e};
  static constexpr QColor TV_BLUE{0x2a, 0x5f, 0xc4};
  static constexpr QColor TV_RED{0xc4, 0x3a, 0x33};
  static constexpr QColor TV_CREAM{0xf4, 0xee, 0xd0};
  static constexpr QColor TV_HIGHLIGHT{0xff, 0xff, 0xff, 31};  // alpha 0.12
  static constexpr QColor TV_WELL_BLUE{0x1f, 0x3a, 0x66};
  static constexpr QColor TV_WELL_RED{0x5a, 0x1f, 0x24};
  static constexpr QColor TV_PORTRAIT_SHADOW{0x00, 0x00, 0x00, 102};  // alpha 0.4
  static constexpr QColor TV_WELL{0x1f, 0x2a, 0x4d};
  static constexpr QColor TV_PLAY_BG{0x14, 0x1b, 0x36, 245};  // alpha 0.96
  static constexpr QColor TV_PLAY_EDGE{0x3a, 0x46, 0x70};
  static constexpr QColor TV_PLAY_BAND{0x0a, 0x0e, 0x1c};
  static constexpr QColor TV_GOLD_SUB{0x4a, 0x34, 0x10};
  static constexpr QColor TV_GOLD_SPLIT{0xc9, 0x96, 0x2a};
  static constexpr QColor TV_WASH{0xff, 0xff, 0xff, 18};  // alpha 0.07
  static constexpr QColor TV_BOT_EASY{0x7f, 0xe0, 0xa0};
  static constexpr QColor TV_BOT_HARD{0xff, 0x7a, 0x6b};
  static constexpr QColor TV_DRAWER_BG{0x10, 0x15, 0x2a, 247};      // alpha 0.97
  static constexpr QColor TV_DRAWER_SHADOW{0x00, 0x00, 0x00, 128};  // alpha 0.5
  static constexpr QColor TV_TABS_EDGE{0x23, 0x2d, 0x52};
  static constexpr QColor TV_ROW_BG{0x14, 0x1b, 0x36, 230};     // alpha 0.9
  static constexpr QColor TV_ROW_PICKED{0xf0, 0xc2, 0x4b, 20};  // alpha 0.08
  static constexpr QColor TV_LESSON{0x8c, 0xc4, 0xf5};
  static constexpr QColor TV_GOLD_HOVER{0xf6, 0xcf, 0x62};
  static constexpr QColor TV_CHAPTER_WELL{0x0a, 0x0e, 0x1c, 128};   // alpha 0.5
  static constexpr QColor TV_CHAPTER_PICKED{0xf0, 0xc2, 0x4b, 26};  // alpha 0.1
  static constexpr QColor TV_HERO_BG{0x1a, 0x21, 0x40};
  static constexpr double TV_HERO_ART_ALPHA = 0.35;
  // Sign-in side drawer
  static constexpr QColor DRAWER_EDGE{0x2a, 0x35, 0x58};
  static constexpr QColor DRAWER_FOOT{0x0f, 0x14, 0x29};
  // Settings, destructive actions and key swaps
  static constexpr QColor DANGER_WASH{0xe0, 0x62, 0x5a, 31};  // alpha 0.12
  static constexpr QColor DANGER_ROW{0xe0, 0x62, 0x5a, 15};   // alpha 0.06
  static constexpr QColor DANGER_CAP{0xe0, 0x62, 0x5a, 41};   // alpha 0.16
  static constexpr QColor SWAP_INK{0x1e, 0x08, 0x06};
  static constexpr QColor SWAP_HOVER{0xf0, 0x7a, 0x72};
  // Modal drop shadow
  static constexpr QColor MODAL_SHADOW{0x00, 0x00, 0x00, 153};  // alpha 0.6
  static constexpr QPointF MODAL_SHADOW_OFFSET{0.0, 30.0};
  static constexpr int MODAL_SHADOW_SIZE = 40;
  // Avatar frames (cosmetics)
  static constexpr QColor FRAME_STEEL{0x5a, 0x6a, 0x9a};
  static constexpr QColor FRAME_STEEL_EDGE{0x2a, 0x35, 0x58};
  static constexpr QColor FRAME_GOLD{0xf0, 0xc2, 0x4b};
  static constexpr QColor FRAME_GOLD_EDGE{0x9a, 0x6a, 0x14};
  static constexpr QColor FRAME_AMETHYST{0xc9, 0xa0, 0xf0};
  static constexpr QColor FRAME_AMETHYST_EDGE{0x6a, 0x3a, 0x9a};
  static constexpr QColor FRAME_EMERALD{0x7f, 0xe0, 0xa0};
  static constexpr QColor FRAME_EMERALD_EDGE{0x2a, 0x7a, 0x4a};
  static constexpr QColor FRAME_RING{0x0b, 0x10, 0x20};
  static constexpr QColor FRAME_HARD{0x00, 0x00, 0x00, 115};  // alpha 0.45
  static constexpr QColor FRAME_DROP{0x00, 0x00, 0x00, 115};  // alpha 0.45
  static constexpr double FRAME_GLOW_ALPHA = 0.55;
  static constexpr double FRAME_CARD_EDGE_ALPHA = 0.75;
  static constexpr QColor AVATAR_WELL{0x1f, 0x2a, 0x4d};
  // Profile banners (cosmetics; each banner has a top and a bottom colour)
  static constexpr QColor BANNER_NIGHT{0x1f, 0x2a, 0x4d};
  static constexpr QColor BANNER_BATTLEFIELD{0x0e, 0x13, 0x26};
  static constexpr QColor BANNER_GILDED_TOP{0xf5, 0xd2, 0x7a};
  static constexpr QColor BANNER_GILDED_BOTTOM{0x9a, 0x6a, 0x14};
  static constexpr QColor BANNER_TWILIGHT_TOP{0xd9, 0xb8, 0xf5};
  static constexpr QColor BANNER_TWILIGHT_BOTTOM{0x5a, 0x2f, 0x86};
  static constexpr QColor BANNER_GROVE_TOP{0xa6, 0xec, 0xbf};
  static constexpr QColor BANNER_GROVE_BOTTOM{0x22, 0x60, 0x3c};
  static constexpr double BANNER_ART_ALPHA = 0.22;
  // Game list, lobby and join
  static constexpr QColor GAME_CARD_BG{0x14, 0x1b, 0x36, 247};  // alpha 0.97
  static constexpr QColor GAME_CARD_EDGE{0x2a, 0x35, 0x58};
  static constexpr QColor GAME_CARD_HOVER{0x8a, 0x9a, 0xc8};
  static constexpr QColor HOST_CARD_BG{0x14, 0x1b, 0x36, 153};  // alpha 0.6
  static constexpr double QUICK_OFF_ALPHA = 0.45;
  static constexpr double RANKED_OFF_ALPHA = 0.5;
  // News and credits
  static constexpr QColor NEWS_LIST_BG{0x10, 0x16, 0x2d};
  static constexpr QColor NEWS_TAG_UPDATE_BG{0x8c, 0xc4, 0xf5, 36};       // alpha 0.14
  static constexpr QColor NEWS_TAG_NEWS_BG{0x7f, 0xe0, 0xa0, 36};         // alpha 0.14
  static constexpr QColor CREDITS_STORE_TAG_BG{0x8c, 0xc4, 0xf5, 31};     // alpha 0.12
  static constexpr QColor CREDITS_STORE_TAG_EDGE{0x8c, 0xc4, 0xf5, 102};  // alpha 0.4
  static constexpr QColor CREDITS_CELL_BG{0x14, 0x1b, 0x36, 230};         // alpha 0.9
  static constexpr QColor CREDITS_FOLD_BG{0x0b, 0x10, 0x20, 179};         // alpha 0.7

  // ---- Shapes and spacing (pixels at 100 % text size) ------------------------
  static constexpr int BORDER = 2;
  static constexpr int RADIUS_CHIP = 6;
  static constexpr int RADIUS_CARD = 8;
  static constexpr int SUBLINE_RADIUS = 8;
  static constexpr int RADIUS_PANEL = 10;
  static constexpr int RADIUS_TILE = 12;
  static constexpr int RADIUS_RAIL = 12;
  static constexpr int RADIUS_MODAL = 14;
  static constexpr int RADIUS_GAME_CARD = 15;
  static constexpr int RADIUS_JOIN = 15;
  static constexpr int GOLD_BAND = 5;
  static constexpr int FOCUS_RING_WIDTH = 2;
  static constexpr int FOCUS_RING_GAP = 3;
  static constexpr int SUBLINE_PAD_X = 14;
  static constexpr int SUBLINE_PAD_Y = 6;
  static constexpr int SUBLINE_OVERLAP = 10;
  static constexpr int PHASE_ROUND_FONT = 15;
  static constexpr int PHASE_STEP_FONT = 16;
  static constexpr int PHASE_DIAMOND = 9;
  static constexpr int PHASE_ROW_GAP = 14;
  static constexpr int PHASE_MARK_GAP = 7;
  static constexpr int PHASE_LINE_GAP = 4;

  // ---- Font sizes ------------------------------------------------------------
  static constexpr int FONT_SIZE = 17;
  static constexpr int MENU_MIN_FONT = 15;
  static constexpr int LANE_LABEL_PX = 15;
  static constexpr int NAME_PX = 21;
  static constexpr int NAME_PX_LONG = 17;
  static constexpr int NAME_LONG = 12;
  static constexpr double NAME_MAX_PX = 220.0;
  static constexpr int NUMBER_PX = 8;

  // ---- Font files (packaged resources) ----------------------------------------
  static inline const QString FONT_BODY = QStringLiteral(":/assets/fonts/Barlow-Medium.ttf");
  static inline const QString FONT_BODY_SEMIBOLD = QStringLiteral(":/assets/fonts/Barlow-SemiBold.ttf");
  static inline const QString FONT_BODY_BOLD = QStringLiteral(":/assets/fonts/Barlow-Bold.ttf");
  static inline const QString FONT_DISPLAY = QStringLiteral(":/assets/fonts/PixelifySans[wght].ttf");
  static inline const QString FONT_SYMBOLS = QStringLiteral(":/assets/fonts/DuneholmeSymbols-Regular.ttf");
  static inline const QString FONT_NUMBER = QStringLiteral(":/assets/fonts/PixelOperator8-Bold.ttf");

  // ---- Marks the scaling functions leave on a control (dynamic properties) ----
  static inline const char* const FONT_BASE_META = "font_base";
  static inline const char* const NUMBER_META = "number_font";
  static inline const char* const CLIP_META = "clip_off_100";
  static inline const char* const NAME_CUT_META = "name_cut";

  // ---- Phone geometry ----------------------------------------------------------
  static constexpr double PHONE_ASPECT = 1.9;
  static constexpr double PHONE_MAX_HEIGHT = 800.0;
  static constexpr double PHONE_FRAME_HEIGHT = 585.0;
  static constexpr double PHONE_TOUCH = 66.0;
  static constexpr double PHONE_CARD_HEIGHT = 356.0;
  static constexpr int PHONE_CARDS_PAD = 9;
  static constexpr int PHONE_MINE_PAD = 6;
  static inline const QString MOBILE_FLAG = QStringLiteral("--mobile");
  static constexpr double SPENT_SATURATION = 0.3;
  // The desaturating shader of units that have acted (parameter "saturation").
  static inline const QString SPENT_SHADER = ShaderMaterial::DESATURATE;

  // ---- Teams, by the texts the server and the palettes use ---------------------
  static inline const QString TEAM_BLUE = QStringLiteral("blue");
  static inline const QString TEAM_RED = QStringLiteral("red");

  // Set by tools and tests to force the phone match layout.
  static inline bool force_mobile = false;

  // ---- Colours and fonts -----------------------------------------------------
  // Entry `key` of the team's palette; an unknown team reads blue, an unknown key TEXT.
  static QColor team_color(const QString& team, const QString& key);
  // The display face at that weight; the same object for the same weight.
  static const QFont& display_font(int weight = 400);
  static const QFont& number_font();
  // The number face drawn without oversampling, so its pixels stay square.
  static const QFont& number_font_native();
  // The body faces by file token (FONT_BODY, FONT_BODY_SEMIBOLD, FONT_BODY_BOLD).
  static const QFont& body_font(const QString& token = FONT_BODY);
  static void use_symbol_fallback(bool on);
  static bool symbol_fallback();
  // A packaged picture, loaded once.
  static QPixmap texture(const QString& path);
  // The family a packaged font file registered under ("" when it failed to load).
  static QString family_of(const QString& token);

  // ---- Panel looks (each call builds a new style the caller owns) -------------
  // A face of `fill` in the standard border of `edge`, rounded by `radius`:
  // the base of most framed looks.
  static StyleBox bordered_style(const QColor& fill, const QColor& edge, qreal radius);
  static StyleBox frame_style();
  static StyleBox panel_style();
  static StyleBox subline_style();
  static StyleBox toast_style();
  static StyleBox chip_style(const QColor& bg, const QColor& border);
  static StyleBox circle_style(const QColor& fill, const QColor& edge);
  static StyleBox focus_ring_style(int radius);
  static StyleBox gold_style(const QColor& fill = GOLD, int radius = RADIUS_TILE);

  // ---- Settings-dependent scaling ---------------------------------------------
  static int text_size_pct();
  static int font_px(int base);
  static int number_px(int base);
  static double anim_scale();
  // An animation's length in seconds stretched by the animation speed
  // (`seconds` × anim_scale()); dwell times are not animations.
  static double anim_duration(double seconds);
  static int hover_card_ms();
  static int hover_chip_ms();
  // The store's answer for `key` when a store exists, else `fallback`.
  static QVariant setting(const QString& key, const QVariant& fallback);
  // The settings node, or none (widgets and tools work without one).
  static QObject* store();

  // ---- Text-size scaling over the live tree ------------------------------------
  // Gives `control` its own size for `name` from `base` and keeps the base in
  // its "font_base" mark, so later changes of text size rescale it.
  static void set_font(Control* control, int base, const QString& name = QStringLiteral("font_size"));
  static void set_number_font(Control* control, int base, const QString& name = QStringLiteral("font_size"));
  // Marks every control below `root` whose size was set by hand (not the
  // theme's) as scaled from that size; theme-sized controls follow the theme.
  static void adopt_fonts(Control* root);
  // Walks every item under `root`, plain graphics items included: a
  // theme-sized control takes the theme's size, every stored base is
  // re-applied, and each control's `_on_text_size_changed` runs once its
  // whole subtree has its new sizes.
  static void refont(Control* root);
  static Label* clip_ellipsis(Label* label, bool always = false);
  static void apply_theme_text_size();
  // The base sizes stored on a control (theme name to base).
  static QVariantMap font_bases(const Control* control);
  // The pixel size a control shows for a theme name (0 when it has none).
  static int font_size_of(const Control* control, const QString& name = QStringLiteral("font_size"));

  // ---- Shared rules ----------------------------------------------------------
  // Cuts whole characters (never half of a surrogate pair) from the end.
  static QString cut_to_width(const QString& text, const QFont* font, int px, double max_width);
  // Width of `text` in `font` at `px` pixels, rounded up to a whole pixel.
  static int text_width(const QString& text, const QFont& font, int px);
  // The desaturated look of a unit that has acted: one material, made on
  // first use and shared by every caller.
  static const ShaderMaterial& spent_material();
  static void fit_name(Label* label, const QString& name, double max_width = NAME_MAX_PX);
  static bool name_cut(const Label* label);

  // ---- Phone checks ----------------------------------------------------------
  static bool is_phone(const QSizeF& canvas, double window_height);
  static double phone_scale(const QSizeF& canvas, double window_height);
  static bool fit_phone_frame(Control* frame, const QSizeF& canvas, double window_height);
  static bool is_mobile_game();
  // Whether the platform counts as a mobile system (never on this desktop build).
  static bool is_mobile_platform();
};
