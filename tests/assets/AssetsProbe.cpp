/*
 * Asks QFile, from library code, whether a UTF-8 path exists.
 */
#include "AssetsProbe.h"

#include <QFile>

bool AssetsProbe::has(const char* path) { return QFile::exists(QString::fromUtf8(path)); }
