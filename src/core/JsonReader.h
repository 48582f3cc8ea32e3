#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <QVariant>

class JsonReaderMemo;

// The one JSON reader of the program: the live frames of the server and the
// packaged fixtures both go through it, so a number reads the same whichever
// way a record arrived.
//
// It accepts exactly RFC 8259 JSON (no trailing commas, no leading zeros, no
// "7." or ".5", no raw control characters in strings, one value and nothing
// after it), nested at most MAX_DEPTH deep, and builds the variant records
// directly: objects become QVariantMap (a repeated key keeps its last value),
// arrays QVariantList, null a std::nullptr_t variant. A number written without
// a fraction or an exponent that fits in 64 bits becomes a qint64; every other
// number ("7.0", "1e2", integers beyond 64 bits) a double, and a number too
// large for a double is refused. Readers that want a whole number take either
// through `Rec::whole`.
class JsonReader {
public:
  JsonReader() = delete;

  static constexpr int MAX_DEPTH = 512;

  // The value of a JSON text; an invalid QVariant when the text is not JSON.
  static QVariant parse(QStringView text);
  // The same from UTF-8 bytes (a file, an HTTP body). Bytes that are not valid
  // UTF-8 are refused rather than patched; a leading byte-order mark is skipped.
  static QVariant parse_utf8(QByteArrayView bytes);

  // The same, sharing with the text `memo` remembers whatever repeats it
  // (see JsonReaderMemo), and remembering this text in its place. The value
  // is the same as without the memo; only its records and lists may be the
  // very ones decoded last time.
  static QVariant parse(QStringView text, JsonReaderMemo& memo);
  static QVariant parse_utf8(QByteArrayView bytes, JsonReaderMemo& memo);
};
