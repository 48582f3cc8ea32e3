#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

#include "state/TutorialView.h"

// The vocabulary of the tutorial: a plain class of constants and static
// lookups, with no state. The server runs the tutorial as a script and names
// the step it has reached by a key; this class numbers the 57 lesson steps,
// says which kind each one is (info, watch, action), groups them into the
// three chapters the player sees, maps the server's keys to steps, and holds
// one lesson record per step with an optional phone override.
//
// Step numbers run from 1 to 57; -1 stands for no step, 0 for no chapter.
// Nothing here fails loudly: an unknown key gives -1, a chapter out of range
// 0, a step without a record an empty record.
class TutorialCopy {
public:
  TutorialCopy() = delete;

  // ---- Named steps and step sets -------------------------------------------------------------
  static constexpr int FIRST_STEP = 1;
  static constexpr int LAST_STEP = 57;
  static constexpr int DONE_STEP = 57;
  static constexpr int DONE_FROM = 19;
  static constexpr int FIRST_ACTION = 9;
  static constexpr int CARDS_STEP = 7;
  static constexpr int CLICK_PLACE_STEP = 24;
  static constexpr int ATTACK_MODE_STEP = 15;
  static constexpr int PICK_TARGET_STEP = 16;
  static constexpr int STACK_STEP = 39;
  static constexpr int STACK_PICK_STEP = 40;
  static constexpr int STATUS_STEP = 28;
  static constexpr int CHAPTER_COUNT = TutorialView::CHAPTERS;
  static inline const QString CARD_VIEW_TYPE = QStringLiteral("knight");

  static inline const QList<int> REVEAL_STEPS = {11, 27};
  static inline const QList<int> PHONE_LOCAL_STEPS = {7, 28};
  static inline const QList<int> END_TURN_STEPS = {35, 41, 55};
  static inline const QList<int> CHAPTER_END_STEPS = {19, 36};
  static inline const QList<int> INFO_STEPS = {1,  2,  3,  4,  5,  6,  7,  8,  12, 17, 18,
                                               20, 25, 28, 29, 31, 33, 44, 45, 51, 56, 57};
  static inline const QList<int> WATCH_STEPS = {13, 32, 38, 42, 53};
  static inline const QList<int> DEFER_STEPS = {12, 13, 31, 32, 38, 42, 53};

  // ---- Chapters --------------------------------------------------------------------------------
  // Rows of TUTORIAL_CHAPTERS carry these keys.
  static inline const QString K_CHAPTER = QStringLiteral("chapter");
  static inline const QString K_TITLE = QStringLiteral("title");
  static inline const QString K_LEVEL = QStringLiteral("level");
  static inline const QString K_FIRST = QStringLiteral("first");
  static inline const QString K_END = QStringLiteral("end");
  static const QVariantList& TUTORIAL_CHAPTERS();

  static inline const QString CHAPTER_EYEBROW = QStringLiteral("Chapter %1 · %2");
  static inline const QString CHAPTER_COMPLETE = QStringLiteral("Chapter %1 complete: %2");
  static inline const QString TEACH_MORE = QStringLiteral("Next");
  static inline const QString LET_ME_PLAY = QStringLiteral("Let Me Play");
  static inline const QString CLICK_ONLY_TOAST = QStringLiteral("Click the Bluff, then the tile, this time");
  static inline const QString CLICK_ONLY_TOAST_MOBILE = QStringLiteral("Tap the Bluff, then the tile, this time");

  // ---- The phone's forms and chapter rules ------------------------------------------------------
  static inline const QString FORM_PANEL = QStringLiteral("panel");
  static inline const QString FORM_RIBBON = QStringLiteral("ribbon");
  static inline const QString FORM_DIALOG = QStringLiteral("dialog");
  static inline const QString SIDE_LEFT = QStringLiteral("left");
  static inline const QString SIDE_RIGHT = QStringLiteral("right");
  // What a step's view lies over (only its presence counts).
  static inline const QString OVER_ROUND_END = QStringLiteral("round_end");
  static inline const QString OVER_STATUS = QStringLiteral("status");
  static inline const QString OVER_STACK = QStringLiteral("stack");

  // The fields of one step that differ from its stretch's row.
  struct RuleExcept {
    std::optional<QString> form;
    std::optional<QString> side;
    std::optional<bool> docked;
    std::optional<bool> drop;
    std::optional<QString> over;
    std::optional<bool> tucked;
  };
  // A stretch of steps and the phone form it asks for. `name` and `tucked`
  // are labels for the reader; nothing consults them.
  struct ChapterRule {
    QString name;
    int first = 0;
    int last = -1;
    QString form;
    QString side;
    bool docked = false;
    bool drop = false;
    QString over;
    QList<int> tile_taps;
    QHash<int, RuleExcept> except;
    bool tucked = false;
    bool empty() const { return last < first; }
    bool holds(int step) const { return step >= first && step <= last; }
  };
  // Fifteen rows covering steps 1 to 57 without gap or overlap.
  static const QList<ChapterRule>& CHAPTERS();
  // The row whose range holds `step`, as the table has it; empty outside every row.
  static ChapterRule chapter_row(int step);
  // The row with the step's exception merged over it field by field.
  static ChapterRule chapter_rule(int step);

