/*
 * Folds the bytes in one at a time, wrapping at 32 bits; empty input gives OFFSET_BASIS.
 */
#include "engine/StableHash.h"

#include <QByteArray>

std::uint32_t StableHash::of(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return of_bytes(utf8.constData(), utf8.size());
}

std::uint32_t StableHash::of_bytes(const char* data, qsizetype size) {
  std::uint32_t h = OFFSET_BASIS;
  for (qsizetype i = 0; i < size; ++i) {
    // Plain char may be signed; without the unsigned step a byte such as 0xE9 would spread ones
    // into the upper bits.
    h ^= std::uint32_t(static_cast<unsigned char>(data[i]));
    h *= PRIME;
  }
  return h;
}
