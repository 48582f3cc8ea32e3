#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include "engine/Control.h"
#include "engine/SceneEventWatch.h"
#include "engine/StyleBox.h"
#include "foundation/uikit/UiTokens.h"
#include "news/NewsFeed.h"
#include "news/NewsPostView.h"

class Button;
class HBoxContainer;
class Label;
class MarginContainer;
class NewsBodyView;
class NewsRail;
class PanelContainer;
class QGraphicsScene;
class RichText;
class ScrollContainer;
class Spinner;
class TextureRect;
class VBoxContainer;

// The news page: a rail with Back, the three kind filters with their unread
// badges and "Mark all read"; the list of the chosen kind's posts; the chosen
// post with its header picture, kind chip, date, read toggle, title and body.
// With no posts at all a message (loading, failed with "Try again", or none)
// takes the place of list and post.
//
// It never talks to the server: it reads the feed, asks it to refresh and to
// change read marks, and emits what the player wants (back, open a link).
//
//   auto* page = new NewsScreen();
//   page->feed = news;                         // before it enters the tree
//   page->setObjectName("NewsPage");
//   screen_root->add_child(page);              // builds itself here
//   connect(page, &NewsScreen::back_requested, shell, &App::show_title);
//   connect(page, &NewsScreen::link_clicked, [](const QString& url) { LinkOpener::open(url); });
//   page->focus_first();
//   news->refresh();
class NewsScreen : public Control {
  Q_OBJECT
public:
  static inline const QStringList FILTERS = {QString(), QStringLiteral("update"), QStringLiteral("news")};
  static QString filter_name(const QString& which);
  static inline const QStringList MONTHS = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                            QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                            QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                            QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};

  static inline const QString BACK_TEXT = QStringLiteral("← Back");
  static inline const QString MARK_ALL_TEXT = QStringLiteral("Mark all read");
  static inline const QString MARK_READ_TEXT = QStringLiteral("Mark as read");
  static inline const QString MARK_UNREAD_TEXT = QStringLiteral("✓ Read · Mark unread");
  static inline const QString ALL_READ_TEXT = QStringLiteral("All read");
  static inline const QString UNREAD_TEXT = QStringLiteral("%1 unread");
  static inline const QString STALE_TEXT = QStringLiteral("Couldn't refresh · from %1");
  static inline const QString LOADING_TEXT = QStringLiteral("Loading news…");
  static inline const QString EMPTY_TEXT = QStringLiteral("News couldn't be loaded.");
  static inline const QString NONE_TEXT = QStringLiteral("No news yet.");
  static inline const QString NOTHING_TEXT = QStringLiteral("Nothing here yet.");
  static inline const QString TRY_AGAIN_TEXT = QStringLiteral("Try again");
  static inline const QString NO_COUNT = QStringLiteral("–");

  // Rail sizes shared with the other rail screens.
  static constexpr int RAIL_WIDTH = 255;
  static constexpr int RAIL_PAD_TOP = 18;
  static constexpr int RAIL_PAD_BOTTOM = 18;
  static constexpr int RAIL_PAD_LEFT = 21;
  static constexpr int RAIL_PAD_RIGHT = 15;
  static constexpr int RAIL_GAP = 9;
  static constexpr int RAIL_EDGE = 2;
  static constexpr int RAIL_ITEM_PAD = 18;
  static constexpr int BACK_HEIGHT = 66;
  static constexpr int RULE_MARGIN = 6;

  static constexpr int LIST_WIDTH = 450;
  static constexpr int LIST_WIDTH_PHONE = 390;
  static constexpr int HEADER_IMAGE = 270;
  static constexpr int HEADER_IMAGE_PHONE = 150;
  static constexpr int DETAIL_PAD[4] = {30, 45, 45, 45};  // top, right, bottom, left
  static constexpr int DETAIL_PAD_PHONE[4] = {21, 30, 30, 30};
  static constexpr int DETAIL_MAX = 900;
  static constexpr int FILTER_HEIGHT = 63;
  static constexpr int TOGGLE_HEIGHT = 54;
  static constexpr int SCROLL_STEP = 60;
  static constexpr int DETAIL_GAP = 15;
  static constexpr int BODY_TOP = 6;
  static constexpr int RADIUS_FILTER = 10;
  static constexpr int BADGE_SIZE = 27;
  static constexpr int LIST_PAD_TOP = 21;
  static constexpr int LIST_PAD_X = 21;
  static constexpr int LIST_PAD_BOTTOM = 12;
  static constexpr int LIST_TITLE_GAP = 12;
  static constexpr int ITEMS_PAD_TOP = 3;
  static constexpr int ITEMS_PAD_X = 15;
  static constexpr int ITEMS_PAD_BOTTOM = 18;
  static constexpr int ITEM_GAP = 9;
  static constexpr int ITEM_PAD[4] = {15, 18, 15, 36};  // top, right, bottom, left
  static constexpr int ITEM_INNER_GAP = 6;
  static constexpr int ITEM_RADIUS = 12;
  static constexpr int DOT_SIZE = 12;
  static constexpr QPointF DOT_POS{13.5, 21.75};
  static constexpr int TOGGLE_PAD = 18;
  static constexpr int TOGGLE_RADIUS = 9;
  static constexpr int TOGGLE_BAND = 3;
  static constexpr int CHIP_PAD_X = 13;
  static constexpr int CHIP_PAD_Y = 5;
  static constexpr int MESSAGE_GAP = 18;
  static constexpr int SPINNER_SIZE = 34;

  static constexpr int BACK_FONT = 30;
  static constexpr int FILTER_FONT = 28;
  static constexpr int BADGE_FONT = 18;
  static constexpr int MARK_ALL_FONT = 26;
  static constexpr int LIST_TITLE_FONT = 33;
  static constexpr int UNREAD_FONT = 21;
  static constexpr int STALE_FONT = 18;
  static constexpr int TAG_FONT = 17;
  static constexpr int DATE_FONT = 18;
  static constexpr int ITEM_TITLE_FONT = 26;
  static constexpr int CHIP_FONT = 18;
  static constexpr int POST_DATE_FONT = 20;
  static constexpr int TOGGLE_FONT = 22;
  static constexpr int POST_TITLE_FONT = 48;
  static constexpr int POST_TITLE_FONT_PHONE = 39;
  static constexpr int MESSAGE_FONT = 21;

  explicit NewsScreen(QGraphicsItem* parent = nullptr);
  ~NewsScreen() override;

  // Set by the shell before the screen enters the tree.
  QPointer<NewsFeed> feed;
  QString filter;
  QString selected_id;
  bool phone = false;
  double window_height_override = 0.0;

  void set_filter(const QString& which);
  void open_post(const QString& id);
  void focus_first(bool show_ring = false);
  Control* first_focus() const;
  QVariantList shown_posts() const;
  QString view_state() const;
  double window_height() const;

  static QString date_text(const QString& date);
  static QString short_date(qint64 unix);
  static QString tag_text(const NewsPostView& post);
  static QColor tag_ink(const NewsPostView& post);
  // The font of a packaged file with round(em × px) of extra room after every
  // glyph, made once per file and spacing for the whole run.
  static QFont _spaced(const QString& font_file, int px, double em);

  // Inspection.
  Button* back_button() const { return _back; }
  Button* filter_button(const QString& which) const { return _filters.value(which); }
  Button* mark_all_button() const { return _mark_all; }
  Button* mark_read_button() const { return _toggle; }
  Button* try_again_button() const { return _try_again; }
  Button* item_button(const QString& id) const { return _items.value(id); }
  QStringList item_ids() const { return _item_ids; }
  QList<Control*> link_controls() const;
  QString list_title() const;
  QString unread_text() const;
  QString stale_text() const;
  QString filter_count(const QString& which) const;
  QString message_text() const;
  bool header_visible() const;
  QList<Control*> focus_controls() const;
  QList<Control*> rail_controls() const;

