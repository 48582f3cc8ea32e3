#pragma once

#include <QString>

// What the audio backend prints while it looks for a way to play, told in
// the program's own words. On a machine without a sound server, Qt's
// PulseAudio probe prints "PulseAudioService: pa_context_connect() failed"
// and each stream's pulse sink "Failed to connect: Connection refused", on
// every run, saying neither what failed nor what it is about. Once watching,
// the first of them becomes one record that says so ("The PulseAudio sound
// server could not be reached: Connection refused"), and the rest are
// dropped; every other message goes on as before. Where a sound server
// answers, the backend prints nothing and nothing is said.
//
//   AudioBackendLog::watch();   // before the first audio stream is made
class AudioBackendLog {
public:
  static inline const QString EVENT = QStringLiteral("sound_server_unreachable");
  static inline const QString MESSAGE = QStringLiteral("The PulseAudio sound server could not be reached: %1");

  // Starts watching the messages of the process (once; later calls do nothing).
  static void watch();
  static bool watching();
  // What failed when `message` is one of the backend's probe reports (the
  // sink's own words, "Connection refused", or "the connection failed"), else empty.
  static QString failure_in(const QString& message);
};
