#pragma once

#include <QByteArray>
#include <QChar>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The pixel number face: bold glyphs on an 8-pixel grid (7 pixels above the
// baseline, 1 below), drawn here as rows of '#' and turned into a font by the build.
class NumberGlyphs {
public:
  struct Glyph {
    QChar ch;
    QStringList rows;  // 8 rows: 7 above the baseline, the last below it
  };
  static QList<Glyph> glyphs();
  // The glyph table as JSON for the font step.
  static QByteArray json();
  // A sample line of every glyph, for the contact sheet.
  static QImage sample(int scale);
};
