/*
 * Parses sectioned key=value text into an ordered store in memory and writes that store back as
 * text. Reader keeps a cursor over the decoded text and knows the value syntax; parse() drives it
 * through headers, keys and line ends and files each value with set_value(). Writing runs the
 * other way, from to_text() through append_value(), in the same syntax. A failing Reader method
 * returns false and leaves its reason in the Reader; parse() then empties the store, so a caller
 * gets the whole file or nothing.
 */
#include "core/ConfigFile.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>

namespace {

// A small recursive-descent reader over the whole text, so lists and maps may
// span lines.
class Reader {
public:
  explicit Reader(const QString& text) : _s(text) {}

  int line() const { return _line; }
  bool at_end() const { return _i >= _s.size(); }
  // Gives a null QChar at the end, so a comparison with a real character simply fails there and
  // needs no at_end() check of its own.
  QChar peek() const { return at_end() ? QChar() : _s[_i]; }
  // The one place where _i moves, which keeps _line right. It indexes without a check, so the
  // cursor must not be at the end.
  void advance() {
    if (_s[_i] == QLatin1Char('\n')) ++_line;
    ++_i;
  }

  // Blanks and tabs only.
  void skip_inline_space() {
    // '\r' counts as a blank, so a line ending in "\r\n" still looks finished to end_of_line().
    while (!at_end() && (peek() == QLatin1Char(' ') || peek() == QLatin1Char('\t') || peek() == QLatin1Char('\r')))
      advance();
  }
  // Any whitespace, line breaks included (inside lists and maps).
  void skip_space() {
    while (!at_end() && peek().isSpace()) advance();
  }
  void skip_to_line_end() {
    while (!at_end() && peek() != QLatin1Char('\n')) advance();
  }
  // After a value or header: only blanks and an optional comment may follow.
  bool end_of_line() {
    skip_inline_space();
    if (at_end()) return true;
    if (peek() == QLatin1Char(';') || peek() == QLatin1Char('#')) {
      skip_to_line_end();
      return true;
    }
    // The line break itself stays unread; the next skip_space() in parse() takes it and counts the
    // line.
    return peek() == QLatin1Char('\n');
  }

  // Stops at `stop`, a line break or the end and takes none of them, so the caller must peek() to
  // learn which it was.
  QString read_until(QChar stop) {
    const qsizetype start = _i;
    while (!at_end() && peek() != stop && peek() != QLatin1Char('\n')) advance();
    return _s.mid(start, _i - start);
  }

  bool value(QVariant* out, int depth) {
    // The outermost value has depth 0 and each nested item one more: an item at depth 64 is read,
    // one at 65 fails. This bounds the recursion through list() and map(), and with it the stack.
    if (depth > ConfigFile::MAX_DEPTH) return fail(QStringLiteral("nested too deeply"));
    skip_space();
    if (at_end()) return fail(QStringLiteral("value expected"));
    const QChar c = peek();
    if (c == QLatin1Char('"')) {
      QString text;
      if (!string(&text)) return false;
      *out = text;
      return true;
    }
    if (c == QLatin1Char('[')) return list(out, depth);
    if (c == QLatin1Char('{')) return map(out, depth);
    return word(out);
  }

