/*
 * Builds music loops and a short click as buffers of float samples, computed from formulas. A
 * track is scored by adding notes and drum hits into a ring buffer that holds a whole number of
 * bars, so sounds may be added in any order of time. The finished ring then goes through a reverb
 * and last through level shaping, which sets the final peak; the click skips both. Tempo and bar
 * count come from one shared function, so the reported length and the buffer agree. Noise starts
 * from a fixed seed in each track, so repeated calls give the same samples.
 */
#include "MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>

static constexpr double TAU = 6.283185307179586;

// A loop buffer: sounds added near its end ring on into its start.
struct Loop {
  // The length must round to at least one sample, because add() takes the index modulo the size.
  std::vector<float> s;
  explicit Loop(double seconds) : s(size_t(std::lround(seconds * MusicSynth::RATE)), 0.0f) {}
  // An index past the end is allowed: in a 32 s loop of 1,411,200 samples, 1,411,210 lands on
  // sample 10. Adding rather than assigning lets sounds overlap.
  void add(size_t i, float v) { s[i % s.size()] += v; }
};

// Equal temperament: note 69 is 440 Hz and 12 notes double or halve it, so 57 gives 220 Hz.
static double midi_hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Deterministic white noise.
struct Noise {
  unsigned state = 0x1234567u;
  float next() {
    // Relies on unsigned arithmetic wrapping on overflow; a signed state would make that
    // undefined.
    state = state * 1664525u + 1013904223u;
    // Skips the lowest eight bits, which repeat soonest in this kind of generator. 0 maps to -1
    // and 65535 to just under 1.
    return float((state >> 8) & 0xffff) / 32768.0f - 1.0f;
  }
};

enum class Timbre { Pluck, Pad, Bass, Horn, Flute, Strings };

// One note: additive partials under an attack-decay-release envelope.
static void note(Loop& loop, double start, double length, int midi, double gain, Timbre timbre) {
  const double f = midi_hz(midi);
  // Defaults for what a timbre leaves unset. A decay of 0 holds the level until length is over, as
  // Pad, Flute and Strings do.
  double attack = 0.01, release = 0.25, decay = 0.0;
  std::vector<std::pair<double, double>> partials;  // (multiple, amplitude)
  double vibrato = 0.0, tremolo = 0.0;
  switch (timbre) {
    case Timbre::Pluck:
      attack = 0.004;
      decay = 2.8;
      release = 0.6;
      partials = {{1, 1.0}, {2, 0.45}, {3, 0.22}, {4, 0.12}, {5, 0.05}};
      break;
    case Timbre::Pad:
      attack = 0.9;
      release = 1.4;
      // The partials at 1.003 and 0.997 beat slowly against the fundamental, 0.66 Hz away from it
      // at 220 Hz, which thickens the held sound.
      partials = {{1, 1.0}, {2, 0.35}, {3, 0.18}, {1.003, 0.6}, {0.997, 0.6}};
      vibrato = 0.002;
      break;
    case Timbre::Bass:
      attack = 0.008;
      decay = 1.2;
      release = 0.12;
      partials = {{1, 1.0}, {2, 0.3}, {3, 0.12}};
      break;
    case Timbre::Horn:
      attack = 0.06;
      release = 0.18;
      decay = 0.25;
      partials = {{1, 1.0}, {2, 0.7}, {3, 0.45}, {4, 0.3}, {5, 0.18}, {6, 0.1}};
      vibrato = 0.004;
      break;
    case Timbre::Flute:
      attack = 0.08;
      release = 0.3;
      partials = {{1, 1.0}, {2, 0.12}, {3, 0.05}};
      vibrato = 0.005;
      break;
    case Timbre::Strings:
      attack = 0.05;
      release = 0.2;
      partials = {{1, 1.0}, {2, 0.5}, {3, 0.33}, {4, 0.25}, {5, 0.2}, {1.004, 0.5}};
      tremolo = 9.0;
      break;
  }
  const size_t i0 = size_t(std::lround(start * MusicSynth::RATE));
  // The release comes on top of length: a Pad of 3.8 s sounds for 5.2 s. Callers need not leave
  // room for it at the loop's end.
  const size_t n = size_t((length + release) * MusicSynth::RATE);
  for (size_t k = 0; k < n; ++k) {
    const double t = double(k) / MusicSynth::RATE;
    double env = std::min(1.0, t / attack);
    // Decay falls towards a fifth of the level, not to silence: a Horn at 0.25 s is at 0.8 *
    // exp(-2) + 0.2, about 0.31. For Pluck that last fifth dies away too.
    if (decay > 0) env *= std::exp(-t / decay * 2.0) * 0.8 + 0.2 * (timbre == Timbre::Pluck ? std::exp(-t * 3) : 1.0);
    // Reaches zero just where the sample count ends, so the note stops without a click.
    if (t > length) env *= std::max(0.0, 1.0 - (t - length) / release);
    if (tremolo > 0) env *= 0.7 + 0.3 * std::sin(TAU * tremolo * t);
    const double vib = 1.0 + vibrato * std::sin(TAU * 5.2 * t) * std::min(1.0, t / 0.4);
    double v = 0;
    for (auto [mult, amp] : partials) {
      // Upper partials fade faster on plucked strings, as they do on real ones.
      const double fade = timbre == Timbre::Pluck ? std::exp(-t * mult * 1.5) : 1.0;
      v += amp * fade * std::sin(TAU * f * mult * vib * t);
    }
    loop.add(i0 + k, float(v * env * gain));
  }
}

