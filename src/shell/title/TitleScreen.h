/*
 * Keeps what the shell reports about the server, the player, resumable matches and running
 * requests, and derives the home screen's words and button behaviour from it. Each setter stores
 * its value and then runs a refresh, while texts such as vs_caption and footer_text are computed
 * from the stored state whenever they are asked for. Presses travel the other way: a private
 * handler checks the resume and busy state, then emits a signal. The setters may come in any order
 * except that set_resume must precede set_resuming_id, and counting waits for start_polling.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "engine/Control.h"
#include "net/OwnMatchView.h"
#include "net/PlayerProfileView.h"
#include "state/Team.h"

// Forward declarations are enough for types used here only through pointers. OwnMatchView and
// PlayerProfileView are held by value and Team::BLUE is a default argument, so those headers are
// included in full.
class BoardTerracesView;
class Button;
class Label;
class ModesDrawer;
class PanelContainer;
class Timer;
class TitleLogo;
class TitleShade;
class StillBackdrop;
class VsCard;
class PlayCard;
class ProfileChip;
class QEvent;

// The home screen: the settled island behind a floating crest, the profile
// chip, the icon row, the update notice, a column with the VS card (online
// play, with its Lobby end) and the Play card (bot matches and the tutorial,
// with its Modes end), "Abandon match" and "Skip tutorial" links, the news
// card (desktop) or news icon (phone), the footer and the Credits link. It
// hosts the single-player modes drawer.
//
// A passive view: it never calls the server. The shell makes a new screen each
// time the title is shown, feeds it through the setters and turns its signals
// into play flows. The screen reads only the saved settings bot_level,
// tutorial and tutorial_chapters, the client version and whether a browser
// page owns the program.
class TitleScreen : public Control {
  Q_OBJECT
public:
  // ---- Bots --------------------------------------------------------------------
  struct Bot {
    // play_caption puts this after "vs ", so it is text the player reads and not a key.
    QString name;
    QString avatar;
    QColor color;
  };
  // Keyed by level: the same strings that the bot_level setting stores and fight_pressed carries.
  static const QHash<QString, Bot>& BOTS();
  // This has to be a key of BOTS(), because bot_of falls back to its entry. Without one, an
  // unknown level would give a Bot with an empty name.
  static inline const QString DEFAULT_BOT_LEVEL = QStringLiteral("normal");

  // ---- Texts -------------------------------------------------------------------
  static inline const QString VS_WORD = QStringLiteral("VS");
  // Both cards use this word in place of their own while they have a match to resume.
  static inline const QString RESUME_NAME = QStringLiteral("Resume");
  static inline const QString PLAY_NAME = QStringLiteral("Play");
  static inline const QString QUICK_TEXT = QStringLiteral("Quick match");
  static inline const QString LOCKED_TEXT = QStringLiteral("Opens after the tutorial");
  // The short forms here and below are picked by the caption methods when the phone layout is on.
  static inline const QString LOCKED_TEXT_SHORT = QStringLiteral("After the tutorial");
  static inline const QString FINDING_TEXT = QStringLiteral("Finding a match…");
  static inline const QString RESUMING_TEXT = QStringLiteral("Resuming…");
  static inline const QString STARTING_TEXT = QStringLiteral("Starting…");
  static inline const QString TUTORIAL_CAPTION = QStringLiteral("Start the tutorial");
  static inline const QString LOBBY_TEXT = QStringLiteral("Lobby");
  static inline const QString MODES_TEXT = QStringLiteral("Modes");
  static inline const QString ABANDON_TEXT = QStringLiteral("Abandon match");
  static inline const QString SKIP_TEXT = QStringLiteral("Skip tutorial");
  static inline const QString UPDATE_TEXT = QStringLiteral("Duneholme has been updated.");
  static inline const QString UPDATE_NAME = QStringLiteral("Update");
  static inline const QString RELOAD_NAME = QStringLiteral("Reload");
  static inline const QString NEWS_TEXT = QStringLiteral("News");
  static inline const QString NEWS_NONE = QStringLiteral("No news yet.");
  static inline const QString CREDITS_TEXT = QStringLiteral("Credits");
  static inline const QString SIGN_IN_TEXT = QStringLiteral("Sign in");
  static inline const QString SIGN_IN_CAPTION = QStringLiteral("Guest or email account");
  static inline const QString SIGN_IN_CAPTION_SHORT = QStringLiteral("Guest or email");
  static inline const QString GUEST_CAPTION = QStringLiteral("Save your progress →");
  static inline const QString GUEST_CAPTION_SHORT = QStringLiteral("Save progress");
  static inline const QString LOCKED_TIP = QStringLiteral("Play or skip the tutorial first");
  static inline const QString UPDATE_TIP = QStringLiteral("Update Duneholme first: see the notice at the top");
  static inline const QString OFFLINE_TIP = QStringLiteral("Offline: waiting for the server");

  // ---- Other constants -----------------------------------------------------------
  static constexpr double POLL_SECONDS = 10.0;
  // The highest unread count written out exactly; anything above it is shown as this number and a
  // plus sign.
  static constexpr int BADGE_MAX = 99;
  static constexpr double MODES_LOGO_ALPHA = 0.6;
  static constexpr double DISABLED_DIM = 0.55;
  static constexpr double DISABLED_CONTENT_ALPHA = 0.5;
  static constexpr double LOCKED_BRIGHTNESS = 0.75;
  static constexpr double LOCKED_ALPHA = 0.6;
  static constexpr int CHIP_GLOW_SIZE = 4;
  static constexpr double CHIP_SCRIM_FADE = 0.05;
  static constexpr double CHIP_SCRIM_ALPHA = 0.72;
  static constexpr int RESUME_WORD_GAP = 12;
  // Both operands are written as doubles to keep the fraction, about 1.36; whole numbers would
  // divide to 1.
  static constexpr double PHONE_K = 585.0 / 430.0;
  static constexpr int DRAWER_WIDTH = 780;
  static inline const QString FIXTURE = QStringLiteral(":/data/fixtures/title.json");

  explicit TitleScreen(QGraphicsItem* parent = nullptr);
  ~TitleScreen() override;

  // ---- Public state ------------------------------------------------------------
  QString profile_state() const { return _profile_state; }
  // False until the first set_health call, so a new screen counts as not online before anything
  // has been reported.
  bool online() const { return _online; }
  QString update_url() const { return _update_url; }
  bool retrying() const { return _retrying; }
  OwnMatchView resume_game() const { return _resume_game; }
  OwnMatchView bot_resume_game() const { return _bot_resume_game; }
  bool resuming() const { return _resuming; }
  int news_unread() const { return _news_unread; }
  QString news_headline() const { return _news_headline; }
  // The kind of start in progress, or an empty string when there is none.
  QString play_busy() const { return _play_busy; }
  bool quick_busy() const { return _quick_busy; }
  bool phone() const { return _phone; }
  bool modes_open() const { return _modes_open; }
  // Above 0, used instead of the window height by the phone test.
  double window_height_override = 0;

  // ---- Setters the shell calls -------------------------------------------------------
  void set_profile(const PlayerProfileView& profile);
  // The first call also ends the state in which the footer says nothing about the connection. The
  // version is ignored when is_online is false.
  void set_health(bool is_online, const QString& server_version = QString());
  // Calling this with an empty url and required false withdraws the notice. The reason replaces
  // "Update required" in the footer when it is not empty.
  void set_update(const QString& url, const QString& reason = QString(), bool required = false);
  void set_retrying(bool on);
  // An empty view means there is no such match. Leaving out the second argument therefore clears a
  // bot match set earlier.
  void set_resume(const OwnMatchView& game, const OwnMatchView& bot_game = {});
  // Marks one of the two games from set_resume as being resumed; an empty id ends that state.
  void set_resuming_id(const QString& game_id);
  // A negative count means not known and removes the number from the VS caption.
  void set_open_count(int count);
  // The kind is read only when on is true, and an empty one counts as "bot".
  void set_play_busy(bool on, const QString& kind = QString());
  void set_quick_busy(bool on);
  // Negative counts are stored as zero.
  void set_news_unread(int count);
  void set_news_headline(const QString& text);
  void start_polling();

  // ---- Queries -------------------------------------------------------------------------
  bool is_update() const { return _update_required; }
  // Needs the server online and no required update as well as a stored match. The match stays
  // stored while offline, so the card turns back to Resume once the server returns.
  bool is_resume() const;
  bool is_bot_resume() const;
  // Asked of TitleTutorial on each call and not kept here, so a change shows at the next refresh.
  bool settled() const;
  // Always one of the keys of BOTS(): a saved value that is not in the table gives the default.
  static QString bot_level();
  static Bot bot_of(const QString& level);
  static QString count_text(int count);
  static QString resume_caption(const OwnMatchView& game);
  static QString client_version();

  // ---- The modes drawer ------------------------------------------------------------------
  ModesDrawer* open_modes(const QString& tab = QString(), bool show_ring = false);
  // With refocus, focus returns to the Modes button if that button can take it. Does nothing when
  // the drawer is not open.
  void close_modes(bool refocus = true);
  // May be null, so test it before use.
  ModesDrawer* modes_drawer() const { return _drawer; }

  // ---- Focus ------------------------------------------------------------------------------
  void focus_first(bool show_ring = false);
  void focus_settings(bool show_ring = false);
  void focus_news(bool show_ring = false);
  void focus_credits(bool show_ring = false);
  void focus_suggestions(bool show_ring = false);
  void focus_skip(bool show_ring = false);
  void focus_game(const QString& game_id, bool show_ring = false);
  void focus_vs(bool show_ring = false);
  void focus_after_skip(bool show_ring = false);
  Control* first_focus() const;
  QList<Control*> focus_controls() const;
  QList<QList<Control*>> arrow_rows() const;

  // ---- Layout --------------------------------------------------------------------------
  double window_height() const;
  double left_inset() const;
  // Right, top and bottom safe-area insets.
  QList<double> corner_insets() const;
  // A size pair: the desktop value, or the mock-up value converted to phone units.
  int _m(double desktop, double mock) const;

  // ---- Shared builders (also used by the modes drawer) --------------------------------
  static const QHash<QString, QString>& ICONS();
  static StyleBox _box(const QColor& fill, const QColor& edge, double width, double radius, bool center = true);
  static Label* _label(const QString& text, const QFont& font, int font_size, const QColor& color);
  static Control* _icon(const QString& icon, double side, const QColor& tint);
  static QPixmap icon_texture(const QString& icon);
  static QPixmap avatar_texture(const QString& card_type, const QString& team = Team::BLUE);
  static bool _can_focus(const Control* control);
  static void _draw_underline(Button* button, const QColor& color);
  // The still island behind the title, the games browser and the lobby: a
  // board filling `parent`, bound to the title fixture, its village and
  // structures settled at once. The screen holding it makes it inert.
  static BoardTerracesView* backdrop_board(Control* parent = nullptr);

  // ---- Inspection ------------------------------------------------------------------------
  Button* play_button() const;
  Button* modes_button() const;
  Button* vs_button() const;
  Button* lobby_button() const;
  Button* skip_link() const;
  Button* profile_button() const;
  Button* settings_button() const;
  Button* quit_button() const;
  Button* update_button() const;
  Control* update_notice() const;
  Button* abandon_button(const QString& kind = QString()) const;
  Button* news_button() const;
  Control* news_badge() const;
  // Empty when nothing is unread.
  QString news_badge_text() const;
  Button* credits_link() const;
  Button* suggestions_button() const;
  QString play_name() const;
  QString play_caption() const;
  QString vs_word() const;
  QString vs_caption() const;
  QColor chip_edge() const;
  QString chip_banner() const;
  QString vs_banner() const;
  // For example "v1.2 · server v1.2 · Online" on the desktop and "v1.2 · Online" on a phone.
  QString footer_text() const;
  QString chip_name() const;
  QString chip_caption() const;
  Control* frame() const { return _frame; }
  Control* backdrop() const { return _backdrop; }
  // The still, desaturated picture the backdrop is shown through.
  StillBackdrop* backdrop_still() const { return _still; }
  Control* board() const { return _board; }

signals:
  void play_pressed();
  void vs_pressed();
  void lobby_pressed();
  // Sent after the drawer has closed, with the level picked there. The Play card's own press sends
  // play_pressed, which carries no level.
  void fight_pressed(const QString& level);
  void tutorial_pressed(int chapter);
  void skip_pressed();
  void profile_pressed();
  void quit_pressed();
  void settings_pressed();
  void update_pressed(const QString& url);
  // Shared by both cards: the VS card sends the online match and the Play card the bot match, so
  // the receiver has to look at the game it is given.
  void resume_pressed(const OwnMatchView& game);
  void abandon_pressed(const OwnMatchView& game);
  void news_pressed();
  void credits_pressed();
  void suggestions_pressed();
  // Sent once by start_polling and then every POLL_SECONDS. The screen fetches nothing itself; the
  // number comes in through set_open_count.
  void count_requested();

protected:
  void entered_scene() override;
  void left_scene() override;
  void resized_event() override;
  bool sceneEvent(QEvent* event) override;

private:
  // This class can reach the private members below, so changes to them have to take it into
  // account.
  friend class TitleScreenLayout;
  void _refresh();
  void _refresh_footer();
  void _refresh_news();
  void _refresh_chip();
  void _refresh_vs();
  void _refresh_play();
  void _refresh_drawer();
  void _wire_focus();
  void _build_backdrop();
  void _build_frame();
  void _layout_pass();
  void _queue_place();
  void _place();
  void _fit_board();
  void _zoom_board();
  void _on_vs();
  void _on_play();
  void _on_drawer_fight(const QString& level);
  void _on_drawer_tutorial(int chapter);
  void _on_drawer_picked();
  void _on_setting_changed(const QString& key);
  void _give(Control* control, bool show_ring);
  Control* _named(const QString& name) const;
  // The condition for opening the modes drawer. The resume queries ask for the same two things, so
  // keep them in step.
  bool _live() const { return _online && !_update_required; }

  // State.
  QString _profile_state = QStringLiteral("out");
  PlayerProfileView _profile;
  bool _online = false;
  // Tells "nothing heard yet" from "offline", which _online alone cannot do because it is false in
  // both cases.
  bool _health_known = false;
  // Empty whenever the last health report was offline.
  QString _server_version;
  QString _update_url;
  // Also true when only a url was given, so test this and not the url.
  bool _update_required = false;
  QString _update_reason;
  bool _retrying = false;
  OwnMatchView _resume_game;
  OwnMatchView _bot_resume_game;
  QString _resuming_id;
  // True only if _resuming_id fitted one of the two games when it was set. It blocks resume
  // presses and the drawer's start buttons.
  bool _resuming = false;
  int _news_unread = 0;
  QString _news_headline;
  // Starts as not known, so the VS caption shows no number until a count arrives.
  int _open_count = -1;
  // Empty means idle; any other text blocks a new start from the Play card or the drawer.
  QString _play_busy;
  bool _quick_busy = false;
  bool _phone = false;
  bool _modes_open = false;
  // The drawer's tab, pick and chapter are kept on the screen, copied back by _on_drawer_picked,
  // so they do not depend on the drawer object staying alive.
  QString _drawer_tab = QStringLiteral("bot");
  QString _drawer_pick = QStringLiteral("normal");
  // Set at the first opening, after which the saved level no longer replaces the pick.
  bool _drawer_picked = false;
  int _drawer_chapter = 0;

  // Built parts.
  bool _in_tree = false;
  bool _settings_hooked = false;
  bool _viewport_hooked = false;
  bool _place_queued = false;
  bool _placing = false;
  bool _zoom_queued = false;
  // Made in the constructor, so start_polling can use it right away.
  Timer* _poll = nullptr;
  // The constructor does not fill this pointer or those after it. They start null, and code that
  // may run before the parts are built has to allow for that.
  Control* _backdrop = nullptr;
  Control* _board = nullptr;
  TitleShade* _shade = nullptr;
  StillBackdrop* _still = nullptr;
  Control* _frame = nullptr;
  TitleLogo* _logo = nullptr;
  ProfileChip* _chip = nullptr;
  Control* _icons = nullptr;
  PanelContainer* _notice = nullptr;
  Label* _notice_text = nullptr;
  Button* _update = nullptr;
  Control* _column = nullptr;
  VsCard* _vs = nullptr;
  PlayCard* _play = nullptr;
  Control* _abandon_row = nullptr;
  Control* _abandon_bot_row = nullptr;
  Control* _skip_row = nullptr;
  Button* _abandon = nullptr;
  Button* _abandon_bot = nullptr;
  Button* _skip = nullptr;
  PanelContainer* _news_card = nullptr;
  Label* _news_head = nullptr;
  Label* _news_line = nullptr;
  Control* _badge = nullptr;
  Label* _badge_count = nullptr;
  Label* _badge_word = nullptr;
  Label* _footer = nullptr;
  Button* _credits = nullptr;
  Button* _news = nullptr;
  Button* _suggestions = nullptr;
  Button* _settings = nullptr;
  Button* _quit = nullptr;
  Control* _quit_chip = nullptr;
  // Can still be null after a refresh, which is why open_modes tests it before moving the focus
  // and may return null.
  ModesDrawer* _drawer = nullptr;
};
