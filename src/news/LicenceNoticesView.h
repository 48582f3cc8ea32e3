#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "core/RecordView.h"

// The licence notices of the shipped libraries, collected when the program is
// built: the engine's own notice, the components with their copyright parts
// (ComponentNoticeView) and the licence texts by name.
//
//   {"engine": {"name": "Qt", "license": "LGPL-3", "text": "..."},
//    "components": [{"name": ..., "parts": [...]}],
//    "licenses": {"LGPL-3": "..."}}
class LicenceNoticesView : public RecordView {
public:
  using RecordView::RecordView;

  static inline const QString ENGINE = QStringLiteral("engine");
  static inline const QString COMPONENTS = QStringLiteral("components");
  static inline const QString LICENSES = QStringLiteral("licenses");
  // The members of the engine's notice.
  static inline const QString NAME = QStringLiteral("name");
  static inline const QString LICENSE = QStringLiteral("license");
  static inline const QString TEXT = QStringLiteral("text");

  // What the page says when the notices could not be collected.
  static inline const QString ENGINE_NAME = QStringLiteral("Qt");
  static inline const QString ENGINE_LICENSE = QStringLiteral("LGPL-3");

  QString engine_name() const { return Rec::text(map(ENGINE), NAME, ENGINE_NAME); }
  QString engine_license() const { return Rec::text(map(ENGINE), LICENSE, ENGINE_LICENSE); }
  QString engine_text() const { return Rec::text(map(ENGINE), TEXT); }
  // The components as written, records or not (ComponentNoticeView reads each).
  QVariantList components() const { return list(COMPONENTS); }
  // Licence name to its text; a text that is not one reads as "".
  QVariantMap licenses() const { return map(LICENSES); }
};
