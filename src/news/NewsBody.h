#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <vector>

// Article bodies of news posts arrive in a small subset of HTML. NewsBody turns
// one into a flat list of block records, in document order:
//
//   {"type": "p",   "bbcode": ..., "text": ...}                 a paragraph
//   {"type": "h",   "bbcode": ..., "text": ...}                 a heading (h3)
//   {"type": "li",  "bbcode": ..., "text": ..., "depth": 1, "number": 0, "cont": false}
//   {"type": "img", "src": "news/a.png", "alt": ...}             an image
//
// `bbcode` is markup for a RichText label: the text with every "[" written as
// "[lb]", plus [b], [i], [url=...] and line feeds. `text` is the same content
// as plain text. The input is untrusted: the parser never fails, drops what it
// does not know, and no text of the body can open or close a markup tag. Only
// links to https:// addresses survive, and only image paths the news feed
// accepts become images.
class NewsBody {
public:
  NewsBody() = delete;

  // Elements dropped together with everything inside them.
  static inline const QStringList DROP_WITH_CONTENT = {
      QStringLiteral("script"), QStringLiteral("style"),    QStringLiteral("template"), QStringLiteral("noscript"),
      QStringLiteral("iframe"), QStringLiteral("object"),   QStringLiteral("embed"),    QStringLiteral("svg"),
      QStringLiteral("math"),   QStringLiteral("textarea"), QStringLiteral("select"),   QStringLiteral("head"),
      QStringLiteral("title")};
  // The named character references understood; the letter case matters.
  static const QMap<QString, QChar>& ENTITIES();
  // The only characters that count as white space in a body.
  static inline const QString SPACES = QStringLiteral(" \t\n\r\f");
  // Inline elements open at once beyond this many are ignored, and a body's
  // blocks may hold at most this many characters per character of the body
  // (plus a fixed allowance): no real article comes near either, while a
  // hostile body of crossed tags could otherwise grow its markup without end.
  static constexpr int MAX_INLINE_DEPTH = 32;
  static constexpr qsizetype OUTPUT_PER_CHAR = 8;
  static constexpr qsizetype OUTPUT_ALLOWANCE = 65536;

  static QVariantList blocks(const QString& html);
  // Replaces character references (&amp;, &#65;, &#x41;, ...) once.
  static QString decode(const QString& text);
  // Makes text safe inside markup: every "[" becomes "[lb]".
  static QString escape(const QString& text);
  // Whether the address is an https:// link with a host.
  static bool is_https(const QString& url);

  // One run over one body; `out` holds the blocks afterwards.
  class _Parser {
  public:
    void run(const QString& html);
    QVariantList out;

  private:
    struct OpenList {
      bool ordered = false;
      int items = 0;
    };

    qsizetype _tag(qsizetype at);
    QMap<QString, QString> _attrs(QStringView s) const;
    void _open_tag(const QString& name, const QMap<QString, QString>& attrs);
    void _close(const QString& name);
    void _add_text(QStringView run);
    void _gap();
    void _start_block();
    void _push_inline(const QString& entry);
    void _pop_inline(const QString& name);
    void _write_open(const QString& entry);
    void _write_close(const QString& entry);
    void _flush_block();
    void _flush();

    QString _html;
    QString _lower;  // ASCII lower-cased copy, made when a dropped element is met
    bool _has_lower = false;

    QString _kind;  // "p", "h", "li", or "" when no block is open
    QString _markup;
    QString _text;
    QStringList _inline;  // "b", "i", "url=address", or "" for a refused link
    std::vector<OpenList> _lists;
    QList<int> _items;  // depth of each open item
    bool _item_started = false;
    int _item_number = 0;
    QString _forced;          // "p" inside <p>, "h" inside <h3>
    qsizetype _produced = 0;  // characters in the blocks appended so far
    qsizetype _budget = 0;
    bool _over = false;
  };

private:
  static std::optional<QString> _entity(QStringView name);
};
