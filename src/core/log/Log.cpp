/*
 * Turns log calls into one ordered record and hands it to the registered outputs. write() takes
 * the lock, runs the one-time set-up if needed, has build_record() clean and order the fields,
 * then passes the same record to the outputs in turn. bind() and unbind() change the context that
 * later records carry and tell the outputs about it. The set-up reads the command line and builds
 * the console and file outputs; start_sentry() may add an error-report output later. These methods
 * share a single LogState, whose recursive lock lets them call each other.
 */
#include "core/log/Log.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QMutex>
#include <QPoint>
#include <QPointF>
#include <QRandomGenerator>
#include <QRecursiveMutex>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/LaunchArgs.h"
#include "core/ProjectSettings.h"
#include "core/UserDirs.h"
#include "core/log/ConsoleOutput.h"
#include "core/log/EngineLogCapture.h"
#include "core/log/JsonFileOutput.h"
#include "core/log/SentryOutput.h"

namespace {

// Everything the core keeps, behind one lock.
struct LogState {
  // Recursive because locked methods nest: write() holds it while build_record() locks it again.
  QRecursiveMutex lock;
  bool is_setup = false;
  // True while a write is in progress. Other threads wait on the lock, so only a nested call on
  // the writing thread can find it set.
  bool writing = false;
  // Atomic so that sentry_decided() can read it without taking the lock.
  std::atomic<bool> sentry_decided{false};
  QString profile = QStringLiteral("default");
  QString console_level = QStringLiteral("info");
  LogFields launch;
  LogFields context;           // cleaned, in the order keys were first bound
  LogFields context_prefixed;  // the same with reserved names prefixed, as records carry it
  // Borrowed pointers in the order they are written to. The objects belong to the unique_ptrs
  // below or to the callers of add_output().
  QList<LogOutput*> outputs;
  std::unique_ptr<ConsoleOutput> console;
  std::unique_ptr<JsonFileOutput> file;
  std::unique_ptr<EngineLogCapture> capture;
  // Null until start_sentry() has created one.
  std::unique_ptr<SentryOutput> sentry;
};

// The state is created by the first call; C++ makes concurrent first callers wait for the same
// object.
LogState& state() {
  // Never destroyed: records may still arrive while static objects die.
  static LogState* s = new LogState;
  return *s;
}

// Four 32-bit words from the system generator are 128 random bits, written as 32 hex digits.
QString new_session_id() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
}

// Replaces characters that file systems may reject, so profile "a/b" gives "a_b". Only the file
// name uses this form; records keep the profile as given.
QString safe_file_name(QString name) {
  static const QString BAD = QStringLiteral(":/\\?*\"|%<>");
  for (QChar& c : name) {
    if (BAD.contains(c)) c = QLatin1Char('_');
  }
  return name;
}

// "2026-12-31T01:02:03.456Z"; records often share a millisecond, so the
// last text is kept (called with the core's lock held).
QString utc_stamp() {
  static qint64 last_ms = -1;
  static QString last_text;
  const qint64 ms = QDateTime::currentMSecsSinceEpoch();
  if (ms == last_ms) return last_text;
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
  const QDate d = now.date();
  const QTime t = now.time();
  char buf[32];
  // The text is 24 characters for a four-digit year, which fits the buffer together with its
  // terminator.
  std::snprintf(buf, sizeof(buf), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", d.year(), d.month(), d.day(), t.hour(),
                t.minute(), t.second(), t.msec());
  last_ms = ms;
  last_text = QString::fromLatin1(buf);
  return last_text;
}

