/*
 * Keeps gain and mute for a small tree of buses and works out the factor that a player applies to
 * its volume. Setters emit changed only on a real change, and only with the name of the bus that
 * was set, so a listener on a bus feeding Master must react to Master's signal too.
 */
#include "foundation/audio/AudioBuses.h"

#include <algorithm>
#include <cmath>

AudioBuses& AudioBuses::instance() {
  static AudioBuses* buses = new AudioBuses();  // lives until the process ends
  return *buses;
}

AudioBuses::AudioBuses(QObject* parent) : QObject(parent) {
  _buses.insert(MASTER, Bus{});
  _buses.insert(MUSIC, Bus{0.0, false, MASTER});
  _buses.insert(EFFECTS, Bus{0.0, false, MASTER});
}

// An unknown name reads as a default bus, 0 dB and not muted, while the setters ignore it.
double AudioBuses::gain_db(const QString& name) const { return _buses.value(name).gain_db; }

bool AudioBuses::is_muted(const QString& name) const { return _buses.value(name).muted; }

void AudioBuses::set_gain_db(const QString& name, double db) {
  auto it = _buses.find(name);
  if (it == _buses.end() || it->gain_db == db) return;
  it->gain_db = db;
  emit changed(name);
}

void AudioBuses::set_mute(const QString& name, bool muted) {
  auto it = _buses.find(name);
  if (it == _buses.end() || it->muted == muted) return;
  it->muted = muted;
  emit changed(name);
}

double AudioBuses::bus_factor(const QString& name) const {
  double factor = 1.0;
  QString at = name;
  // The layout is a short chain; the guard only protects against a cycle.
  for (int hops = 0; !at.isEmpty() && hops < 8; ++hops) {
    auto it = _buses.constFind(at);
    if (it == _buses.constEnd()) break;
    if (it->muted) return 0.0;
    // Factors multiply along the chain: Music and Master at -6 dB each give about 0.501 * 0.501 =
    // 0.251.
    factor *= db_to_linear(it->gain_db);
    at = it->send;
  }
  return factor;
}

// -80 dB counts as full silence, so the result is exactly 0 there and not 0.0001.
double AudioBuses::db_to_linear(double db) { return db <= -80.0 ? 0.0 : std::pow(10.0, db / 20.0); }

double AudioBuses::linear_to_db(double linear) {
  if (linear <= 0.0) return -80.0;
  // The upper limit means that a factor above 1 comes back as 0 dB, so amplification does not
  // survive the conversion.
  return std::clamp(20.0 * std::log10(linear), -80.0, 0.0);
}
