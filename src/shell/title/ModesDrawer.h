/*
 * Declares a drawer whose state and widgets are kept apart: set_state and the select methods
 * change plain fields, and _refresh carries those fields over to the widgets. The widgets are
 * built once, when the drawer first enters a scene, so phone has to be set before that, while
 * set_state may come earlier or later. A press on a tab or row goes through a select method, which
 * refreshes and then emits picked; the action emits the fight or tutorial signal. Widgets are
 * found through maps keyed by the tab, level and chapter strings declared here.
 */
#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "engine/layout/PanelContainer.h"

class Button;
class Diamond;
class Label;
class ModesHero;
class TextureRect;

// The single-player chooser the title shows in place of its play cards: a
// rail with the "Battle" and "Learn" tabs, the open tab's hero card and rows
// (three bots, or the three tutorial chapters), a gold action, a "Skip
// tutorial" link and a close button.
//
// Passive: all of its state comes through set_state; it keeps only the choice
// the player makes inside it until the next set_state, and reports intents by
// signals. It starts no match and writes no setting.
class ModesDrawer : public PanelContainer {
  Q_OBJECT
public:
  static inline const QString TAB_BOT = QStringLiteral("bot");
  static inline const QString TAB_TUTORIAL = QStringLiteral("tut");
  static inline const QStringList RAIL = {TAB_BOT, TAB_TUTORIAL};
  // Both the order of the rows from the top and the keys into BOT_ROWS and the row maps.
  static inline const QStringList LEVELS = {QStringLiteral("easy"), QStringLiteral("normal"), QStringLiteral("hard")};
  // Its size is the number of chapters, and entry n has to equal chapter_row(n), since rows are
  // stored under one and looked up by the other.
  static inline const QStringList CHAPTER_ROWS = {QStringLiteral("ch1"), QStringLiteral("ch2"), QStringLiteral("ch3")};
  static constexpr double LOCKED_ALPHA = 0.4;
  static constexpr int LINE_MIN_WIDTH = 260;
  // About 1.36, so a mock-up 10 becomes 14 on a phone.
  static constexpr double PHONE_K = 585.0 / 430.0;

  struct Tab {
    QString label;
    QString avatar;
    QString team;
    // Mirrors the portrait left to right.
    bool flip = false;
    QColor color;
    QString eyebrow;
    QString name;
    QString sub;
    QString art;
  };
  static const QHash<QString, Tab>& TABS();

  struct BotRow {
    QString eyebrow;
    QString name;
    // How many of three pips are lit, 1 to 3.
    int pips = 0;
    QString word;
    QString line;
  };
  static const QHash<QString, BotRow>& BOT_ROWS();

  static inline const QString TITLE_TEXT = QStringLiteral("Single player");
  static inline const QString FIGHT_TEXT = QStringLiteral("Fight %1");
  static inline const QString FIGHT_SUB = QStringLiteral("Becomes your Play default");
  static inline const QString LOCKED_TIP = QStringLiteral("Play or skip the tutorial first");
  static inline const QString PLAY_TEXT = QStringLiteral("Start the tutorial");
  static inline const QString START_CHAPTER_TEXT = QStringLiteral("Start chapter %1");
  static inline const QString REPLAY_CHAPTER_TEXT = QStringLiteral("Replay chapter %1");
  static inline const QString LAST_PLAYED = QStringLiteral("Last played");
  static inline const QString SKIP_TEXT = QStringLiteral("Skip tutorial");
  static inline const QString CLOSE_TIP = QStringLiteral("Close");
  static inline const QString CHAPTER_EYEBROW = QStringLiteral("CH %1");
  static inline const QString CHAPTER_DONE = QStringLiteral("✓ Done");
  static inline const QString CHAPTER_NEW = QStringLiteral("Not played");
  static inline const QString CHAPTER_LOCKED = QStringLiteral("Locked");
  static inline const QString CHAPTER_LOCKED_TIP = QStringLiteral("Finish or skip chapter 1 first");

  explicit ModesDrawer(QGraphicsItem* parent = nullptr);

  // ---- Public state ---------------------------------------------------------------
  // The arrangement; read once, when the drawer is built.
  bool phone = false;
  QString tab() const { return _tab; }
  QString pick() const { return _pick; }
  QString default_level() const { return _default_level; }
  QString tutorial_state() const { return _tutorial_state; }
  QList<int> chapters_done() const { return _chapters_done; }
  int chapter() const { return _chapter; }
  // False when the drawer fell back to default_chapter instead of a chapter given or pressed.
  bool chapter_chosen() const { return _chapter_chosen; }

