#include "news/NewsFeed.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "core/Timer.h"
#include "core/UserDirs.h"
#include "net/GameClient.h"
#include "news/NewsBlockView.h"
#include "news/NewsBody.h"
#include "news/NewsPostView.h"

namespace {

const QString& K_ID = NewsPostView::ID;
const QString& K_KIND = NewsPostView::KIND;
const QString& K_VERSION = NewsPostView::VERSION;
const QString& K_DATE = NewsPostView::DATE;
const QString& K_TITLE = NewsPostView::TITLE;
const QString& K_IMAGE = NewsPostView::IMAGE;
const QString& K_BODY = NewsPostView::BODY;
const QString K_ITEMS = QStringLiteral("items");
const QString K_READ = QStringLiteral("read");
const QString K_FETCHED_AT = QStringLiteral("fetched_at");
const QString IMAGE_PREFIX = QStringLiteral("news/");
// Why a fetch ended when the feed was freed while it was out; never shown.
const QString CLOSED = QStringLiteral("feed closed");

bool is_digit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The post id rule: 3 to 64 characters, each a-z, 0-9 or "-".
bool is_post_id(const QString& id) {
  if (id.size() < 3 || id.size() > 64) return false;
  for (QChar c : id) {
    const char16_t u = c.unicode();
    if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-')) return false;
  }
  return true;
}

// Days from 1970-01-01 for a proleptic Gregorian date; a day past the end of
// its month simply runs on into the next one.
qint64 days_from_civil(qint64 y, qint64 m, qint64 d) {
  y -= m <= 2 ? 1 : 0;
  const qint64 era = (y >= 0 ? y : y - 399) / 400;
  const qint64 yoe = y - era * 400;
  const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The cache file's layout: one tab per level, members in alphabetical order.
void append_json_string(QByteArray& out, const QString& s) {
  out += '"';
  for (QChar c : s) {
    const char16_t u = c.unicode();
    switch (u) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20) {
          out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')).toLatin1();
        } else if (c.isSurrogate()) {
          // Written as escapes so that a lone surrogate survives the round trip.
          out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')).toLatin1();
        } else {
          out += QString(c).toUtf8();
        }
    }
  }
  out += '"';
}

void append_json(QByteArray& out, const QVariant& v, int level) {
  const QByteArray inner(level + 1, '\t');
  const QByteArray outer(level, '\t');
  if (Rec::is_map(v)) {
    const QVariantMap m = v.toMap();
    if (m.isEmpty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (auto it = m.cbegin(); it != m.cend(); ++it) {  // QMap keeps keys sorted
      if (!first) out += ",\n";
      first = false;
      out += inner;
      append_json_string(out, it.key());
      out += ": ";
      append_json(out, it.value(), level + 1);
    }
    out += "\n" + outer + "}";
  } else if (Rec::is_list(v)) {
    const QVariantList l = v.toList();
    if (l.isEmpty()) {
      out += "[]";
      return;
    }
    out += "[\n";
    for (qsizetype i = 0; i < l.size(); ++i) {
      if (i > 0) out += ",\n";
      out += inner;
      append_json(out, l[i], level + 1);
    }
    out += "\n" + outer + "]";
  } else if (Rec::is_text(v)) {
    append_json_string(out, v.toString());
  } else if (Rec::is_truth(v)) {
    out += v.toBool() ? "true" : "false";
  } else if (Rec::is_whole(v)) {
    out += QByteArray::number(Rec::whole(v));
  } else if (Rec::is_number(v)) {
    out += QByteArray::number(v.toDouble(), 'g', 17);
  } else {
    out += "null";
  }
}

// Reads a JSON document's top-level object, or nothing.
std::optional<QVariantMap> json_object(const QString& text) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return doc.object().toVariantMap();
}

QString over_reason(qint64 limit) { return QStringLiteral("over %1 bytes").arg(limit); }

constexpr qint64 RAW_ALLOWANCE = 4096;

// Inflates a gzip or zlib stream piece by piece, never holding more output
// than the caller's limit plus one buffer.
class Inflater {
public:
  enum Result { OK, OVER, BAD };

