#include "core/JsonReader.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <QtNumeric>

#include <algorithm>
#include <cstring>

#include "core/JsonReaderMemo.h"

namespace {

using Node = JsonReaderMemo::Node;
using NodePtr = std::shared_ptr<const Node>;

// A record or list of the remembered text that the value about to be read may
// repeat: a node of the memo's tree and where its text starts.
struct Earlier {
  const NodePtr* node = nullptr;
  const char16_t* text = nullptr;
};

// A value read while a memo is followed: what it may repeat (the node at the
// same place last time, and for a list item the one after it, in case an
// item was dropped), and, for a record or list, its node for the next read.
struct Follow {
  Earlier first;
  Earlier second;
  NodePtr made;
};

// The i-th record or list directly inside an earlier one, as an Earlier.
Earlier child_of(const Earlier& parent, std::size_t i) {
  const std::vector<JsonReaderMemo::Child>& children = (*parent.node)->children;
  if (i >= children.size()) return {};
  return {&children[i].node, parent.text + children[i].offset};
}

// Builds the variant records directly from UTF-16 text. Match states arrive
// many times a second and are tens of kilobytes; going through QJsonDocument
// and then converting to variants costs about twice as much.
//
// With a memo, the records and lists it follows are read against the ones
// read last time: one whose text repeats, character for character, is taken
// whole from the memo (a compare of its text, no decoding), and one that
// changed is read anew, its members again against the earlier ones of the
// same key, its items against the earlier items in order.
class Parser {
public:
  explicit Parser(QStringView text, const JsonReaderMemo* memo = nullptr)
      : _p(reinterpret_cast<const char16_t*>(text.utf16())), _end(_p + text.size()), _memo(memo) {
    if (_memo && _memo->root())
      _memo_earlier = {&_memo->root(), reinterpret_cast<const char16_t*>(_memo->text().utf16())};
  }

  bool read_document(QVariant* out) {
    skip_space();
    if (_memo && _memo->key().isEmpty()) {
      if (!read_followed(out, 0)) return false;
    } else if (!read_value(out, 0, nullptr)) {
      return false;
    }
    skip_space();
    return _p == _end;
  }

  // After a whole document was read: whether the followed value turned up,
  // and if so its text and (for a record or list) its node.
  bool followed_seen() const { return _seen; }
  QStringView followed_text() const {
    return QStringView(reinterpret_cast<const QChar*>(_kept_begin), _kept_end - _kept_begin);
  }
  const NodePtr& followed_node() const { return _kept; }

private:
  static constexpr int MAX_DEPTH = JsonReader::MAX_DEPTH;

  static bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

  void skip_space() {
    while (_p < _end && (*_p == u' ' || *_p == u'\n' || *_p == u'\r' || *_p == u'\t')) ++_p;
  }

  bool literal(const char* word) {
    for (const char* w = word; *w; ++w, ++_p) {
      if (_p >= _end || *_p != char16_t(*w)) return false;
    }
    return true;
  }

  // The value the memo follows, read against the memo's root.
  bool read_followed(QVariant* out, int depth) {
    Follow follow;
    follow.first = _memo_earlier;
    const char16_t* begin = _p;
    if (!read_value(out, depth, &follow)) return false;
    _seen = true;
    _kept_begin = begin;
    _kept_end = _p;
    _kept = std::move(follow.made);
    return true;
  }

  // Takes the earlier value whole when the text from here repeats its text.
  // Records and lists end where their text says, so the same text at any
  // place reads the same value; only the nesting limit depends on the place.
  bool reuse(const Earlier& earlier, int depth, QVariant* out, NodePtr* made) {
    if (!earlier.node) return false;
    const Node& node = **earlier.node;
    if (_end - _p < node.length || depth + node.height >= MAX_DEPTH) return false;
    if (std::memcmp(_p, earlier.text, std::size_t(node.length) * sizeof(char16_t)) != 0) return false;
    *out = node.value;
    _p += node.length;
    *made = *earlier.node;
    return true;
  }

  bool read_value(QVariant* out, int depth, Follow* follow) {
    if (_p >= _end) return false;
    switch (*_p) {
      case u'{':
        if (follow &&
            (reuse(follow->first, depth, out, &follow->made) || reuse(follow->second, depth, out, &follow->made)))
          return true;
        return read_object(out, depth, follow);
      case u'[':
        if (follow &&
            (reuse(follow->first, depth, out, &follow->made) || reuse(follow->second, depth, out, &follow->made)))
          return true;
        return read_array(out, depth, follow);
      case u'"': {
        QString text;
        if (!read_string(&text)) return false;
        *out = std::move(text);
        return true;
      }
      case u't':
        if (!literal("true")) return false;
        *out = true;
        return true;
      case u'f':
        if (!literal("false")) return false;
        *out = false;
        return true;
      case u'n':
        if (!literal("null")) return false;
        *out = QVariant::fromValue(nullptr);
        return true;
      default: return read_number(out);
    }
  }