enum class Drum { Kick, Snare, Hat, Tom, Boom };

// The noise source is shared by reference, so successive hits differ. Adding or moving a Snare,
// Hat or Tom changes the noise of later hits; Kick and Boom draw none.
static void drum(Loop& loop, double start, double gain, Drum kind, Noise& noise) {
  const size_t i0 = size_t(std::lround(start * MusicSynth::RATE));
  // A hit is cut off here with no fade, so the length has to suit the decay rates below: by then
  // the envelopes are down to about 2 to 4 percent.
  const double len = kind == Drum::Hat ? 0.05 : kind == Drum::Snare ? 0.18 : kind == Drum::Boom ? 0.9 : 0.35;
  const size_t n = size_t(len * MusicSynth::RATE);
  double phase = 0, lp = 0;
  for (size_t k = 0; k < n; ++k) {
    const double t = double(k) / MusicSynth::RATE;
    double v = 0;
    switch (kind) {
      case Drum::Kick:
      case Drum::Boom: {
        const double f = kind == Drum::Boom ? 38 + 60 * std::exp(-t * 18) : 48 + 90 * std::exp(-t * 30);
        // Phase is summed per sample because the pitch falls, from 138 towards 48 Hz for Kick and
        // from 98 towards 38 for Boom. Using f * t instead would distort the sweep.
        phase += TAU * f / MusicSynth::RATE;
        v = std::sin(phase) * std::exp(-t * (kind == Drum::Boom ? 4.5 : 11));
        break;
      }
      case Drum::Tom: {
        const double f = 95 + 40 * std::exp(-t * 14);
        phase += TAU * f / MusicSynth::RATE;
        v = std::sin(phase) * std::exp(-t * 9) + 0.15 * noise.next() * std::exp(-t * 40);
        break;
      }
      case Drum::Snare: {
        const double nz = noise.next();
        // lp follows the slow part of the noise; subtracting it leaves the bright part.
        lp += 0.55 * (nz - lp);
        v = (nz - lp) * 0.9 * std::exp(-t * 20) + 0.4 * std::sin(TAU * 190 * t) * std::exp(-t * 30);
        break;
      }
      case Drum::Hat: {
        const double nz = noise.next();
        lp += 0.8 * (nz - lp);
        v = (nz - lp) * std::exp(-t * 70);
        break;
      }
    }
    loop.add(i0 + k, float(v * gain));
  }
}