  Inflater() { _ready = inflateInit2(&_z, 32 + MAX_WBITS) == Z_OK; }  // 32: gzip or zlib header
  ~Inflater() {
    if (_ready) inflateEnd(&_z);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  bool finished() const { return _done; }

  Result feed(const QByteArray& in, QByteArray& out, qint64 limit) {
    if (!_ready) return BAD;
    if (_done || in.isEmpty()) return OK;  // bytes after the end of the stream are ignored
    _z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    _z.avail_in = uInt(in.size());
    char buffer[16384];
    do {
      _z.next_out = reinterpret_cast<Bytef*>(buffer);
      _z.avail_out = sizeof buffer;
      const int rc = inflate(&_z, Z_NO_FLUSH);
      out.append(buffer, qsizetype(sizeof buffer - _z.avail_out));
      if (out.size() > limit) return OVER;
      if (rc == Z_STREAM_END) {
        _done = true;
        return OK;
      }
      if (rc == Z_BUF_ERROR) return OK;  // needs more input
      if (rc != Z_OK) return BAD;
    } while (_z.avail_in > 0 || _z.avail_out == 0);
    return OK;
  }

private:
  z_stream _z{};
  bool _ready = false;
  bool _done = false;
};

// What has arrived of one answer: the body so far (inflated when it came
// compressed) and why it was given up, if it was.
struct Progress {
  QByteArray body;
  qint64 raw = 0;
  bool started = false;
  std::unique_ptr<Inflater> inflater;  // when the answer is compressed
  bool over = false;
  bool broken = false;
  bool timed_out = false;

  // Takes what has arrived; false once the answer is to be given up.
  bool take(QNetworkReply* r, qint64 cap) {
    if (over || broken) return false;
    if (!started) {
      started = true;
      const QByteArray encoding = r->rawHeader("Content-Encoding").trimmed().toLower();
      if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate") inflater = std::make_unique<Inflater>();
    }
    // Compressed data is never much larger than what it inflates to, so the
    // raw stream gets the limit plus a small allowance for framing.
    const QByteArray chunk = r->read(cap + RAW_ALLOWANCE + 1 - raw);
    raw += chunk.size();
    if (raw > cap + (inflater ? RAW_ALLOWANCE : 0)) {
      over = true;
    } else if (inflater) {
      const Inflater::Result result = inflater->feed(chunk, body, cap);
      over = result == Inflater::OVER;
      broken = result == Inflater::BAD;
    } else {
      body += chunk;
      over = body.size() > cap;
    }
    if (over || broken) body.clear();
    return !over && !broken;
  }
};
}  // namespace

// One caller waiting for another caller's load of the same picture. It is
// answered once: by the next image_ready for its path, or with a null picture
// by the feed's destructor.
struct NewsFeed::ImageWaiter {
  std::coroutine_handle<> waiting;
  QImage image;
  QMetaObject::Connection connection;
  bool done = false;

  void answer(const QImage& picture) {
    if (done) return;
    done = true;
    QObject::disconnect(connection);
    image = picture;
    waiting.resume();
  }
};

// Resumes a waiting caller with the next image_ready for its path. (Waiting on
// the signal through a generic signal awaiter inside a coroutine trips a
// clang 14 code generation fault in instrumented builds; this one does not.)
struct NewsFeed::ImageAnswer {
  NewsFeed* feed;
  QString path;
  std::shared_ptr<ImageWaiter> waiter = std::make_shared<ImageWaiter>();

  // A feed being freed has no load left to wait for.
  bool await_ready() const noexcept { return feed->_replies.closed(); }
  void await_suspend(std::coroutine_handle<> waiting) {
    waiter->waiting = waiting;
    feed->_image_waiters.append(waiter);
    // Queued, so the caller resumes after the loader has finished its own
    // work. A call already queued when the first answer resumed the caller
    // finds the waiter done and does nothing. With the feed as the context, a
    // call still queued when it is freed is dropped; the destructor has
    // answered the waiter by then.
    NewsFeed* owner = feed;
    waiter->connection = QObject::connect(
        feed, &NewsFeed::image_ready, feed,
        [owner, w = waiter, p = path](const QString& at, const QImage& img) {
          if (w->done || at != p) return;
          owner->_image_waiters.removeOne(w);
          w->answer(img);
        },
        Qt::QueuedConnection);
  }
  QImage await_resume() { return waiter->image; }
};

