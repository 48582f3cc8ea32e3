#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "engine/Button.h"
#include "engine/StyleBox.h"
#include "engine/layout/PanelContainer.h"

class Control;
class HBoxContainer;
class Label;
class VBoxContainer;

// The desktop lesson panel: a parchment card with the step caption (and a
// Done tag while the player looks back), the Hide link, the chapter box on a
// chapter's first step, the step's title, its points (bulleted when there
// are several), the prompt, and the footer buttons (Cards, Back, Leave,
// Play on, Next). It only shows what it is given and says which button was
// pressed; the coach decides what shows and acts on the presses.
//
// Its node names are a contract: the lessons point at the footer's
// "Coach/Panel/Inner/Column/Footer/CardsButton", "…/Leave" and "…/PlayOn".
// The builders are statics so the phone panel can make the same parts.
class CoachPanel : public PanelContainer {
  Q_OBJECT
public:
  static inline const QString NAME = QStringLiteral("Panel");

  static constexpr qreal WIDTH = 392;
  static constexpr qreal OUTER_PAD = 5;
  static constexpr qreal PAD_X = 18;
  static constexpr qreal PAD_Y = 14;
  // The width of the text inside the panel: WIDTH less both margins.
  static constexpr qreal TEXT_WIDTH = WIDTH - 2 * (OUTER_PAD + PAD_X);
  static constexpr qreal COLUMN_GAP = 8;
  static constexpr int STEP_FONT = 13;
  static constexpr int TITLE_FONT = 24;
  static constexpr int BODY_FONT = 17;
  static inline const QString BULLET = QStringLiteral("•");
  static constexpr qreal BULLET_W = 16;
  static constexpr qreal POINT_GAP = 5;
  static constexpr int PROMPT_FONT = 17;
  static constexpr int LINK_FONT = 15;
  static constexpr int BUTTON_FONT = 18;
  static constexpr qreal BUTTON_HEIGHT = 40;
  static constexpr qreal BUTTON_BORDER = 3;
  static constexpr qreal BUTTON_PAD_X = 18;
  static constexpr qreal FOOTER_GAP = 14;
  static constexpr int EYEBROW_FONT = 15;
  static constexpr int CHAPTER_TITLE_FONT = 30;
  static constexpr qreal CHAPTER_GAP = 2;
  static constexpr qreal RULE_HEIGHT = 2;
  static constexpr QColor PARCHMENT{0xdc, 0xdc, 0xa5};
  static constexpr QColor PARCHMENT_EDGE{0xcc, 0xb8, 0x8d};
  static constexpr QColor PARCHMENT_LINE{0x16, 0x1c, 0x2e};

  static inline const QString DONE_TEXT = QStringLiteral("Done");
  static inline const QString HIDE_TEXT = QStringLiteral("Hide");
  static inline const QString HIDE_TIP = QStringLiteral("Fold the coach away (Esc)");
  static inline const QString CARDS_TEXT = QStringLiteral("Cards");
  static inline const QString CARDS_TIP = QStringLiteral("Every card's cost and stats");
  static inline const QString BACK_TEXT = QStringLiteral("Back");
  static inline const QString BACK_TIP = QStringLiteral("The card before (←)");
  static inline const QString LEAVE_TEXT = QStringLiteral("Leave");
  static inline const QString PLAY_ON_TEXT = QStringLiteral("Play on");
  static inline const QString NEXT_TEXT = QStringLiteral("Next");
  static inline const QString NEXT_TIP = QStringLiteral("Next (Enter or →)");

  // What one step puts on the panel.
  struct Look {
    QString caption;
    bool done_tag = false;
    // The viewed step: on a chapter's first step the chapter box shows.
    int step = -1;
    QString title;
    QStringList points;
    QString prompt;
    bool cards = false;
    bool back = false;
    bool choice = false;
    bool next = false;
    bool operator==(const Look&) const = default;
  };

  // How the body rows are set: the desktop's until a layout brings its own.
  struct BodyMetrics {
    int font = BODY_FONT;
    qreal bullet_w = BULLET_W;
    qreal line_gap = 0;
    qreal width = TEXT_WIDTH;
    QColor ink;
  };

