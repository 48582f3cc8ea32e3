#include "Gallery.h"

#include "NumberGlyphs.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

static constexpr int TILE = 264;
static constexpr int LABEL = 30;
static constexpr int COLS = 7;

static void checker(QPainter& p, const QRect& r)
{
    p.save();
    p.setClipRect(r);
    for (int y = r.top(); y < r.bottom(); y += 8)
        for (int x = r.left(); x < r.right(); x += 8)
            p.fillRect(x, y, 8, 8, ((x / 8 + y / 8) % 2) ? QColor(0x1a, 0x22, 0x44) : QColor(0x14, 0x1b, 0x36));
    p.restore();
}

bool Gallery::write(const QString& file, const std::vector<std::pair<QString, QImage>>& pictures)
{
    const int rows = int(pictures.size() + COLS - 1) / COLS;
    const int strip = 120; // the pixel number face and the small portrait sizes
    QImage sheet(COLS * TILE, rows * (TILE + LABEL) + strip, QImage::Format_ARGB32);
    sheet.fill(QColor(0x0e, 0x13, 0x26));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& [path, img] = pictures[i];
        const int col = int(i) % COLS, row = int(i) / COLS;
        const QRect cell(col * TILE + 4, row * (TILE + LABEL) + 4, TILE - 8, TILE - 8);
        checker(p, cell);
        if (!img.isNull()) {
            // Whole-step scale: enlarge small pictures, halve big ones, never blur.
            double s = std::min(double(cell.width()) / img.width(), double(cell.height()) / img.height());
            s = s >= 1 ? std::floor(s) : 1.0 / std::ceil(1.0 / s);
            const QSize size(int(img.width() * s), int(img.height() * s));
            const QImage shown = img.scaled(size, Qt::IgnoreAspectRatio, s >= 1 ? Qt::FastTransformation : Qt::SmoothTransformation);
            p.drawImage(cell.center().x() - size.width() / 2, cell.center().y() - size.height() / 2, shown);
        }
        p.setPen(QColor(0xc9, 0xd0, 0xe6));
        const QString name = path.mid(path.indexOf('/') + 1);
        p.drawText(QRect(col * TILE, row * (TILE + LABEL) + TILE - 2, TILE, LABEL), Qt::AlignHCenter | Qt::AlignTop,
            name + QString(" %1x%2").arg(img.width()).arg(img.height()));
    }
    // The number face at 1x, 2x and 4x, and the portraits at the smallest size they are shown.
    const int y0 = rows * (TILE + LABEL) + 8;
    int x = 8;
    for (int scale : {1, 2, 4}) {
        const QImage sample = NumberGlyphs::sample(scale);
        p.drawImage(x, y0 + (scale == 4 ? 40 : scale * 12 - 12), sample);
        if (scale == 1)
            x = 8;
    }
    int px = 8 + NumberGlyphs::sample(4).width() + 24;
    for (const auto& [path, img] : pictures) {
        if (!path.contains("/avatars/"))
            continue;
        const QImage region = img.copy(20, 27, 201, 188);
        for (int side : {22, 58}) {
            const QImage small = region.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p.fillRect(px, y0 + 60 - side / 2, side, side, QColor(0x1d, 0x3a, 0x66));
            p.drawImage(px, y0 + 60 - side / 2, small);
            px += side + 4;
        }
        px += 8;
    }
    p.end();
    QDir().mkpath(QFileInfo(file).absolutePath());
    return sheet.save(file);
}
