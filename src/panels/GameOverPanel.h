#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>

#include "engine/layout/BoxContainer.h"
#include "foundation/notify/Notifications.h"
#include "state/MatchStateView.h"

class Button;
class Control;
class Label;
class PanelContainer;
class Ribbon;

// The content of the parchment sheet shown once the phase is `game_over`: the
// battle-log lines that finished the match, two statistics (rounds played and
// the viewer's towers still standing), a Main menu button, a Rematch
// ribbon-button and a note with the opponent's answer to a rematch. Its static
// operations give the match screen the sheet's look for the outcome.
//
//   auto* panel = new GameOverPanel();
//   panel->bind_state(state, viewer);
//   GameOverPanel::Look look = GameOverPanel::look(state, viewer);
//   layer->push_panel(panel, GameOverPanel::WIDTH,
//       {.header_text = look.title, .header_color = look.color, .tails = look.tails, .scrim_alpha = look.scrim,
//        .top = look.top, .header_font = GameOverPanel::HEADER_FONT, .emblem = look.emblem,
//        .emblem_overlap = look.overlap, .emblem_rise = look.rise, .emblem_dx = look.dx,
//        .padding = look.padding, .entrance = true});
//   panel->bind_rematch(true, {.requested = {other_id}, .left = {}}, my_id, "Rodazo Zav");
//
// It never talks to the server: its buttons emit signals, and the match
// screen hands the rematch state back through `bind_rematch`.
class GameOverPanel : public VBoxContainer {
  Q_OBJECT
public:
  static constexpr int WIDTH = 680;
  static constexpr int TOP_VICTORY = 40;
  static constexpr int TOP_DEFEAT = 72;
  static constexpr int HEADER_FONT = 68;
  static constexpr int SECTION_GAP = 22;
  static constexpr int MOBILE_SECTION_GAP = 12;
  static constexpr int LINE_GAP = 6;
  static constexpr int LINE_FONT = 22;
  static constexpr int INNER_WIDTH = 568;
  static constexpr int STAT_GAP = 2;
  static constexpr int STAT_COL_GAP = 72;
  static constexpr int VALUE_FONT = 40;
  static constexpr int VALUE_NUMBER_PX = 32;
  static constexpr int CAPTION_FONT = 15;
  static constexpr double CAPTION_TRACKING = 1.2;
  static constexpr int ACTIONS_GAP = 22;
  static constexpr int REMATCH_HEIGHT = 72;
  static constexpr int MOBILE_BUTTON_HEIGHT = 80;
  static constexpr int REMATCH_FONT = 28;
  static constexpr int REMATCH_FONT_MIN = 18;
  static constexpr int ROW_MAX = 616;
  static inline const QString REMATCH_LABEL = QStringLiteral("Rematch");
  static constexpr int BACK_HEIGHT = 64;
  static constexpr int BACK_FONT = 24;
  static constexpr int BACK_PAD_X = 20;
  static constexpr int BACK_BORDER = 3;
  static inline const QString BACK_LABEL = QStringLiteral("Main menu");
  static constexpr QColor BACK_HOVER_FILL{0x3a, 0x2c, 0x1e, 26};  // PARCHMENT_INK at alpha 0.1
  static constexpr double REMATCH_HOVER = 1.08;
  static constexpr double PRESS_DY = 2.0;
  static constexpr double DISABLED_ALPHA = 0.5;
  static constexpr double WAITING_ALPHA = 0.8;
  static constexpr int NOTE_FONT = 20;
  static constexpr int NOTE_GAP = 12;
  static constexpr int CROSSED_SIZE = 300;
  static constexpr int BROKEN_WIDTH = 380;
  static constexpr int OVERLAP_VICTORY = 78;
  static constexpr int RISE_VICTORY = 50;
  static constexpr int OVERLAP_DEFEAT = 40;
  static constexpr int SHIFT_DEFEAT = 40;
  static constexpr int SHADOW_DY = 4;
  static constexpr double MOBILE_EMBLEM = 0.5;
  static constexpr int MOBILE_PAD_TOP = 36;
  static inline const QString ART_VICTORY = QStringLiteral(":/assets/ui/modals/swords_crossed.png");
  static inline const QString ART_DEFEAT = QStringLiteral(":/assets/ui/modals/sword_broken.png");

