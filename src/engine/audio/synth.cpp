#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// A two-pole band-pass resonance at unit gain on its centre.
struct Resonator {
  double b0 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0, gain = 1;
  Resonator(const SoundVoice::Formant& f, int rate) : gain(f.gain) {
    double w = kTwoPi * std::min<double>(f.freq, rate * 0.45) / rate;
    double alpha = std::sin(w) * f.bandwidth / (2.0 * f.freq);
    double a0 = 1 + alpha;
    b0 = alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
  }
  double Next(double x) {
    double y = b0 * (x - x2) - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y * gain;
  }
};

void RenderVoice(const SoundVoice& v, float gain, int rate, std::vector<float>& out) {
  double noteStart = v.start;
  Oscillator osc;
  std::vector<Resonator> formants;
  for (const auto& f : v.formants) formants.emplace_back(f, rate);
  auto shape = [&formants](double x) {
    if (formants.empty()) return x;
    double y = 0;
    for (Resonator& r : formants) y += r.Next(x);
    return y;
  };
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
        out[i] += static_cast<float>(shape(osc.Next(v.wave, freq, rate))) * level * gain;
      }
    }
    noteStart += note.duration;
  }
}

// A windowed sinc of three lobes: a recording made at a lower rate than the device's plays
// without the mirror images of its sound above its own top frequency that a straight line from
// sample to sample leaves (faint, but high enough for a child to hear).
constexpr int kLobes = 3;
double Lanczos(double x) {
  if (x == 0) return 1;
  if (std::abs(x) >= kLobes) return 0;
  const double px = kTwoPi / 2 * x;
  return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// The recording at the output rate (a copy when the rates match). Its ends are faded over a few
// milliseconds: a lossy file rarely starts or ends exactly at zero, and the step would click.
void RenderRecording(const SoundDef& def, float gain, int rate, std::vector<float>& out) {
  const std::vector<float>& in = def.recording;
  if (in.empty()) return;
  const double step = static_cast<double>(def.recordingRate) / rate;
  // Played at a lower rate, the kernel widens to the output's top frequency.
  const double width = std::max(1.0, step);
  const auto reach = static_cast<std::ptrdiff_t>(std::ceil(kLobes * width));
  const auto length = std::min(out.size(), static_cast<std::size_t>(std::ceil(static_cast<double>(in.size()) / step)));
  const double fade = std::max(1.0, 0.003 * rate);
  for (std::size_t i = 0; i < length; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto k = static_cast<std::ptrdiff_t>(at);
    double value = 0;
    if (width == 1.0 && at == static_cast<double>(k)) {
      value = in[static_cast<std::size_t>(k)];
    } else {
      // Beyond the ends the recording is silence; the weights are summed whole, so a constant
      // stays constant whatever the fraction.
      double weights = 0;
      for (std::ptrdiff_t j = k - reach + 1; j <= k + reach; ++j) {
        const double w = Lanczos((at - static_cast<double>(j)) / width);
        weights += w;
        if (j >= 0 && j < static_cast<std::ptrdiff_t>(in.size())) value += w * in[static_cast<std::size_t>(j)];
      }
      value /= weights;
    }
    const double edge = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(length - 1 - i) / fade});
    out[i] += static_cast<float>(value * edge) * gain;
  }
}

}  // namespace

std::vector<float> Synthesize(const SoundDef& def, int sampleRate) {
  auto count = static_cast<std::size_t>(std::ceil(std::max(0.0f, def.Length()) * sampleRate));
  std::vector<float> out(count, 0.0f);
  RenderRecording(def, def.normalised ? 1.0f : def.gain, sampleRate, out);
  for (const SoundVoice& v : def.voices) RenderVoice(v, def.normalised ? v.gain : def.gain * v.gain, sampleRate, out);
  if (def.normalised) {
    float now = ClipLoudness(out, sampleRate);
    if (now > -120) {
      const float scale = std::pow(10.0f, (def.loudness - now) / 20.0f);
      for (float& s : out) s *= scale;
    }
  }
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

float ClipLoudness(const std::vector<float>& samples, int sampleRate) {
  const std::size_t window = std::max(1, sampleRate / 50);
  std::vector<double> powers;
  for (std::size_t at = 0; at < samples.size(); at += window) {
    const std::size_t end = std::min(samples.size(), at + window);
    double sum = 0;
    for (std::size_t i = at; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    const double power = sum / static_cast<double>(end - at);
    if (power > 1e-7) powers.push_back(power);  // -70 dBFS: silence
  }
  auto mean = [](const std::vector<double>& p) {
    double s = 0;
    for (double x : p) s += x;
    return p.empty() ? 0.0 : s / static_cast<double>(p.size());
  };
  const double gate = mean(powers) * std::pow(10.0, -15.0 / 10);
  std::vector<double> kept;
  for (double p : powers)
    if (p >= gate) kept.push_back(p);
  return kept.empty() ? -120.0f : static_cast<float>(10 * std::log10(mean(kept)));
}

}  // namespace pradera
