#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace test_support {

// The per-test home folder CTest gives each test (DH_TEST_HOME).
QString test_home();

// Empties the test's data and config folders, so each case starts as a new user.
void reset_home();

// The source and build trees (for fixtures, the stand-in server and tools).
QString source_dir();
QString binary_dir();

// The keys of one JSON object line in the order they stand in the text
// (QJsonObject sorts them; the log records must keep theirs).
QStringList keys_in_order(const QByteArray& line);

}  // namespace test_support
