#pragma once

#include <QByteArray>
#include <QVariant>

#include "core/log/LogFields.h"

// Compact JSON text of variants and ordered records. QJsonDocument sorts
// object keys; log records must keep theirs, so they are written here.
class JsonWriter {
public:
  static void append(QByteArray& out, const QVariant& value);
  static void append_string(QByteArray& out, const QString& text);
  static void append_record(QByteArray& out, const LogFields& record);
  static QByteArray to_json(const QVariant& value);
  static QByteArray to_json(const LogFields& record);
  // Shortest text that reads back as the same double ("0.1", "2", "1e+300").
  static QByteArray real_text(double value);
};
