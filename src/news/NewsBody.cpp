/*
 * Turns an article's HTML into block records in one forward pass, with the text helpers which that
 * pass relies on. The run loop alternates between text, which joins the open block, and tags,
 * which change the parser's state. A block opens only at its first word, gathers markup and plain
 * text side by side, and is appended to the output when a block-level tag, a picture or the end of
 * the body flushes it. Character references are decoded before brackets are escaped, so a
 * reference cannot bring in a live markup bracket.
 */
#include "news/NewsBody.h"

#include "news/NewsBlockView.h"
#include "news/NewsFeed.h"

namespace {

// The attributes the parser reads.
const QString ATTR_HREF = QStringLiteral("href");
const QString ATTR_SRC = QStringLiteral("src");
const QString ATTR_ALT = QStringLiteral("alt");

bool is_space(QChar c) { return NewsBody::SPACES.contains(c); }

// Decides whether a "<" begins a tag. In "a < b" or "<3" the next character is no letter, so the
// "<" stays text.
bool is_ascii_letter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Lower-cases A to Z only. Unicode lower-casing can change a text's length
// (and so every index into it) and would let look-alike letters match names.
QString ascii_lower(QStringView s) {
  // The storage may start uninitialized because the loop writes each position, one output unit for
  // one input unit.
  QString out(s.size(), Qt::Uninitialized);
  QChar* d = out.data();
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t u = s[i].unicode();
    d[i] = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
  }
  return out;
}

// Trims the characters from code 0 to 32 at both ends (not the no-break space).
QString trim_low(const QString& s) {
  qsizetype a = 0;
  qsizetype b = s.size();
  while (a < b && s[a].unicode() <= 32) ++a;
  while (b > a && s[b - 1].unicode() <= 32) --b;
  return s.mid(a, b - a);
}

// Trims the body's white-space characters at both ends.
QString trim_spaces(const QString& s) {
  qsizetype a = 0;
  qsizetype b = s.size();
  while (a < b && is_space(s[a])) ++a;
  while (b > a && is_space(s[b - 1])) --b;
  return s.mid(a, b - a);
}

// Percent-encodes what could end a [url=...] tag or an HTML attribute, and the
// control characters, which have no business in an address.
QString encode_address(const QString& address) {
  QString out;
  out.reserve(address.size());
  for (QChar c : address) {
    const char16_t u = c.unicode();
    // A "[" becomes "%5B", for example. A "%" is left alone, so an address that is already encoded
    // is not encoded twice.
    if (u == '[' || u == ']' || u == '"' || u <= 0x20 || u == 0x7f)
      out += QStringLiteral("%%1").arg(int(u), 2, 16, QLatin1Char('0')).toUpper();
    else
      out += c;
  }
  return out;
}

// Gives -1 for a character that is no digit of the base: "a" is 10 in base 16 but -1 in base 10.
int digit_value(QChar c, int base) {
  const char16_t u = c.unicode();
  int v = -1;
  if (u >= '0' && u <= '9')
    v = u - '0';
  else if (u >= 'a' && u <= 'f')
    v = u - 'a' + 10;
  else if (u >= 'A' && u <= 'F')
    v = u - 'A' + 10;
  return v >= 0 && v < base ? v : -1;
}

}  // namespace

// Built on first use. The no-break space is not in SPACES, so it survives the collapsing of white
// space, and a paragraph holding just "&nbsp;" still yields a block.
const QMap<QString, QChar>& NewsBody::ENTITIES() {
  static const QMap<QString, QChar> table = {
      {QStringLiteral("amp"), QChar(u'&')},   {QStringLiteral("lt"), QChar(u'<')},
      {QStringLiteral("gt"), QChar(u'>')},    {QStringLiteral("quot"), QChar(u'"')},
      {QStringLiteral("apos"), QChar(u'\'')}, {QStringLiteral("nbsp"), QChar(0x00a0)}};
  return table;
}

// Each body needs a fresh parser, because run() does not reset the lists, the flags or the output
// of an earlier run.
QVariantList NewsBody::blocks(const QString& html) {
  _Parser p;
  p.run(html);
  return p.out;
}

// Replacing the opening bracket is enough, since a "]" on its own starts no tag: "[b]" becomes
// "[lb]b]".
QString NewsBody::escape(const QString& text) {
  if (!text.contains(QLatin1Char('['))) return text;
  QString out = text;
  out.replace(QLatin1Char('['), QStringLiteral("[lb]"));
  return out;
}

