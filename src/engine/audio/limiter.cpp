/*
 * Derives one gain per frame from the loudest channel and applies it to all channels, which keeps
 * their balance. The gain carries over between calls, so consecutive buffers join without a jump.
 */
#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace pradera {

Limiter::Limiter(float ceiling, int sampleRate, float releaseSeconds)
    : ceiling_(std::clamp(ceiling, 0.0f, 1.0f)),
      recover_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-3f) * static_cast<float>(sampleRate)))) {}

float Limiter::FrameGain(float peak) {
  float allowed = peak > ceiling_ ? ceiling_ / peak : 1.0f;
  // Recovery comes before the minimum, so a peak is held down in its own frame: peak 2.0 under a
  // ceiling of 0.5 allows a gain of 0.25 at most.
  gain_ += (1.0f - gain_) * recover_;
  gain_ = std::min(gain_, allowed);
  return gain_;
}

void Limiter::Process(float* x, int frames, int channels) {
  for (int f = 0; f < frames; ++f, x += channels) {
    float peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(x[c]));
    float g = FrameGain(peak);
    for (int c = 0; c < channels; ++c) x[c] = std::clamp(x[c] * g, -ceiling_, ceiling_);
  }
}

void Limiter::Process(std::int16_t* x, int frames, int channels) {
  // Scaling by 32767 and not 32768 keeps a ceiling of 1 within the int16 range.
  const float limit = ceiling_ * 32767.0f;
  for (int f = 0; f < frames; ++f, x += channels) {
    float peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(x[c] / 32768.0f));
    float g = FrameGain(peak);
    for (int c = 0; c < channels; ++c)
      x[c] = static_cast<std::int16_t>(std::clamp(std::lround(x[c] * g), std::lround(-limit), std::lround(limit)));
  }
}

}  // namespace pradera
