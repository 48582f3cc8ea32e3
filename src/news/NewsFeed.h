#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/ReplyWaits.h"
#include "core/log/Log.h"
#include "news/NewsPostView.h"

class QNetworkAccessManager;

// The client's one source of news posts: fetches a small JSON feed from the
// game server (or reads a local file), validates every post, keeps the posts
// and the player's read marks in a cache file, fetches and caches the images
// posts refer to and counts unread posts. Views borrow it and listen to
// `changed`; finished image loads arrive as `image_ready`.
//
// The shell makes exactly one, a long-lived node named "News":
//
//   auto* news = new NewsFeed();
//   news->enter_tree(root);            // loads the cache
//   news->host = client->host;
//   news->refresh(true);               // completion is announced by changed()
//
// Everything a feed holds is untrusted: posts are checked field by field, sizes
// are capped (also after gzip inflation), image paths must stay inside the
// feed's news/ folder and the disk cache never reaches outside its own folder.
//
// Freeing the feed ends every wait still out, silently: a refresh() returns,
// and every image() (a load or a wait for another caller's load) answers a
// null picture at once; nothing is emitted or logged while it goes.
//
// A post record has seven text members: id, kind, version, date, title, image
// and body; read one through NewsPostView.
class NewsFeed : public QObject {
  Q_OBJECT
public:
  static inline const QString NODE_NAME = QStringLiteral("News");

  static inline const QString STATE_LOADING = QStringLiteral("loading");
  static inline const QString STATE_LOADED = QStringLiteral("loaded");
  static inline const QString STATE_NONE = QStringLiteral("none");
  static inline const QString STATE_STALE = QStringLiteral("stale");
  static inline const QString STATE_EMPTY = QStringLiteral("empty");

  // news.json in the per-user data folder.
  static QString DEFAULT_CACHE();
  // news/ in the per-user data folder.
  static QString DEFAULT_IMAGE_CACHE();
  static inline const QString FEED_PATH = QStringLiteral("/news.json");
  static constexpr double TIMEOUT_SECONDS = 10.0;
  static constexpr qint64 MAX_BYTES = 256 * 1024;
  static constexpr qint64 FRESH_SECONDS = 600;
  static constexpr qint64 OLD_DAYS = 30;
  static constexpr int CACHE_VERSION = 1;
  static inline const QStringList KINDS = {QStringLiteral("update"), QStringLiteral("news")};
  static constexpr qint64 IMAGE_MAX_BYTES = 1024 * 1024;
  static inline const QByteArray PNG_MAGIC = QByteArray("\x89PNG\r\n\x1a\n", 8);
  // Largest picture decoded, in pixels: a small file can claim a huge canvas.
  static constexpr qint64 IMAGE_MAX_PIXELS = 4096 * 4096;

  static inline const QString NOT_A_FEED = QStringLiteral("not a feed");
  static inline const QString NOT_AN_IMAGE = QStringLiteral("not a PNG, JPEG or WebP image");

  explicit NewsFeed(QObject* parent = nullptr);
  ~NewsFeed() override;

  // Explicit feed address (URL or local path); wins over `host` when set.
  QString source;
  // Base address of the game server; empty: the server client's default host.
  QString host;
  QString cache_path;
  // Disk cache of images; "" turns it off.
  QString image_cache_dir;
  // The valid posts in feed order.
  QVariantList posts;
  // Unix seconds of the last successful fetch; 0 = never.
  qint64 fetched_at = 0;
  QString state = STATE_LOADING;
  QString last_error;
  // When set (YYYY-MM-DD), the day the first-load rule takes as today.
  QString today;
  // When 0 or more, the Unix time used instead of the system's.
  qint64 clock_unix = -1;

  // Puts the feed under `root`; the first time, it loads the cache.
  void enter_tree(QObject* root);

  QString url() const;
  QString image_base() const;
  static bool is_remote(const QString& where);
  bool busy() const { return _busy; }
  QCoro::Task<> refresh(bool force = false);

  static QVariantList parse(const QString& text);
  static std::optional<QVariantList> read_feed(const QString& text);
  // The post as the feed keeps it, or an empty view when it fails a check.
  static NewsPostView read_post(const QVariant& item);
  static bool is_date(const QString& text);
  static bool safe_image_path(const QString& path);

  bool is_read(const QString& id) const { return _read.contains(id); }
  void set_read(const QString& id, bool on);
  void mark_all_read();
  int unread_count(const QString& kind = QString()) const;
  QStringList read_ids() const;

  void load_cache();
  void save_cache();

  QCoro::Task<QImage> image(QString path);
  QString cached_image_path(const QString& path) const;
  QSet<QString> image_paths() const;
  void prune_images();
  static QImage decode_image(const QByteArray& bytes);

signals:
  void changed();
  void image_ready(const QString& path, const QImage& image);

private:
  struct ImageAnswer;
  struct ImageWaiter;
  struct Fetched {
    bool ok = false;
    QByteArray bytes;
    QString reason;
  };

  QCoro::Task<Fetched> _fetch(QString where, qint64 limit, bool feed);
  QCoro::Task<QImage> _wait_image(QString path);
  QCoro::Task<QImage> _load_image(QString path);
  static QImage _read_cached(const QString& file);
  void _write_cached(const QString& file, const QByteArray& bytes);
  static Fetched _read_file(const QString& where, qint64 limit);
  void _fail(const QString& reason, const QString& where);
  qint64 _now() const;
  // Days from 1970-01-01 to a date that passes is_date; 0 for any other text.
  static qint64 _day_number(const QString& date);
  qint64 _today_number() const;
  void _prune_dir(const QString& dir, const QString& prefix, const QSet<QString>& used);

  QSet<QString> _read;
  bool _has_read_state = false;
  bool _busy = false;
  bool _entered = false;
  QHash<QString, QImage> _images;
  QSet<QString> _image_reads;
  Log::Named _log{QStringLiteral("app")};
  QNetworkAccessManager* _http = nullptr;
  // The fetches waiting for their replies and the callers waiting for another
  // caller's image load; both are ended first thing in the destructor.
  ReplyWaits _replies;
  QList<std::shared_ptr<ImageWaiter>> _image_waiters;
};
