#pragma once

#include <QString>

namespace test_support {

// The per-test home folder CTest gives each test (DH_TEST_HOME).
QString test_home();

// Empties the test's data and config folders, so each case starts as a new user.
void reset_home();

// The source and build trees (for fixtures, the stand-in server and tools).
QString source_dir();
QString binary_dir();

}  // namespace test_support