bool NewsBody::is_https(const QString& url) {
  static const QString scheme = QStringLiteral("https://");
  if (url.size() < scheme.size() || ascii_lower(QStringView(url).left(scheme.size())) != scheme) return false;
  const QStringView rest = QStringView(url).mid(scheme.size());
  const qsizetype slash = rest.indexOf(QLatin1Char('/'));
  const QStringView host = slash < 0 ? rest : rest.left(slash);
  return !host.isEmpty() && host[0] != QLatin1Char('?') && host[0] != QLatin1Char('#');
}

// Resolves what stands between "&" and ";". An empty result means this is no reference and
// decode() keeps the characters as written, while a well-formed number that names no usable
// character gives U+FFFD.
std::optional<QString> NewsBody::_entity(QStringView name) {
  if (name.startsWith(QLatin1Char('#'))) {
    QStringView digits = name.mid(1);
    int base = 10;
    if (digits.startsWith(QLatin1Char('x')) || digits.startsWith(QLatin1Char('X'))) {
      base = 16;
      digits = digits.mid(1);
    }
    bool negative = false;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
      negative = digits[0] == QLatin1Char('-');
      digits = digits.mid(1);
    }
    if (digits.isEmpty()) return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
      const int d = digit_value(c, base);
      if (d < 0) return std::nullopt;
      // Names are at most 11 characters, so this cannot overflow; clamp anyway.
      value = qMin<qint64>(value * base + d, qint64(1) << 40);
    }
    // A negative zero gets past this test and becomes U+FFFD on the next line.
    if (negative && value > 0) return std::nullopt;
    if (value == 0 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return QString(QChar(0xfffd));
    const char32_t code = char32_t(value);
    // A code above 0xffff takes two QChars, which is why the result is a string and not a single
    // QChar.
    return QString::fromUcs4(&code, 1);
  }
  const auto& table = ENTITIES();
  const auto it = table.constFind(name.toString());
  if (it == table.constEnd()) return std::nullopt;
  return QString(it.value());
}

// Reads left to right and never looks at its own output again, so "&amp;lt;" gives "&lt;" and not
// "<". An "&" that starts no known reference is copied alone and the scan goes on right after it,
// which is how "&&amp;" gives "&&".
QString NewsBody::decode(const QString& text) {
  if (!text.contains(QLatin1Char('&'))) return text;
  QString out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text[i];
    if (c != QLatin1Char('&')) {
      out += c;
      ++i;
      continue;
    }
    // A reference ends within 12 characters of its "&"; looking no further
    // keeps a body full of "&" linear.
    qsizetype semi = -1;
    for (qsizetype j = i + 1; j < n && j <= i + 12; ++j) {
      if (text[j] == QLatin1Char(';')) {
        semi = j;
        break;
      }
    }
    if (semi < 0) {
      out += c;
      ++i;
      continue;
    }
    const std::optional<QString> ch = _entity(QStringView(text).mid(i + 1, semi - i - 1));
    if (!ch) {
      out += c;
      ++i;
      continue;
    }
    out += *ch;
    i = semi + 1;
  }
  return out;
}

// ---- The parser -------------------------------------------------------------------

void NewsBody::_Parser::run(const QString& html) {
  _html = html;
  const qsizetype n = _html.size();
  // A body of 1,000 characters may produce 8 * 1,000 + 65,536 = 73,536 characters, markup and text
  // counted together.
  _budget = OUTPUT_PER_CHAR * n + OUTPUT_ALLOWANCE;
  qsizetype pos = 0;
  while (pos < n) {
    // Past the budget the rest of the body is dropped, the open block too.
    if (_over || _produced + _markup.size() + _text.size() > _budget) {
      _kind.clear();
      break;
    }
    const qsizetype lt = _html.indexOf(QLatin1Char('<'), pos);
    if (lt < 0) {
      _add_text(QStringView(_html).mid(pos));
      break;
    }
    if (lt > pos) _add_text(QStringView(_html).mid(pos, lt - pos));
    // The position returned is at least one past the "<", so the loop always advances.
    pos = _tag(lt);
  }
  _flush();
}