  bool fail(const QString& why) {
    // The first reason sticks, so the innermost failure is the one reported.
    if (_error.isEmpty()) _error = why;
    return false;
  }
  const QString& error() const { return _error; }

private:
  // Expects the cursor on the opening quote. A raw line break inside the quotes is taken as part
  // of the text. `out` is set only on success.
  bool string(QString* out) {
    advance();  // opening quote
    QString text;
    while (true) {
      if (at_end()) return fail(QStringLiteral("unterminated text"));
      const QChar c = peek();
      advance();
      if (c == QLatin1Char('"')) break;
      if (c != QLatin1Char('\\')) {
        text.append(c);
        continue;
      }
      if (at_end()) return fail(QStringLiteral("unterminated text"));
      const QChar e = peek();
      advance();
      switch (e.unicode()) {
        case '"': text.append(QLatin1Char('"')); break;
        case '\\': text.append(QLatin1Char('\\')); break;
        case '/': text.append(QLatin1Char('/')); break;
        case 'n': text.append(QLatin1Char('\n')); break;
        case 't': text.append(QLatin1Char('\t')); break;
        case 'r': text.append(QLatin1Char('\r')); break;
        case 'b': text.append(QLatin1Char('\b')); break;
        case 'f': text.append(QLatin1Char('\f')); break;
        case 'u': {
          if (_i + 4 > _s.size()) return fail(QStringLiteral("bad escape"));
          bool ok = false;
          const ushort code = _s.mid(_i, 4).toUShort(&ok, 16);
          if (!ok) return fail(QStringLiteral("bad escape"));
          for (int k = 0; k < 4; ++k) advance();
          text.append(QChar(code));
          break;
        }
        default: return fail(QStringLiteral("bad escape"));
      }
    }
    *out = text;
    return true;
  }

  // Just past an opening bracket: whether `close` follows at once (then taken).
  bool empty_body(QChar close) {
    skip_space();
    if (peek() != close) return false;
    advance();
    return true;
  }

  // After an item of a list or map (`what`): a ',' before the next item, or
  // `close`, which ends it (`*closed`). Anything else is an error.
  bool item_end(QChar close, const QString& what, bool* closed) {
    skip_space();
    if (at_end()) return fail(QStringLiteral("unterminated %1").arg(what));
    const QChar c = peek();
    advance();
    *closed = c == close;
    // A ',' commits the caller to another item, so a trailing comma fails: "[1,]" ends in word()
    // with an empty word, and a map misses its quoted key.
    if (!*closed && c != QLatin1Char(',')) return fail(QStringLiteral("',' or '%1' expected").arg(close));
    return true;
  }

  bool list(QVariant* out, int depth) {
    advance();  // [
    QVariantList items;
    for (bool closed = empty_body(QLatin1Char(']')); !closed;) {
      QVariant item;
      if (!value(&item, depth + 1)) return false;
      items.append(item);
      if (!item_end(QLatin1Char(']'), QStringLiteral("list"), &closed)) return false;
    }
    *out = items;
    return true;
  }

  bool map(QVariant* out, int depth) {
    advance();  // {
    QVariantMap entries;
    for (bool closed = empty_body(QLatin1Char('}')); !closed;) {
      skip_space();
      if (peek() != QLatin1Char('"')) return fail(QStringLiteral("quoted key expected"));
      QString key;
      if (!string(&key)) return false;
      skip_space();
      if (peek() != QLatin1Char(':')) return fail(QStringLiteral("':' expected"));
      advance();
      QVariant item;
      if (!value(&item, depth + 1)) return false;
      // A repeated key keeps its last value. QVariantMap sorts by key, so entries inside a map,
      // unlike sections and their keys, lose their file order.
      entries.insert(key, item);
      if (!item_end(QLatin1Char('}'), QStringLiteral("map"), &closed)) return false;
    }
    *out = entries;
    return true;
  }

