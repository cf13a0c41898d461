#pragma once
// Sound emitters. Playback state follows the engine's audio clock (real time, stopped by the
// global audio pause), so tests see the same thing with or without a sound card.
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"

namespace pradera {

class AudioSource : public Component {
 public:
  // Scene-configured.
  AudioClip clip;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1;

  void Play();
  void Stop();
  void PlayOneShot(const AudioClip& oneShot);
  bool isPlaying() const;
  float clipLength() const { return clip.get().length; }  // throws when no clip is assigned

  // Observable state.
  struct OneShot {
    std::string clip;
    double startedAt = 0;  // audio clock
  };
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  std::string playingClip() const { return playing_ ? playingClipName_ : std::string(); }

  void Awake() override;

  // Engine side: its object was hidden or removed. The sound ends and its channel is freed;
  // nothing resumes it when the object is shown again.
  void Silence();

 private:
  bool playing_ = false;
  std::string playingClipName_;
  float playingLength_ = 0;
  double startedAt_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace pradera
