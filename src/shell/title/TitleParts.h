#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "engine/Button.h"
#include "engine/Control.h"
#include "engine/layout/PanelContainer.h"

class FramedAvatar;
class HBoxContainer;
class Label;
class Panel;
class ProfileBanner;
class Spinner;
class TextureRect;
class Tween;
class VBoxContainer;

// The pieces of the title screen that draw themselves: the grey-out effect,
// the backdrop's shade, the floating crest, the split
// buttons and the two hand-drawn play cards.

// Mixes every pixel of what it covers toward its luminance by `amount` and
// darkens it toward `brightness` by the same amount. Amount 0 draws the
// source untouched.
class GreyEffect : public QGraphicsEffect {
  Q_OBJECT
public:
  explicit GreyEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}
  double amount() const { return _amount; }
  double brightness() const { return _brightness; }
  void set_parameters(double amount, double brightness);
  static void grey(QImage& image, double amount, double brightness);

protected:
  void draw(QPainter* painter) override;

private:
  double _amount = 0.0;
  double _brightness = 1.0;
  QPixmap _grey;
  qint64 _source_key = 0;
  double _cached_amount = -1.0;
  double _cached_brightness = -1.0;
};

// The colour wash over the title's board: from `left` through `mid` (at the
// fraction `mid_at` of the width) to `right`. It keeps the saturation it is
// given, at which the screen shows the island under it (StillBackdrop).
class TitleShade : public Control {
  Q_OBJECT
public:
  explicit TitleShade(QGraphicsItem* parent = nullptr);
  double saturation = 1.0;
  QColor left = Qt::transparent;
  QColor mid = Qt::transparent;
  QColor right = Qt::transparent;
  double mid_at = 0.5;
  void set_shader_parameter(const QString& name, const QVariant& value);
  void draw(QPainter* painter) override;
};

// The crest that floats: it rises FLOAT_PX over the first half of each
// FLOAT_SECONDS period, eased at both ends, and sinks back over the second.
class TitleLogo : public Control {
  Q_OBJECT
public:
  static constexpr double FLOAT_PX = 12.0;
  static constexpr double FLOAT_SECONDS = 6.0;
  static inline const QString ART = QStringLiteral(":/assets/ui/duneholme-crest.png");

  explicit TitleLogo(QGraphicsItem* parent = nullptr);
  static double height_for(double width);
  // The swing (0 at rest, 1 at the top) at a time on the logo's clock.
  static double swing(double seconds);
  double clock() const { return _clock; }
  double float_offset() const;
  void advance(double seconds);

protected:
  void resized_event() override;

private:
  double _clock = 0.0;
  Control* _float = nullptr;
  TextureRect* _image = nullptr;
};

// One part of a split card: no look of its own, a soft wash while hovered or
// pressed (unless `wash` is off), the focus ring rounded only on the card's
// outer side.
class PartButton : public Button {
  Q_OBJECT
public:
  explicit PartButton(QGraphicsItem* parent = nullptr);
  void set_wash(bool on);
  bool wash() const { return _wash; }
  void set_shape(double radius, bool round_left, bool round_right);

private:
  void _apply();
  bool _wash = true;
  double _radius = 0;
  bool _round_left = false;
  bool _round_right = false;
};

// The red well of the VS card's unknown (or resumed) opponent: a drop shadow,
// the well, the art mirrored inside the frame, a light ring and a dark frame.
class VsPortrait : public Control {
  Q_OBJECT
public:
  explicit VsPortrait(QGraphicsItem* parent = nullptr);
  double frame_width = 5;
  void set_art(const QPixmap& art);
  bool has_art() const { return !_art.isNull(); }
  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override { return {8, 2, 2, 10}; }

private:
  QPixmap _art;
};

// The VS card: the blue and red halves split by a gold seam, the player's
// framed portrait against the opponent's, the big word, the caption pill, and
// the Lobby end. Locked, its art is drawn grey and the whole card faded.
class VsCard : public Control {
  Q_OBJECT
public:
  VsCard(bool phone, double width, QGraphicsItem* parent = nullptr);
  // Its parts tell it of size and hover changes; none may reach it half gone.
  ~VsCard() override;

