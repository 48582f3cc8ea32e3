#pragma once

#include <QString>

#include <vector>

// Writes mono samples in -1..1 as a 16-bit PCM WAV file.
class WavWriter {
public:
  static bool write(const QString& path, const std::vector<float>& samples, int rate);
};