  // ---- The server's step keys ------------------------------------------------------------------
  // The 43 keys in the order the server's script reaches them, each with its step.
  static const QList<QPair<QString, int>>& STEP_OF_KEY();

  // ---- Lesson records --------------------------------------------------------------------------
  // Fields of a lesson record (read through LessonView).
  static inline const QString F_TITLE = QStringLiteral("title");
  static inline const QString F_BODY = QStringLiteral("body");
  static inline const QString F_PROMPT = QStringLiteral("prompt");
  static inline const QString F_PROMPT_ARMED = QStringLiteral("prompt_armed");
  static inline const QString F_TARGETS = QStringLiteral("targets");
  static inline const QString F_KEEP_CLEAR = QStringLiteral("keep_clear");
  static inline const QString F_RIBBON = QStringLiteral("ribbon");
  static inline const QString F_MORE = QStringLiteral("more");
  static inline const QString F_TARGETS_MOBILE = QStringLiteral("targets_mobile");
  static inline const QString F_TARGETS_OPEN = QStringLiteral("targets_open");
  static inline const QString F_SUB_STEPS = QStringLiteral("sub_steps");
  static inline const QString F_SUB_TEXT = QStringLiteral("text");
  static inline const QString F_SUB_DONE = QStringLiteral("done");
  // The fields of a phone override that replace the shared record's.
  static inline const QStringList MOBILE_FIELDS = {F_TITLE, F_BODY, F_PROMPT, F_PROMPT_ARMED, F_RIBBON, F_MORE};

  // The checks a phone sub-step names.
  static inline const QString SUB_SELECTED = QStringLiteral("selected");
  static inline const QString SUB_MOVE_MODE = QStringLiteral("move_mode");
  static inline const QString SUB_MOVED = QStringLiteral("moved");
  static inline const QString SUB_ATTACK_MODE = QStringLiteral("attack_mode");
  static inline const QString SUB_STACK = QStringLiteral("stack");
  static inline const QString SUB_ARMED = QStringLiteral("armed");
  static inline const QString SUB_SENT = QStringLiteral("sent");

  // Every step's shared record, keyed by step number, and the phone overrides.
  static const QHash<int, QVariantMap>& STEPS();
  static const QHash<int, QVariantMap>& MOBILE();

