// The modes drawer's state and rules: what set_state takes in, which
// chapters are open, what the action reads and does.
#include "shell/title/ModesDrawer.h"

#include "engine/Button.h"
#include "engine/Label.h"
#include "foundation/uikit/UiTokens.h"
#include "shell/title/TitleTutorial.h"
#include "state/Team.h"

// Rows are filled by position, in the field order of Tab. Each key in RAIL needs one: the drawer
// reads this const table with [], which yields an empty Tab for a missing key instead of failing.
const QHash<QString, ModesDrawer::Tab>& ModesDrawer::TABS() {
  static const QHash<QString, Tab> table = {
      {TAB_BOT,
       {QStringLiteral("Battle"), QStringLiteral("mage"), Team::RED, true, UiTokens::TV_BOT_HARD,
        QStringLiteral("SKIRMISH"), QStringLiteral("Battle vs AI"),
        QStringLiteral("One match against Vad, Aldric or Morwen"),
        QStringLiteral(":/assets/ui/heroes/hero_skirmish.png")}},
      {TAB_TUTORIAL,
       {QStringLiteral("Learn"), QStringLiteral("militia"), Team::BLUE, false, UiTokens::TV_LESSON,
        QStringLiteral("TUTORIAL"), QStringLiteral("Learn to play"),
        QStringLiteral("A guided match against Rodazo Zav"), QStringLiteral(":/assets/ui/heroes/hero_tutorial.png")}},
  };
  return table;
}

// Needs a row for each key in LEVELS. The number is how many of the row's three pips are lit.
const QHash<QString, ModesDrawer::BotRow>& ModesDrawer::BOT_ROWS() {
  static const QHash<QString, BotRow> table = {
      {QStringLiteral("easy"),
       {QStringLiteral("ZIDERO"), QStringLiteral("Vad"), 1, QStringLiteral("Easy"),
        QStringLiteral("Places his army first, so you see it. Thinks ahead in every battle.")}},
      {QStringLiteral("normal"),
       {QStringLiteral("KNIGHT"), QStringLiteral("Aldric"), 2, QStringLiteral("Normal"),
        QStringLiteral("Waits for your army before placing his. Thinks ahead every third round.")}},
      {QStringLiteral("hard"),
       {QStringLiteral("WARLORD"), QStringLiteral("Morwen"), 3, QStringLiteral("Hard"),
        QStringLiteral("Waits for your army and answers each change. Thinks ahead every turn.")}},
  };
  return table;
}

ModesDrawer::ModesDrawer(QGraphicsItem* parent) : PanelContainer(parent) {
  setObjectName(QStringLiteral("ModesDrawer"));
}

// Unknown values fall back instead of failing: the tab to the bots, both levels to "normal".
void ModesDrawer::set_state(const QString& new_tab, const QString& new_pick, const QString& new_default,
                            const QString& new_tutorial, const QList<int>& new_chapters, int new_chapter) {
  _tab = new_tab == TAB_TUTORIAL ? TAB_TUTORIAL : TAB_BOT;
  _pick = LEVELS.contains(new_pick) ? new_pick : QStringLiteral("normal");
  _default_level = LEVELS.contains(new_default) ? new_default : QStringLiteral("normal");
  // The tutorial state and the finished chapters are stored before the chapter is judged, because
  // chapter_open and default_chapter read them. Settled, with chapter 1 done and new_chapter 0,
  // the drawer picks chapter 2 and counts it as not chosen.
  _tutorial_state = new_tutorial;
  _chapters_done = new_chapters;
  _chapter_chosen = new_chapter >= 1 && new_chapter <= CHAPTER_ROWS.size() && chapter_open(new_chapter);
  _chapter = _chapter_chosen ? new_chapter : default_chapter();
  _refresh();
}

// The bot tab opens even while its rows are locked. The signal goes out after the refresh, so a
// listener finds the new state in place.
void ModesDrawer::select_tab(const QString& which) {
  _tab = which == TAB_TUTORIAL ? TAB_TUTORIAL : TAB_BOT;
  _refresh();
  emit picked();
}

void ModesDrawer::select_row(const QString& level) {
  if (!LEVELS.contains(level) || !settled()) return;
  _pick = level;
  _refresh();
  emit picked();
}

void ModesDrawer::select_chapter(int number) {
  if (number < 1 || number > CHAPTER_ROWS.size() || !chapter_open(number)) return;
  _chapter = number;
  _chapter_chosen = true;
  _refresh();
  emit picked();
}

bool ModesDrawer::settled() const { return TitleTutorial::is_settled(_tutorial_state); }

bool ModesDrawer::chapter_open(int number) const { return number == 1 || settled(); }

// Locked wins over done: until the tutorial is settled, chapter 2 reads "locked" even if it is in
// the finished list.
QString ModesDrawer::chapter_state(int number) const {
  if (!chapter_open(number)) return QStringLiteral("locked");
  if (_chapters_done.contains(number)) return QStringLiteral("done");
  return QStringLiteral("new");
}

// The first unfinished chapter: with 1 and 2 done it is 3, with all three done it is 1 again.
int ModesDrawer::default_chapter() const {
  if (!settled()) return 1;
  for (int n = 1; n <= CHAPTER_ROWS.size(); ++n)
    if (!_chapters_done.contains(n)) return n;
  return 1;
}

QColor ModesDrawer::chapter_ink(const QString& state) {
  if (state == QStringLiteral("done")) return UiTokens::OK_MENU_TEXT;
  if (state == QStringLiteral("locked")) return UiTokens::OUTLINE_BUTTON;
  return UiTokens::GOLD;
}

// Until the tutorial is settled the text names no chapter. After that, chapter 2 reads "Replay
// chapter 2" if done, else "Start chapter 2"; on the bot tab a pick of "easy" reads "Fight Vad".
QString ModesDrawer::action_text() const {
  if (_tab == TAB_TUTORIAL) {
    if (!settled()) return PLAY_TEXT;
    return (_chapters_done.contains(_chapter) ? REPLAY_CHAPTER_TEXT : START_CHAPTER_TEXT).arg(_chapter);
  }
  return FIGHT_TEXT.arg(BOT_ROWS().value(_pick).name);
}

QString ModesDrawer::action_sub() const {
  if (_tab == TAB_TUTORIAL) return TitleTutorial::chapter_title(_chapter);
  return settled() ? FIGHT_SUB : LOCKED_TIP;
}

// Tests the flag itself as well as relying on the disabled button, and sends chapter 1 in place of
// a closed one.
void ModesDrawer::_on_action() {
  if (!_action_enabled) return;
  if (_tab == TAB_TUTORIAL)
    emit tutorial_pressed(chapter_open(_chapter) ? _chapter : 1);
  else
    emit fight_pressed(_pick);
}

QStringList ModesDrawer::shown_rows() const { return _tab == TAB_TUTORIAL ? CHAPTER_ROWS : LEVELS; }

// On a phone 44 becomes 59.9 and rounds to 60; on the desktop a fraction is cut off.
int ModesDrawer::_m(double desktop, double mock) const { return phone ? qRound(mock * PHONE_K) : int(desktop); }

// Does no scaling: callers pass a height that has already been through _m.
int ModesDrawer::_touch(double height) const {
  return phone ? qMax(int(height), int(UiTokens::PHONE_TOUCH)) : int(height);
}
