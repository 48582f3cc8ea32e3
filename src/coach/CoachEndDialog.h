#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Control.h"
#include "engine/Label.h"
#include "engine/layout/PanelContainer.h"

// The tutorial's last step on a phone: a card in the middle of the screen
// over a dark scrim, with the step caption, the title, the closing words and
// Leave and Play on. While it shows nothing behind it can be touched.
//
// Children: "Scrim" and "Card" ("Column" with "Caption", "Title", "Body",
// "Lift" and "Actions" holding "Leave" and "PlayOn"). The card is laid out
// in frame units and scaled by the frame's scale.
class CoachEndDialog : public Control {
  Q_OBJECT
public:
  static inline const QString NAME = QStringLiteral("Dialog");

  // Mock px unless stated.
  static constexpr double D_WIDTH = 380;
  static constexpr QColor D_SCRIM{4, 6, 14, 168};
  static constexpr double D_RADIUS = 12;
  static constexpr double D_PAD_TOP = 14;
  static constexpr double D_PAD_X = 18;
  static constexpr double D_PAD_BOTTOM = 16;
  static constexpr double D_GAP = 8;
  static constexpr int D_TITLE_FONT = 26;
  static constexpr int D_BODY_FONT = 15;
  static constexpr int D_BUTTON_FONT = 17;
  static constexpr double D_BODY_LINE_GAP = 6;
  static constexpr double D_BUTTON_HEIGHT = 44;
  static constexpr double D_BUTTON_GAP = 10;
  static constexpr double D_ACTIONS_TOP = 6;
  static constexpr double D_SHADOW = 20;
  static constexpr double D_SHADOW_DOWN = 14;
  static constexpr double D_PRIMARY_PAD = 22;
  static constexpr double D_BUTTON_PAD = 20;
  // The card's text width: D_WIDTH less both paddings and edges.
  static constexpr double D_TEXT_WIDTH = 338;

  static inline const QString LEAVE_TEXT = QStringLiteral("Leave");
  static inline const QString PLAY_ON_TEXT = QStringLiteral("Play on");

  explicit CoachEndDialog(QGraphicsItem* parent = nullptr);

  void fill(const QString& caption, const QString& title, const QStringList& points);
  // The texts of the last step on a phone.
  void fill_step(int step);
  // Fills the coach layer (`size`, the layer's size) and centres the card at frame scale `scale`.
  void place(const QSizeF& size, double scale);

  Button* leave_button() const { return _leave; }
  Button* play_on_button() const { return _play_on; }
  PanelContainer* card() const { return _card; }
  QString caption_text() const;
  QString title_text() const;
  QString body_text() const;

signals:
  void leave_pressed();
  void play_on_pressed();

private:
  void _build();

  QPointer<ColorRect> _scrim;
  QPointer<PanelContainer> _card;
  QPointer<Label> _caption;
  QPointer<Label> _title;
  QPointer<Label> _body;
  QPointer<Button> _leave;
  QPointer<Button> _play_on;
};