  // true, false, null, inf, nan and numbers.
  bool word(QVariant* out) {
    // Takes the whole run of word characters before judging it, so "12abc" is one unknown value
    // and not 12 with something after it.
    const qsizetype start = _i;
    while (!at_end()) {
      const QChar c = peek();
      if (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+') ||
          c == QLatin1Char('_'))
        advance();
      else
        break;
    }
    const QString w = _s.mid(start, _i - start);
    if (w.isEmpty()) return fail(QStringLiteral("value expected"));
    if (w == QLatin1String("true")) {
      *out = true;
      return true;
    }
    if (w == QLatin1String("false")) {
      *out = false;
      return true;
    }
    if (w == QLatin1String("null")) {
      *out = QVariant();
      return true;
    }
    // INFINITY and NAN are float constants, so these values are held as Float, not Double;
    // append_value() treats both types alike.
    if (w == QLatin1String("inf") || w == QLatin1String("+inf")) {
      *out = INFINITY;
      return true;
    }
    if (w == QLatin1String("-inf")) {
      *out = -INFINITY;
      return true;
    }
    if (w == QLatin1String("nan")) {
      *out = NAN;
      return true;
    }
    // Strict number syntax: [+-]digits[.digits][(e|E)[+-]digits]
    qsizetype k = 0;
    if (k < w.size() && (w[k] == QLatin1Char('-') || w[k] == QLatin1Char('+'))) ++k;
    // isDigit() also accepts digits of other scripts, hence the ASCII limit in the digit loops
    // here and below.
    const qsizetype int_start = k;
    while (k < w.size() && w[k].isDigit() && w[k].unicode() < 128) ++k;
    const bool has_int = k > int_start;
    bool is_real = false;
    bool has_frac = false;
    if (k < w.size() && w[k] == QLatin1Char('.')) {
      is_real = true;
      ++k;
      const qsizetype frac_start = k;
      while (k < w.size() && w[k].isDigit() && w[k].unicode() < 128) ++k;
      has_frac = k > frac_start;
    }
    // Digits on one side of the point are enough: "5." and ".5" get past this check, while ".",
    // "-" and a bare word do not.
    if (!has_int && !has_frac) return fail(QStringLiteral("unknown value"));
    if (k < w.size() && (w[k] == QLatin1Char('e') || w[k] == QLatin1Char('E'))) {
      is_real = true;
      ++k;
      if (k < w.size() && (w[k] == QLatin1Char('-') || w[k] == QLatin1Char('+'))) ++k;
      const qsizetype exp_start = k;
      while (k < w.size() && w[k].isDigit() && w[k].unicode() < 128) ++k;
      if (k == exp_start) return fail(QStringLiteral("unknown value"));
    }
    // Anything left over, such as the second point in "1.2.3", spoils the whole word.
    if (k != w.size()) return fail(QStringLiteral("unknown value"));
    bool ok = false;
    // The spelling decides the type: "1" becomes a 64-bit integer, "1.0" and "1e3" become doubles.
    // A whole number too large for 64 bits is an error and does not turn into a real.
    if (is_real) {
      const double d = QLocale::c().toDouble(w, &ok);
      if (!ok) return fail(QStringLiteral("bad number"));
      *out = d;
    } else {
      const qlonglong n = w.toLongLong(&ok);
      if (!ok) return fail(QStringLiteral("whole number out of range"));
      *out = n;
    }
    return true;
  }

  const QString& _s;
  qsizetype _i = 0;
  int _line = 1;
  QString _error;
};

void append_quoted(QByteArray& out, const QString& text) {
  out.append('"');
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      // A character beyond the basic plane is one UTF-8 sequence of both halves.
      out.append(text.mid(i, 2).toUtf8());
      ++i;
      continue;
    }
    switch (c.unicode()) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\t': out.append("\\t"); break;
      case '\r': out.append("\\r"); break;
      default:
        // Control characters and a lone surrogate half (not valid UTF-8) as escapes.
        if (c.unicode() < 0x20 || c.isSurrogate()) {
          out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1());
        } else {
          out.append(QString(c).toUtf8());
        }
    }
  }
  out.append('"');
}

void append_value(QByteArray& out, const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: out.append("null"); return;
    case QMetaType::Bool: out.append(value.toBool() ? "true" : "false"); return;
    // The width is not written, so an Int or Short comes back from the reader as a LongLong.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong: out.append(QByteArray::number(value.toLongLong())); return;
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = value.toDouble();
      if (std::isnan(d)) {
        out.append("nan");
      } else if (std::isinf(d)) {
        out.append(d > 0 ? "inf" : "-inf");
      } else {
        // Shortest means the fewest digits that still read back as the same double, so 0.1 stays
        // "0.1". 2.0 comes out as "2" and gains its ".0" below, while 1e+30 already shows an
        // exponent.
        QByteArray text = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        // A real always shows it is one, so it reads back as a real.
        if (!text.contains('.') && !text.contains('e')) text.append(".0");
        out.append(text);
      }
      return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
      const QVariantList list = value.toList();
      out.append('[');
      for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) out.append(", ");
        append_value(out, list[i]);
      }
      out.append(']');
      return;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
      // A hash goes through a map as well, so its keys are written sorted and equal content gives
      // equal text.
      const QVariantMap map = value.toMap();
      out.append('{');
      bool first = true;
      for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!first) out.append(", ");
        first = false;
        append_quoted(out, it.key());
        out.append(": ");
        append_value(out, it.value());
      }
      out.append('}');
      return;
    }
    // Any other type is written as its text form and reads back as a text; one without a text form
    // becomes "".
    default: append_quoted(out, value.toString());
  }
}