  // How a lesson panel's header and footer look: the desktop's
  // (`desktop_rows`) or the phone column's. Sizes are base font sizes,
  // lengths are in the panel's own units.
  struct RowLook {
    int caption_px = STEP_FONT;
    QColor caption_ink;
    // The caption is cut with an ellipsis before the Hide link gives way.
    bool caption_gives_way = false;
    int tag_px = STEP_FONT;
    QColor tag_ink;
    QColor tag_fill;
    qreal tag_radius = 0;
    qreal tag_pad = 0;
    // The header's gap; below 0 the row's own.
    qreal header_gap = -1;
    QFont link_face;
    int link_px = LINK_FONT;
    QString hide_tip = HIDE_TIP;
    // Back's and Next's tooltips name their keys.
    bool key_tips = true;
    Button* (*button)(const QString& node_name, const QString& text, bool primary) = &CoachPanel::button;
  };
  static RowLook desktop_rows();

  // The header's and footer's parts as the builders made them.
  struct Rows {
    QPointer<Label> step;
    QPointer<Control> done_tag;
    QPointer<Button> hide;
    QPointer<Button> cards;
    QPointer<Button> back;
    QPointer<Button> leave;
    QPointer<Button> play_on;
    QPointer<Button> next;
    // The footer's buttons `look` asks for, shown; the others hidden.
    void show_buttons(const Look& look) const;
  };
  // "Header": the caption "Step", the "DoneTag" (hidden), a "Gap" and the "Hide" link.
  static HBoxContainer* build_header(const RowLook& look, Rows& rows);
  // Fills `footer` (a row or a flow) with "CardsButton", "Spacer", "Back",
  // "Leave", "PlayOn" and "Next", the buttons hidden.
  static void build_footer(Control* footer, const RowLook& look, Rows& rows);
  // The rows' presses become `panel`'s signals of the same names.
  template <class Panel>
  static void wire(const Rows& rows, Panel* panel) {
    connect(rows.hide, &Button::pressed, panel, &Panel::hide_pressed);
    connect(rows.cards, &Button::pressed, panel, &Panel::cards_pressed);
    connect(rows.back, &Button::pressed, panel, &Panel::back_pressed);
    connect(rows.leave, &Button::pressed, panel, &Panel::leave_pressed);
    connect(rows.play_on, &Button::pressed, panel, &Panel::play_on_pressed);
    connect(rows.next, &Button::pressed, panel, &Panel::next_pressed);
  }

  explicit CoachPanel(QGraphicsItem* parent = nullptr);

  void fill(const Look& look);
  // The chapter box for `step`: shown with its chapter's texts on a
  // chapter's first step, hidden otherwise.
  void fill_chapter(int step);
  // The body rows for `points`, rebuilt only when they differ from the rows shown.
  void set_body(const QStringList& points);
  void set_body_metrics(const BodyMetrics& metrics);

  // The chapter box's texts while it shows, else empty.
  QString chapter_eyebrow_text() const;
  QString chapter_title_text() const;
  QStringList body_points() const { return _shown_points; }
  // How many times the body rows were built (the rows are kept when nothing changed).
  int body_builds() const { return _body_builds; }

  // ---- Builders, shared with the phone presentation -------------------------
  static StyleBox outer_style();
  static StyleBox inner_style();
  static VBoxContainer* build_chapter_box(int eyebrow_px, int title_px, qreal width, const QColor& ink, qreal gap);
  // Shows the chapter box `box` with its chapter's texts on a chapter's
  // first step, else hides it; gives the eyebrow as written ("" when hidden).
  static QString fill_chapter_box(VBoxContainer* box, int step);
  static Button* button(const QString& node_name, const QString& text, bool primary);
  static StyleBox button_style(const QColor& fill, const QColor& edge);
  static Label* label(const QString& node_name, const QFont& font, int font_size, const QColor& color);
  static Button* link(const QString& node_name, const QString& text);
  // The body's row `index` showing `point`, with a bullet before it when
  // the body has several points.
  static HBoxContainer* build_point(qsizetype index, const QString& point, bool bulleted, const BodyMetrics& metrics);
  // The chapter that starts at `step`, 0 where none does.
  static int chapter_starting(int step);

signals:
  void hide_pressed();
  void cards_pressed();
  void back_pressed();
  void leave_pressed();
  void play_on_pressed();
  void next_pressed();

private:
  void _build();

  Rows _rows;
  QPointer<VBoxContainer> _chapter;
  QPointer<Label> _chapter_title;
  QPointer<Label> _title;
  QPointer<VBoxContainer> _body;
  QPointer<Label> _prompt;
  QString _eyebrow_text;
  QStringList _shown_points;
  BodyMetrics _metrics;
  int _body_builds = 0;
};
