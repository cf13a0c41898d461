/*
 * Keeps the playing voices and renders them one mono sample at a time. Play and OneShot only
 * register a voice over cached, synthesised samples; Advance does the mixing, so sounds started
 * between two Advance calls begin on the same sample. An emitter holds at most one assigned clip,
 * while one-shots keep no emitter and Stop leaves them playing.
 */
#include "engine/audio/mix_recorder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth.h"

namespace pradera {
namespace {

// The generation fills the high half, so a reused index gets a new key: index 5 in generation 2
// gives 0x200000005.
std::uint64_t Key(ObjectId id) { return (std::uint64_t(id.generation) << 32) | id.index; }

// One sample of a voice; false once a non-looping voice has ended.
bool Next(auto& voice, float& sum) {
  const std::vector<float>& s = *voice.clip;
  if (voice.at >= s.size()) {
    // An empty clip ends even when looping, since wrapping to 0 would still read past its end.
    if (!voice.loop || s.empty()) return false;
    voice.at = 0;
  }
  sum += s[voice.at++] * voice.volume;
  return true;
}

}  // namespace

MixRecorder::MixRecorder(int sampleRate, float ceiling) : rate_(sampleRate), limiter_(ceiling, sampleRate) {}

std::shared_ptr<const std::vector<float>> MixRecorder::SamplesOf(const ClipData& clip) {
  if (!clip.definition) return nullptr;
  Cached& c = clips_[clip.definition.get()];
  if (!c.samples) {
    c.definition = clip.definition;
    c.samples = std::make_shared<const std::vector<float>>(Synthesize(*static_cast<const SoundDef*>(clip.definition.get()), rate_));
  }
  return c.samples;
}

void MixRecorder::Play(ObjectId emitter, const ClipData& clip, bool loop, float volume) {
  // Stops first, so a clip without a definition leaves the emitter silent and not on its old
  // sound.
  Stop(emitter);
  if (auto s = SamplesOf(clip)) assigned_[Key(emitter)] = Voice{s, 0, loop, std::clamp(volume, 0.0f, 1.0f)};
}

void MixRecorder::Stop(ObjectId emitter) { assigned_.erase(Key(emitter)); }

void MixRecorder::OneShot(ObjectId, const ClipData& clip, float volume) {
  if (auto s = SamplesOf(clip)) oneShots_.push_back(Voice{s, 0, false, std::clamp(volume, 0.0f, 1.0f)});
}

void MixRecorder::SetPaused(bool paused) { paused_ = paused; }

void MixRecorder::StopAll() {
  assigned_.clear();
  oneShots_.clear();
}

void MixRecorder::Advance(double seconds) {
  // The fraction is carried over: at 44100 Hz a step of 1/64 s is 689.0625 samples, so 689 are
  // written and every sixteenth step writes 690.
  due_ += seconds * rate_;
  const auto end = static_cast<std::size_t>(due_);
  while (out_.size() < end) {
    float sum = 0;
    // Under a pause silence is still recorded, and the voices keep their positions.
    if (!paused_) {
      for (auto it = assigned_.begin(); it != assigned_.end();) it = Next(it->second, sum) ? std::next(it) : assigned_.erase(it);
      std::erase_if(oneShots_, [&sum](Voice& v) { return !Next(v, sum); });
    }
    sum = std::clamp(sum, -1.0f, 1.0f);  // the card's mix saturates before the limiter sees it
    limiter_.Process(&sum, 1, 1);
    out_.push_back(sum);
    if (limiter_.gain() < 0.891f) {  // more than 1 dB down
      ++limitedFrames_;
      longestLimited_ = std::max(longestLimited_, ++run_);
    } else {
      run_ = 0;
    }
  }
}

}  // namespace pradera