// NaN and the infinities become words because JSON has no numbers for them.
QString real_text(double d) {
  if (std::isnan(d)) return QStringLiteral("nan");
  if (std::isinf(d)) return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
  return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// A type may claim to convert to a string and still yield an empty one, so an empty result is
// trusted only for a real QString. Other values fall back to their QDebug text.
QString text_form(const QVariant& value) {
  if (value.canConvert<QString>()) {
    const QString s = value.toString();
    if (!s.isEmpty() || value.typeId() == QMetaType::QString) return s;
  }
  QString out;
  QDebug(&out).nospace().noquote() << value;
  return out;
}

// Keeps caller fields from colliding with the core's own: "level" becomes "field_level", while
// "host" stays as it is.
QString key_text(const QString& key) { return Log::RESERVED_KEYS.contains(key) ? QStringLiteral("field_") + key : key; }

LogFields prefixed(const LogFields& fields) {
  LogFields out;
  out.reserve(fields.size());
  for (const auto& [key, value] : fields) out.set(key_text(key), value);
  return out;
}

// Secrecy is judged by the key alone, so a redacted value is never converted to text. When a key
// repeats, the last value wins at the first one's position.
LogFields clean_fields(const LogFields& fields) {
  LogFields out;
  out.reserve(fields.size());
  for (const auto& [key, value] : fields) {
    out.set(key, Log::is_secret(key) ? QVariant(Log::REDACTED) : Log::clean(value));
  }
  return out;
}

// Must follow each change of the context. It refreshes the prefixed copy, which saves
// build_record() from doing so for every record, and sends the outputs the context with its
// unprefixed keys.
void tell_context(LogState& s) {
  s.context_prefixed = prefixed(s.context);
  const QVariantMap ctx = s.context.to_map();
  for (LogOutput* out : s.outputs) out->context_changed(ctx);
}

// Needs the lock held. The flag is set before any work, so a nested call made during the set-up
// returns at once instead of starting it again.
void setup_locked(LogState& s) {
  if (s.is_setup) return;
  s.is_setup = true;

#ifdef NDEBUG
  QString minimum = QStringLiteral("info");
#else
  QString minimum = QStringLiteral("debug");
#endif
  const QStringList user = LaunchArgs::user();
  const bool file_on = Log::file_output_on(user, LaunchArgs::browser_owns());
  QString profile = QStringLiteral("default");
  // Later arguments override earlier ones. A blank profile or an unknown level leaves the value
  // found so far.
  for (const QString& arg : user) {
    if (arg.startsWith(QLatin1String("--profile="))) {
      const QString name = arg.mid(10).trimmed();
      if (!name.isEmpty()) profile = name;
    } else if (arg.startsWith(QLatin1String("--log-level="))) {
      const QString name = arg.mid(12);
      if (Log::rank(name) >= 0) {
        minimum = name.toLower();
      } else {
        // Written straight to stderr because the outputs do not exist yet.
        std::fprintf(stderr, "Log: unknown %s; keeping %s\n", qUtf8Printable(arg), qUtf8Printable(minimum));
      }
    }
  }
  s.profile = profile;
  s.console_level = minimum;

  // These keys are all in RESERVED_KEYS, which lets build_record() append them without checking
  // for duplicates.
  s.launch = LogFields{};
  s.launch.append(QStringLiteral("session_id"), new_session_id());
  const QString version = ProjectSettings::app_version();
  s.launch.append(QStringLiteral("app_version"), version.isEmpty() ? QStringLiteral("0") : version);
  s.launch.append(QStringLiteral("platform"), LaunchArgs::platform_name());
  s.launch.append(QStringLiteral("profile"), profile);

  s.console = std::make_unique<ConsoleOutput>(Log::rank(minimum));
  if (!s.outputs.contains(s.console.get())) s.outputs.append(s.console.get());

  if (file_on) {
    auto file = std::make_unique<JsonFileOutput>(Log::log_dir(), safe_file_name(profile), 0);
    // An output without a path is discarded here, and file_path() then returns an empty string.
    if (!file->path().isEmpty()) {
      s.file = std::move(file);
      s.outputs.append(s.file.get());
    }
  }
  // Only created here; it takes effect when install_engine_capture() is called.
  s.capture = std::make_unique<EngineLogCapture>();
}

}  // namespace

void Log::Named::debug(const QString& message, const LogFields& fields) const {
  Log::write(QStringLiteral("debug"), _name, message, fields);
}
void Log::Named::info(const QString& message, const LogFields& fields) const {
  Log::write(QStringLiteral("info"), _name, message, fields);
}
void Log::Named::warn(const QString& message, const LogFields& fields) const {
  Log::write(QStringLiteral("warn"), _name, message, fields);
}
void Log::Named::error(const QString& message, const LogFields& fields) const {
  Log::write(QStringLiteral("error"), _name, message, fields);
}

QString Log::log_dir() { return UserDirs::data_dir() + QStringLiteral("/logs"); }