// Handles whatever starts at a "<" and returns where reading resumes. Comments and "<!" or "<?"
// constructs vanish, and one that is never closed takes the rest of the body with it.
qsizetype NewsBody::_Parser::_tag(qsizetype at) {
  const QString& h = _html;
  const qsizetype n = h.size();
  if (QStringView(h).mid(at).startsWith(QLatin1String("<!--"))) {
    const qsizetype end = h.indexOf(QLatin1String("-->"), at + 4);
    return end < 0 ? n : end + 3;
  }
  if (at + 1 < n && (h[at + 1] == QLatin1Char('!') || h[at + 1] == QLatin1Char('?'))) {
    const qsizetype end = h.indexOf(QLatin1Char('>'), at + 2);
    return end < 0 ? n : end + 1;
  }
  const bool closing = at + 1 < n && h[at + 1] == QLatin1Char('/');
  const qsizetype name_start = at + (closing ? 2 : 1);
  if (name_start >= n || !is_ascii_letter(h[name_start])) {
    _add_text(u"<");
    return at + 1;
  }
  qsizetype name_end = name_start;
  while (name_end < n && !is_space(h[name_end]) && h[name_end] != QLatin1Char('>') && h[name_end] != QLatin1Char('/'))
    ++name_end;
  const QString name = ascii_lower(QStringView(h).mid(name_start, name_end - name_start));

  // The tag ends at the first ">" outside a quoted value.
  qsizetype end = name_end;
  // A null quote means the scan is outside quotes. In title="1>2" the ">" is passed over and does
  // not end the tag.
  QChar quote;
  for (; end < n; ++end) {
    const QChar c = h[end];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
    } else if (c == QLatin1Char('>')) {
      break;
    }
  }
  const qsizetype resume = end < n ? end + 1 : n;

  if (closing) {
    _close(name);
    return resume;
  }
  if (DROP_WITH_CONTENT.contains(name)) {
    // Made at most once per body, since a copy for each dropped element could cost time in the
    // square of the length. Its indices match the original's, so positions found in it can be
    // returned as they are.
    if (!_has_lower) {
      _lower = ascii_lower(h);
      _has_lower = true;
    }
    const qsizetype close = _lower.indexOf(QStringLiteral("</") + name, resume);
    // With no closing tag, everything that remains is dropped.
    if (close < 0) return n;
    const qsizetype gt = _lower.indexOf(QLatin1Char('>'), close + 2 + name.size());
    return gt < 0 ? n : gt + 1;
  }
  _open_tag(name, _attrs(QStringView(h).mid(name_end, end - name_end)));
  return resume;
}

// Reads the attributes from the text after the tag's name. A bare value runs to the next white
// space and so keeps its slashes; a quoted one without its closing quote takes all that is left.
// Values are decoded here, so the checks on addresses and paths see the decoded form.
QMap<QString, QString> NewsBody::_Parser::_attrs(QStringView s) const {
  QMap<QString, QString> found;
  const qsizetype n = s.size();
  qsizetype i = 0;
  while (i < n) {
    while (i < n && (is_space(s[i]) || s[i] == QLatin1Char('/'))) ++i;
    if (i >= n) break;
    const qsizetype key_start = i;
    while (i < n && !is_space(s[i]) && s[i] != QLatin1Char('=') && s[i] != QLatin1Char('/')) ++i;
    const QString key = ascii_lower(s.mid(key_start, i - key_start));
    while (i < n && is_space(s[i])) ++i;
    QString value;
    if (i < n && s[i] == QLatin1Char('=')) {
      ++i;
      while (i < n && is_space(s[i])) ++i;
      if (i < n && (s[i] == QLatin1Char('"') || s[i] == QLatin1Char('\''))) {
        const QChar q = s[i];
        const qsizetype close = s.indexOf(q, i + 1);
        const qsizetype stop = close < 0 ? n : close;
        value = s.mid(i + 1, stop - i - 1).toString();
        i = close < 0 ? n : close + 1;
      } else {
        const qsizetype v_start = i;
        while (i < n && !is_space(s[i])) ++i;
        value = s.mid(v_start, i - v_start).toString();
      }
    }
    // The first of two equal names wins. An empty name comes from a stray "=", whose value is read
    // past and thrown away.
    if (!key.isEmpty() && !found.contains(key)) found.insert(key, decode(value));
  }
  return found;
}

