#pragma once

#include <QString>
#include <cstdint>

// A text hash that gives the same number for the same text on every machine and
// in every run: 32-bit FNV-1a over the text's UTF-8 bytes. Qt's qHash is seeded
// per process, so it cannot choose what two clients must agree on (the shade of
// a face-down card, the order of a reveal, the start frame of a flame).
//
//   const quint32 h = StableHash::of(card_id);
class StableHash {
public:
  StableHash() = delete;

  static constexpr std::uint32_t OFFSET_BASIS = 2166136261u;
  static constexpr std::uint32_t PRIME = 16777619u;

  static std::uint32_t of(const QString& text);
  static std::uint32_t of_bytes(const char* data, qsizetype size);
};
