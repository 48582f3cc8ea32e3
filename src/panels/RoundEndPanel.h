#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "engine/layout/BoxContainer.h"
#include "state/HighlightView.h"
#include "state/MatchStateView.h"

class Button;
class Control;
class HBoxContainer;
class Label;
class Panel;
class PanelContainer;
class RichText;
class Ribbon;

// The content of the parchment sheet shown while the server's phase is
// `round_end`: the highlights of the round that ended, who starts the next
// one, the viewer's points and a teal Continue ribbon-button that counts down
// while auto-continue is on. At the end of a tutorial chapter it takes a
// second form with a chapter line and a play-on button beside Continue.
//
//   auto* panel = new RoundEndPanel();
//   panel->bind_state(state, "blue");
//   const int id = layer->push_panel(panel, RoundEndPanel::WIDTH,
//       {.header_text = RoundEndPanel::header_text(state), .header_height = Ribbon::HEIGHT_ROUND,
//        .top = RoundEndPanel::TOP, .emblem = RoundEndPanel::caption_label(state), .emblem_overlap = -4,
//        .entrance = true});
//   panel->set_seconds(5);
//
// It never talks to the server: Continue, the play-on button and pointing at
// a highlight leave it as signals. The tutorial coach finds it by its node
// name `RoundEnd` below the layer's sheet, so its node names are a contract.
class RoundEndPanel : public VBoxContainer {
  Q_OBJECT
public:
  static constexpr int TOP = 150;
  static constexpr int WIDTH = 600;
  static constexpr int SECTION_GAP = 16;
  static constexpr int LINE_GAP = 10;
  static constexpr int TITLE_FONT = 19;
  static constexpr int DETAIL_FONT = 15;
  static constexpr int ICON_FONT = 19;
  static constexpr int ICON_WIDTH = 30;
  static constexpr int TEXT_WIDTH = 426;
  static constexpr int FOOT_FONT = 19;
  static constexpr int POINTS_FONT = 17;
  static constexpr int CAPTION_FONT = 20;
  static constexpr int CONTINUE_FONT = 26;
  static inline const QString CONTINUE_TEXT = QStringLiteral("Continue · %1");
  static inline const QString CONTINUE_MANUAL = QStringLiteral("Continue");
  static constexpr double CONTINUE_HOVER = 1.08;
  static constexpr double CONTINUE_PRESS_DY = 2.0;
  static constexpr int CHAPTER_FONT = 24;
  static constexpr int CHOICE_FONT = 22;
  static constexpr int CHOICE_GAP = 14;
  static constexpr QColor HIGHLIGHT_FILL{0xe9, 0xd9, 0xa6};
  static constexpr QColor HIGHLIGHT_EDGE{0xb9, 0xa5, 0x7a};
  // How far the header ribbon stands below the caption (a negative overlap).
  static constexpr double CAPTION_OVERLAP = -4;

  explicit RoundEndPanel(QGraphicsItem* parent = nullptr);

  // ---- What the match screen asks before it shows the sheet -------------------
  // The log's line that says who starts next: the last round-end line after
  // the last "The round ends" marker, when there is one besides the marker.
  static QString starter_line(const MatchStateView& state);
  // The round that ended (MatchStateView::summary_round); -1 when none is known.
  static int ended_round(const MatchStateView& state);
  static QString header_text(const MatchStateView& state);
  static QString caption_text(const MatchStateView& state);
  static QString starter_text(const MatchStateView& state, const QString& viewer = QString());
  static QStringList highlight_titles(const MatchStateView& state);
  // A new label `RoundCaption` for the sheet's emblem slot; the caller owns it.
  static Label* caption_label(const MatchStateView& state);

  // ---- The instance, in the order the match screen uses it --------------------
  // Only before the panel enters the tree: the form is fixed when it is built.
  void set_chapter(const QString& text, const QString& teach, const QString& play);
  void bind_state(const MatchStateView& state, const QString& viewer = QString());
  void set_seconds(int seconds);
  void set_manual(bool manual);

  bool is_manual() const { return _manual; }
  int seconds() const { return _seconds; }
  QString continue_text() const;
  bool is_chapter() const { return !_chapter_text.isEmpty(); }
  QString chapter_text() const;
  Button* continue_button() const { return _continue; }
  Button* play_on_button() const { return _play_on; }
  QString play_on_text() const;
  // The Continue ribbon's least width for the form (the widest countdown).
  int continue_min_width() const;

signals:
  void continue_pressed();
  void play_on_pressed();
  void cells_lit(const QVariantList& cells);

public slots:
  void _on_text_size_changed();

protected:
  void entered_scene() override;

private:
  void build();
  void build_foot(Control* parent);
  Button* build_continue();
  Button* build_play_on();
  void rebuild_content();
  void add_row(const HighlightView& highlight, int index);
  Label* wrapped_label(const QString& text, const QString& face, int base, const QColor& ink, const char* name);
  void relabel();
  void refit_ribbon();
  void fit_actions();
  int continue_font() const { return is_chapter() ? CHOICE_FONT : CONTINUE_FONT; }

  MatchStateView _state;
  QString _viewer;
  int _seconds = 5;
  bool _manual = false;
  QString _chapter_text;
  QString _teach_text;
  QString _play_text;
  bool _built = false;

  VBoxContainer* _highlights = nullptr;
  HBoxContainer* _actions = nullptr;
  VBoxContainer* _foot = nullptr;
  Control* _rule = nullptr;
  Panel* _dot = nullptr;
  Label* _starter = nullptr;
  RichText* _points = nullptr;
  Label* _chapter = nullptr;
  Button* _continue = nullptr;
  Ribbon* _ribbon = nullptr;
  Button* _play_on = nullptr;
  QList<QPointer<Control>> _rows;
};
