#pragma once

// Code in a static library that links the packaged files, as a layer library does.
class AssetsProbe {
public:
  // Whether a resource path resolves from here.
  static bool has(const char* path);
};