  // The earlier member of `key` in the earlier record, looked for from the
  // member after the last one found (members mostly come in the same order).
  static Earlier member_of(const Earlier& record, const QString& key, std::size_t* cursor) {
    if (!record.node) return {};
    const std::vector<JsonReaderMemo::Child>& children = (*record.node)->children;
    const auto found = [&](std::size_t i) {
      *cursor = i + 1;
      return child_of(record, i);
    };
    for (std::size_t i = *cursor; i < std::min(children.size(), *cursor + 2); ++i)
      if (children[i].key == key) return found(i);
    // A record with many members in another order is read without sharing
    // rather than searched member by member.
    if (children.size() > 32) return {};
    for (std::size_t i = 0; i < children.size(); ++i)
      if (children[i].key == key) return found(i);
    return {};
  }

  // Ends the node of a record or list read anew.
  void made(Follow* follow, std::shared_ptr<Node> node, const char16_t* begin, const QVariant& value) {
    if (!follow) return;
    node->length = _p - begin;
    node->value = value;
    follow->made = std::move(node);
  }

  // A child of a record or list read anew, for its node.
  static void add_child(Node* node, const QString& key, qsizetype offset, Follow* child) {
    if (!child->made) return;
    node->height = std::max(node->height, child->made->height + 1);
    node->children.push_back({key, offset, std::move(child->made)});
  }

  bool read_object(QVariant* out, int depth, Follow* follow) {
    if (depth >= MAX_DEPTH) return false;
    const char16_t* begin = _p;
    ++_p;
    QVariantMap map;
    std::shared_ptr<Node> node = follow ? std::make_shared<Node>() : nullptr;
    std::size_t cursor = 0;
    skip_space();
    if (_p < _end && *_p == u'}') {
      ++_p;
      *out = std::move(map);
      made(follow, std::move(node), begin, *out);
      return true;
    }
    for (;;) {
      skip_space();
      if (_p >= _end || *_p != u'"') return false;
      QString key;
      if (!read_string(&key)) return false;
      skip_space();
      if (_p >= _end || *_p != u':') return false;
      ++_p;
      skip_space();
      QVariant value;
      if (follow) {
        Follow child;
        child.first = member_of(follow->first, key, &cursor);
        const char16_t* at = _p;
        if (!read_value(&value, depth + 1, &child)) return false;
        add_child(node.get(), key, at - begin, &child);
      } else if (_memo && key == _memo->key()) {
        if (!read_followed(&value, depth + 1)) return false;
      } else if (!read_value(&value, depth + 1, nullptr)) {
        return false;
      }
      map.insert(key, value);  // a repeated key keeps its last value
      skip_space();
      if (_p >= _end) return false;
      if (*_p == u',') {
        ++_p;
        continue;
      }
      if (*_p != u'}') return false;
      ++_p;
      *out = std::move(map);
      made(follow, std::move(node), begin, *out);
      return true;
    }
  }

  bool read_array(QVariant* out, int depth, Follow* follow) {
    if (depth >= MAX_DEPTH) return false;
    const char16_t* begin = _p;
    ++_p;
    QVariantList list;
    std::shared_ptr<Node> node = follow ? std::make_shared<Node>() : nullptr;
    // The next earlier item an item may repeat. An item that repeats none
    // (changed, or new) leaves it where it is, so the items after a changed
    // or an inserted one still find theirs; trying the one after it too
    // finds them after a dropped one.
    std::size_t next = 0;
    skip_space();
    if (_p < _end && *_p == u']') {
      ++_p;
      *out = std::move(list);
      made(follow, std::move(node), begin, *out);
      return true;
    }
    for (;;) {
      skip_space();
      QVariant value;
      if (follow) {
        Follow child;
        if (follow->first.node) {
          child.first = child_of(follow->first, next);
          child.second = child_of(follow->first, next + 1);
        }
        const char16_t* at = _p;
        if (!read_value(&value, depth + 1, &child)) return false;
        if (child.made && child.first.node && child.made == *child.first.node)
          next += 1;
        else if (child.made && child.second.node && child.made == *child.second.node)
          next += 2;
        add_child(node.get(), QString(), at - begin, &child);
      } else if (!read_value(&value, depth + 1, nullptr)) {
        return false;
      }
      list.append(std::move(value));
      skip_space();
      if (_p >= _end) return false;
      if (*_p == u',') {
        ++_p;
        continue;
      }
      if (*_p != u']') return false;
      ++_p;
      *out = std::move(list);
      made(follow, std::move(node), begin, *out);
      return true;
    }
  }

