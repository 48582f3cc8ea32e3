#pragma once

#include <QString>

// Sectioned INI text with typed values. (Filled in with the foundation core.)
class ConfigFile {
public:
  ConfigFile();
};