signals:
  void back_requested();
  void link_clicked(const QString& url);

protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
  // The rail builds from the page's sizes and looks.
  friend class NewsRail;

  void _enter_tree();
  // The screen's keys, heard from the scene before any control.
  bool _on_scene_event(QEvent* event);
  void _build();
  Control* _build_list();
  Control* _build_post();
  Control* _build_message();
  Button* _make_item(const NewsPostView& post);

  void _refresh();
  void _refresh_header();
  void _rebuild_items(const QVariantList& posts);
  void _restyle_items();
  void _show_post(const NewsPostView& post);
  QCoro::Task<> _load_header(QString path, int serial);
  void _style_toggle(bool read);
  void _on_toggle();
  void _on_mark_all();
  void _refresh_message(const QString& state);
  void _on_try_again();
  void _collect_links();
  void _link_focus();
  bool _filter_input(QEvent* event);
  void _apply_layout();
  void _set_phone(bool on);
  void _fit_detail();
  void _place_date();
  bool _post_read(const QString& id) const;
  NewsPostView _post_by_id(const QString& id) const;
  Control* _focused() const;

  static StyleBox _box(const QColor& fill, const QColor& edge, int radius);
  static StyleBox _item_box(const QColor& fill, const QColor& edge);
  static StyleBox _toggle_box(const QColor& fill, const QColor& edge, bool band);
  static void _follow_content(Button* button, Control* content, double least);

  bool _built = false;
  SceneEventWatch _keys{[this](QEvent* event) { return _on_scene_event(event); }};
  QMetaObject::Connection _canvas_watch;

  Control* _frame = nullptr;
  NewsRail* _rail = nullptr;
  Button* _back = nullptr;
  Button* _mark_all = nullptr;
  QHash<QString, Button*> _filters;
  Control* _list = nullptr;
  Control* _columns = nullptr;
  Label* _title = nullptr;
  Label* _unread = nullptr;
  Label* _stale = nullptr;
  ScrollContainer* _list_scroll = nullptr;
  VBoxContainer* _item_box_list = nullptr;
  Label* _nothing = nullptr;
  ScrollContainer* _post_scroll = nullptr;
  Control* _header_image = nullptr;
  TextureRect* _art = nullptr;
  MarginContainer* _detail = nullptr;
  PanelContainer* _chip = nullptr;
  Label* _tag = nullptr;
  Label* _date = nullptr;
  HBoxContainer* _head = nullptr;
  Button* _toggle = nullptr;
  Label* _post_title = nullptr;
  NewsBodyView* _body = nullptr;
  Control* _message = nullptr;
  Spinner* _spinner = nullptr;
  Label* _message_text = nullptr;
  Button* _try_again = nullptr;

  QHash<QString, Button*> _items;
  QStringList _item_ids;
  QString _shown_id;
  QList<QPointer<RichText>> _links;
  int _image_serial = 0;
};
