#pragma once

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include "foundation/uikit/UiTokens.h"
#include "support/TestSupport.h"

// A picture of captioned screen shots, as the browser's and the lobby's
// galleries lay theirs out, saved under build/gallery/:
//   GallerySheet sheet({3240, 1880});
//   sheet.add("Host alone", alone, {20, 40});   // the caption stands just above
//   QVERIFY(sheet.save("lobby.png"));
class GallerySheet {
public:
  explicit GallerySheet(const QSize& size) : _image(size, QImage::Format_ARGB32_Premultiplied) {
    _image.fill(UiTokens::BG_BAR);
  }
  void add(const QString& caption, const QImage& shot, const QPointF& at) {
    QPainter p(&_image);
    QFont font = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD);
    font.setPixelSize(18);
    p.setFont(font);
    p.setPen(UiTokens::TEXT_DIM);
    p.drawText(at - QPointF(0, 10), caption);
    p.drawImage(at, shot);
  }
  bool save(const QString& name) const {
    const QString folder = test_support::binary_dir() + QStringLiteral("/gallery");
    QDir().mkpath(folder);
    return _image.save(folder + QLatin1Char('/') + name);
  }

private:
  QImage _image;
};