  // ---- Node paths under the match screen that the lessons point at ------------------------------
  static inline const QString CELLS =
      QStringLiteral("Layout/BoardFrame/Aspect/Water/BoardSlot/BoardTerraces/World/Cells/");
  static inline const QString TILE_LABELS =
      QStringLiteral("Layout/BoardFrame/Aspect/Water/BoardSlot/BoardTerraces/World/Labels/");
  static inline const QString BOARD = QStringLiteral("Layout/BoardFrame/Aspect/Water");
  static inline const QString HAND = QStringLiteral("Layout/Bottom/Row/ContextPanel/Column/Hand");
  static inline const QString CONTEXT = QStringLiteral("Layout/Bottom/Row/ContextPanel");
  static inline const QString BAR_ROW = QStringLiteral("Layout/Bottom/Row/ContextPanel/Column/Banner/Bar/Row/");
  static inline const QString PRIMARY = BAR_ROW + QStringLiteral("Primary");
  static inline const QString PASS = BAR_ROW + QStringLiteral("Pass");
  static inline const QString COINS = BAR_ROW + QStringLiteral("Coins");
  static inline const QString CARD_COUNT = BAR_ROW + QStringLiteral("Cards");
  static inline const QString PLATE = QStringLiteral("Layout/Hud/Margin/Row/Plate");
  static inline const QString TURN = QStringLiteral("Layout/Hud/Margin/Row/Turn");
  static inline const QString PHASE_CHIP = QStringLiteral("Layout/Hud/Margin/Row/PhaseChip");
  static inline const QString ROUND_END = QStringLiteral("Notifications/Parchment//RoundEnd");
  static inline const QString BATTLE_LOG = QStringLiteral("Layout/Bottom/Row/BattleLog");
  static inline const QString STATUS = QStringLiteral("Layout/Bottom/Row/BattleLog/Margin/VBox/Status");
  static inline const QString DISCARD = QStringLiteral("Layout/Bottom/Row/BattleLog/Margin/VBox/Latest/Discard");
  static inline const QString OPPONENT_AVATAR = QStringLiteral("OpponentAvatar");
  static inline const QString REACH_HINT = QStringLiteral("Layout/Bottom/Row/ContextPanel/Column/Units//ReachHint");
  static inline const QString ATTACK_CARD = QStringLiteral("Layout/Bottom/Row/ContextPanel/Column/Unit//AttackCard");
  static inline const QString WATCH_CARD = QStringLiteral("Layout/Bottom/Row/ContextPanel/Column/Unit//WatchCard");
  static inline const QString HOVER_CARD = QStringLiteral("Hover/StatCard");
  static inline const QString STACK = QStringLiteral("StackInspector/Panel");
  static inline const QString STACK_TILE = QStringLiteral("StackInspector//");
  static inline const QString CARDS_BUTTON = QStringLiteral("Coach/Panel/Inner/Column/Footer/CardsButton");
  static inline const QString CHOICE =
      QStringLiteral("Coach/Panel/Inner/Column/Footer/Leave|Coach/Panel/Inner/Column/Footer/PlayOn");
  static inline const QString M_FRAME = QStringLiteral("MobileShell/Frame/");
  static inline const QString M_DRAWER = M_FRAME + QStringLiteral("Drawer/MobileDrawer");
  static inline const QString M_HAND_TILE = M_DRAWER + QStringLiteral("/Panel/Pad/Column/Scroll/Tiles/Card_");
  static inline const QString M_CARD_VIEW = M_DRAWER + QStringLiteral("/Panel/BigView/CardView/Head");
  static inline const QString M_UNIT_VIEW = M_DRAWER + QStringLiteral("/Panel/BigView/UnitView/");
  static inline const QString M_MOVE_TILE = M_UNIT_VIEW + QStringLiteral("Acts/MoveTile");
  static inline const QString M_ATTACK_TILE = M_UNIT_VIEW + QStringLiteral("Acts/AttackTile");
  static inline const QString M_WATCH_TILE = M_UNIT_VIEW + QStringLiteral("Stances/WatchTile");
  static inline const QString M_TARGET_LIST = M_DRAWER + QStringLiteral("/Panel/BigView/TargetList");
  static inline const QString M_COINS = M_FRAME + QStringLiteral("Plate/Row/Coins");
  static inline const QString M_CARD_COUNT = M_FRAME + QStringLiteral("Plate/Row/Names/Sub/Count");
  static inline const QString M_OPPONENT = M_FRAME + QStringLiteral("Opponent");
  static inline const QString M_RED_TOWERS = M_FRAME + QStringLiteral("Opponent/Row/Towers/Pips/");
  static inline const QString M_PRIMARY = M_FRAME + QStringLiteral("Actions/Primary");
  static inline const QString M_PRIMARY_BADGE = M_FRAME + QStringLiteral("Actions/Primary/Badge");
  static inline const QString M_PASS = M_FRAME + QStringLiteral("Actions/Pass");
  static inline const QString M_PHASE_CHIP = M_FRAME + QStringLiteral("TopBar/Row/PhaseChip");
  static inline const QString M_TURN = M_FRAME + QStringLiteral("TopBar/Row/Turn");
  static inline const QString M_STATUS_TAB = M_FRAME + QStringLiteral("StatusTab");
  static inline const QString M_STATUS = M_FRAME + QStringLiteral("Status/Panel");
  static inline const QString M_REACH = M_FRAME + QStringLiteral("ReachToggle");
  // Tokens that stand for the viewer's own cards.
  static inline const QString OWN_CARDS = QStringLiteral("@own_cards");
  static inline const QString CELL_OF = QStringLiteral("@cell_of:");
  static inline const QString ROW_OF = QStringLiteral("@row_of:");
  static inline const QString UNIT_OF = QStringLiteral("@unit_of:");
  static inline const QString TARGET_OF = QStringLiteral("@target_of:");

  // ---- Lookups ---------------------------------------------------------------------------------
  // The step of a tutorial record's `step` key, or -1.
  static int server_step(const QVariantMap& tutorial);
  static int step_of_key(const QString& key);
  // The record's chapter 1..3 (a real cut toward zero), or 0.
  static int server_chapter(const QVariantMap& tutorial);
  static QVariantMap tutorial_chapter(int number);
  static QVariantMap chapter_starting_at(int id);
  static int chapter_number_of(int id);
  static QString chapter_eyebrow(int number);
  static QString chapter_complete_text(int number);
  static QString chapter_title(int number);
  static QString chapter_level(int number);

  static QVariantMap step(int id, bool mobile = false);
  static QStringList points(int id, bool mobile = false);
  static QString body_text(int id, bool mobile = false);
  static QString ribbon_line(int id, bool mobile = true);
  static QString more_text(int id, bool mobile = true);

  static bool is_info(int id) { return INFO_STEPS.contains(id); }
  static bool is_watch(int id) { return WATCH_STEPS.contains(id); }
  static bool is_deferred(int id) { return DEFER_STEPS.contains(id); }
  static bool is_phone_local(int id) { return PHONE_LOCAL_STEPS.contains(id); }
  // The info and watch steps strictly between two steps, ascending.
  static QList<int> info_between(int after, int before);
  static QString click_only_toast(bool mobile = false);
  static QStringList open_targets(int id);
  static QVariantList sub_steps(int id, bool mobile = true);

  // The path of a board cell ("Cell_4B" under CELLS; a castle cell has no letter).
  static QString cell(int tile, const QString& letter = QString());
  static QString tile_label(int tile);
};
