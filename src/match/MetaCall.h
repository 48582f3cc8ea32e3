#pragma once

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaType>
#include <QObject>

// Calls on collaborators the match chrome knows only by the operations they
// offer: the player banner and the status panel belong to the panels, which
// do not know the chrome, and the chrome must work (and be tested) before
// every one of them exists. Each call first checks that the object offers the
// operation (a slot or an invokable method of that name and those argument
// types) and gives the fallback when it does not.
//
//   MetaCall::call(plate, "bind_actions", state, viewer, on_air);   // QVariantMap, QString, bool
//   const bool armed = MetaCall::value(plate, "is_armed", false);
namespace MetaCall {

// True when `object` has a method (slot, invokable or signal) of that
// normalised signature, such as "disarm()" or "bind_state(QVariantMap,QString)".
inline bool offers(const QObject* object, const char* signature) {
  if (!object) return false;
  return object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

// True when `object` declares the signal, such as "primary_pressed()".
inline bool has_signal(const QObject* object, const char* signature) {
  if (!object) return false;
  return object->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

template <class T>
QByteArray type_name() {
  return QByteArray(QMetaType::fromType<T>().name());
}

template <class... Args>
QByteArray signature(const char* name) {
  QByteArray out(name);
  out += '(';
  QByteArray types;
  ((types += (types.isEmpty() ? QByteArray() : QByteArray(",")) + type_name<Args>()), ...);
  out += types;
  out += ')';
  return out;
}

// Calls a method without a result; false when the object does not offer it.
template <class... Args>
bool call(QObject* object, const char* name, const Args&... args) {
  if (!offers(object, signature<Args...>(name).constData())) return false;
  return QMetaObject::invokeMethod(object, name, Qt::DirectConnection,
                                   QArgument<Args>(QMetaType::fromType<Args>().name(), args)...);
}

// Calls a method with a result; `fallback` when the object does not offer it.
template <class R, class... Args>
R value(QObject* object, const char* name, const R& fallback, const Args&... args) {
  if (!offers(object, signature<Args...>(name).constData())) return fallback;
  R out = fallback;
  if (!QMetaObject::invokeMethod(object, name, Qt::DirectConnection,
                                 QReturnArgument<R>(QMetaType::fromType<R>().name(), out),
                                 QArgument<Args>(QMetaType::fromType<Args>().name(), args)...))
    return fallback;
  return out;
}

}  // namespace MetaCall
