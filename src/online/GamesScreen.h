/*
 * Declares a screen control that keeps the last open games, counts and own matches handed to it
 * and reports the player's choices through signals. Data comes in by the apply_ methods and
 * set_resuming, is held by value in private fields, and can be read back through the const
 * getters. Games are kept as an id list for the order plus two hashes by id, one for summaries and
 * one for cards, so the three have to be kept in step. The static sizes, texts and builders need
 * no instance, which lets other screens share them.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <optional>

#include "engine/Control.h"
#include "net/GameCountsView.h"
#include "net/GameSummaryView.h"
#include "net/OwnMatchView.h"

// Forward declarations are enough here because these types appear only as pointers. The view types
// are included in full, since the class stores them by value.
class Button;
class FlowContainer;
class GameCard;
class HBoxContainer;
class JoinModal;
class Label;
class MarginContainer;
class PanelContainer;
class ScrollContainer;
class Timer;

// The open-games browser: a rail of modes with their open counts, Quick Play
// and Play vs Bot; a header with the mode's title, count and "Join by game
// ID"; the strip of the player's own matches; and a grid of game cards led by
// the Host card. A passive screen: the shell answers list_requested with
// apply_games / apply_mine and turns the other signals into server calls. It
// hosts the one join modal and relays its requests.
class GamesScreen : public Control {
  Q_OBJECT
public:
  // ---- Shared rail sizes and builders -------------------------------------------
  static constexpr int RAIL_WIDTH = 255;
  // The side paddings take 21 + 15 = 36 of RAIL_WIDTH's 255, which leaves 219 for the rail's
  // content before any border is counted.
  static constexpr int RAIL_PAD_TOP = 18;
  static constexpr int RAIL_PAD_BOTTOM = 18;
  static constexpr int RAIL_PAD_LEFT = 21;
  static constexpr int RAIL_PAD_RIGHT = 15;
  static constexpr int RAIL_GAP = 9;
  static constexpr int RAIL_EDGE = 2;
  static constexpr int RAIL_ITEM_PAD = 18;
  static constexpr int BACK_HEIGHT = 66;
  static constexpr int RULE_MARGIN = 6;

  // The layers both online screens stand on, added to `screen` in order: the
  // "Backdrop" slot the shell fills, the "Scrim" over it, and the "Frame" whose
  // full-width "Row" holds the rail and the content.
  struct ScreenLayers {
    // The scrim has no pointer in this struct; only the layers a caller goes on to fill or arrange
    // are handed back. These are plain pointers, so copying or dropping the struct deletes no
    // control.
    Control* backdrop = nullptr;
    Control* frame = nullptr;
    HBoxContainer* row = nullptr;
  };
  // Static, so a second screen can stand on the same layers and rail without creating a
  // GamesScreen.
  static ScreenLayers screen_layers(Control* screen);
  static PanelContainer* rail_panel();
  static Button* rail_back_button();
  static MarginContainer* rail_rule();
  static StyleBox _box(const QColor& fill, const QColor& edge, double radius);

  // ---- The browser's constants ---------------------------------------------------
  static constexpr double POLL_SECONDS = 10.0;
  static constexpr double FADE_SECONDS = 0.2;
  // Inline static members give the whole program one definition of each string even though many
  // source files include this header. The mode is passed around as this text, in signals as well
  // as in calls.
  static inline const QString MODE_CASUAL = QStringLiteral("casual");
  static inline const QString MODE_RANKED = QStringLiteral("ranked");
  static inline const QString MODE_PRIVATE = QStringLiteral("private");
  // Must stay below the three strings it copies: static members are initialised in the order they
  // are written, and an earlier MODES would copy strings that are not yet constructed.
  static inline const QStringList MODES = {MODE_CASUAL, MODE_RANKED, MODE_PRIVATE};
  // Being listed in MODES does not mean a mode is offered: "ranked" stays in that list while this
  // is false, so a loop over MODES still meets it.
  static constexpr bool RANKED_OFFERED = false;
  static constexpr int MINE_MAX = 3;
  static QString mode_name(const QString& mode);
  static QString mode_caption(const QString& mode);
  static QString host_sub(const QString& mode);

  static constexpr int MODE_HEIGHT = 63;
  static constexpr int RADIUS_MODE = 10;
  static constexpr int QUICK_HEIGHT = 75;
  static constexpr int BOT_HEIGHT = 69;
  static constexpr int BOT_PORTRAIT = 51;
  static constexpr int BOT_GAP = 10;
  static constexpr int HEADER_PAD_TOP = 21;
  static constexpr int HEADER_PAD_X = 24;
  static constexpr int HEADER_PAD_BOTTOM = 3;
  static constexpr int HEADER_GAP = 15;
  static constexpr int ID_HEIGHT = 54;
  static constexpr int ID_RADIUS = 9;
  static constexpr int ID_GAP = 9;
  static constexpr int CARDS_PAD_TOP = 18;
  static constexpr int CARDS_PAD_X = 24;
  static constexpr int CARDS_PAD_BOTTOM = 24;
  static constexpr int CARD_GAP = 18;
  static constexpr int HOST_GAP = 9;
  static constexpr int EMPTY_WIDTH = 480;
  static constexpr int MINE_PAD_TOP = 12;
  // A 40 high avatar or button centred in this 64 high row leaves (64 - 40) / 2 = 12 above and
  // below, so raising either size eats into that space.
  static constexpr int MINE_ROW_HEIGHT = 64;
  static constexpr int MINE_AVATAR = 40;
  static constexpr int MINE_PAD_X = 18;
  static constexpr int MINE_GAP = 12;
  static constexpr int MINE_BUTTON_WIDTH = 140;
  static constexpr int MINE_BUTTON_HEIGHT = 40;
  static constexpr int MINE_SPINNER_INSET = 8;

  static inline const QString EMPTY_HINT =
      QStringLiteral("Host one and send its ID to a friend, or play the bot while you wait.");

  explicit GamesScreen(QGraphicsItem* parent = nullptr);
  ~GamesScreen() override;

  // ---- Public state -----------------------------------------------------------------
  QString mode() const { return _mode; }
  GameCountsView counts() const { return _counts; }
  // There is no ready list to return: the order is in _order and the summaries are in _records,
  // looked up by id.
  QList<GameSummaryView> games() const;
  bool loaded() const { return _loaded; }
  QList<OwnMatchView> mine() const { return _mine; }
  QString resuming_id() const { return _resuming_id; }
  bool phone() const { return _phone; }
  // A plain public field with no setter, so writing it starts no new layout by itself.
  double window_height_override = 0;

  // ---- Operations the shell calls --------------------------------------------------
  void start_polling();
  // Counts that are given replace the shown ones; without them the old stay.
  void apply_games(const QList<GameSummaryView>& list, const std::optional<GameCountsView>& counts = std::nullopt);
  // Takes counts without a list. Counts that are all zero are still counts and differ from the
  // std::nullopt that apply_games accepts, which means none were given.
  void apply_counts(const GameCountsView& counts);
  void apply_mine(const QList<OwnMatchView>& list);
  void set_resuming(const QString& game_id);
  void focus_first(bool show_ring = false);
  Control* first_focus() const;
  void focus_host();
  JoinModal* join_modal() const { return _modal; }
  void select_mode(const QString& mode);
  JoinModal* open_join_by_id();
  JoinModal* open_password(const GameSummaryView& game);
  JoinModal* open_host_password();
  void activate_card(const QString& game_id);
  // Keep the id rather than the returned pointer, because a card can leave the screen while its id
  // stays a harmless key.
  GameCard* card_for(const QString& game_id) const;
  // Where the shell puts the still board; everything put there is made inert.
  Control* backdrop() const { return _backdrop; }
  void set_backdrop(Control* board);

  // ---- Texts ----------------------------------------------------------------------
  static bool can_select(const QString& mode);
  static bool quick_offered(const QString& mode);
  static QString title_text(const QString& mode);
  static QString count_text(int count);
  static QString quick_sub_text(const QString& mode);
  static QString empty_text(const QString& mode);
  static bool is_private(const GameSummaryView& game);
  static QString mine_title(const OwnMatchView& entry);
  static QString mine_detail(const OwnMatchView& entry);
  static QString mine_action(const OwnMatchView& entry);

  // ---- Inspection -------------------------------------------------------------------
  bool is_empty_state() const { return _loaded && _order.isEmpty(); }
  Button* host_card() const { return _host_card; }
  Button* back_button() const { return _back; }
  Button* mode_button(const QString& mode) const;
  Button* quick_button() const { return _quick; }
  Button* bot_button() const { return _bot; }
  Button* join_id_button() const { return _join_id; }
  Label* header_title() const { return _title; }
  Label* header_count() const { return _count; }
  // This is the control itself; is_empty_state() tells from the data whether there are no games to
  // show.
  Control* empty_state() const { return _empty; }
  // Gives the count as text, while count_for gives the number.
  QString mode_count(const QString& mode) const;
  int count_for(const QString& mode) const;
  Button* mine_button(const QString& game_id) const;
  // The list is a copy but the pointers in it are the screen's own buttons, so ask again after the
  // strip is rebuilt.
  QList<Button*> mine_buttons() const { return _mine_buttons; }
  Control* mine_strip() const;
  bool is_polling() const { return _polling; }
  QSizeF card_size() const;
  double window_height() const;
  QList<Control*> rail_controls() const;
  QList<Control*> card_controls() const;
  QList<Control*> focus_controls() const;
  FlowContainer* cards_container() const { return _cards; }

  void _refit(Button* button, double height);

signals:
  void back_requested();
  void host_requested(const QString& mode, const QString& password);
  // Carries the mode because apply_games has no mode parameter; whoever answers can compare it
  // with mode() to tell a late reply from a current one.
  void list_requested(const QString& mode);
  void join_requested(const QString& game_id, const QString& password);
  void id_join_requested(const QString& code);
  void password_join_requested(const QString& target, const QString& password);
  void resume_requested(const OwnMatchView& game);
  void bot_requested();
  void quick_requested(const QString& mode);
  void join_by_id_requested();

protected:
  void gui_input(QEvent* event) override;
  void resized_event() override;
  // Qt calls this when the item's scene, parent, visibility and the like change. For the notices
  // sent before a change, Qt applies the returned value, so it has to be passed on even when the
  // notice is of no interest here.
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
  void _build();
  void _build_rail(PanelContainer* rail);
  void _build_content(Control* content);
  Button* _mode_button(const QString& mode);
  void _fit(Button* button, Control* content, double height, double pad);
  // Gets only the button, so the height and padding given to _fit have to be recoverable from it.
  void _apply_fit(Button* button);
  void _refresh();
  void _refresh_counts();
  void _relink_focus();
  void _relink_grid();
  void _rebuild_strip();
  void _apply_resuming();
  void _fade_out(GameCard* card);
  GameCard* _new_card(const GameSummaryView& game);
  void _on_card_join(const GameSummaryView& game);
  void _remember_opener();
  void _on_modal_closed();
  void _on_cancel(QEvent* event);
  void _layout();
  // A square portrait well: a fill, a border and an image that covers it.
  static PanelContainer* _portrait_well(double side, double border, const QColor& edge, double radius,
                                        const QPixmap& art);

  QString _mode = MODE_CASUAL;
  GameCountsView _counts;
  // Needed beside the hashes because QHash keeps no order of its own.
  QList<QString> _order;  // game ids in card order
  QHash<QString, GameSummaryView> _records;
  QHash<QString, GameCard*> _cards_by_id;
  // Separates "no answer yet" from "answered with nothing". With _order empty, is_empty_state() is
  // false while this is false and turns true once it is set, so an empty message need not show
  // before the first list arrives.
  bool _loaded = false;
  QList<OwnMatchView> _mine;
  QString _mine_key;
  QString _resuming_id;
  bool _phone = false;
  bool _polling = false;
  bool _built = false;
  bool _viewport_hooked = false;
  // A QPointer turns null by itself when the control is destroyed, where a raw pointer would
  // dangle. Test it before giving focus back.
  QPointer<Control> _opener;

  // This and the control pointers below start as null, and the inline getters return them
  // unchecked, so a caller gets null for a part that has not been built.
  Timer* _poll = nullptr;
  Control* _backdrop = nullptr;
  Control* _frame = nullptr;
  JoinModal* _modal = nullptr;
  Button* _back = nullptr;
  QHash<QString, Button*> _mode_buttons;
  Button* _quick = nullptr;
  Label* _quick_caption = nullptr;
  Button* _bot = nullptr;
  Label* _title = nullptr;
  Label* _count = nullptr;
  Button* _join_id = nullptr;
  MarginContainer* _strip_margin = nullptr;
  Control* _strip = nullptr;
  HBoxContainer* _strip_rows = nullptr;
  QList<Button*> _mine_buttons;
  ScrollContainer* _scroll = nullptr;
  MarginContainer* _pad = nullptr;
  FlowContainer* _cards = nullptr;
  Button* _host_card = nullptr;
  Label* _host_caption = nullptr;
  Control* _empty = nullptr;
  Label* _empty_title = nullptr;
};
