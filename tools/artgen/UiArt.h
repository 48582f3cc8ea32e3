#pragma once

#include <QImage>
#include <QString>

// The interface pictures: ribbons, parchment sheets, cursors, crest, banners,
// victory and defeat emblems, and the hero cards of the modes drawer.
class UiArt {
public:
  static QImage ribbon(const QString& color_name);
  static QImage panel(bool tails);
  static QImage cursor_arrow();
  static QImage cursor_pointer();
  static QImage cursor_forbidden();
  static QImage cursor_target();
  static QImage crest();
  static QImage banner_board();
  static QImage swords_crossed();
  static QImage sword_broken();
  static QImage hero_skirmish();
  static QImage hero_tutorial();
};