// Refuses the characters that structure a line, and any space inside the name. Callers trim first,
// so blanks round a name do no harm.
bool valid_name(const QString& name) {
  if (name.isEmpty()) return false;
  for (const QChar c : name) {
    if (c == QLatin1Char('=') || c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('"') || c.isSpace())
      return false;
  }
  return true;
}

}  // namespace

// The pointer goes into _sections, so use it before sections are added or removed.
ConfigFile::Section* ConfigFile::find(const QString& section) {
  for (Section& s : _sections) {
    if (s.name == section) return &s;
  }
  return nullptr;
}

const ConfigFile::Section* ConfigFile::find(const QString& section) const {
  for (const Section& s : _sections) {
    if (s.name == section) return &s;
  }
  return nullptr;
}

ConfigFile::Error ConfigFile::load(const QString& path) {
  // Cleared before the file is touched. When it is missing or can't be opened, error_line() stays
  // 0 and error_text() empty; only parse() fills them.
  clear();
  _error_line = 0;
  _error_text.clear();
  QFile file(path);
  if (!file.exists()) return FILE_NOT_FOUND;
  if (!file.open(QIODevice::ReadOnly)) return FILE_CANT_OPEN;
  return parse(file.readAll());
}

ConfigFile::Error ConfigFile::parse(const QByteArray& bytes) {
  clear();
  _error_line = 0;
  _error_text.clear();
  // A zero byte is valid UTF-8, so the decoder below would let it through.
  if (bytes.contains('\0')) {
    _error_text = QStringLiteral("not text");
    return FILE_NOT_TEXT;
  }
  auto decoder = QStringDecoder(QStringDecoder::Utf8);
  // The conversion runs on assignment to the QString, so hasError() means something only after
  // this line.
  QString text = decoder(bytes);
  if (decoder.hasError()) {
    _error_text = QStringLiteral("not text");
    return FILE_NOT_TEXT;
  }
  // A byte order mark left in place would become part of the first key or hide the first header.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

  Reader r(text);
  QString section;
  // Drops the entries read so far and records the line the cursor reached. The Reader's own
  // reason, being more exact, goes before the caller's `why`.
  auto fail = [&](const QString& why) {
    clear();
    _error_line = r.line();
    _error_text = r.error().isEmpty() ? why : r.error();
    return PARSE_ERROR;
  };
  while (true) {
    r.skip_space();
    if (r.at_end()) break;
    const QChar c = r.peek();
    if (c == QLatin1Char(';') || c == QLatin1Char('#')) {
      r.skip_to_line_end();
      continue;
    }
    if (c == QLatin1Char('[')) {
      r.advance();
      const QString name = r.read_until(QLatin1Char(']')).trimmed();
      if (r.peek() != QLatin1Char(']') || !valid_name(name)) return fail(QStringLiteral("bad section header"));
      r.advance();
      if (!r.end_of_line()) return fail(QStringLiteral("text after section header"));
      section = name;
      // A repeated header reopens the earlier section, and its keys join those already there. A
      // section without keys is stored too, so it survives a save.
      if (!find(section)) _sections.append(Section{section, {}});
      continue;
    }
    const QString key = r.read_until(QLatin1Char('=')).trimmed();
    if (r.peek() != QLatin1Char('=') || !valid_name(key)) return fail(QStringLiteral("'key=value' expected"));
    r.advance();
    r.skip_inline_space();
    // value() skips line breaks, so without this check "a=" followed by "b=1" would try to read
    // "b" as the value of a.
    if (r.at_end() || r.peek() == QLatin1Char('\n')) return fail(QStringLiteral("value expected"));
    QVariant v;
    if (!r.value(&v, 0)) return fail(QStringLiteral("bad value"));
    // A list or map may have spanned lines; this looks at the rest of the line on which it closed.
    if (!r.end_of_line()) return fail(QStringLiteral("text after value"));
    // For a key given twice in a section the later value wins, in the place of the first.
    set_value(section, key, v);
  }
  return OK;
}