// Block-level tags flush first, so the text before them is recorded under the kind and list state
// it was written in. An unknown name matches no branch: the tag disappears and its text stays.
void NewsBody::_Parser::_open_tag(const QString& name, const QMap<QString, QString>& attrs) {
  if (name == QLatin1String("p") || name == QLatin1String("h3")) {
    _flush();
    _forced = name == QLatin1String("p") ? NewsBlockView::PARAGRAPH : NewsBlockView::HEADING;
  } else if (name == QLatin1String("ul") || name == QLatin1String("ol")) {
    _flush();
    _lists.push_back({name == QLatin1String("ol"), 0});
  } else if (name == QLatin1String("li")) {
    _flush();
    // An li outside any list still makes an item, at depth 1 and with number 0, which means a
    // bullet.
    const int depth = qMax(1, int(_lists.size()));
    int number = 0;
    if (!_lists.empty()) {
      OpenList& list = _lists.back();
      ++list.items;
      number = list.ordered ? list.items : 0;
    }
    _items.append(depth);
    _item_started = false;
    _item_number = number;
  } else if (name == QLatin1String("b") || name == QLatin1String("strong")) {
    _push_inline(QStringLiteral("b"));
  } else if (name == QLatin1String("i") || name == QLatin1String("em")) {
    _push_inline(QStringLiteral("i"));
  } else if (name == QLatin1String("a")) {
    const QString href = trim_spaces(attrs.value(ATTR_HREF));
    // A refused link is pushed as an empty entry. It writes no markup, but its closing tag finds a
    // partner and does not end a link further out.
    _push_inline(is_https(href) ? QStringLiteral("url=") + encode_address(href) : QString());
  } else if (name == QLatin1String("br")) {
    // A line break before the first word of a block is ignored.
    if (!_kind.isEmpty()) {
      _markup += QLatin1Char('\n');
      _text += QLatin1Char('\n');
    }
  } else if (name == QLatin1String("img")) {
    const QString src = trim_spaces(attrs.value(ATTR_SRC));
    if (!NewsFeed::safe_image_path(src)) return;
    // Must be read before the flush, which clears _kind. Item text after the picture then counts
    // as a continuation, while a picture at the very start of an item leaves the marker for the
    // text that follows.
    const bool was_item = _kind == NewsBlockView::ITEM;
    // Flushes the block but keeps the inline stack, so bold text around a picture is bold again
    // after it.
    _flush_block();
    out.append(QVariantMap{{NewsBlockView::TYPE, NewsBlockView::PICTURE},
                           {NewsBlockView::SRC, src},
                           {NewsBlockView::ALT, attrs.value(ATTR_ALT)}});
    if (was_item) _item_started = true;
  }
}

void NewsBody::_Parser::_close(const QString& name) {
  if (name == QLatin1String("p") || name == QLatin1String("h3")) {
    _flush();
    _forced.clear();
  } else if (name == QLatin1String("ul") || name == QLatin1String("ol")) {
    _flush();
    if (!_lists.empty()) {
      // Items left open inside the list end with it. After two unclosed li tags in an outermost
      // ol, _items holds 1 and 1 and before is 1, so both go. An item of an enclosing list has a
      // smaller depth and stays.
      const int before = int(_lists.size());
      _lists.pop_back();
      while (!_items.isEmpty() && _items.last() >= before) _items.removeLast();
    }
    // Text after a nested list belongs to the item around that list, so it continues the item
    // without a new marker.
    _item_started = true;
  } else if (name == QLatin1String("li")) {
    _flush();
    if (!_items.isEmpty()) _items.removeLast();
    _item_started = true;
  } else if (name == QLatin1String("b") || name == QLatin1String("strong")) {
    _pop_inline(QStringLiteral("b"));
  } else if (name == QLatin1String("i") || name == QLatin1String("em")) {
    _pop_inline(QStringLiteral("i"));
  } else if (name == QLatin1String("a")) {
    _pop_inline(QStringLiteral("a"));
  }
}

// Adds one space unless the block has no text yet or already ends in a space or line feed. The
// test reads _text because _markup may end in a tag.
void NewsBody::_Parser::_gap() {
  if (_kind.isEmpty() || _text.isEmpty()) return;
  if (_text.endsWith(QLatin1Char(' ')) || _text.endsWith(QLatin1Char('\n'))) return;
  _markup += QLatin1Char(' ');
  _text += QLatin1Char(' ');
}

// An open p or h3 decides the kind before an open item does. Inline elements that are still open
// are written again, since the markup of each block has to be complete by itself.
void NewsBody::_Parser::_start_block() {
  if (!_forced.isEmpty())
    _kind = _forced;
  else if (!_items.isEmpty())
    _kind = NewsBlockView::ITEM;
  else
    _kind = NewsBlockView::PARAGRAPH;
  _markup.clear();
  _text.clear();
  for (const QString& entry : std::as_const(_inline)) _write_open(entry);
}

