#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include "net/NameCheckView.h"
#include "net/PlayerProfileView.h"

class Button;
class Control;
class ProfileCard;
class Label;
class LineEdit;
class ScrollContainer;
class SignInDrawer;
class Timer;
class VBoxContainer;

// The body of the sign-in drawer's two profile states: the display-name field
// with its availability check, three folding sections in which the player
// picks an avatar, a frame and a banner among what they own, and the preview
// card left of the drawer's panel showing the player as others see them.
//
// It belongs to its drawer and reads the drawer's `profile`, state, path,
// client and `check_names`; the drawer places the three parts it builds
// (name_group(), cosmetics(), preview()) and routes the server's rejections
// of the name and of a cosmetic into it.
class ProfileEditor : public QObject {
  Q_OBJECT
public:
  static inline const QString AVATAR = QStringLiteral("avatar");
  static inline const QString FRAME = QStringLiteral("frame");
  static inline const QString BANNER = QStringLiteral("banner");
  static inline const QStringList SECTIONS = {AVATAR, FRAME, BANNER};
  static inline const QStringList SECTION_CAPTIONS = {QStringLiteral("AVATAR"), QStringLiteral("FRAME"),
                                                      QStringLiteral("BANNER")};
  static inline const QList<int> SECTION_COLUMNS = {3, 3, 2};
  static inline const QStringList AVATARS = {QStringLiteral("knight"),  QStringLiteral("bluff"),
                                             QStringLiteral("militia"), QStringLiteral("archer"),
                                             QStringLiteral("mage"),    QStringLiteral("dragon")};
  static inline const QStringList OWNED_KEYS = {QStringLiteral("avatars"), QStringLiteral("frames"),
                                                QStringLiteral("banners")};
  static constexpr double NAME_CHECK_DELAY = 0.4;
  static inline const QString LOCKED_TIP = QStringLiteral("Not unlocked yet");
  static constexpr double LOCKED_ALPHA = 0.38;
  static constexpr int SECTION_HEADER = 52;
  static constexpr int SECTION_BODY = 292;
  static constexpr int SECTION_GAP = 8;
  static constexpr int SECTION_INSET = 6;
  static constexpr int AVATAR_CELL_HEIGHT = 135;
  static constexpr int FRAME_CELL_HEIGHT = 135;
  static constexpr int BANNER_CELL_HEIGHT = 118;
  static constexpr int FRAME_SIDE = 84;
  static constexpr int CELL_NAME_HEIGHT = 22;
  static constexpr int CELL_NAME_FONT = 15;
  static constexpr int PICK_NAME_FONT = 16;
  static constexpr int AVATAR_BORDER = 3;
  static constexpr int SWATCH_SIDE = 34;
  static constexpr QSizeF SWATCH_BANNER{70, 30};
  static constexpr int CELL_GAP = 10;
  static constexpr int NAME_PAD_RIGHT = 110;
  static inline const QString NAME_CAPTION = QStringLiteral("DISPLAY NAME");
  static inline const QString AVAILABLE_TEXT = QStringLiteral("Available");
  static inline const QString PREVIEW_CAPTION = QStringLiteral("HOW OTHERS SEE YOU");

  explicit ProfileEditor(SignInDrawer* drawer);
  ~ProfileEditor() override;

  // The parts the drawer places.
  Control* name_group() const { return _name_group; }
  Control* cosmetics() const { return _cosmetics; }
  Control* preview() const { return _preview; }

  // Fills the editor from the current profile (on every entry into step2 or profile).
  void fill();
  // The profile the editor shows: the drawer's, or nothing in step 2 of a
  // new account made by someone who is not a guest.
  PlayerProfileView current_profile() const;
  // The record for update_me: all four keys, always.
  QVariantMap profile_changes() const;
  QString name_text() const;

  static QStringList section_items(const QString& kind);
  // The owned list of the free start when the profile has none of its own.
  static QStringList free_owned(const QString& kind);
  QStringList owned_items(const QString& kind) const;
  bool owns(const QString& kind, const QString& item) const;
  QString pick(const QString& kind) const;
  QString open_section() const { return _open_section; }
  void toggle_section(const QString& kind);
  void open_cosmetic(const QString& kind);
  // Picks an item (a cell's press); a locked item is left alone.
  void pick_item(const QString& kind, const QString& item);

  void set_name_text(const QString& text);
  void apply_name_check(const NameCheckView& result);
  bool name_check_waiting() const;

  // Rejections the drawer routes here.
  void show_name_error(const QString& message);
  void set_section_error(const QString& kind, const QString& message);
  void clear_errors();

  QList<Button*> cells(const QString& kind) const;
  Button* header_button(const QString& kind) const;
  Button* cell_for(const QString& kind, const QString& item) const;
  QString section_error(const QString& kind) const;
  ProfileCard* preview_card() const { return _card; }
  LineEdit* name_field() const { return _name; }
  Label* available_label() const { return _available; }
  Label* name_error() const { return _name_error; }
  bool is_locked_look(const QString& kind, const QString& item) const;

  // For the drawer's focus chain: per section its header, then for the
  // open section its cells in item order.
  QList<Control*> section_controls() const;
  // Arrow moves inside the open grid; `after_grid` is what Down leaves the
  // last row for.
  void link_grid(Control* after_grid);

signals:
  // An availability answer came back: `shown` when it was applied.
  void name_check_done(bool shown);

private:
  struct Section {
    QString kind;
    VBoxContainer* box = nullptr;
    Button* header = nullptr;
    Label* pick_name = nullptr;
    Control* swatch = nullptr;
    Control* chevron = nullptr;
    ScrollContainer* body = nullptr;
    QList<Button*> cells;
    Label* error = nullptr;
  };

  void _build();
  Control* _build_name_group();
  Control* _build_section(int index);
  Button* _build_cell(const QString& kind, const QString& item, int height);
  Control* _build_preview();
  void _on_name_edited();
  void _on_wait_over();
  QCoro::Task<void> _run_name_check();
  void _refresh_sections();
  void _refresh_preview();
  void _scroll_to_cell(const QString& kind, Button* cell);
  const Section* _section(const QString& kind) const;

  SignInDrawer* _drawer;
  QString _avatar = QStringLiteral("knight");
  QString _frame = QStringLiteral("steel");
  QString _banner = QStringLiteral("none");
  QString _open_section = AVATAR;
  int _name_serial = 0;
  bool _filling = false;

  Control* _name_group = nullptr;
  LineEdit* _name = nullptr;
  Label* _available = nullptr;
  Label* _name_error = nullptr;
  Control* _cosmetics = nullptr;
  Control* _preview = nullptr;
  ProfileCard* _card = nullptr;
  QList<Section> _sections;
  Timer* _wait = nullptr;
};
