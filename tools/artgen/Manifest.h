#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

// One packaged picture: its resource path, the exact pixel size the interface
// relies on, and how it is drawn.
struct ArtPiece {
    QString path;
    int width = 0;
    int height = 0;
    std::function<QImage()> draw;
};

// Every picture artgen writes, with the sizes, slices, regions and anchor points
// the interface reads from them written beside each entry.
class Manifest {
public:
    static std::vector<ArtPiece> pictures();
};