  // The sheet's look for an outcome. `emblem` is a new control the caller owns
  // (hand it to push_panel, or free it); none for a draw or no outcome.
  struct Look {
    QString title;
    QString color;
    bool tails = false;
    double scrim = 0.72;
    double top = -1;
    Control* emblem = nullptr;
    double overlap = 0;
    double rise = 0;
    double dx = 0;
    bool grey = false;
    std::array<int, 4> padding{-1, -1, -1, -1};
  };

  // Who asked for another match and who left, as player ids. The match screen
  // reads them from the server's rematch record and hands them over.
  struct Rematch {
    QStringList requested;
    QStringList left;
  };

  // What the Rematch and Main menu buttons show and allow.
  struct RematchLook {
    QString rematch_text;
    bool rematch_enabled = false;
    bool back_enabled = false;
    QString note;
  };

  explicit GameOverPanel(QGraphicsItem* parent = nullptr);

  // ---- Static operations ----------------------------------------------------------
  // "victory", "defeat", "draw" or "neutral" (no winner and no draw).
  static QString outcome(const MatchStateView& state, const QString& viewer);
  static bool is_draw(const MatchStateView& state);
  static Look look(const MatchStateView& state, const QString& viewer, bool compact = false);
  // How the notification layer shows the sheet in that look (its ribbon,
  // emblem, scrim and place); the layer takes the emblem over.
  static PanelOptions sheet_options(const Look& look);
  static int rounds_of(const MatchStateView& state);
  static int towers_standing(const MatchStateView& state, const QString& team);
  static int towers_total(const MatchStateView& state, const QString& team);
  static QStringList finishing_lines(const MatchStateView& state);
  static int back_width();
  static QStringList others_in(const QStringList& ids, const QString& me);
  static bool mine_in(const QStringList& ids, const QString& me);
  static RematchLook rematch_look(bool online, const Rematch& rematch, const QString& me, const QString& other_name,
                                  bool busy = false);
  // The emblem control for an outcome at a size factor (1, or MOBILE_EMBLEM on phones).
  static Control* emblem_for(const QString& outcome, double factor = 1.0);

  // ---- The instance ---------------------------------------------------------------
  // Phone sizing; set before the panel enters the tree.
  bool mobile = false;

  void bind_state(const MatchStateView& state, const QString& viewer);
  bool greys_board() const { return _outcome == QLatin1String("defeat"); }
  void bind_rematch(bool online, const Rematch& rematch, const QString& me, const QString& other_name,
                    bool busy = false);
  void focus_first(bool show_ring = false);

  QString outcome_shown() const { return _outcome; }
  int back_height() const { return mobile ? MOBILE_BUTTON_HEIGHT : BACK_HEIGHT; }
  int rematch_height() const { return mobile ? MOBILE_BUTTON_HEIGHT : REMATCH_HEIGHT; }
  QString rematch_text() const;
  int rematch_font() const;
  QString note_text() const;
  QList<Control*> focus_controls() const;
  Button* rematch_button() const { return _rematch; }
  Button* back_button() const { return _back; }

signals:
  void rematch_pressed();
  void back_pressed();

public slots:
  void _on_text_size_changed();

protected:
  void entered_scene() override;

private:
  void build();
  void rebuild_content();
  void apply_rematch();
  void layout_row();
  void paint_back();
  void paint_rematch_hover();
  void size_note();
  Control* stat_column(const QString& name, const QString& caption, Label** value);

  MatchStateView _state;
  QString _viewer;
  QString _outcome = QStringLiteral("neutral");
  bool _online = false;
  Rematch _rematch_state;
  QString _me;
  QString _other_name;
  bool _busy = false;
  bool _built = false;

  VBoxContainer* _lines = nullptr;
  QList<QPointer<Label>> _line_labels;
  Label* _rounds_value = nullptr;
  Label* _towers_value = nullptr;
  Control* _actions = nullptr;
  Button* _back = nullptr;
  PanelContainer* _back_face = nullptr;
  Button* _rematch = nullptr;
  Ribbon* _ribbon = nullptr;
  Label* _note = nullptr;
};