// ---- Set-up -------------------------------------------------------------------------

QString NewsFeed::DEFAULT_CACHE() { return UserDirs::data_dir() + QStringLiteral("/news.json"); }

QString NewsFeed::DEFAULT_IMAGE_CACHE() { return UserDirs::data_dir() + QStringLiteral("/news"); }

NewsFeed::NewsFeed(QObject* parent)
    : QObject(parent), cache_path(DEFAULT_CACHE()), image_cache_dir(DEFAULT_IMAGE_CACHE()) {
  setObjectName(NODE_NAME);
  _http = new QNetworkAccessManager(this);
}

NewsFeed::~NewsFeed() {
  // Ends every wait still out while this object is whole. The fetches resume
  // first, find the waits closed and return through their callers without a
  // word; then the callers waiting on another caller's image load are answered
  // with a null picture.
  _replies.close();
  const QList<std::shared_ptr<ImageWaiter>> waiters = std::exchange(_image_waiters, {});
  for (const std::shared_ptr<ImageWaiter>& waiter : waiters) waiter->answer(QImage());
}

void NewsFeed::enter_tree(QObject* root) {
  setParent(root);
  if (_entered) return;
  _entered = true;
  load_cache();
}

// ---- Addresses ----------------------------------------------------------------------

bool NewsFeed::is_remote(const QString& where) {
  return where.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         where.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString NewsFeed::url() const {
  if (!source.isEmpty()) return source;
  QString base = host.isEmpty() ? GameClient::default_host() : host;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + FEED_PATH;
}

QString NewsFeed::image_base() const {
  const QString where = url();
  if (is_remote(where)) {
    const qsizetype slash = where.lastIndexOf(QLatin1Char('/'));
    const qsizetype scheme_end = where.indexOf(QLatin1String("//")) + 1;
    if (slash > scheme_end) return where.left(slash + 1);
    return where + QLatin1Char('/');
  }
  QString path = where;
  if (path.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) path = path.mid(7);
  QString folder = QFileInfo(path).path();
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  if (folder == QLatin1String("/")) return folder;
  return folder + QLatin1Char('/');
}

qint64 NewsFeed::_now() const { return clock_unix >= 0 ? clock_unix : QDateTime::currentSecsSinceEpoch(); }

// ---- Fetching -----------------------------------------------------------------------

NewsFeed::Fetched NewsFeed::_read_file(const QString& where, qint64 limit) {
  Fetched f;
  QString path = where;
  if (path.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) path = path.mid(7);
  QFile file(path);
  if (QFileInfo(path).isDir()) {
    f.reason = QStringLiteral("can't open (%1)").arg(QStringLiteral("Is a directory"));
    return f;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    f.reason = QStringLiteral("can't open (%1)").arg(file.errorString());
    return f;
  }
  if (file.size() > limit) {
    f.reason = over_reason(limit);
    return f;
  }
  // The size may change under us; never read more than one byte past the limit.
  f.bytes = file.read(limit + 1);
  if (f.bytes.size() > limit) {
    f.bytes.clear();
    f.reason = over_reason(limit);
    return f;
  }
  f.ok = true;
  return f;
}

QCoro::Task<NewsFeed::Fetched> NewsFeed::_fetch(QString where, qint64 limit, bool feed) {
  Fetched f;
  if (_replies.closed()) {
    f.reason = CLOSED;
    co_return f;
  }
  if (!is_remote(where)) co_return _read_file(where, limit);

  const QUrl address(where);
  if (!address.isValid() || address.host().isEmpty()) {
    f.reason = QStringLiteral("request failed (%1)")
                   .arg(address.isValid() ? QStringLiteral("the address has no host") : address.errorString());
    co_return f;
  }
  QNetworkRequest request(address);
  if (feed) request.setRawHeader("Accept", "application/json");
  // Naming the encoding ourselves keeps Qt from inflating the answer: it would
  // inflate all it has received at once and report an oversized result only as
  // an undescribed decompression failure. We inflate as the bytes arrive and
  // stop at the limit. A page asks for no compression at all.
  request.setRawHeader("Accept-Encoding", LaunchArgs::is_web() ? "identity" : "gzip");
  QNetworkReply* reply = _http->get(request);
  if (!reply) {
    f.reason = QStringLiteral("request failed (%1)").arg(QStringLiteral("no request"));
    co_return f;
  }

  QPointer<NewsFeed> self(this);
  QPointer<QNetworkReply> guard(reply);
  // The body is collected as it arrives, inflated, and the request is given up
  // at the first byte past the limit, so a small compressed answer cannot
  // blow up in memory.
  auto progress = std::make_shared<Progress>();
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, progress, limit] {
    if (!progress->take(reply, limit)) reply->abort();
  });
  Timer deadline;
  QObject::connect(&deadline, &Timer::timeout, reply, [guard, progress] {
    if (!guard) return;
    progress->timed_out = true;
    guard->abort();
  });
  deadline.start(TIMEOUT_SECONDS);
  co_await _replies.wait(reply);
  deadline.stop();
  // Freed while the request was out: nothing here may be used any more.
  if (!self || _replies.closed()) {
    f.reason = CLOSED;
    co_return f;
  }
  if (!guard) co_return f;

  if (reply->bytesAvailable() > 0) progress->take(reply, limit);
  if (progress->inflater && !progress->over && !progress->broken && reply->error() == QNetworkReply::NoError &&
      !progress->inflater->finished())
    progress->broken = true;  // the compressed stream stopped short
  const QVariant status_attr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const int status = status_attr.isValid() ? status_attr.toInt() : 0;
  const QNetworkReply::NetworkError error = reply->error();
  reply->disconnect();
  reply->deleteLater();

  if (progress->over) {
    f.reason = over_reason(limit);
  } else if (progress->broken && status == 200) {
    // What Qt reports for an answer it cannot inflate.
    f.reason = QStringLiteral("HTTP result %1").arg(int(QNetworkReply::UnknownContentError));
  } else if (progress->timed_out || error == QNetworkReply::TimeoutError) {
    // Image loads report every transport failure by its number.
    f.reason =
        feed ? QStringLiteral("timed out") : QStringLiteral("HTTP result %1").arg(int(QNetworkReply::TimeoutError));
  } else if (status > 0 && status != 200) {
    f.reason = QStringLiteral("HTTP %1").arg(status);
  } else if (error != QNetworkReply::NoError) {
    const bool unreachable =
        error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError;
    f.reason = feed && unreachable ? QStringLiteral("can't connect") : QStringLiteral("HTTP result %1").arg(int(error));
  } else if (status != 200) {
    f.reason = QStringLiteral("HTTP result %1").arg(int(error));
  } else {
    f.ok = true;
    f.bytes = std::move(progress->body);
  }
  co_return f;
}

