#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "coach/CoachChecklist.h"
#include "coach/CoachFade.h"
#include "coach/CoachPanel.h"
#include "coach/CoachPhoneLook.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/StyleBox.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"

// The phone's lesson column: a parchment panel against the left or right
// screen edge carrying the whole lesson (caption and Done tag, Hide; the
// chapter box, title and points scrolling together in the body box, with a
// fade over its bottom; the prompt, the checklist and the footer buttons,
// which always show whole). It is laid out in frame units, like the phone
// frame it stands in, and scaled with it.
//
// Its node names are the desktop panel's where they overlap, so the lessons'
// paths ("Coach/Panel/Inner/Column/Footer/CardsButton") find it on phones too.
class CoachPhonePanel : public PanelContainer {
  Q_OBJECT
public:
  static inline const QString NAME = QStringLiteral("Panel");
  // Mock px. The measures and colours every phone view shares are the
  // phone look's.
  using L = CoachPhoneLook;
  static constexpr double M_WIDTH = 268;
  static constexpr double M_EDGE = L::M_EDGE;
  static constexpr double M_RADIUS = L::M_RADIUS;
  static constexpr double M_CAPTION_FONT = L::M_CAPTION_FONT;
  static constexpr double M_DONE_FONT = L::M_DONE_FONT;
  static constexpr double M_BODY_FONT = L::M_BODY_FONT;
  static constexpr double M_BUTTON_FONT = L::M_BUTTON_FONT;
  static constexpr double M_BUTTON_HEIGHT = L::M_BUTTON_HEIGHT;
  static constexpr double M_BUTTON_BORDER = L::M_BUTTON_BORDER;
  static constexpr double M_BUTTON_RADIUS = L::M_BUTTON_RADIUS;
  static constexpr double M_PRIMARY_PAD = L::M_PRIMARY_PAD;
  static constexpr double M_BUTTON_PAD = L::M_BUTTON_PAD;
  static constexpr double M_TAG_RADIUS = L::M_DONE_RADIUS;
  static constexpr double M_TAG_PAD = L::M_DONE_PAD;
  static constexpr QColor M_PARCHMENT = L::M_PARCHMENT;
  static constexpr QColor M_PARCHMENT_EDGE = L::M_PARCHMENT_EDGE;
  static constexpr QColor M_INK = L::M_INK;
  static constexpr QColor M_CAPTION = L::M_CAPTION;
  static constexpr QColor M_DONE_BG = L::M_DONE_BG;
  static constexpr QColor M_DONE_INK = L::M_DONE_INK;
  static constexpr QColor M_SCROLL_BAR = L::M_SCROLL_BAR;
  static constexpr double M_PAD_LEFT = 14;
  static constexpr double M_PAD_TOP = 9;
  static constexpr double M_PAD_RIGHT = 12;
  static constexpr double M_PAD_BOTTOM = 10;
  static constexpr double M_GAP = 6;
  static constexpr double M_SCROLL_ROOM = 8;
  static constexpr double M_FADE = 28;
  static constexpr double M_SHADOW = 12;
  static constexpr double M_LINK_FONT = 13;
  static constexpr double M_TITLE_FONT = 21;
  static constexpr double M_PROMPT_FONT = 15;
  static constexpr double M_LINE_GAP = 4;
  static constexpr double M_BULLET_W = 13;
  static constexpr double M_EYEBROW_FONT = 12;
  static constexpr double M_CHAPTER_FONT = 24;
  static constexpr double M_ROW_GAP = 6;
  static constexpr double M_POINT_GAP = 5;
  static constexpr double M_SHADOW_DOWN = 6;
  static constexpr double M_SHADOW_SIDE = 4;
  static constexpr double M_BAR_RADIUS = 2;
  static constexpr double M_BAR_PAD = 2;
  // The text width: the column less its edge, both paddings and 2; the body
  // keeps room for its scroll bar.
  static constexpr double M_TEXT_WIDTH = M_WIDTH - M_EDGE - M_PAD_LEFT - M_PAD_RIGHT - 2;
  static constexpr double M_BODY_WIDTH = M_TEXT_WIDTH - M_SCROLL_ROOM;
  static inline const QString HIDE_TIP = QStringLiteral("Fold the coach away");

  explicit CoachPhonePanel(QGraphicsItem* parent = nullptr);

  void fill(const CoachPanel::Look& look);
  // The checklist of `step` (records with `text`) in the rows' `states`: it
  // shows while there are states, and the prompt gives way to it.
  void fill_checklist(int step, const QVariantList& rows, const QStringList& states);
  // The style for a panel against the left (or right) screen edge; made
  // again only when the side changes.
  void set_side(bool left);
  bool left_side() const { return _left; }
  static StyleBox mobile_style(bool left);
  static Button* mobile_button(const QString& node_name, const QString& text, bool primary);
  static void style_scroll_bar(ScrollContainer* scroll);

  // The body takes the room the other rows leave in `height` (frame
  // units); the fade shows while more of the body lies below.
  void sync_fade(double height);
  bool fade_shown() const;
  ScrollContainer* body_scroll() const { return _scroll; }
  Control* body_box() const { return _body_box; }
  VBoxContainer* body() const { return _body; }
  CoachChecklist* sub_steps() const { return _sub_steps; }
  // The states of the checklist rows on screen; empty while it is hidden.
  QStringList sub_steps_shown() const;
  QStringList body_points() const { return _shown_points; }
  QString chapter_eyebrow_text() const;
  QString chapter_title_text() const;
  int style_builds() const { return _style_builds; }

signals:
  void hide_pressed();
  void cards_pressed();
  void back_pressed();
  void leave_pressed();
  void play_on_pressed();
  void next_pressed();

private:
  void _build();
  static CoachPanel::RowLook _rows_look();
  Control* _build_body();
  Control* _build_footer();
  void _set_body(const QStringList& points);
  void _sync_prompt();

  bool _left = true;
  int _style_builds = 0;
  QPointer<VBoxContainer> _column;
  CoachPanel::Rows _rows;
  QPointer<VBoxContainer> _chapter;
  QPointer<Label> _chapter_title;
  QPointer<Label> _title;
  QPointer<Control> _body_box;
  QPointer<ScrollContainer> _scroll;
  QPointer<VBoxContainer> _lesson;
  QPointer<VBoxContainer> _body;
  QPointer<CoachFade> _fade;
  QPointer<Label> _prompt;
  QPointer<CoachChecklist> _sub_steps;
  QPointer<Control> _push;
  QPointer<Control> _footer;
  QString _eyebrow_text;
  QStringList _shown_points;
  int _shown_step = -1;
};
