#pragma once

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace test_support {

// Equal values of equal JSON kinds all the way down: QVariant's own == takes
// 7 and 7.0 as equal, which would hide a reader that turned one into the other.
inline bool same_json(const QVariant& a, const QVariant& b) {
  if (a.metaType() != b.metaType()) return false;
  if (a.metaType() == QMetaType::fromType<QVariantMap>()) {
    const QVariantMap ma = a.toMap(), mb = b.toMap();
    if (ma.keys() != mb.keys()) return false;
    for (auto it = ma.cbegin(); it != ma.cend(); ++it)
      if (!same_json(it.value(), mb.value(it.key()))) return false;
    return true;
  }
  if (a.metaType() == QMetaType::fromType<QVariantList>()) {
    const QVariantList la = a.toList(), lb = b.toList();
    if (la.size() != lb.size()) return false;
    for (qsizetype i = 0; i < la.size(); ++i)
      if (!same_json(la[i], lb[i])) return false;
    return true;
  }
  return a == b;
}

}  // namespace test_support
