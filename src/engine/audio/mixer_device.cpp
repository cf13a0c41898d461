#include "engine/audio/mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/audio/synth.h"

namespace pradera {
namespace {

constexpr int kRate = 44100;

#if defined(__linux__) && !defined(__ANDROID__)
// ALSA without a card prints a page of its own errors; with no sound device in /dev/snd the
// sound servers are tried, then the silent driver. (Android and the browser have drivers of
// their own.)
bool HasAlsaDevice() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
    if (entry.path().filename().string().rfind("pcmC", 0) == 0) return true;
  return false;
}
#endif

bool OpenMixer() {
#if defined(__linux__) && !defined(__ANDROID__)
  const bool driverChosen = std::getenv("SDL_AUDIODRIVER") != nullptr;
  if (!driverChosen && !HasAlsaDevice()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio,dummy");
#else
  const bool driverChosen = true;
#endif
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    // No format changes allowed: the mixer converts for us, so chunks and the limiter see S16 stereo.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0) {
      const char* driver = SDL_GetCurrentAudioDriver();
      if (!driverChosen && driver && std::string_view(driver) == "dummy")
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "sound: no sound device; playing silently");
      return true;
    }
    SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "sound: cannot open the sound card (%s); playing silently", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "sound: no audio driver (%s); playing silently", SDL_GetError());
  }
  // A machine without a sound card: the dummy driver keeps the mixer's timing without output.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "sound: even the dummy driver failed (%s); sound is off", SDL_GetError());
  return false;
}

}  // namespace

void MixerAudioDevice::SetVolume(int percent) {
  if (opened_) Mix_MasterVolume(std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100);
}

MixerAudioDevice::MixerAudioDevice(const AudioSettings& settings) : limiter_(kCeiling, kRate) {
  opened_ = OpenMixer();
  if (!opened_) return;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  rate_ = freq;
  limiter_ = Limiter(kCeiling, rate_);
  Mix_AllocateChannels(16);
  SetVolume(settings.mute ? 0 : settings.volume);
  Mix_SetPostMix(&MixerAudioDevice::PostMix, this);
  // SDL_mixer marks a paused channel with the tick of the pause, and a mark of 0 reads as "not
  // paused": a pause in the first millisecond after start-up would be lost.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
}

MixerAudioDevice::~MixerAudioDevice() {
  if (!opened_) return;
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioDevice::PostMix(void* self, std::uint8_t* stream, int len) {
  auto* device = static_cast<MixerAudioDevice*>(self);
  device->limiter_.Process(reinterpret_cast<std::int16_t*>(stream), len / 4, 2);
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const ClipData& clip) {
  if (!clip.definition) return nullptr;
  auto it = chunks_.find(clip.definition.get());
  if (it != chunks_.end()) return it->second.chunk;
  std::vector<float> mono = Synthesize(*static_cast<const SoundDef*>(clip.definition.get()), rate_);
  Chunk c;
  c.definition = clip.definition;
  c.pcm.resize(mono.size() * 2);
  for (std::size_t i = 0; i < mono.size(); ++i)
    c.pcm[2 * i] = c.pcm[2 * i + 1] = static_cast<std::int16_t>(std::lround(mono[i] * 32767.0f));
  if (!c.pcm.empty()) {
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), static_cast<Uint32>(c.pcm.size() * 2));
    if (!c.chunk) SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "sound: clip '%s': %s", clip.name.c_str(), Mix_GetError());
  }
  Mix_Chunk* chunk = c.chunk;
  chunks_.emplace(clip.definition.get(), std::move(c));  // the vector's buffer moves with it
  return chunk;
}

int MixerAudioDevice::FreeChannel() {
  for (auto it = assigned_.begin(); it != assigned_.end();) {
    if (Mix_Playing(it->second)) ++it;
    else it = assigned_.erase(it);  // its clip ended: the channel is free again
  }
  for (;;) {
    int n = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < n; ++ch) {
      bool taken = std::any_of(assigned_.begin(), assigned_.end(), [ch](auto& a) { return a.second == ch; });
      if (!taken && !Mix_Playing(ch)) return ch;
    }
    if (n >= kMaxChannels) return -1;
    Mix_AllocateChannels(std::min(n * 2, kMaxChannels));
  }
}

int MixerAudioDevice::Start(Mix_Chunk* chunk, int loops, float volume) {
  int ch = FreeChannel();
  if (ch < 0) {
    SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "sound: all %d channels busy; a sound was dropped", kMaxChannels);
    return -1;
  }
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(ch, chunk, loops) < 0) return -1;
  // Sounds started under the global pause wait for it to end.
  if (paused_) Mix_Pause(ch);
  return ch;
}

void MixerAudioDevice::Play(ObjectId emitter, const ClipData& clip, bool loop, float volume) {
  if (!opened_) return;
  Stop(emitter);
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  int ch = Start(chunk, loop ? -1 : 0, volume);
  if (ch >= 0) assigned_[Key(emitter)] = ch;
}

void MixerAudioDevice::Stop(ObjectId emitter) {
  if (!opened_) return;
  // One-shots of the emitter play out: a crash heard as the engine stops should not be cut.
  auto it = assigned_.find(Key(emitter));
  if (it == assigned_.end()) return;
  Mix_HaltChannel(it->second);
  assigned_.erase(it);
}

void MixerAudioDevice::OneShot(ObjectId, const ClipData& clip, float volume) {
  if (!opened_) return;
  if (Mix_Chunk* chunk = ChunkFor(clip)) Start(chunk, 0, volume);
}

void MixerAudioDevice::SetPaused(bool paused) {
  paused_ = paused;
  if (!opened_) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

void MixerAudioDevice::StopAll() {
  if (!opened_) return;
  Mix_HaltChannel(-1);
  assigned_.clear();
}

bool MixerAudioDevice::IsPlaying(ObjectId emitter) const {
  auto it = assigned_.find(Key(emitter));
  return opened_ && it != assigned_.end() && Mix_Playing(it->second);
}

int MixerAudioDevice::OneShotsPlaying() const {
  if (!opened_) return 0;
  int n = Mix_AllocateChannels(-1), count = 0;
  for (int ch = 0; ch < n; ++ch) {
    bool taken = std::any_of(assigned_.begin(), assigned_.end(), [ch](auto& a) { return a.second == ch; });
    if (!taken && Mix_Playing(ch)) ++count;
  }
  return count;
}

}  // namespace pradera
