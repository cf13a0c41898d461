#pragma once
// Sound through SDL2_mixer. Each emitter keeps one channel for its assigned clip; one-shots take
// any other free channel, so they overlap each other and the assigned clip. Clips are
// synthesised on first use and kept for the run. Without any sound card the device still
// accepts every call and stays silent.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/limiter.h"
#include "engine/core/devices.h"

struct Mix_Chunk;

namespace pradera {

struct AudioSettings {
  bool mute = false;
  int volume = 100;  // 0..100
};

class MixerAudioDevice : public AudioDevice {
 public:
  explicit MixerAudioDevice(const AudioSettings& settings);
  void SetVolume(int percent) override;
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  void Play(ObjectId emitter, const ClipData& clip, bool loop, float volume) override;
  void Stop(ObjectId emitter) override;
  void OneShot(ObjectId emitter, const ClipData& clip, float volume) override;
  void SetPaused(bool paused) override;
  void StopAll() override;

  // What the device is doing, for tests and the log.
  bool opened() const { return opened_; }
  int sampleRate() const { return rate_; }
  bool IsPlaying(ObjectId emitter) const;
  int OneShotsPlaying() const;
  bool paused() const { return paused_; }
  const Limiter& limiter() const { return limiter_; }

  static constexpr float kCeiling = 0.89f;  // -1 dBFS: the calls peak just under it
  static constexpr int kMaxChannels = 64;

 private:
  struct Chunk {
    std::shared_ptr<const void> definition;  // keeps the key alive
    std::vector<std::int16_t> pcm;           // device format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
  };
  static std::uint64_t Key(ObjectId id) { return (std::uint64_t(id.generation) << 32) | id.index; }
  Mix_Chunk* ChunkFor(const ClipData& clip);
  int FreeChannel();
  int Start(Mix_Chunk* chunk, int loops, float volume);
  static void PostMix(void* self, std::uint8_t* stream, int len);

  bool opened_ = false;
  int rate_ = 44100;
  bool paused_ = false;
  Limiter limiter_;
  std::map<const void*, Chunk> chunks_;
  std::map<std::uint64_t, int> assigned_;  // emitter -> channel of its assigned clip
};

}  // namespace pradera