// Collapses white space to single spaces, also where a tag splits the text: the spaces at both
// ends of a run go through _gap(), which knows what the block already ends with.
void NewsBody::_Parser::_add_text(QStringView run) {
  if (run.isEmpty()) return;
  const bool begins = is_space(run.front());
  const bool ends = is_space(run.back());
  QString words;
  bool any = false;
  bool pending_space = false;
  for (QChar c : run) {
    if (is_space(c)) {
      pending_space = any;
      continue;
    }
    if (pending_space) words += QLatin1Char(' ');
    pending_space = false;
    words += c;
    any = true;
  }
  // White space alone may separate words but never opens a block, so line feeds between
  // block-level tags make no empty paragraphs.
  if (!any) {
    if (begins) _gap();
    return;
  }
  if (_kind.isEmpty()) _start_block();
  if (begins) _gap();
  // Decoding after the collapsing keeps a space or line feed that was written as a reference.
  // Escaping comes last: "&#91;b]" is decoded to "[b]" and then becomes "[lb]b]".
  const QString decoded = decode(words);
  _markup += escape(decoded);
  _text += decoded;
  if (ends) _gap();
}

void NewsBody::_Parser::_write_open(const QString& entry) {
  if (_kind.isEmpty() || entry.isEmpty()) return;
  _markup += QLatin1Char('[') + entry + QLatin1Char(']');
}

void NewsBody::_Parser::_write_close(const QString& entry) {
  if (_kind.isEmpty() || entry.isEmpty()) return;
  // A link closes without its address, so the entry is cut at the "=" and gives [/url].
  const qsizetype eq = entry.indexOf(QLatin1Char('='));
  _markup += QStringLiteral("[/") + (eq < 0 ? entry : entry.left(eq)) + QLatin1Char(']');
}

void NewsBody::_Parser::_push_inline(const QString& entry) {
  if (_inline.size() >= MAX_INLINE_DEPTH) return;
  _inline.append(entry);
  _write_open(entry);
}

// Closes the innermost match and keeps what was opened inside it. With b and then i open, closing
// b writes [/i][/b] and then [i] again, so the markup nests properly. A closing tag without a
// match is ignored.
void NewsBody::_Parser::_pop_inline(const QString& name) {
  const bool link = name == QLatin1String("a");
  qsizetype at = -1;
  for (qsizetype k = _inline.size() - 1; k >= 0; --k) {
    const QString& e = _inline[k];
    if (link ? (e.isEmpty() || e.startsWith(QLatin1String("url="))) : e == name) {
      at = k;
      break;
    }
  }
  if (at < 0) return;
  const QStringList above = _inline.mid(at + 1);
  for (qsizetype k = above.size() - 1; k >= 0; --k) _write_close(above[k]);
  _write_close(_inline[at]);
  _inline.erase(_inline.begin() + at, _inline.end());
  // The stack is now shorter by at least the closed entry, so the depth limit cannot refuse these.
  for (const QString& e : above) _push_inline(e);
}

// A block whose text is empty after trimming is dropped, and an item dropped this way keeps its
// marker for the next text.
void NewsBody::_Parser::_flush_block() {
  if (_kind.isEmpty()) return;
  // Has to happen before the closing tags are added, as trim_low() could not reach this space
  // behind them.
  if (_markup.endsWith(QLatin1Char(' '))) _markup.chop(1);
  for (qsizetype k = _inline.size() - 1; k >= 0; --k) _write_close(_inline[k]);
  const QString text = trim_low(_text);
  // The closing tags may have pushed the block past the budget since run() last checked. Setting
  // _over makes run() stop at its next turn.
  if (_produced + _markup.size() + text.size() > _budget) _over = true;
  if (!text.isEmpty() && !_over) {
    QVariantMap block{
        {NewsBlockView::TYPE, _kind}, {NewsBlockView::BBCODE, trim_low(_markup)}, {NewsBlockView::TEXT, text}};
    if (_kind == NewsBlockView::ITEM) {
      block.insert(NewsBlockView::DEPTH, _items.isEmpty() ? 1 : _items.last());
      block.insert(NewsBlockView::NUMBER, _item_started ? 0 : _item_number);
      block.insert(NewsBlockView::CONT, _item_started);
      _item_started = true;
    }
    _produced += _markup.size() + text.size();
    out.append(block);
  }
  _kind.clear();
  _markup.clear();
  _text.clear();
}

// The stack is cleared second because _flush_block() needs it to write the closing tags. Clearing
// it keeps bold text or a link from reaching past a block-level tag.
void NewsBody::_Parser::_flush() {
  _flush_block();
  _inline.clear();
}
