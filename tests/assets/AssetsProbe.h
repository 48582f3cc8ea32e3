#pragma once

// Whether a resource path resolves from code in a static library that links the
// packaged files.
bool assets_probe_has(const char* path);