  static int hex_value(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }

  bool read_string(QString* out) {
    ++_p;  // the opening quote
    const char16_t* run = _p;
    while (_p < _end && *_p != u'"' && *_p != u'\\' && *_p >= 0x20) ++_p;
    if (_p >= _end || *_p < 0x20) return false;
    if (*_p == u'"') {
      *out = QString(reinterpret_cast<const QChar*>(run), _p - run);
      ++_p;
      return true;
    }
    QString text(reinterpret_cast<const QChar*>(run), _p - run);
    while (_p < _end) {
      const char16_t c = *_p++;
      if (c == u'"') {
        *out = std::move(text);
        return true;
      }
      if (c < 0x20) return false;
      if (c != u'\\') {
        text.append(QChar(c));
        continue;
      }
      if (_p >= _end) return false;
      const char16_t e = *_p++;
      switch (e) {
        case u'"': text.append(QLatin1Char('"')); break;
        case u'\\': text.append(QLatin1Char('\\')); break;
        case u'/': text.append(QLatin1Char('/')); break;
        case u'b': text.append(QLatin1Char('\b')); break;
        case u'f': text.append(QLatin1Char('\f')); break;
        case u'n': text.append(QLatin1Char('\n')); break;
        case u'r': text.append(QLatin1Char('\r')); break;
        case u't': text.append(QLatin1Char('\t')); break;
        case u'u': {
          if (_end - _p < 4) return false;
          int unit = 0;
          for (int i = 0; i < 4; ++i) {
            const int h = hex_value(_p[i]);
            if (h < 0) return false;
            unit = unit * 16 + h;
          }
          _p += 4;
          text.append(QChar(char16_t(unit)));
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  bool read_number(QVariant* out) {
    const char16_t* start = _p;
    bool whole = true;
    if (_p < _end && *_p == u'-') ++_p;
    if (_p >= _end) return false;
    if (*_p == u'0') {
      ++_p;
    } else if (*_p >= u'1' && *_p <= u'9') {
      while (_p < _end && is_digit(*_p)) ++_p;
    } else {
      return false;
    }
    if (_p < _end && *_p == u'.') {
      whole = false;
      ++_p;
      if (_p >= _end || !is_digit(*_p)) return false;
      while (_p < _end && is_digit(*_p)) ++_p;
    }
    if (_p < _end && (*_p == u'e' || *_p == u'E')) {
      whole = false;
      ++_p;
      if (_p < _end && (*_p == u'+' || *_p == u'-')) ++_p;
      if (_p >= _end || !is_digit(*_p)) return false;
      while (_p < _end && is_digit(*_p)) ++_p;
    }
    const qsizetype n = _p - start;
    QVarLengthArray<char, 32> ascii(n + 1);
    for (qsizetype i = 0; i < n; ++i) ascii[i] = char(start[i]);
    ascii[n] = '\0';
    const QByteArrayView digits(ascii.constData(), n);
    bool ok = false;
    if (whole) {
      const qlonglong value = digits.toLongLong(&ok);
      if (ok) {
        *out = value;
        return true;
      }
    }
    const double value = digits.toDouble(&ok);
    if (!ok || !qIsFinite(value)) return false;
    *out = value;
    return true;
  }

  const char16_t* _p;
  const char16_t* _end;
  const JsonReaderMemo* _memo = nullptr;
  Earlier _memo_earlier;
  bool _seen = false;
  const char16_t* _kept_begin = nullptr;
  const char16_t* _kept_end = nullptr;
  NodePtr _kept;
};

}  // namespace

QVariant JsonReader::parse(QStringView text) {
  QVariant out;
  Parser parser(text);
  if (!parser.read_document(&out)) return {};
  return out;
}

QVariant JsonReader::parse_utf8(QByteArrayView bytes) {
  // The decoder drops a leading byte-order mark and flags any malformed sequence.
  QStringDecoder decode(QStringDecoder::Utf8);
  const QString text = decode(bytes);
  if (decode.hasError()) return {};
  return parse(text);
}

QVariant JsonReader::parse(QStringView text, JsonReaderMemo& memo) {
  QVariant out;
  Parser parser(text, &memo);
  if (!parser.read_document(&out)) return {};
  if (parser.followed_seen()) {
    if (parser.followed_node())
      memo.keep(parser.followed_text().toString(), parser.followed_node());
    else
      memo.clear();
  }
  return out;
}

QVariant JsonReader::parse_utf8(QByteArrayView bytes, JsonReaderMemo& memo) {
  QStringDecoder decode(QStringDecoder::Utf8);
  const QString text = decode(bytes);
  if (decode.hasError()) return {};
  return parse(text, memo);
}
