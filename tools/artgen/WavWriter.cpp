/*
 * Builds the whole WAV in memory, a 44-byte header followed by the samples, then writes it in one
 * call. The put helpers append integers in little-endian order whatever the host's own order.
 */
#include "WavWriter.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>

static void put32(QByteArray& b, quint32 v) {
  char d[4];
  qToLittleEndian(v, d);
  b.append(d, 4);
}

static void put16(QByteArray& b, quint16 v) {
  char d[2];
  qToLittleEndian(v, d);
  b.append(d, 2);
}

bool WavWriter::write(const QString& path, const std::vector<float>& samples, int rate) {
  const quint32 data_bytes = quint32(samples.size() * 2);
  QByteArray b;
  b.reserve(int(44 + data_bytes));
  b.append("RIFF");
  put32(b, 36 + data_bytes);
  b.append("WAVEfmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, quint32(rate));
  put32(b, quint32(rate * 2));
  put16(b, 2);
  put16(b, 16);
  b.append("data");
  put32(b, data_bytes);
  // Clamping first keeps the product within 16 bits: 1.5 becomes 32767, -1.0 becomes -32767.
  for (float s : samples) put16(b, quint16(qint16(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  return f.write(b) == b.size();
}