// Levels are not filtered here: the record goes to every registered output whatever its level. An
// unknown level name is recorded as "info".
void Log::write(const QString& level, const QString& logger, const QString& message, const LogFields& fields) {
  const QString used = rank(level) >= 0 ? level : QStringLiteral("info");
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  if (s.writing) return;  // re-entered from inside an output: dropped
  s.writing = true;
  // Runs after the flag is set, so anything logged on this thread during the set-up is dropped
  // too.
  setup_locked(s);
  const LogRecord record = build_record(used, logger, message, fields);
  for (LogOutput* out : s.outputs) out->write(record);
  s.writing = false;
}

void Log::bind(const LogFields& fields) {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  setup_locked(s);
  // Binding a key again replaces its value but keeps its place in the order.
  for (const auto& [key, value] : clean_fields(fields)) s.context.set(key, value);
  tell_context(s);
}

// Keys that are not bound are ignored.
void Log::unbind(const QStringList& keys) {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  for (const QString& key : keys) s.context.remove(key);
  tell_context(s);
}

QVariantMap Log::context() {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  return s.context.to_map();
}

void Log::setup() {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  setup_locked(s);
}

void Log::start_sentry(bool allowed) {
  LogState& s = state();
  bool first = false;
  {
    QMutexLocker guard(&s.lock);
    setup_locked(s);
    // exchange() returns the previous value, so only the first caller sees true here. Later calls
    // change nothing, whatever they pass.
    first = !s.sentry_decided.exchange(true);
    if (first && allowed && !LaunchArgs::browser_owns()) {
      s.sentry = SentryOutput::create(s.profile);
      if (s.sentry) {
        s.outputs.append(s.sentry.get());
        // Hands over what was bound before this output existed; later changes reach it through
        // tell_context().
        s.sentry->context_changed(s.context.to_map());
      }
    }
  }
  // Logged only by the deciding call, and only if a client and a DSN are present, so that reports
  // could otherwise have been started.
  if (first && !allowed && SentryOutput::addon_loaded() && !SentryOutput::configured_dsn().isEmpty()) {
    named(QStringLiteral("app"))
        .info(QStringLiteral("Error reports are off (Settings); Sentry is not started"),
              {{QStringLiteral("event"), QStringLiteral("error_reports_off")}});
  }
}

bool Log::sentry_decided() { return state().sentry_decided.load(); }

// Null when no error-report output was started. The core keeps ownership.
SentryOutput* Log::sentry_output() {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  setup_locked(s);
  return s.sentry.get();
}

QString Log::file_path() {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  setup_locked(s);
  return s.file ? s.file->path() : QString();
}

QString Log::console_level() {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  setup_locked(s);
  return s.console_level;
}

QString Log::profile() {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  setup_locked(s);
  return s.profile;
}

LogFields Log::launch_fields() {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  setup_locked(s);
  return s.launch;
}

// Null and already registered outputs are ignored. Because the set-up runs first, the core's
// console and file outputs come before added ones.
void Log::add_output(LogOutput* output) {
  if (!output) return;
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  setup_locked(s);
  if (s.outputs.contains(output)) return;
  s.outputs.append(output);
  output->context_changed(s.context.to_map());
}

// Waits for a write on another thread to finish, so that thread no longer uses the output once
// this returns.
void Log::remove_output(LogOutput* output) {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  s.outputs.removeAll(output);
}

// Does not trigger the set-up; before it the list is empty and nothing happens.
void Log::flush() {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  for (LogOutput* out : s.outputs) out->flush();
}