QCoro::Task<> NewsFeed::refresh(bool force) {
  if (_busy || _replies.closed()) co_return;
  if (!force && fetched_at > 0 && _now() - fetched_at < FRESH_SECONDS) co_return;
  _busy = true;
  state = STATE_LOADING;
  emit changed();

  QPointer<NewsFeed> self(this);
  const QString where = url();
  const Fetched f = co_await _fetch(where, MAX_BYTES, true);
  // Freed meanwhile: a feed that goes reports nothing.
  if (!self || _replies.closed()) co_return;
  _busy = false;
  if (!f.ok) {
    _fail(f.reason, where);
    co_return;
  }
  const std::optional<QVariantList> items = read_feed(QString::fromUtf8(f.bytes));
  if (!items) {
    _fail(NOT_A_FEED, where);
    co_return;
  }

  posts = *items;
  fetched_at = _now();
  last_error.clear();
  if (!_has_read_state) {
    const qint64 today_number = _today_number();
    for (const QVariant& p : std::as_const(posts)) {
      const NewsPostView post(p);
      if (today_number - _day_number(post.date()) > OLD_DAYS) _read.insert(post.id());
    }
    _has_read_state = true;
  }
  state = posts.isEmpty() ? STATE_NONE : STATE_LOADED;
  save_cache();
  prune_images();
  _log.info(QStringLiteral("News loaded: %1 post(s) from %2").arg(posts.size()).arg(where),
            {{QStringLiteral("event"), QStringLiteral("news_loaded")},
             {QStringLiteral("count"), int(posts.size())},
             {QStringLiteral("source"), where}});
  emit changed();
}