// A small room: four damped combs into two all-passes. The loop runs through it
// twice and the second pass is kept, so the tail of its end rings into its start.
static void room(std::vector<float>& s, float wet) {
  struct Comb {
    std::vector<float> buf;
    size_t i = 0;
    float store = 0;
    float run(float x, float feedback, float damp) {
      const float out = buf[i];
      // A low-pass inside the feedback path, so high frequencies die sooner on each trip round the
      // buffer. The feedback must stay below 1 or the echoes would grow.
      store = out * (1 - damp) + store * damp;
      buf[i] = x + store * feedback;
      i = (i + 1) % buf.size();
      return out;
    }
  };
  struct AllPass {
    std::vector<float> buf;
    size_t i = 0;
    float run(float x) {
      const float b = buf[i];
      buf[i] = x + b * 0.5f;
      i = (i + 1) % buf.size();
      return b - x;
    }
  };
  std::vector<Comb> combs;
  // Unequal delays, about 32 to 37 ms, keep the echoes from falling together. None may be zero,
  // since run() wraps by the size.
  for (size_t n : {1557u, 1617u, 1491u, 1422u}) combs.push_back({std::vector<float>(n, 0.0f)});
  std::vector<AllPass> passes;
  for (size_t n : {556u, 225u}) passes.push_back({std::vector<float>(n, 0.0f)});
  // A separate output, because the second pass must read the same dry samples as the first.
  std::vector<float> out(s.size());
  double lp = 0;
  // The combs, all-passes and lp keep their state between passes; resetting them would lose the
  // tail the first pass leaves.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t k = 0; k < s.size(); ++k) {
      const float dry = s[k];
      float acc = 0;
      // The combs run side by side on a quarter of the input each; the all-passes then follow one
      // after the other.
      for (Comb& c : combs) acc += c.run(dry * 0.25f, 0.8f, 0.3f);
      for (AllPass& a : passes) acc = a.run(acc);
      // A gentle low-pass takes the edge off the brighter partials.
      lp += 0.6 * ((dry + wet * acc) - lp);
      if (pass == 1) out[k] = float(lp);
    }
  s.swap(out);
}

// The loudest sample lands on peak, while one half as loud lands at about 0.64 of it, so quiet
// parts are lifted. A silent buffer is left alone, which avoids dividing by zero.
static void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  if (m > 0)
    for (float& v : s) v = std::tanh(v / m * 1.2f) / std::tanh(1.2f) * peak;
}

QStringList MusicSynth::track_keys() {
  return {QStringLiteral("title"), QStringLiteral("opening"), QStringLiteral("tension"), QStringLiteral("siege")};
}

// Tempo and bar count of each loop; the lengths follow from them.
struct TrackShape {
  double bpm;
  int bars;
};

static TrackShape shape_of(const QString& key) {
  if (key == QLatin1String("title")) return {60, 8};      // 32 s, calm
  if (key == QLatin1String("opening")) return {120, 12};  // 24 s, stirring
  if (key == QLatin1String("tension")) return {120, 14};  // 28 s, tense
  // Also the answer for a key not matched above, just as track() ends in the siege score.
  return {144, 12};                                       // siege: 20 s, urgent
}

double MusicSynth::track_seconds(const QString& key) {
  const TrackShape s = shape_of(key);
  // Four beats to a bar: 12 bars at 144 give 12 * 4 * 60 / 144 = 20 s.
  return s.bars * 4 * 60.0 / s.bpm;
}

