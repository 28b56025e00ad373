#include "tools/soundgen/SoundClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <system_error>

#include "tools/soundgen/WavFile.h"

namespace soundgen {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;
constexpr float kPeak = 0.891f;  // -1 dB: loud enough, never at the rails

using Buffer = std::vector<float>;

std::size_t Samples(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A triangle wave of unit amplitude at phase p (in cycles).
double Triangle(double p) {
  const double f = p - std::floor(p);
  return f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f;
}

// Deterministic white noise in [-1, 1].
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Adds a voice into the buffer from `start` seconds; loops wrap the tail round to the beginning.
void AddVoice(Buffer& out, bool wrap, double start, double seconds, const std::function<double(double)>& voice) {
  const std::size_t first = Samples(start);
  const std::size_t count = Samples(seconds);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = first + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    out[at] += static_cast<float>(voice(static_cast<double>(i) / kSampleRate));
  }
}

// Attack-then-exponential-decay envelope with a short release at `length`.
double Pluck(double t, double length, double attack, double decay) {
  if (t < 0.0 || t > length + 0.08) return 0.0;
  double e = t < attack ? t / attack : std::exp(-(t - attack) / decay);
  if (t > length) e *= 1.0 - (t - length) / 0.08;
  return e;
}

// Slow swell for the chord pads: up over `attack`, held, down over `release` after `length`.
double Swell(double t, double length, double attack, double release) {
  if (t < 0.0) return 0.0;
  if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
  if (t < length) return 1.0;
  if (t < length + release) return 0.5 + 0.5 * std::cos(std::numbers::pi * (t - length) / release);
  return 0.0;
}

void Normalise(Buffer& b) {
  float peak = 0.0f;
  for (float s : b) peak = std::max(peak, std::fabs(s));
  if (peak <= 0.0f) return;
  const float gain = kPeak / peak;
  for (float& s : b) s *= gain;
}

// A short fade at both ends of a one-shot, so it starts and stops without a click.
void FadeEnds(Buffer& b, double inSeconds, double outSeconds) {
  const std::size_t in = std::min(Samples(inSeconds), b.size());
  const std::size_t out = std::min(Samples(outSeconds), b.size());
  for (std::size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// A feedback echo on a loop, run round the loop until the echoes settle, so the seam stays clean.
void LoopEcho(Buffer& b, double delaySeconds, float feedback) {
  const std::size_t d = Samples(delaySeconds);
  const Buffer dry = b;
  Buffer wet = dry;
  for (int pass = 0; pass < 8; ++pass)
    for (std::size_t n = 0; n < wet.size(); ++n) wet[n] = dry[n] + feedback * wet[(n + wet.size() - d) % wet.size()];
  b = std::move(wet);
}

// The music: eight bars of I-vi-IV-V-I-iii-IV-V at 96 beats a minute (20 s), triangle pads, a
// sine bass and a plucked sine melody with a soft echo.
Buffer MusicLoop(double seconds) {
  Buffer out(Samples(seconds), 0.0f);
  const double bar = 2.5;
  const double eighth = bar / 8.0;
  const int chords[8][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                            {60, 64, 67}, {52, 55, 59}, {53, 57, 60}, {55, 59, 62}};
  struct Note {
    int midi;  // -1 for a rest
    int eighths;
  };
  const std::vector<std::vector<Note>> melody = {
      {{76, 2}, {79, 2}, {81, 1}, {79, 1}, {76, 2}}, {{72, 2}, {76, 2}, {74, 2}, {72, 2}},
      {{69, 2}, {72, 2}, {77, 3}, {76, 1}},          {{74, 4}, {71, 2}, {-1, 2}},
      {{79, 2}, {76, 1}, {79, 1}, {81, 2}, {79, 2}}, {{76, 2}, {74, 2}, {71, 2}, {67, 2}},
      {{69, 2}, {72, 2}, {74, 2}, {77, 2}},          {{76, 3}, {74, 1}, {74, 4}}};

  for (int b = 0; b < 8; ++b) {
    const double t0 = b * bar;
    for (int note : chords[b]) {
      const double hz = MidiToHz(note);
      AddVoice(out, true, t0, bar + 0.6,
               [hz, bar](double t) { return 0.07 * Swell(t, bar - 0.1, 0.45, 0.6) * Triangle(hz * t); });
    }
    const double bass = MidiToHz(chords[b][0] - 12);
    for (int beat : {0, 2}) {
      AddVoice(out, true, t0 + beat * bar / 4.0, 1.3,
               [bass](double t) { return 0.22 * Pluck(t, 1.1, 0.01, 0.45) * std::sin(kTau * bass * t); });
    }
    double at = t0;
    for (const Note& n : melody[static_cast<std::size_t>(b)]) {
      const double length = n.eighths * eighth;
      if (n.midi >= 0) {
        const double hz = MidiToHz(n.midi);
        AddVoice(out, true, at, length + 0.1, [hz, length](double t) {
          const double e = Pluck(t, length, 0.012, 0.38);
          return 0.16 * e * (std::sin(kTau * hz * t) + 0.18 * std::sin(2.0 * kTau * hz * t));
        });
      }
      at += length;
    }
  }
  LoopEcho(out, 3.0 * eighth, 0.28f);
  Normalise(out);
  return out;
}

// A short blip gliding from `fromHz` to `toHz`, decaying with `decay` seconds.
Buffer Blip(double seconds, double fromHz, double toHz, double decay, double noise) {
  Buffer out(Samples(seconds), 0.0f);
  Noise n(7);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double hz = fromHz + (toHz - fromHz) * std::min(1.0, t / seconds);
    phase += hz / kSampleRate;
    const double env = std::exp(-t / decay);
    out[i] = static_cast<float>(env * (std::sin(kTau * phase) + noise * n.Next() * std::exp(-t / 0.004)));
  }
  FadeEnds(out, 0.001, 0.01);
  Normalise(out);
  return out;
}

// A bell: the fundamental plus a quiet inharmonic partial.
double Bell(double hz, double t, double decay) {
  return std::exp(-t / decay) * (std::sin(kTau * hz * t) + 0.25 * std::sin(kTau * hz * 2.76 * t) * std::exp(-t / 0.08));
}

Buffer Chime(double seconds, const std::vector<int>& notes, double spacing, double decay) {
  Buffer out(Samples(seconds), 0.0f);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const double hz = MidiToHz(notes[i]);
    AddVoice(out, false, static_cast<double>(i) * spacing, seconds,
             [hz, decay](double t) { return 0.3 * Bell(hz, t, decay); });
  }
  FadeEnds(out, 0.002, 0.08);
  Normalise(out);
  return out;
}

Buffer TwoTone(double seconds, double firstHz, double secondHz, double decay) {
  Buffer out(Samples(seconds), 0.0f);
  AddVoice(out, false, 0.0, seconds, [=](double t) { return std::exp(-t / decay) * std::sin(kTau * firstHz * t); });
  AddVoice(out, false, seconds * 0.4, seconds,
           [=](double t) { return std::exp(-t / decay) * std::sin(kTau * secondHz * t); });
  FadeEnds(out, 0.001, 0.015);
  Normalise(out);
  return out;
}

// Band-limited noise with a swaying loudness: `cycles` sways per loop so the loop closes. The
// filters run round the loop twice and keep the second turn, so their state joins at the seam.
Buffer NoiseLoop(double seconds, double lowHz, double highHz, int cycles, double depth, std::uint32_t seed) {
  const std::size_t count = Samples(seconds);
  Buffer source(count);
  Noise n(seed);
  for (float& s : source) s = static_cast<float>(n.Next());
  const double lowA = 1.0 - std::exp(-kTau * highHz / kSampleRate);  // low-pass at highHz
  const double highA = 1.0 - std::exp(-kTau * lowHz / kSampleRate);  // the part below lowHz is removed
  double lp = 0.0;
  double lp2 = 0.0;
  double slow = 0.0;
  Buffer out(count, 0.0f);
  for (int turn = 0; turn < 2; ++turn) {
    for (std::size_t i = 0; i < count; ++i) {
      lp += lowA * (static_cast<double>(source[i]) - lp);
      lp2 += lowA * (lp - lp2);
      slow += highA * (lp2 - slow);
      const double band = lp2 - slow;
      const double t = static_cast<double>(i) / static_cast<double>(count);
      const double sway = 1.0 - depth * 0.5 * (1.0 + std::cos(kTau * cycles * t));
      out[i] = static_cast<float>(band * sway);
    }
  }
  Normalise(out);
  for (float& s : out) s *= 0.6f;  // a bed under the music, not a lead
  return out;
}

using Maker = std::function<Buffer(double)>;

const std::map<std::string, Maker, std::less<>>& Makers() {
  static const std::map<std::string, Maker, std::less<>> makers = {
      {"music_loop", [](double s) { return MusicLoop(s); }},
      {"click_button", [](double s) { return Blip(s, 900.0, 640.0, 0.012, 0.3); }},
      {"click_pick", [](double s) { return Blip(s, 1568.0, 1400.0, 0.016, 0.2); }},
      {"click_select", [](double s) { return TwoTone(s, 1046.5, 1318.5, 0.025); }},
      {"click_complete", [](double s) { return TwoTone(s, 1318.5, 1975.5, 0.05); }},
      {"line_complete",
       [](double s) {
         return Chime(s, {79, 84}, 0.09, 0.22);
       }},
      {"region_complete",
       [](double s) {
         return Chime(s, {72, 76, 79, 84}, 0.08, 0.3);
       }},
      {"pen_trace", [](double s) { return NoiseLoop(s, 1800.0, 5200.0, 12, 0.35, 11); }},
      {"pen_paint", [](double s) { return NoiseLoop(s, 180.0, 900.0, 4, 0.45, 23); }},
  };
  return makers;
}

}  // namespace

const std::vector<ClipSpec>& Clips() {
  static const std::vector<ClipSpec> clips = {
      {"music_loop", 20.0f, true},    {"click_complete", 0.18f, false}, {"click_pick", 0.08f, false},
      {"line_complete", 0.7f, false}, {"region_complete", 1.0f, false}, {"click_button", 0.06f, false},
      {"click_select", 0.1f, false},  {"pen_trace", 2.0f, true},        {"pen_paint", 2.0f, true},
  };
  return clips;
}

std::vector<float> Synthesise(const std::string& name) {
  const auto maker = Makers().find(name);
  if (maker == Makers().end()) return {};
  for (const ClipSpec& clip : Clips())
    if (clip.name == name) return maker->second(static_cast<double>(clip.seconds));
  return {};
}

bool WriteAll(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  for (const ClipSpec& clip : Clips()) {
    const Buffer samples = Synthesise(clip.name);
    if (samples.empty()) {
      error = "no synthesiser for the clip '" + clip.name + "'";
      return false;
    }
    if (!WriteWav(dir / (clip.name + ".wav"), samples, kSampleRate, error)) return false;
  }
  return true;
}

}  // namespace soundgen
