#pragma once

#include "Manifest.h"

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

// The contact sheet: every picture on one page with its path, shown enlarged or
// reduced by whole steps with nearest sampling, over a checker so transparency shows,
// with its slices, shown region and hotspot marked over it.
class Gallery {
public:
  static bool write(const QString& file, const std::vector<std::pair<ArtEntry, QImage>>& pictures);
};
