#include "AssetsProbe.h"

#include <QFile>

bool assets_probe_has(const char* path)
{
    return QFile::exists(QString::fromUtf8(path));
}
