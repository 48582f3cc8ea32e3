#pragma once

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

// The contact sheet: every picture on one page with its path, shown enlarged or
// reduced by whole steps with nearest sampling, over a checker so transparency shows.
class Gallery {
public:
    static bool write(const QString& file, const std::vector<std::pair<QString, QImage>>& pictures);
};
