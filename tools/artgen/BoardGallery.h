#pragma once

#include "BoardArt.h"

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

// The board's contact sheet: every board picture over a checker, sheets with
// their frames laid out and numbered, atlases with their tile grid, and the
// regions (gold), feet (cyan crosses) and anchor points (magenta) marked.
class BoardGallery {
public:
  static bool write(const QString& file, const std::vector<std::pair<BoardPicture, QImage>>& pictures);
};
