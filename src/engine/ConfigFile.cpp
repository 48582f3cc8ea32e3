/*
 * Defines the default constructor, which has no members to set up.
 */
#include "engine/ConfigFile.h"

ConfigFile::ConfigFile() = default;
