#pragma once

#include <QColor>
#include <QFont>

#include "engine/layout/PanelContainer.h"
#include "net/LobbySeatView.h"

class Label;
class MarginContainer;
class FramedAvatar;
class ProfileBanner;

// One seat of the lobby: the player's banner, framed portrait rising out of
// it, a role chip, the name, the win and loss record and a ready or
// reconnecting tag; or, for an empty seat, the same shape hatched and dashed
// with a "?" portrait. The lobby drives it through show_seat / show_empty and
// never hands it the lobby itself.
class SeatCard : public PanelContainer {
  Q_OBJECT
public:
  static constexpr int CARD_WIDTH = 450;
  static constexpr int PHONE_CARD_WIDTH = 390;
  static constexpr int EDGE = 2;
  static constexpr int BANNER_HEIGHT = 150;
  static constexpr int PHONE_BANNER_HEIGHT = 90;
  static constexpr int AVATAR_SIDE = 180;
  static constexpr int PHONE_AVATAR_SIDE = 126;
  static constexpr int AVATAR_RISE = 90;
  static constexpr int PHONE_AVATAR_RISE = 63;
  static constexpr int PAD_TOP = 12;
  static constexpr int PAD_X = 21;
  static constexpr int PAD_BOTTOM = 18;
  static constexpr int GAP = 6;
  static constexpr int ROLE_X = 12;
  static constexpr int ROLE_Y = 10;
  static constexpr int ROLE_FONT = 17;
  static constexpr int NAME_FONT = 36;
  static constexpr int PHONE_NAME_FONT = 30;
  static constexpr int META_FONT = 20;
  static constexpr int TAG_FONT = 18;
  static constexpr int QUESTION_FONT = 60;
  static constexpr int EMPTY_AVATAR_LINE = 3;
  static constexpr int EMPTY_AVATAR_INSET = 9;
  static constexpr int EMPTY_HATCH_RADIUS = 11;
  static constexpr int HATCH_STRIPE = 12;
  static constexpr double AWAY_ALPHA = 0.45;

  static inline const QString EMPTY_NAME = QStringLiteral("Waiting for opponent");
  static inline const QString EMPTY_META = QStringLiteral("Their banner and frame show here.");
  static inline const QString READY_TEXT = QStringLiteral("READY");
  static inline const QString NOT_READY_TEXT = QStringLiteral("NOT READY");
  static inline const QString AWAY_TEXT = QStringLiteral("RECONNECTING…");

  explicit SeatCard(QGraphicsItem* parent = nullptr);

  void show_seat(const LobbySeatView& seat, const QString& role, bool flip, bool show_tag);
  void show_empty(const QString& role);
  void set_phone(bool on);
  void set_width(double width);

  bool is_empty() const { return _empty; }
  bool is_away() const { return _away; }
  bool is_phone() const { return _phone; }
  QString role_text() const;
  QString player_name() const;
  Label* name_label() const { return _name; }
  QString record_text() const;
  QString tag_text() const;
  bool tag_shown() const;
  QColor tag_color() const;
  QColor edge_color() const { return _edge_color; }
  FramedAvatar* avatar() const { return _avatar; }
  ProfileBanner* banner() const { return _banner; }
  // Opacity of the dimmed parts (top area, name, record): 1, or 0.45 while away.
  double top_alpha() const;
  int banner_height() const { return _banner_h; }
  int avatar_side() const { return _side; }

  // A copy of `font` with `spacing` extra units between glyphs.
  static QFont _spaced(const QFont& font, double spacing);

private:
  void _repaint();
  void _layout_top();
  void _set_dimmed(bool dim);

  bool _empty = true;
  bool _away = false;
  bool _phone = false;
  int _banner_h = BANNER_HEIGHT;
  int _side = AVATAR_SIDE;
  int _rise = AVATAR_RISE;
  QColor _edge_color;

  Control* _top = nullptr;
  ProfileBanner* _banner = nullptr;
  Control* _banner_hatch = nullptr;
  PanelContainer* _role_chip = nullptr;
  Label* _role = nullptr;
  FramedAvatar* _avatar = nullptr;
  Control* _empty_avatar = nullptr;
  Control* _empty_hatch = nullptr;
  Label* _question = nullptr;
  MarginContainer* _body = nullptr;
  Label* _name = nullptr;
  Label* _record = nullptr;
  Label* _tag = nullptr;
  Control* _edge = nullptr;
};