// The rank is the index in LEVELS, from 0 for "debug" to 3 for "error", ignoring case. Unknown
// names such as "warning" give -1.
int Log::rank(const QString& level) {
  for (int i = 0; i < LEVELS.size(); ++i) {
    if (level.compare(LEVELS[i], Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

// A text of 1001 characters keeps its first 999 and gains an ellipsis, 1000 in all. The first test
// is a shortcut: a text never has more characters than UTF-16 units.
QString Log::cut(const QString& text) {
  // Counted in characters (code points), so a pair of UTF-16 halves is never split.
  if (text.size() <= MAX_STRING) return text;
  qsizetype i = 0;
  qsizetype chars = 0;
  qsizetype cut_at = -1;
  while (i < text.size()) {
    // Remembers where the last allowed character starts, since the ellipsis takes its place if the
    // text proves too long.
    if (chars == MAX_STRING - 1) cut_at = i;
    i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    if (++chars > MAX_STRING) return text.left(cut_at) + QChar(0x2026);
  }
  return text;
}

// Matches any part of the key regardless of case, so "Access_Token" counts as secret.
bool Log::is_secret(const QString& key) {
  const QString lower = key.toLower();
  for (const QString& part : SECRET_PARTS) {
    if (lower.contains(part)) return true;
  }
  return false;
}

// Reduces a value to null, booleans, numbers, strings, lists and maps. Integers pass unchanged,
// and unlisted types become cut text.
QVariant Log::clean(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: return {};
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return value;
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = value.toDouble();
      // Finite floats are widened to double; the others become the strings "nan", "inf" or "-inf".
      return std::isfinite(d) ? QVariant(d) : QVariant(real_text(d));
    }
    case QMetaType::QString: return cut(value.toString());
    case QMetaType::QPoint: {
      const QPoint p = value.toPoint();
      return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    }
    case QMetaType::QPointF: {
      const QPointF p = value.toPointF();
      return real_text(p.x()) + QLatin1Char(',') + real_text(p.y());
    }
    case QMetaType::QVector2D: {
      // The core links no GUI module, so it reads the vector's two floats (x, y)
      // itself; the size check keeps it from reading anything else that way.
      if (value.metaType().sizeOf() != int(2 * sizeof(float))) return cut(text_form(value));
      float xy[2];
      std::memcpy(xy, value.constData(), sizeof xy);
      // The vector (1.5, 2) becomes "1.5,2".
      return real_text(xy[0]) + QLatin1Char(',') + real_text(xy[1]);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
      QVariantMap out;
      const QVariantMap in = value.toMap();
      for (auto it = in.cbegin(); it != in.cend(); ++it) {
        // Checks keys at each nesting level, so a password inside a nested map is redacted as
        // well.
        out.insert(it.key(), is_secret(it.key()) ? QVariant(REDACTED) : clean(it.value()));
      }
      return out;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList: {
      QVariantList out;
      const QVariantList in = value.toList();
      out.reserve(in.size());
      for (const QVariant& item : in) out.append(clean(item));
      return out;
    }
    default: return cut(text_form(value));
  }
}

// The record's order is: stamp fields and message, the event, the caller's other fields, the
// context, then the launch fields. It locks and sets up for itself because it can also be called
// without write().
LogRecord Log::build_record(const QString& level, const QString& logger, const QString& message,
                            const LogFields& fields) {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  setup_locked(s);

  LogRecord record;
  // The 8 covers the four fields stamped below and the four launch fields.
  record.reserve(8 + fields.size() + s.context.size());
  record.append(QStringLiteral("ts"), utc_stamp());
  record.append(QStringLiteral("level"), level);
  record.append(QStringLiteral("logger"), logger);
  record.append(QStringLiteral("message"), cut(message));

  // Prefixing comes before merging, so a caller's "message" arrives as "field_message" and cannot
  // replace the real one.
  const LogFields own = prefixed(clean_fields(fields));
  const QString event_key = QStringLiteral("event");
  const qsizetype event_at = own.index_of(event_key);
  if (event_at >= 0) record.append(event_key, own.entries()[event_at].second);
  for (const auto& [key, value] : own) {
    if (key != event_key) record.set(key, value);
  }
  for (const auto& [key, value] : s.context_prefixed) {
    // The call's own fields win over bound context with the same key.
    if (!record.contains(key)) record.append(key, value);
  }
  for (const auto& [key, value] : s.launch) record.append(key, value);
  return record;
}

// Only the exact argument "--log-file=off" turns the file off; other values leave it on.
bool Log::file_output_on(const QStringList& arguments, bool page_owned) {
  return !page_owned && !arguments.contains(QStringLiteral("--log-file=off"));
}

void Log::install_engine_capture() {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  setup_locked(s);
  s.capture->install();
}

void Log::remove_engine_capture() {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  // The capture exists only after the set-up, and removing it does not start one.
  if (s.capture) s.capture->remove();
}

// Outputs added by callers are forgotten as well and must be added again.
void Log::reset_for_tests() {
  LogState& s = state();
  QMutexLocker guard(&s.lock);
  if (s.capture) s.capture->remove();
  // Cleared before the owned outputs are destroyed, so the list never holds pointers to deleted
  // objects.
  s.outputs.clear();
  s.console.reset();
  s.file.reset();
  s.capture.reset();
  s.sentry.reset();
  s.context = LogFields{};
  s.context_prefixed = LogFields{};
  s.launch = LogFields{};
  s.is_setup = false;
  s.writing = false;
  s.sentry_decided = false;
  s.profile = QStringLiteral("default");
}
