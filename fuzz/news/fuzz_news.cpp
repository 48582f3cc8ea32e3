// Feeds arbitrary text to the article body parser and the feed reader, and
// checks what they promise for any input: block markup holds only our own
// tags, links are https addresses that cannot end their tag, images stay in
// the news folder, the rendered HTML carries no tag of the body's own, the
// output stays within its budget, and every post read is a valid one.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "core/Rec.h"
#include "engine/RichText.h"
#include "news/NewsBody.h"
#include "news/NewsBodyView.h"
#include "news/NewsFeed.h"

namespace {

QCoreApplication* g_app = nullptr;

void check(bool ok) {
  if (!ok) std::abort();
}

// Every "[" of a block's markup starts one of the tags the parser writes.
void check_markup(const QString& bbcode) {
  for (qsizetype at = bbcode.indexOf(QLatin1Char('[')); at >= 0; at = bbcode.indexOf(QLatin1Char('['), at + 1)) {
    const QStringView rest = QStringView(bbcode).mid(at);
    bool known = false;
    for (const char* tag : {"[lb]", "[b]", "[/b]", "[i]", "[/i]", "[/url]"})
      if (rest.startsWith(QLatin1String(tag))) known = true;
    if (rest.startsWith(QLatin1String("[url="))) {
      const qsizetype end = rest.indexOf(QLatin1Char(']'));
      check(end > 5);
      const QStringView address = rest.mid(5, end - 5);
      check(NewsBody::is_https(address.toString()));
      for (QChar c : address) check(c != QLatin1Char('[') && c != QLatin1Char('"') && c.unicode() > 0x20);
      known = true;
    }
    check(known);
  }
}

void check_html(const QString& html) {
  static const QRegularExpression tag(QStringLiteral("<(/?)([a-z]+)([^<>]*)>"));
  QString rest = html;
  rest.replace(tag, QString());
  check(!rest.contains(QLatin1Char('<')) && !rest.contains(QLatin1Char('>')));
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const QString name = it.next().captured(2);
    check(name == QLatin1String("span") || name == QLatin1String("a") || name == QLatin1String("br") ||
          name == QLatin1String("b") || name == QLatin1String("i"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  g_app = new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

  qsizetype produced = 0;
  for (const QVariant& b : NewsBody::blocks(text)) {
    const QVariantMap block = b.toMap();
    const QString type = Rec::text(block, QStringLiteral("type"));
    if (type == QLatin1String("img")) {
      check(NewsFeed::safe_image_path(Rec::text(block, QStringLiteral("src"))));
      continue;
    }
    check(type == QLatin1String("p") || type == QLatin1String("h") || type == QLatin1String("li"));
    const QString bbcode = Rec::text(block, QStringLiteral("bbcode"));
    const QString plain = Rec::text(block, QStringLiteral("text"));
    check(!plain.isEmpty() && plain.front().unicode() > 32 && plain.back().unicode() > 32);
    produced += bbcode.size() + plain.size();
    check_markup(bbcode);
    check_html(RichText::to_html(NewsBodyView::_styled(bbcode), QStringLiteral("B"), QStringLiteral("I")));
    if (type == QLatin1String("li")) check(Rec::whole(block, QStringLiteral("depth")) >= 1);
  }
  check(produced <= NewsBody::OUTPUT_PER_CHAR * text.size() + NewsBody::OUTPUT_ALLOWANCE);

  if (const std::optional<QVariantList> posts = NewsFeed::read_feed(text)) {
    QSet<QString> ids;
    for (const QVariant& p : *posts) {
      const QVariantMap post = p.toMap();
      check(post.size() == 7);
      check(NewsFeed::read_post(post).record() == post);  // a read post reads back as itself
      const QString id = Rec::text(post, QStringLiteral("id"));
      check(!ids.contains(id));
      ids.insert(id);
      check(NewsFeed::is_date(Rec::text(post, QStringLiteral("date"))));
      const QString image = Rec::text(post, QStringLiteral("image"));
      check(image.isEmpty() || NewsFeed::safe_image_path(image));
      (void)NewsBody::blocks(Rec::text(post, QStringLiteral("body")));
    }
  }
  (void)NewsBody::decode(text);
  return 0;
}