std::vector<float> MusicSynth::track(const QString& key) {
  const TrackShape shape = shape_of(key);
  const double beat = 60.0 / shape.bpm;
  const double bar = 4 * beat;
  Loop loop(track_seconds(key));
  Noise noise;

  if (key == QLatin1String("title")) {
    // D minor, slow: pads under a rippling harp and a few flute phrases.
    const int chords[4][3] = {{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}};  // Dm Bb F C
    for (int b = 0; b < shape.bars; ++b) {
      // A chord lasts two bars, so the eight bars go through the four chords once.
      const auto& ch = chords[(b / 2) % 4];
      for (int v = 0; v < 3; ++v) note(loop, b * bar, bar * 0.95, ch[v] + 12, 0.10, Timbre::Pad);
      note(loop, b * bar, bar * 0.9, ch[0] - 12, 0.22, Timbre::Bass);
      const int arp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
      for (int e = 0; e < 8; ++e)
        note(loop, b * bar + e * beat / 2, beat, ch[arp[e]] + 24 - (e == 4 ? 12 : 0), 0.11, Timbre::Pluck);
    }
    const int melody[] = {74, 72, 69, 72, 74, 77, 76, 72, 70, 69, 65, 67, 69, 72, 67, 64};
    // Odd notes come half a beat late. The last starts at beat 30.5 and its release passes beat
    // 32, ringing into the start.
    for (int i = 0; i < 16; ++i)
      note(loop, i * 2 * beat + (i % 2) * beat * 0.5, beat * 1.4, melody[i], 0.13, Timbre::Flute);
  } else if (key == QLatin1String("opening")) {
    // D major march: horns over a snare march and a walking bass.
    const int chords[4][3] = {{50, 54, 57}, {55, 59, 62}, {57, 61, 64}, {50, 54, 57}};  // D G A D
    const int melody[16] = {62, 66, 69, 74, 71, 67, 71, 74, 73, 69, 64, 69, 66, 62, 57, 62};
    for (int b = 0; b < shape.bars; ++b) {
      const auto& ch = chords[b % 4];
      for (int q = 0; q < 4; ++q) {
        // The bass alternates the chord's root and fifth, an octave down.
        note(loop, b * bar + q * beat, beat * 0.8, (q % 2 ? ch[2] : ch[0]) - 12, 0.22, Timbre::Bass);
        drum(loop, b * bar + q * beat, q % 2 ? 0.0 : 0.5, Drum::Kick, noise);
        drum(loop, b * bar + q * beat + beat / 2, 0.12, Drum::Hat, noise);
        if (q % 2) drum(loop, b * bar + q * beat, 0.32, Drum::Snare, noise);
      }
      drum(loop, b * bar + 3.5 * beat, 0.18, Drum::Snare, noise);
      drum(loop, b * bar + 3.75 * beat, 0.22, Drum::Snare, noise);
      for (int v = 0; v < 3; ++v) note(loop, b * bar, bar * 0.9, ch[v], 0.06, Timbre::Pad);
      // The horns wait four bars, then play the 16-note melody twice. Starting on a multiple of
      // four keeps each phrase on its own chord.
      if (b >= 4) {
        const int phrase = (b - 4) % 4;
        for (int n = 0; n < 4; ++n)
          note(loop, b * bar + n * beat, beat * (n == 3 ? 0.9 : 0.7), melody[phrase * 4 + n], 0.12, Timbre::Horn);
      }
    }
  } else if (key == QLatin1String("tension")) {
    // A minor with the E major turn: a low pulsing ostinato, tremolo strings, heartbeat.
    const int roots[4] = {45, 45, 41, 40};  // A A F E
    for (int b = 0; b < shape.bars; ++b) {
      const int root = roots[b % 4];
      for (int e = 0; e < 8; ++e)
        note(loop, b * bar + e * beat / 2, beat * 0.4, root + (e % 4 == 3 ? 7 : 0), 0.2, Timbre::Bass);
      drum(loop, b * bar, 0.55, Drum::Boom, noise);
      drum(loop, b * bar + beat * 0.4, 0.3, Drum::Kick, noise);
      drum(loop, b * bar + 2 * beat, 0.45, Drum::Kick, noise);
      drum(loop, b * bar + 2.4 * beat, 0.22, Drum::Kick, noise);
      // Over E the strings take 68, the major third that makes the turn; the four bars give 69,
      // 72, 65, 68.
      const int high = root == 40 ? 68 : root + 24 + (b % 2 ? 3 : 0);
      note(loop, b * bar, bar * 0.95, high, 0.06, Timbre::Strings);
      note(loop, b * bar, bar * 0.95, high + 7, 0.04, Timbre::Strings);
      // Odd bars answer in their second half with 76, 75, 72, 73.
      if (b % 2 == 1)
        for (int e = 0; e < 4; ++e)
          note(loop, b * bar + (4 + e) * beat / 2, beat * 0.3, 76 - e * (e % 2 ? 1 : 2), 0.05, Timbre::Pluck);
    }
  } else {
    // E minor at full tilt: galloping toms, sixteenth bass and brass stabs.
    const int roots[4] = {40, 40, 36, 38};  // E E C D
    for (int b = 0; b < shape.bars; ++b) {
      const int root = roots[b % 4];
      for (int s = 0; s < 16; ++s) {
        note(loop, b * bar + s * beat / 4, beat * 0.2, root + (s % 8 == 6 ? 12 : 0), 0.16, Timbre::Bass);
        // Leaving out the second sixteenth of each beat makes the gallop.
        if (s % 4 != 1) drum(loop, b * bar + s * beat / 4, s % 4 == 0 ? 0.35 : 0.18, Drum::Tom, noise);
      }
      for (int q = 0; q < 4; ++q) {
        drum(loop, b * bar + q * beat, 0.45, Drum::Kick, noise);
        if (q % 2) drum(loop, b * bar + q * beat, 0.35, Drum::Snare, noise);
      }
      // A minor triad, except over 36, where the third is raised to give C major: 60, 64, 67.
      const int stab[3] = {root + 24, root + 27 + (root == 36 ? 1 : 0), root + 31};
      for (int v = 0; v < 3; ++v) {
        note(loop, b * bar, beat * 0.35, stab[v], 0.07, Timbre::Horn);
        note(loop, b * bar + 1.5 * beat, beat * 0.35, stab[v], 0.06, Timbre::Horn);
        note(loop, b * bar + 3 * beat, beat * 0.8, stab[v] + (b % 2 ? 2 : 0), 0.07, Timbre::Horn);
      }
      note(loop, b * bar, bar * 0.95, root + 36, 0.035, Timbre::Strings);
    }
  }
  // The calm title sits lower than the battle music, which climbs with the siege.
  const float peak = key == QLatin1String("title")     ? 0.55f
                     : key == QLatin1String("opening") ? 0.7f
                     : key == QLatin1String("tension") ? 0.72f
                                                       : 0.8f;
  // Must come before normalise(), since the reverb changes the level. As the room is linear, note
  // gains set the balance and not the final loudness.
  room(loop.s, key == QLatin1String("title") ? 0.9f : key == QLatin1String("siege") ? 0.35f : 0.55f);
  normalise(loop.s, peak);
  return loop.s;
}

std::vector<float> MusicSynth::click() {
  // 40 ms: a bright wooden tick with a short body, no tail.
  const size_t n = size_t(0.04 * RATE);
  std::vector<float> s(n);
  Noise noise;
  double lp = 0;
  for (size_t k = 0; k < n; ++k) {
    const double t = double(k) / RATE;
    const double nz = noise.next();
    // Here the low-passed noise itself is kept, for a dull knock under the tones.
    lp += 0.35 * (nz - lp);
    const double tick =
        std::sin(TAU * 1850 * t) * std::exp(-t * 260) + 0.5 * std::sin(TAU * 620 * t) * std::exp(-t * 140);
    double v = tick + 0.35 * lp * std::exp(-t * 400);
    // Fades in over 0.8 ms and out over the last 4 ms, so the buffer starts at zero and ends close
    // to it.
    v *= std::min(1.0, t / 0.0008) * std::min(1.0, (0.04 - t) / 0.004);
    s[k] = float(v * 0.6);
  }
  return s;
}
