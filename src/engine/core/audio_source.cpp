/*
 * Plays and stops a source's clip, writes each request to the trace, and passes it on to the audio
 * device if there is one. Play saves the clip's name, length and start time, and isPlaying works
 * from these alone, so game code gets the same answer without a device. One-shots go to their own
 * list and leave that state as it is.
 */
#include "platform/audio.h"

#include "engine/core/engine.h"

namespace pradera {
void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
  if (!clip) return;  // nothing assigned: nothing to play
  Engine& e = EngineOf(*this);
  playing_ = true;
  playingClipName_ = clip->name;
  playingLength_ = clip->length;
  startedAt_ = e.audioClock();
  e.trace().Event("sound", {{"object", gameObject().name()}, {"clip", clip->name}, {"how", "play"}, {"loop", loop}});
  if (auto* a = e.devices().audio) a->Play(gameObject().id(), clip.get(), loop, volume);
}

void AudioSource::Stop() {
  Engine& e = EngineOf(*this);
  const bool was = playing_;
  playing_ = false;
  e.trace().Event("sound", {{"object", gameObject().name()}, {"clip", clip ? clip->name : std::string()}, {"how", "stop"}});
  if (auto* a = e.devices().audio; a && was) a->Stop(gameObject().id());
}

// Traces the name saved by Play, as clip may have been reassigned since.
void AudioSource::Silence() {
  if (!playing_) return;
  Engine& e = EngineOf(*this);
  playing_ = false;
  e.trace().Event("sound", {{"object", gameObject().name()}, {"clip", playingClipName_}, {"how", "silenced"}});
  if (auto* a = e.devices().audio) a->Stop(gameObject().id());
}

void AudioSource::PlayOneShot(const AudioClip& oneShot) {
  const ClipData& data = oneShot.get();
  Engine& e = EngineOf(*this);
  oneShots_.push_back({data.name, e.audioClock()});
  e.trace().Event("sound", {{"object", gameObject().name()}, {"clip", data.name}, {"how", "one_shot"}});
  if (auto* a = e.devices().audio) a->OneShot(gameObject().id(), data, volume);
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  // A 2 s clip started at 10 is playing at 11.9, not at 12.
  return loop || EngineOf(*this).audioClock() - startedAt_ < playingLength_;
}

}  // namespace pradera