void NewsFeed::_fail(const QString& reason, const QString& where) {
  last_error = reason;
  state = fetched_at > 0 ? STATE_STALE : STATE_EMPTY;
  _log.warn(QStringLiteral("News couldn't be read from %1: %2").arg(where, reason),
            {{QStringLiteral("event"), QStringLiteral("news_failed")},
             {QStringLiteral("reason"), reason},
             {QStringLiteral("source"), where}});
  emit changed();
}

// ---- Reading a feed -----------------------------------------------------------------

QVariantList NewsFeed::parse(const QString& text) { return read_feed(text).value_or(QVariantList()); }

std::optional<QVariantList> NewsFeed::read_feed(const QString& text) {
  const std::optional<QVariantMap> top = json_object(text);
  if (!top || !Rec::is_list(top->value(K_ITEMS))) return std::nullopt;
  QVariantList out;
  QSet<QString> seen;
  for (const QVariant& item : top->value(K_ITEMS).toList()) {
    const NewsPostView post = read_post(item);
    if (post.is_empty()) continue;
    const QString id = post.id();
    if (seen.contains(id)) continue;
    seen.insert(id);
    out.append(post.record());
  }
  return out;
}

NewsPostView NewsFeed::read_post(const QVariant& item) {
  if (!Rec::is_map(item)) return {};
  const QVariantMap m = item.toMap();
  const NewsPostView given(m);
  const QString id = given.id();
  const QString kind = given.kind();
  const QString date = given.date();
  const QString title = given.title().trimmed();
  if (!is_post_id(id) || !KINDS.contains(kind) || !is_date(date) || title.isEmpty()) return {};
  if (m.contains(K_BODY) && !Rec::is_text(m.value(K_BODY))) return {};
  const QString image = given.image();
  return NewsPostView(QVariantMap{{K_ID, id},
                                  {K_KIND, kind},
                                  {K_VERSION, given.is_update() ? given.version() : QString()},
                                  {K_DATE, date},
                                  {K_TITLE, title},
                                  {K_IMAGE, safe_image_path(image) ? image : QString()},
                                  {K_BODY, given.body()}});
}

