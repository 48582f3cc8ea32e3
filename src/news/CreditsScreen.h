#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "engine/Control.h"
#include "engine/SceneEventWatch.h"
#include "engine/StyleBox.h"
#include "news/CreditsRowView.h"
#include "news/CreditsSectionView.h"
#include "news/LicenceNoticesView.h"

class Button;
class GridContainer;
class Label;
class MarginContainer;
class PanelContainer;
class QGraphicsScene;
class ScrollContainer;
class TextureRect;
class VBoxContainer;

// The credits page: a rail with Back and one button per section (with the
// number of its entries), and a page over the board art with the header, the
// sections of the packaged credits file in its order, the Licences section
// whose six folds open the licence texts in place, and a footer. Pressing a
// rail button scrolls to its section; scrolling lights the section in view.
//
//   auto* page = new CreditsScreen();
//   page->setObjectName("CreditsPage");
//   screen_root->add_child(page);              // reads the file and builds here
//   connect(page, &CreditsScreen::back_requested, shell, &App::show_title);
//   connect(page, &CreditsScreen::link_clicked, [](const QString& url) { LinkOpener::open(url); });
//   page->focus_first();
//
// Only addresses that begin with "https://" are ever passed on.
class CreditsScreen : public Control {
  Q_OBJECT
public:
  static inline const QString DATA_PATH = QStringLiteral(":/data/credits.json");
  // The licence notices of the shipped libraries, collected at build time.
  static inline const QString NOTICES_PATH = QStringLiteral(":/data/engine_licences.json");

  static inline const QString BACK_TEXT = QStringLiteral("← Back");
  static inline const QString NAME_TEXT = QStringLiteral("Duneholme");
  static inline const QString STAGE = QStringLiteral("Closed beta");
  static inline const QString VERSION_TEXT = QStringLiteral("Version %1 · %2");
  // The credits file's one member: the list of sections.
  static inline const QString SECTIONS_KEY = QStringLiteral("sections");
  static inline const QString LICENCES_KEY = QStringLiteral("licences");
  static inline const QString LICENCES_TITLE = QStringLiteral("Licences");
  static inline const QString LICENCES_NOTE = QStringLiteral("%1 texts · open one to read it");
  static inline const QString OPEN_MARK = QStringLiteral("▾");
  static inline const QString SHUT_MARK = QStringLiteral("▸");
  // A row whose `tag` is this word shows the storefront chip.
  static inline const QString STORE_TAG = QStringLiteral("store");
  static inline const QString STORE_NAME = QStringLiteral("Store");
  static inline const QString MAKER_NOTICE = QStringLiteral("© The Duneholme authors");
  static inline const QString THANKS_TEXT = QStringLiteral("Thank you for playing.");
  static inline const QString COMPONENTS_TITLE = QStringLiteral("Qt modules and other libraries");
  static inline const QString COMPONENTS_META = QStringLiteral("%d components · copyright and licence");
  static inline const QString TEXTS_TITLE = QStringLiteral("Licence texts of the components");
  static inline const QString TEXTS_META = QStringLiteral("%d licences");
  static inline const QString ENGINE_META = QStringLiteral("%1 · the engine Duneholme is made with");
  static inline const QString OFL = QStringLiteral("SIL Open Font License 1.1");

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

  static constexpr int NAV_HEIGHT = 57;
  static constexpr int NAV_RADIUS = 10;
  static constexpr int PAD[4] = {36, 45, 45, 45};  // top, right, bottom, left
  static constexpr int PAD_PHONE[4] = {24, 30, 30, 30};
  static constexpr int CONTENT_MAX = 1080;
  static constexpr int CONTENT_GAP = 36;
  static constexpr int CREST_SIZE = 120;
  static constexpr int CREST_SIZE_PHONE = 90;
  static constexpr int HEADER_GAP = 24;
  static constexpr int TAG_PAD_X = 9;
  static constexpr int TAG_PAD_Y = 5;
  static constexpr int TAG_RADIUS = 6;
  static constexpr int SECTION_GAP = 12;
  static constexpr int SECTION_RULE_PAD = 8;
  static constexpr int ROW_PAD_X = 3;
  static constexpr int ROW_PAD_Y = 14;
  static constexpr int ROW_GAP = 18;
  static constexpr int ROW_RADIUS = 6;
  static constexpr int TESTER_MIN = 210;
  static constexpr int TESTER_MIN_PHONE = 195;
  static constexpr int TESTER_GAP = 9;
  static constexpr int TESTER_HEIGHT = 54;
  static constexpr int TESTER_PAD = 15;
  static constexpr int TESTER_RADIUS = 9;
  static constexpr int FOLD_TEXT_PAD_X = 18;
  static constexpr int FOLD_TEXT_PAD_Y = 15;
  static constexpr int FOLD_ENTRY_GAP = 21;
  static constexpr int FOLD_TEXT_CHUNK = 3000;
  static constexpr int SPY_LINE = 60;
  static constexpr int JUMP_MARGIN = 16;
  static constexpr int SCROLL_STEP = 60;
  static constexpr int JUMP_FRAMES = 4;
  static constexpr int BACK_FONT = 30;
  static constexpr int NAV_FONT = 26;
  static constexpr int NAV_COUNT_FONT = 18;
  static constexpr int NAME_FONT = 51;
  static constexpr int NAME_FONT_PHONE = 42;
  static constexpr int VERSION_FONT = 20;
  static constexpr int TAG_FONT = 17;
  static constexpr int SECTION_FONT = 33;
  static constexpr int SECTION_NOTE_FONT = 20;
  static constexpr int ROW_NAME_FONT = 26;
  static constexpr int ROW_META_FONT = 20;
  static constexpr int TESTER_FONT = 24;
  static constexpr int FOLD_TEXT_FONT = 15;
  static constexpr int FOLD_HEAD_FONT = 17;
  static constexpr int FOOTER_FONT = 18;

