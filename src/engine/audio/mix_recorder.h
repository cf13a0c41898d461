#pragma once
// The sound of a headless run, mixed as the sound card would hear it: every emitter's assigned
// clip and every one-shot, each at its volume, summed and sent through the master limiter, one
// frame time at a time. Writes nothing itself; the samples go to a WAV file or a test.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/limiter.h"
#include "engine/core/devices.h"

namespace pradera {

class MixRecorder : public AudioDevice {
 public:
  MixRecorder(int sampleRate, float ceiling);

  void Play(ObjectId emitter, const ClipData& clip, bool loop, float volume) override;
  void Stop(ObjectId emitter) override;
  void OneShot(ObjectId emitter, const ClipData& clip, float volume) override;
  void SetPaused(bool paused) override;
  void StopAll() override;

  // Mixes the next `seconds` of sound onto the recording.
  void Advance(double seconds);

  const std::vector<float>& samples() const { return out_; }
  int sampleRate() const { return rate_; }
  // How long the limiter held the mix more than 1 dB down: in all, and its longest stretch.
  double limitedSeconds() const { return static_cast<double>(limitedFrames_) / rate_; }
  double longestLimitedSeconds() const { return static_cast<double>(longestLimited_) / rate_; }

 private:
  struct Voice {
    std::shared_ptr<const std::vector<float>> clip;
    std::size_t at = 0;
    bool loop = false;
    float volume = 1;
  };
  std::shared_ptr<const std::vector<float>> SamplesOf(const ClipData& clip);

  int rate_;
  Limiter limiter_;
  bool paused_ = false;
  double due_ = 0;  // sample time the mix has reached, fractional
  std::vector<float> out_;
  struct Cached {
    std::shared_ptr<const void> definition;  // keeps the key alive
    std::shared_ptr<const std::vector<float>> samples;
  };
  std::map<const void*, Cached> clips_;
  std::map<std::uint64_t, Voice> assigned_;  // emitter -> its assigned clip
  std::vector<Voice> oneShots_;
  std::size_t limitedFrames_ = 0, longestLimited_ = 0, run_ = 0;
};

}  // namespace pradera
