#pragma once

#include <QString>

// The per-user data folder of the client ($XDG_DATA_HOME/Duneholme on Linux),
// home of logs/, settings.cfg and the session files. It does not depend on the
// running program's name, so tests and tools see the same folder.
class UserDirs {
public:
  UserDirs() = delete;
  static inline const QString APP_NAME = QStringLiteral("Duneholme");
  static QString data_dir();
};