bool NewsFeed::is_date(const QString& text) {
  if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-')) return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!is_digit(text[i])) return false;
  const int month = text.mid(5, 2).toInt();
  const int day = text.mid(8, 2).toInt();
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

qint64 NewsFeed::_day_number(const QString& date) {
  if (!is_date(date)) return 0;
  return days_from_civil(date.left(4).toInt(), date.mid(5, 2).toInt(), date.mid(8, 2).toInt());
}

qint64 NewsFeed::_today_number() const {
  return _day_number(today.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : today);
}

bool NewsFeed::safe_image_path(const QString& path) {
  if (!path.startsWith(IMAGE_PREFIX) || path.size() <= IMAGE_PREFIX.size()) return false;
  for (QChar c : path) {
    const char16_t u = c.unicode();
    // Control characters are refused too: they have no place in a file name
    // or an address, and a NUL would cut the name short on the way to the disk.
    if (u == '\\' || u == '?' || u == '#' || u == ':' || u == '%' || u == ' ' || u < 0x20 || u == 0x7f) return false;
  }
  if (path.contains(QLatin1String("//"))) return false;
  const QStringList parts = path.split(QLatin1Char('/'));
  for (const QString& part : parts)
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
  return true;
}

// ---- Read marks -----------------------------------------------------------------------

void NewsFeed::set_read(const QString& id, bool on) {
  if (_read.contains(id) == on) return;
  if (on)
    _read.insert(id);
  else
    _read.remove(id);
  _has_read_state = true;
  save_cache();
  emit changed();
}

void NewsFeed::mark_all_read() {
  int added = 0;
  for (const QVariant& p : std::as_const(posts)) {
    const QString id = NewsPostView(p).id();
    if (_read.contains(id)) continue;
    _read.insert(id);
    ++added;
  }
  _has_read_state = true;
  if (added == 0) return;
  save_cache();
  emit changed();
}

int NewsFeed::unread_count(const QString& kind) const {
  int n = 0;
  for (const QVariant& p : posts) {
    const NewsPostView post(p);
    if (!kind.isEmpty() && post.kind() != kind) continue;
    if (!_read.contains(post.id())) ++n;
  }
  return n;
}

QStringList NewsFeed::read_ids() const {
  QStringList ids(_read.cbegin(), _read.cend());
  std::sort(ids.begin(), ids.end());
  return ids;
}

// ---- The cache file -------------------------------------------------------------------

void NewsFeed::load_cache() {
  posts.clear();
  fetched_at = 0;
  _read.clear();
  _has_read_state = false;
  if (!QFileInfo::exists(cache_path)) return;

  QFile file(cache_path);
  std::optional<QVariantMap> top;
  std::optional<QVariantList> items;
  if (file.open(QIODevice::ReadOnly)) {
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    top = json_object(text);
    if (top) items = read_feed(text);
  }
  if (!top || !items || !Rec::is_list(top->value(K_READ))) {
    _log.warn(QStringLiteral("News cache %1 doesn't parse; dropped").arg(cache_path),
              {{QStringLiteral("event"), QStringLiteral("news_failed")},
               {QStringLiteral("reason"), QStringLiteral("cache unreadable")},
               {QStringLiteral("source"), QStringLiteral("cache")}});
    QFile::remove(cache_path);
    return;
  }
  posts = *items;
  const QVariant at = top->value(K_FETCHED_AT);
  if (Rec::is_number(at)) {
    // Whole seconds, never negative, and within what a double holds exactly.
    const double seconds = std::floor(Rec::real(at));
    fetched_at = std::isfinite(seconds) ? qint64(std::clamp(seconds, 0.0, 9007199254740992.0)) : 0;
  }
  for (const QVariant& id : top->value(K_READ).toList())
    if (Rec::is_text(id)) _read.insert(id.toString());
  _has_read_state = true;
}

void NewsFeed::save_cache() {
  if (fetched_at <= 0) return;
  QSet<QString> ids;
  QVariantList items;
  for (const QVariant& p : std::as_const(posts)) {
    ids.insert(NewsPostView(p).id());
    items.append(p);
  }
  for (auto it = _read.begin(); it != _read.end();) {
    if (ids.contains(*it))
      ++it;
    else
      it = _read.erase(it);
  }
  QVariantList read;
  for (const QString& id : read_ids()) read.append(id);
  const QVariantMap record{{QStringLiteral("cache"), CACHE_VERSION},
                           {K_FETCHED_AT, fetched_at},
                           {K_ITEMS, items},
                           {K_READ, read},
                           {QStringLiteral("source"), url()}};
  QByteArray text;
  append_json(text, record, 0);

  QDir().mkpath(QFileInfo(cache_path).absolutePath());
  // Written to a side file and moved into place, so a crash never leaves half a cache.
  QSaveFile file(cache_path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    _log.warn(QStringLiteral("Couldn't write the news cache %1 (%2)").arg(cache_path, file.errorString()));
  }
}

// ---- Images -----------------------------------------------------------------------------

QString NewsFeed::cached_image_path(const QString& path) const {
  if (image_cache_dir.isEmpty()) return {};
  const QString rest = path.startsWith(IMAGE_PREFIX) ? path.mid(IMAGE_PREFIX.size()) : path;
  QString dir = image_cache_dir;
  while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
  return dir + QLatin1Char('/') + rest;
}

QCoro::Task<QImage> NewsFeed::image(QString path) {
  if (_replies.closed()) co_return QImage();
  if (!safe_image_path(path)) {
    emit image_ready(path, QImage());
    co_return QImage();
  }
  const auto it = _images.constFind(path);
  if (it != _images.constEnd()) {
    const QImage found = it.value();
    emit image_ready(path, found);
    co_return found;
  }
  // Another caller is loading it: wait for its answer instead of asking again.
  if (_image_reads.contains(path)) co_return co_await _wait_image(path);
  co_return co_await _load_image(path);
}

QCoro::Task<QImage> NewsFeed::_wait_image(QString path) {
  // A named awaiter: it lives in the coroutine's frame across the suspension.
  ImageAnswer answer{this, path};
  const QImage image = co_await answer;
  co_return image;
}

QCoro::Task<QImage> NewsFeed::_load_image(QString path) {
  QPointer<NewsFeed> self(this);
  _image_reads.insert(path);
  const QString cached = cached_image_path(path);
  QImage picture = _read_cached(cached);
  QString reason;
  if (picture.isNull()) {
    const Fetched f = co_await _fetch(image_base() + path, IMAGE_MAX_BYTES, false);
    if (!self || _replies.closed()) co_return QImage();
    if (f.ok) picture = decode_image(f.bytes);
    if (!f.ok)
      reason = f.reason;
    else if (picture.isNull())
      reason = NOT_AN_IMAGE;
    else
      _write_cached(cached, f.bytes);
  }
  _image_reads.remove(path);
  if (!picture.isNull())
    _images.insert(path, picture);
  else
    _log.warn(QStringLiteral("News image %1 couldn't be loaded: %2").arg(path, reason));
  emit image_ready(path, picture);
  co_return picture;
}

QImage NewsFeed::_read_cached(const QString& file) {
  if (file.isEmpty() || !QFileInfo(file).isFile()) return {};
  const Fetched f = _read_file(file, IMAGE_MAX_BYTES);
  const QImage picture = f.ok ? decode_image(f.bytes) : QImage();
  // A cached file that does not decode is dropped and fetched again.
  if (picture.isNull()) QFile::remove(file);
  return picture;
}

void NewsFeed::_write_cached(const QString& file, const QByteArray& bytes) {
  if (file.isEmpty()) return;
  QDir().mkpath(QFileInfo(file).absolutePath());
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
    _log.warn(QStringLiteral("Couldn't cache the news image %1 (%2)").arg(file, out.errorString()));
}

QImage NewsFeed::decode_image(const QByteArray& bytes) {
  QByteArray format;
  if (bytes.size() >= 8 && bytes.startsWith(PNG_MAGIC))
    format = "png";
  else if (bytes.size() >= 3 && uchar(bytes[0]) == 255 && uchar(bytes[1]) == 216 && uchar(bytes[2]) == 255)
    format = "jpeg";
  else if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
    format = "webp";
  if (format.isEmpty()) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  const QSize claimed = reader.size();
  if (!claimed.isValid() || claimed.isEmpty() || qint64(claimed.width()) * claimed.height() > IMAGE_MAX_PIXELS)
    return {};
  QImage picture;
  if (!reader.read(&picture) || picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return {};
  return picture;
}

QSet<QString> NewsFeed::image_paths() const {
  QSet<QString> used;
  for (const QVariant& p : posts) {
    const NewsPostView post(p);
    const QString header = post.image();
    if (!header.isEmpty()) used.insert(header);
    for (const QVariant& b : NewsBody::blocks(post.body())) {
      const NewsBlockView block(b);
      if (block.type() == NewsBlockView::PICTURE) used.insert(block.src());
    }
  }
  return used;
}

void NewsFeed::prune_images() {
  const QSet<QString> used = image_paths();
  for (auto it = _images.begin(); it != _images.end();) {
    if (used.contains(it.key()))
      ++it;
    else
      it = _images.erase(it);
  }
  if (image_cache_dir.isEmpty() || !QFileInfo(image_cache_dir).isDir()) return;
  _prune_dir(image_cache_dir, IMAGE_PREFIX, used);
}

void NewsFeed::_prune_dir(const QString& dir, const QString& prefix, const QSet<QString>& used) {
  const QFileInfoList entries =
      QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QFileInfo& entry : entries) {
    const QString key = prefix + entry.fileName();
    // A link is never followed: removing it removes the link, not what it names.
    if (entry.isDir() && !entry.isSymLink()) {
      const QString sub = entry.filePath();
      _prune_dir(sub, key + QLatin1Char('/'), used);
      if (QDir(sub).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) QDir().rmdir(sub);
    } else if (!used.contains(key)) {
      QFile::remove(entry.filePath());
    }
  }
}
