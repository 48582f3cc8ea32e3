/*
 * Builds the raw inputs of the news tests: a post as a variant map, a feed as compact JSON bytes,
 * and an encoded picture held in memory. Posts go into the list that the feed wraps under its
 * items key, so the helpers chain.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QJsonDocument>
#include <QList>
#include <QPainter>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "core/log/Log.h"
#include "support/LogCapture.h"

namespace news_test {

using LogCapture = ::LogCapture;

inline QVariantMap post(const QString& id, const QString& date = QStringLiteral("2025-03-01"),
                        const QString& kind = QStringLiteral("news"), const QVariantMap& extra = {}) {
  QVariantMap m{{"id", id}, {"kind", kind}, {"date", date}, {"title", "Title " + id}};
  // Extra entries go in last, so they win over the defaults: an extra title replaces "Title " plus
  // the id.
  for (auto it = extra.cbegin(); it != extra.cend(); ++it) m.insert(it.key(), it.value());
  return m;
}

inline QByteArray feed(const QVariantList& items) {
  return QJsonDocument::fromVariant(QVariantMap{{"items", items}}).toJson(QJsonDocument::Compact);
}

// A small picture in one of the formats the feed decodes.
inline QByteArray picture(const char* format, const QSize& size = {8, 6}, const QColor& color = QColor(200, 60, 40)) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(color);
  QPainter p(&img);
  p.fillRect(0, 0, size.width() / 2, size.height() / 2, Qt::white);
  // The painter must let go of the image before it is encoded.
  p.end();
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, format);
  return bytes;
}

}  // namespace news_test
