#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pradera {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Band-limited step correction: takes the click out of square and saw edges, which would
// otherwise alias into a shrill whine at high notes.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Envelope level `t` seconds after the note began, for a note held `held` seconds.
float Envelope(const SoundVoice& v, double t, double held) {
  auto gated = [&v](double s) -> double {
    if (v.attack > 0 && s < v.attack) return s / v.attack;
    s -= v.attack;
    if (v.decay > 0 && s < v.decay) return 1.0 - (1.0 - v.sustain) * (s / v.decay);
    return v.sustain;
  };
  if (t < held) return static_cast<float>(gated(t));
  if (v.release <= 0) return 0;
  double after = t - held;
  if (after >= v.release) return 0;
  return static_cast<float>(gated(held) * (1.0 - after / v.release));
}

struct Oscillator {
  double phase = 0;             // 0..1
  std::uint32_t noiseState = 0x9e3779b9u;
  double lowpass = 0;

  double Next(Wave wave, double freq, int rate) {
    double dt = freq / rate;
    double out = 0;
    switch (wave) {
      case Wave::Sine: out = std::sin(kTwoPi * phase); break;
      case Wave::Triangle: out = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
      case Wave::Square:
        out = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        break;
      case Wave::Saw: out = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
      case Wave::Noise: {
        noiseState = noiseState * 1664525u + 1013904223u;
        double white = static_cast<double>(noiseState >> 8) / 8388608.0 - 1.0;
        // A noise voice's frequency is the cut-off of a gentle low-pass: rumble, hiss or wind.
        if (freq <= 0) return white;
        double a = 1.0 - std::exp(-kTwoPi * freq / rate);
        lowpass += a * (white - lowpass);
        return lowpass;
      }
    }
    phase += dt;
    phase -= std::floor(phase);
    return out;
  }
};

void RenderVoice(const SoundVoice& v, float gain, int rate, std::vector<float>& out) {
  double noteStart = v.start;
  Oscillator osc;
  const bool tone = v.notes.size() == 1;
  for (const SoundNote& note : v.notes) {
    // A rest is a note of frequency 0; a noise tone sounds without a frequency (unfiltered).
    if (note.freq > 0 || (v.wave == Wave::Noise && tone)) {
      auto first = static_cast<std::size_t>(std::max(0.0, std::ceil(noteStart * rate)));
      double end = noteStart + note.duration + std::max(0.0f, v.release);
      auto last = std::min(out.size(), static_cast<std::size_t>(std::ceil(end * rate)));
      for (std::size_t i = first; i < last; ++i) {
        double t = static_cast<double>(i) / rate - noteStart;
        double freq = note.freq;
        if (tone && v.sweepTo > 0 && note.freq > 0 && note.duration > 0) {
          double k = std::clamp(t / note.duration, 0.0, 1.0);
          freq = note.freq * std::pow(v.sweepTo / note.freq, k);
        }
        if (v.vibratoRate > 0 && v.vibratoDepth != 0)
          freq *= std::pow(2.0, v.vibratoDepth / 12.0 * std::sin(kTwoPi * v.vibratoRate * t));
        float level = Envelope(v, t, note.duration);
        out[i] += static_cast<float>(osc.Next(v.wave, freq, rate)) * level * gain;
      }
    }
    noteStart += note.duration;
  }
}

}  // namespace

std::vector<float> Synthesize(const SoundDef& def, int sampleRate) {
  auto count = static_cast<std::size_t>(std::ceil(std::max(0.0f, def.Length()) * sampleRate));
  std::vector<float> out(count, 0.0f);
  for (const SoundVoice& v : def.voices) RenderVoice(v, def.gain * v.gain, sampleRate, out);
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

}  // namespace pradera
