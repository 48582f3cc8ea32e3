#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Synthesises the four music loops and the interface click as mono 16-bit samples.
// Every note that rings past the end of a loop wraps round to its start, so each
// track joins itself seamlessly.
class MusicSynth {
public:
  static constexpr int RATE = 44100;

  static QStringList track_keys();
  // Length in seconds of a track: whole bars at its tempo.
  static double track_seconds(const QString& key);
  static std::vector<float> track(const QString& key);
  static std::vector<float> click();
};
