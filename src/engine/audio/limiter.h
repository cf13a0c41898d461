#pragma once
// Master peak limiter: whatever the mix adds up to, the output never passes the ceiling. It
// reacts at once to a peak and recovers slowly, so overlapping one-shots duck rather than clip.
#include <cstdint>

namespace pradera {

class Limiter {
 public:
  // `ceiling` in 0..1 of full scale; `releaseSeconds` is how long the gain takes to recover.
  Limiter(float ceiling, int sampleRate, float releaseSeconds = 0.25f);
  void Process(float* interleaved, int frames, int channels);
  void Process(std::int16_t* interleaved, int frames, int channels);
  float ceiling() const { return ceiling_; }
  float gain() const { return gain_; }

 private:
  float FrameGain(float peak);
  float ceiling_;
  float recover_;
  float gain_ = 1;
};

}  // namespace pradera
