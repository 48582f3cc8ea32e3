#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "coach/CoachChecklist.h"
#include "coach/CoachFade.h"
#include "coach/CoachPanel.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/StyleBox.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"

// The phone's lesson column: a parchment panel against the left or right
// screen edge carrying the whole lesson (caption and Done tag, Hide, the
// chapter box, title, the points in a scrolling body with a fade over its
// bottom, the prompt, the checklist and the footer buttons). It is laid out
// in frame units, like the phone frame it stands in, and scaled with it.
//
// Its node names are the desktop panel's where they overlap, so the lessons'
// paths ("Coach/Panel/Inner/Column/Footer/CardsButton") find it on phones too.
class CoachPhonePanel : public PanelContainer {
  Q_OBJECT
public:
  static inline const QString NAME = QStringLiteral("Panel");
  // Mock px.
  static constexpr double M_WIDTH = 268;
  static constexpr double M_EDGE = 3;
  static constexpr double M_RADIUS = 10;
  static constexpr double M_PAD_LEFT = 14;
  static constexpr double M_PAD_TOP = 9;
  static constexpr double M_PAD_RIGHT = 12;
  static constexpr double M_PAD_BOTTOM = 10;
  static constexpr double M_GAP = 6;
  static constexpr double M_SCROLL_ROOM = 8;
  static constexpr double M_FADE = 28;
  static constexpr double M_SHADOW = 12;
  static constexpr double M_CAPTION_FONT = 11;
  static constexpr double M_DONE_FONT = 10;
  static constexpr double M_LINK_FONT = 13;
  static constexpr double M_TITLE_FONT = 21;
  static constexpr double M_BODY_FONT = 14;
  static constexpr double M_PROMPT_FONT = 15;
  static constexpr double M_BUTTON_FONT = 15;
  static constexpr double M_LINE_GAP = 4;
  static constexpr double M_BULLET_W = 13;
  static constexpr double M_BUTTON_HEIGHT = 36;
  static constexpr double M_BUTTON_BORDER = 2;
  static constexpr double M_BUTTON_RADIUS = 8;
  static constexpr double M_EYEBROW_FONT = 12;
  static constexpr double M_CHAPTER_FONT = 24;
  static constexpr double M_ROW_GAP = 6;
  static constexpr double M_POINT_GAP = 5;
  static constexpr double M_TAG_RADIUS = 4;
  static constexpr double M_TAG_PAD = 5;
  static constexpr double M_PRIMARY_PAD = 14;
  static constexpr double M_BUTTON_PAD = 12;
  static constexpr double M_SHADOW_DOWN = 6;
  static constexpr double M_SHADOW_SIDE = 4;
  static constexpr double M_BAR_RADIUS = 2;
  static constexpr double M_BAR_PAD = 2;
  // The text width: the column less its edge, both paddings and 2; the body
  // keeps room for its scroll bar.
  static constexpr double M_TEXT_WIDTH = M_WIDTH - M_EDGE - M_PAD_LEFT - M_PAD_RIGHT - 2;
  static constexpr double M_BODY_WIDTH = M_TEXT_WIDTH - M_SCROLL_ROOM;
  static constexpr QColor M_PARCHMENT{0xf6, 0xe9, 0xb0};
  static constexpr QColor M_PARCHMENT_EDGE{0xc9, 0xa6, 0x40};
  static constexpr QColor M_INK{0x2a, 0x24, 0x10};
  static constexpr QColor M_CAPTION{0x6a, 0x5a, 0x2a};
  static constexpr QColor M_DONE_BG{0x2f, 0x7a, 0x3a};
  static constexpr QColor M_DONE_INK{0xea, 0xff, 0xea};
  static constexpr QColor M_SCROLL_BAR{0xa8, 0x88, 0x3a};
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
  static StyleBox mobile_button_style(const QColor& fill, bool primary);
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
  Control* _build_header();
  Control* _build_body();
  Control* _build_footer();
  void _set_body(const QStringList& points);
  void _sync_prompt();

  bool _left = true;
  int _style_builds = 0;
  QPointer<VBoxContainer> _column;
  QPointer<Label> _step;
  QPointer<Control> _done_tag;
  QPointer<Button> _hide;
  QPointer<VBoxContainer> _chapter;
  QPointer<Label> _eyebrow;
  QPointer<Label> _chapter_title;
  QPointer<Label> _title;
  QPointer<Control> _body_box;
  QPointer<ScrollContainer> _scroll;
  QPointer<VBoxContainer> _body;
  QPointer<CoachFade> _fade;
  QPointer<Label> _prompt;
  QPointer<CoachChecklist> _sub_steps;
  QPointer<Control> _push;
  QPointer<Control> _footer;
  QPointer<Button> _cards;
  QPointer<Button> _back;
  QPointer<Button> _leave;
  QPointer<Button> _play_on;
  QPointer<Button> _next;
  QString _eyebrow_text;
  QStringList _shown_points;
};
