#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include "engine/layout/PanelContainer.h"

class BoxContainer;
class HBoxContainer;
class Label;
class MarginContainer;
class Panel;
class TextureRect;

// The banner at the top of a tab of the modes drawer: dimmed hero art behind
// an eyebrow, a big name, a sub line, a framed portrait and an optional row of
// progress pips. Shows what it is given and never takes the pointer.
class ModesHero : public PanelContainer {
  Q_OBJECT
public:
  static inline const QString VAD_WON = QStringLiteral("won");
  static inline const QString VAD_NEXT = QStringLiteral("next");
  static inline const QString VAD_OPEN = QStringLiteral("open");
  static constexpr double ART_ALPHA = 0.35;
  static constexpr double PHONE_K = 585.0 / 430.0;

  explicit ModesHero(QGraphicsItem* parent = nullptr);

  // The arrangement; read only when the card is built.
  bool phone = false;

  void set_words(const QString& eyebrow, const QString& title, const QString& sub, const QColor& eyebrow_color,
                 const QPixmap& art);
  void set_portrait(const QPixmap& texture, bool flip, const QColor& ring, const QColor& well);
  void set_pips(const QList<QStringList>& groups);

  QString name_text() const;
  QRectF art_rect() const;
  Control* wash() const { return _wash; }
  QColor ring_color() const { return _ring; }
  QList<QStringList> vad_states() const { return _groups; }
  Label* sub_label() const { return _sub; }
  Control* pip_area() const { return _pips; }
  bool built() const { return _built; }

  int _m(double desktop, double mock) const;

protected:
  void entered_scene() override;

private:
  void _build();

  bool _built = false;
  QColor _ring;
  QList<QStringList> _groups;
  Control* _clip = nullptr;
  TextureRect* _art = nullptr;
  Control* _wash = nullptr;
  Control* _portrait = nullptr;
  TextureRect* _portrait_art = nullptr;
  Control* _ring_frame = nullptr;
  Label* _eyebrow = nullptr;
  Label* _name = nullptr;
  Label* _sub = nullptr;
  Control* _pips = nullptr;
  Control* _pip_pad = nullptr;
};