QByteArray ConfigFile::to_text() const {
  QByteArray out;
  bool first = true;
  for (const Section& s : _sections) {
    // The nameless section can be left empty by erase_key(); writing it would only put a blank
    // line at the top.
    if (s.name.isEmpty() && s.entries.isEmpty()) continue;
    if (!first) out.append('\n');
    first = false;
    if (!s.name.isEmpty()) out.append('[' + s.name.toUtf8() + "]\n\n");
    for (const auto& [key, value] : s.entries) {
      out.append(key.toUtf8());
      out.append('=');
      append_value(out, value);
      out.append('\n');
    }
  }
  return out;
}

ConfigFile::Error ConfigFile::save(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return FILE_CANT_OPEN;
  const QByteArray text = to_text();
  if (file.write(text) != text.size()) {
    // The temporary file is dropped and whatever stood at `path` stays as it was.
    file.cancelWriting();
    return FILE_CANT_WRITE;
  }
  // Written data may still be buffered, so a full disk can show up only here.
  return file.commit() ? OK : FILE_CANT_WRITE;
}

QStringList ConfigFile::sections() const {
  QStringList out;
  for (const Section& s : _sections) out.append(s.name);
  return out;
}

QStringList ConfigFile::section_keys(const QString& section) const {
  QStringList out;
  if (const Section* s = find(section)) {
    for (const auto& e : s->entries) out.append(e.first);
  }
  return out;
}

bool ConfigFile::has_key(const QString& section, const QString& key) const {
  // A key holding null counts as present, which value() alone can't tell from a missing key with
  // the default fallback.
  return section_keys(section).contains(key);
}

QVariant ConfigFile::value(const QString& section, const QString& key, const QVariant& fallback) const {
  if (const Section* s = find(section)) {
    for (const auto& e : s->entries) {
      // A stored null is returned as it is; the fallback is for a missing section or key only.
      if (e.first == key) return e.second;
    }
  }
  return fallback;
}

void ConfigFile::set_value(const QString& section, const QString& key, const QVariant& value) {
  Section* s = find(section);
  if (!s) {
    // Keys above the first section stay above it.
    if (section.isEmpty()) {
      // to_text() writes these keys without a header, so in any later place they would be read
      // back into the section before them.
      _sections.prepend(Section{section, {}});
      s = &_sections.first();
    } else {
      _sections.append(Section{section, {}});
      s = &_sections.last();
    }
  }
  for (auto& e : s->entries) {
    if (e.first == key) {
      e.second = value;
      return;
    }
  }
  s->entries.append({key, value});
}

void ConfigFile::erase_key(const QString& section, const QString& key) {
  if (Section* s = find(section)) {
    for (qsizetype i = 0; i < s->entries.size(); ++i) {
      if (s->entries[i].first == key) {
        s->entries.removeAt(i);
        // set_value() keeps keys unique, so one removal is enough. The section stays, even with no
        // keys left.
        return;
      }
    }
  }
}

QByteArray ConfigFile::value_text(const QVariant& value) {
  QByteArray out;
  append_value(out, value);
  return out;
}

bool ConfigFile::parse_value(const QString& text, QVariant* out) {
  Reader r(text);
  QVariant v;
  if (!r.value(&v, 0)) return false;
  r.skip_space();
  // The value must be the whole text: spaces and line breaks may follow it, but a comment, allowed
  // in a file, fails here. `out` is untouched on failure.
  if (!r.at_end()) return false;
  if (out) *out = v;
  return true;
}