  // The six folds, in order: key, title, meta line, packaged text (fonts only).
  struct Licence {
    QString key;
    QString title;
    QString meta;
    QString file;
  };
  static QList<Licence> LICENCES();

  explicit CreditsScreen(QGraphicsItem* parent = nullptr);
  ~CreditsScreen() override;

  // Where the credits are read from; tests point it elsewhere.
  QString data_path = DATA_PATH;
  QVariantList sections;
  QString active_section;
  bool phone = false;
  double window_height_override = 0.0;

  static QVariantList load_sections(const QString& path);
  static QString version_text();
  // The licence notices: {"engine": {name, license, text}, "components": [...],
  // "licenses": {id: text}}; empty members when the file is missing.
  static const LicenceNoticesView& notices();
  // Paragraphs of `text` joined into blocks of at most FOLD_TEXT_CHUNK
  // characters (a longer single paragraph stays whole).
  static QStringList chunks(const QString& text);

  Control* first_focus() const;
  void focus_first(bool show_ring = false);
  void jump_to(const QString& key);
  double section_top(const QString& key) const;
  void toggle_licence(const QString& key);
  void set_licence_open(const QString& key, bool on);
  double window_height() const;

  // Inspection.
  Button* back_button() const { return _back; }
  QStringList section_keys() const { return _rail_keys; }
  Button* nav_button(const QString& key) const { return _nav.value(key); }
  QString nav_count(const QString& key) const;
  QString section_title(const QString& key) const;
  QStringList row_names(const QString& key) const;
  Control* row_control(const QString& key, const QString& name) const;
  Button* licence_button(const QString& key) const { return _folds.value(key); }
  bool is_licence_open(const QString& key) const;
  QString licence_text(const QString& key) const;
  QList<Control*> page_controls() const { return _stops; }
  QList<Control*> rail_controls() const;
  QList<Control*> focus_controls() const;
  ScrollContainer* page_scroll() const { return _page; }

signals:
  void back_requested();
  void link_clicked(const QString& url);

protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
  void _enter_tree();
  // The screen's keys, heard from the scene before any control.
  bool _on_scene_event(QEvent* event);
  void _build();
  Control* _build_rail();
  Control* _build_header();
  Control* _build_head(const QString& title, const QString& note);
  Control* _build_section(const CreditsSectionView& section);
  Control* _build_row(const CreditsRowView& row);
  Control* _build_licences();
  Button* _make_nav(const QString& key, const QString& label, int count);

  void _apply_jump();
  void _on_frame();
  void _on_scrolled();
  void _set_active(const QString& key);
  void _on_link(const QString& url);
  void _fill_licence(const QString& key);
  void _add_text(VBoxContainer* column, const QString& text);
  void _add_entry(VBoxContainer* column, const QString& head, const QString& text);
  void _link_focus();
  bool _filter_input(QEvent* event);
  Control* _stop_for(const QString& key) const;
  bool _in_view(Control* stop) const;
  double _page_top(const Control* control) const;
  double _max_scroll() const;
  Control* _focused() const;
  void _apply_layout();
  void _set_phone(bool on);
  void _fit_page();

  bool _built = false;
  SceneEventWatch _keys{[this](QEvent* event) { return _on_scene_event(event); }};
  QMetaObject::Connection _canvas_watch;
  QMetaObject::Connection _focus_watch;

  Control* _frame = nullptr;
  Button* _back = nullptr;
  ScrollContainer* _rail_scroll = nullptr;
  QHash<QString, Button*> _nav;
  QStringList _rail_keys;
  ScrollContainer* _page = nullptr;
  MarginContainer* _pad = nullptr;
  TextureRect* _crest = nullptr;
  Label* _name = nullptr;
  Label* _version = nullptr;
  QHash<QString, Control*> _blocks;
  QHash<QString, QList<Control*>> _rows;
  QList<GridContainer*> _grids;
  QList<Control*> _stops;
  QHash<QString, Button*> _folds;
  QHash<QString, VBoxContainer*> _fold_bodies;
  QString _jump_key;
  double _jump_value = 0;
  int _jump_frames = 0;
};