  int m(double desktop, double mock) const;
  double card_height() const { return m(190, 128); }
  double end_width() const { return m(76, 62); }
  // The least room kept between the words and the outline, above and below.
  double words_gap() const { return m(6, 4); }
  double art_width() const { return size().width() - end_width(); }

  void set_locked(bool locked);
  bool locked() const { return _locked; }
  void set_resume(bool resume);
  void set_word(const QString& word);
  void set_hover(double value);
  double hover() const { return _hover; }
  void set_banner(const QString& banner_id);
  QString banner() const { return _banner_id; }
  void place();
  void fit_resume_word();

  PartButton* vs = nullptr;
  PartButton* lobby = nullptr;
  FramedAvatar* left = nullptr;
  VsPortrait* right = nullptr;
  Label* question = nullptr;
  Label* word = nullptr;
  PanelContainer* pill = nullptr;
  Control* lock = nullptr;
  Spinner* spinner = nullptr;
  Label* caption = nullptr;
  Control* lobby_icon = nullptr;
  Label* lobby_label = nullptr;
  Control* art = nullptr;
  ProfileBanner* banner_art = nullptr;
  Control* over = nullptr;
  GreyEffect* grey = nullptr;

  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;
  QSizeF minimum_size() const override;
  void _on_text_size_changed() override;

protected:
  void resized_event() override;

private:
  void _hover_to(double target);
  void _refresh_lobby_ink();
  bool _phone = false;
  bool _locked = false;
  bool _resume = false;
  double _hover = 0.0;
  double _width = 500;
  VBoxContainer* _end = nullptr;
  QString _banner_id;
  int _word_px = 0;
  QPointer<Tween> _tween;
};

// The Play card: a rounded body over a band, the portrait well, the name and
// the caption row, a divider and the Modes end. Gold before the tutorial is
// settled, plain after; dimmed while disabled.
class PlayCard : public Control {
  Q_OBJECT
public:
  PlayCard(bool phone, double width, QGraphicsItem* parent = nullptr);

  int m(double desktop, double mock) const;
  double outline() const { return 3; }
  double end_width() const { return m(76, 62); }
  // The least room kept between the words and the outline, above and below.
  double words_gap() const { return m(6, 4); }
  // Twice the outline and the inner margin around the portrait (110 on the
  // desktop), or more when the text size makes the name and caption taller.
  double card_height() const;

  struct Look {
    QColor fill, edge, band, ink, sub, divider;
  };
  static Look gold_look();
  static Look plain_look();
  void set_look(const Look& look, bool disabled);
  bool gold() const { return _gold; }
  void set_portrait(const QPixmap& art, bool flip, const QColor& ring);

  PartButton* play = nullptr;
  PartButton* modes = nullptr;
  Control* content = nullptr;
  Panel* well = nullptr;
  TextureRect* portrait = nullptr;
  Label* name = nullptr;
  Spinner* spinner = nullptr;
  Label* caption = nullptr;
  Control* modes_icon = nullptr;
  Label* modes_label = nullptr;

  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;
  QSizeF minimum_size() const override;

protected:
  void resized_event() override;

private:
  void _place();
  bool _phone = false;
  bool _gold = false;
  double _width = 500;
  Look _look;
  QColor _ring;
  HBoxContainer* _main = nullptr;
  VBoxContainer* _words = nullptr;
  HBoxContainer* _caption_row = nullptr;
  Control* _divider = nullptr;
  VBoxContainer* _end = nullptr;
};

// The profile chip's backdrop: the player's banner clipped to the chip's
// rounded inside, under a scrim that fades in toward where the avatar ends.
class ChipBanner : public Control {
  Q_OBJECT
public:
  explicit ChipBanner(QGraphicsItem* parent = nullptr);
  double radius = 10;
  double avatar_end = 0;  // pixels from the left where the scrim turns solid
  ProfileBanner* banner = nullptr;
  Control* scrim = nullptr;

protected:
  void resized_event() override;
};
