/*
 * Carries out one run from finished Options: a clip rendered to a WAV file, a window run handed to
 * RunWindow, or a headless run played here. The headless path builds the registry, ad kit, script
 * and devices, hands them to the Engine, boots the first scene and ticks it with a fixed dt. After
 * the loop, a fatal error, unseen watched names, a failed WAV file or a failed trace turns the
 * exit code from 0 to 2.
 */
#include "run.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/assets_library.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/ads/ad_kits.h"
#include "engine/audio/mix_recorder.h"
#include "engine/audio/mixer_device.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav_file.h"
#include "engine/core/script.h"
#include "engine/physics/bullet_physics.h"
#include "navigation.h"
#include "register_all.h"
#include "run_steps.h"
#include "window_run.h"
#include "state/game_state.h"

namespace pradera {

std::string ChooseContentDir(const std::string& option, const char* env, const char* basePath) {
  if (!option.empty()) return option;
  if (env && *env) return env;
  if (!basePath) return "content";  // Android: SDL reads the relative path from the package's assets
  // Beside the binary (the build tree links the sources' content there), else where the
  // installed layout puts it relative to the binary's folder: no absolute path is built in.
  const std::filesystem::path base = basePath;
  // The test is for build.json and not just the folder, so a content folder without it falls
  // through to the installed layout.
  if (std::filesystem::exists(base / "content" / "build.json")) return (base / "content").string();
  return std::filesystem::weakly_canonical(base / PRADERA_CONTENT_FROM_BINARY).string();
}

std::string ContentDir(const Options& o) {
  char* base = SDL_GetBasePath();  // none on Android
  std::string dir = ChooseContentDir(o.content, std::getenv("PRADERA_CONTENT"), base);
  // SDL hands over ownership of the string, so it is freed here, once ChooseContentDir has built
  // its result.
  SDL_free(base);
  return dir;
}

namespace {

constexpr int kWavRate = 44100;

float PeakDb(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  // Half of full scale, 0.5, gives about -6.0 dB. Silence would give log10(0), minus infinity, so
  // it is reported as -120.
  return p > 0 ? 20 * std::log10(p) : -120.0f;
}

// Writes the sound and says how loud it came out; false when the file cannot be written.
bool SaveWav(const std::string& path, const std::vector<float>& samples) {
  std::string error;
  if (!WriteWav(path, samples, kWavRate, error)) {
    std::fprintf(stderr, "pradera: --wav: %s\n", error.c_str());
    return false;
  }
  // The length counts one sample per time step: 88200 samples at 44100 are 2.00 s.
  std::printf("wav: %s: %.2f s, loudness %.1f dBFS, peak %.1f dBFS\n", path.c_str(),
              static_cast<double>(samples.size()) / kWavRate, static_cast<double>(ClipLoudness(samples, kWavRate)),
              static_cast<double>(PeakDb(samples)));
  return true;
}

int RenderClip(const Options& o) {
  try {
    AssetLibrary assets(ContentDir(o));
    AudioClip clip = assets.Clip(o.clip, "--clip");
    return SaveWav(o.wav, Synthesize(*static_cast<const SoundDef*>(clip.get().definition.get()), kWavRate)) ? 0 : 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pradera: %s\n", e.what());
    return 2;
  }
}

}  // namespace

int Run(const Options& o) {
  if (!o.clip.empty()) return RenderClip(o);
  if (!o.headless) return RunWindow(o);
  state::ResetGameState();
  ClassRegistry classes;
  RegisterAllComponents(classes);
  try {
    std::unique_ptr<EngineAdKit> ads = MakeAdKit(o.ads, ContentDir(o));
    Script script;
    if (!o.script.empty()) script = Script::Load(o.script);
    EngineConfig config;
    config.contentDir = ContentDir(o);
    config.platform = o.platform;
    config.seed = o.seed;
    config.preferences.assist = o.assist;
    // Remembered settings are not read in a headless run, so an unset limit means none. The next
    // line turns minutes into seconds: 10 becomes 600.
    config.preferences.timeLimit = o.timeLimit.value_or(0);
    config.playLimit = 60.0f * static_cast<float>(config.preferences.timeLimit);
    BulletPhysics physics;  // the devices outlive the engine, which unloads its scene last
    std::unique_ptr<NavigationDevice> navigation = MakeNavigation();
    std::unique_ptr<MixRecorder> recorder;
    if (!o.wav.empty()) recorder = std::make_unique<MixRecorder>(kWavRate, MixerAudioDevice::kCeiling);
    Engine engine(config, classes, *ads);
    engine.SetDevices({.audio = recorder.get(), .physics = &physics, .navigation = navigation.get()});
    ads->Attach(engine);
    if (!o.trace.empty()) {
      if (std::string error = engine.trace().Open(o.trace); !error.empty()) {
        std::fprintf(stderr, "pradera: --trace: %s\n", error.c_str());
        return 2;
      }
    }
    BootFirstScene(engine, o);
    WatchedObjects watched(o.watch);
    const long frames = o.frames >= 0 ? o.frames : 600;
    double rt = 0;
    for (long f = 0; f < frames && !engine.quitting(); ++f) {
      // The script gets the time before the tick, so the first frame asks for 0 s. The default 600
      // frames of 1/60 s cover about 10 s.
      script.Apply(rt, engine.input());
      engine.Tick(o.dt);
      if (recorder) recorder->Advance(o.dt);
      watched.Trace(engine);
      rt += o.dt;
    }
    // A fatal error short-circuits ReportUnseen, so names are not reported as missing from a run
    // that broke down.
    bool failed = !engine.fatalError().empty() || !watched.ReportUnseen();
    if (recorder) {
      // SaveWav stands left of the || so that the file is written even when the run has already
      // failed.
      failed = !SaveWav(o.wav, recorder->samples()) || failed;
      std::printf("wav: the limiter held the mix more than 1 dB down for %.2f s in all, %.2f s at most at once\n",
                  recorder->limitedSeconds(), recorder->longestLimitedSeconds());
    }
    if (!engine.trace().Finish()) {
      std::fprintf(stderr, "pradera: --trace: %s\n", engine.trace().error().c_str());
      failed = true;
    }
    // The engine is a local and still alive here; in the catch below it has already been
    // destroyed.
    state::ResetGameState();  // the handles in it belong to this engine
    return failed ? 2 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pradera: %s\n", e.what());
    state::ResetGameState();
    return 2;
  }
}

}  // namespace pradera
