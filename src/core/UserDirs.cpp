/*
 * Appends APP_NAME to Qt's generic data location; the folder is not created here.
 */
#include "core/UserDirs.h"

#include <QStandardPaths>

QString UserDirs::data_dir() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + APP_NAME;
}