  // ---- Input ----------------------------------------------------------------------------
  void set_state(const QString& new_tab, const QString& new_pick, const QString& new_default,
                 const QString& new_tutorial, const QList<int>& new_chapters = {}, int new_chapter = 0);
  void select_tab(const QString& which);
  void select_row(const QString& level);
  void select_chapter(int number);

  // ---- Tutorial rules ------------------------------------------------------------------
  bool settled() const;
  bool chapter_open(int number) const;
  QString chapter_state(int number) const;
  int default_chapter() const;
  static QColor chapter_ink(const QString& state);
  static QString chapter_row(int number) { return QStringLiteral("ch%1").arg(number); }

  // ---- Focus -------------------------------------------------------------------------------
  Control* first_focus() const;
  // Lists the open tab's controls whether or not they can take focus now; empty before the build.
  QList<Control*> focus_controls() const;
  // Works from what can take focus at the moment of the call. _refresh does not run it, so the
  // links need wiring again after a change of tab or lock.
  void wire_focus();
  // Null until the drawer is built, like the other widget getters.
  Button* skip_link() const { return _skip; }

  // ---- Inspection -------------------------------------------------------------------------
  Button* tab_button(const QString& key) const;
  PanelContainer* tab_panel(const QString& key) const;
  Control* tab_lock(const QString& key) const;
  ModesHero* hero(const QString& key) const;
  Control* content_box(const QString& key) const;
  Button* row_button(const QString& key) const;
  PanelContainer* row_panel(const QString& key) const;
  // The text now shown, or an empty string for an unknown key.
  QString row_status(const QString& key) const;
  Label* row_status_label(const QString& key) const;
  Diamond* chapter_diamond(const QString& key) const;
  Button* action_button() const { return _action; }
  QString action_text() const;
  QString action_sub() const;
  Button* close_button() const { return _close; }
  QStringList shown_rows() const;
  QString head_text() const;
  bool built() const { return _built; }

  // A size pair: the desktop value, or the mock-up value in phone units.
  int _m(double desktop, double mock) const;
  // A touch height: at least the phone's touch size on a phone.
  int _touch(double height) const;

signals:
  void close_requested();
  void fight_pressed(const QString& level);
  // The chapter is one that is open, counted from 1.
  void tutorial_pressed(int chapter);
  void skip_pressed();
  // Sent after a tab, row or chapter was taken. It carries no value; a listener reads tab(),
  // pick() and chapter().
  void picked();

protected:
  void entered_scene() override;

private:
  void _build();
  void _refresh();
  void _refresh_action();
  void _on_action();
  Control* _build_tab(const QString& key);
  Control* _build_bot_row(const QString& level);
  Control* _build_chapter_row(int number);
  Control* _build_action();
  Button* _build_close();

  QString _tab = TAB_BOT;
  QString _pick = QStringLiteral("normal");
  QString _default_level = QStringLiteral("normal");
  QString _tutorial_state = QStringLiteral("new");
  QList<int> _chapters_done;
  // Stays within 1 to the number of chapters: set_state and select_chapter refuse other numbers.
  int _chapter = 1;
  bool _chapter_chosen = false;
  bool _built = false;
  // Worked out by _refresh, before the build too; _on_action and the action's look both read it.
  bool _action_enabled = true;
  bool _action_hover = false;

  // Stays null on a phone, where the open tab's hero heads the drawer.
  Label* _title = nullptr;
  // These maps point into the built tree and stay empty until _build fills them.
  QHash<QString, Button*> _tab_buttons;
  QHash<QString, PanelContainer*> _tab_panels;
  QHash<QString, Control*> _tab_locks;
  QHash<QString, ModesHero*> _heroes;
  QHash<QString, Control*> _contents;
  // Bot rows and chapter rows share the row maps, so a level key and a chapter key must never be
  // equal.
  QHash<QString, Button*> _row_buttons;
  QHash<QString, PanelContainer*> _row_panels;
  QHash<QString, Label*> _row_status;
  QHash<QString, Label*> _row_eyebrows;
  // On a phone this holds chapter rows but no bot rows, as those have no description there.
  QHash<QString, Label*> _row_lines;
  QHash<QString, Label*> _row_names;
  QHash<QString, Diamond*> _diamonds;
  Control* _skip_row = nullptr;
  Button* _skip = nullptr;
  PanelContainer* _action_panel = nullptr;
  Label* _action_label = nullptr;
  Label* _action_sub = nullptr;
  Button* _action = nullptr;
  Button* _close = nullptr;
};
