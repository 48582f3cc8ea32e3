/*
 * Passes log records and context to the error-reporting client. create() is the gate: it hands out
 * an output only when a client instance exists, an address is configured and the client is enabled
 * after init(). From then on write() sorts records by rank into events and breadcrumbs, while
 * context_changed() compares the context with the tags and user id it last sent and forwards
 * differences alone. Both first check that the stored pointer still equals the current instance,
 * because the output does not own the client.
 */
#include "core/log/SentryOutput.h"

#include <QProcessEnvironment>

#include "core/ProjectSettings.h"
#include "core/log/EngineLogCapture.h"
#include "core/log/Log.h"

namespace {

// A missing or null value becomes an empty string, which context_changed() takes as a request to
// remove the tag or user.
QString context_text(const QVariantMap& context, const QString& key) {
  const QVariant v = context.value(key);
  if (v.isNull() || !v.isValid()) return {};
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return v.toString();
}

}  // namespace

bool SentryOutput::addon_loaded() { return SentryAddon::instance() != nullptr; }

QString SentryOutput::configured_dsn() {
  const QString env = qEnvironmentVariable(qPrintable(ENV_DSN)).trimmed();
  // The environment variable wins over the project setting; one holding only spaces is trimmed to
  // nothing and falls through.
  if (!env.isEmpty()) return env;
  return ProjectSettings::get(DSN_SETTING).toString().trimmed();
}

QString SentryOutput::release() {
  const QString version = ProjectSettings::app_version();
  return RELEASE_PREFIX + (version.isEmpty() ? QStringLiteral("0") : version);
}

QString SentryOutput::environment() {
#ifdef NDEBUG
  return QStringLiteral("release");
#else
  return QStringLiteral("dev");
#endif
}

void SentryOutput::configure(SentryAddon::Options& options, const QString& dsn) {
  options.dsn = dsn;
  options.release = release();
  options.environment = environment();
  options.send_default_pii = false;
  options.attach_log = false;
  if (options.has_logger_group) {
    options.logger_enabled = true;
    options.logger_event_mask = LOGGER_EVENT_MASK;
    options.logger_breadcrumb_mask = LOGGER_BREADCRUMB_MASK;
  }
}

std::unique_ptr<SentryOutput> SentryOutput::create(const QString& profile) {
  SentryAddon* addon = SentryAddon::instance();
  if (!addon) return nullptr;
  const QString dsn = configured_dsn();
  if (dsn.isEmpty()) return nullptr;
  // A client that is already enabled keeps its options. The check after this one catches an init()
  // that did not enable it.
  if (!addon->is_enabled()) addon->init([dsn](SentryAddon::Options& options) { configure(options, dsn); });
  if (!addon->is_enabled()) return nullptr;
  auto out = std::make_unique<SentryOutput>(addon);
  addon->set_tag(PROFILE_TAG, profile);
  return out;
}

QVariantMap SentryOutput::fields_of(const LogRecord& record) {
  QVariantMap out;
  for (const auto& [key, value] : record) {
    if (!Log::RESERVED_KEYS.contains(key)) out.insert(key, value);
  }
  return out;
}

void SentryOutput::write(const LogRecord& record) {
  if (SentryAddon::instance() != _addon) return;  // the client is gone (program ending)
  const QString event = record.value(QStringLiteral("event")).toString();
  if (event == EngineLogCapture::EVENT) return;  // the client reports engine messages itself
  const int rank = Log::rank(level_of(record));
  // With _minimum at 1, rank 0 stops here. The rank is also the index into the four SDK_LEVELS, so
  // it must not exceed 3.
  if (rank < _minimum) return;
  const QString message = record.value(QStringLiteral("message")).toString();
  const QString logger = record.value(QStringLiteral("logger")).toString();
  if (rank == 3) {
    SentryAddon::Event ev;
    ev.message = message;
    ev.level = SDK_LEVELS[rank];
    ev.logger = logger;
    // Sentry groups events by fingerprint, so records with the same event name form one issue even
    // when their messages differ.
    if (!event.isEmpty()) ev.fingerprint = {event};
    ev.contexts.insert(QStringLiteral("record"), fields_of(record));
    _addon->capture_event(ev);
    return;
  }
  SentryAddon::Breadcrumb crumb;
  crumb.message = message;
  crumb.category = logger;
  crumb.level = SDK_LEVELS[rank];
  crumb.data = fields_of(record);
  _addon->add_breadcrumb(crumb);
}

void SentryOutput::context_changed(const QVariantMap& context) {
  if (SentryAddon::instance() != _addon) return;
  for (const QString& key : TAG_KEYS) {
    const QString value = context_text(context, key);
    // A key never sent reads as empty here, so an absent context value causes no remove_tag()
    // call.
    if (value == _tags.value(key)) continue;
    if (value.isEmpty()) {
      _tags.remove(key);
      _addon->remove_tag(key);
    } else {
      _tags.insert(key, value);
      _addon->set_tag(key, value);
    }
  }
  const QString user = context_text(context, USER_KEY);
  if (user == _user_id) return;
  _user_id = user;
  if (user.isEmpty()) {
    _addon->remove_user();
  } else {
    _addon->set_user(user);
  }
}
