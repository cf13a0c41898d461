#include "window_run.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/audio/mixer_device.h"
#include "engine/core/engine.h"
#include "engine/ads/ad_kits.h"
#include "engine/core/script.h"
#include "engine/nav/recast_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/sdl_input.h"
#include "register_all.h"
#include "run.h"
#include "run_steps.h"
#include "stop_signals.h"
#include "state/game_state.h"

namespace pradera {
namespace {

constexpr float kMaxRealFrame = 0.25f;  // after a stall, catch up gently

// The time to the millisecond, then a number if that file is there already: quick presses and
// two runs in one second never overwrite a picture.
std::string TimestampedShotName() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "pradera-%Y%m%d-%H%M%S", std::localtime(&secs));
  char base[96];
  std::snprintf(base, sizeof base, "%s-%03d", stamp, static_cast<int>(ms));
  std::string name = std::string(base) + ".png";
  for (int n = 2; std::filesystem::exists(name); ++n) name = std::string(base) + "-" + std::to_string(n) + ".png";
  return name;
}

long PeakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int WindowLoop(const Options& o, Engine& engine, Script& script, GlRenderDevice& render, SdlInput& input,
               BulletPhysics& physics, Uint64 launched) {
  // A script or a numbered screenshot frame must see the same frames as a headless run.
  const bool fixedStep = !o.script.empty() || (!o.screenshot.empty() && o.frames >= 0);
  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  double rt = 0;
  bool shotTaken = false;
  for (long f = 0; (o.frames < 0 || f < o.frames) && !engine.quitting() && !StopSignalled(); ++f) {
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = fixedStep ? o.dt : std::min(kMaxRealFrame, static_cast<float>(now - last) / static_cast<float>(freq));
    last = now;
    script.Apply(rt, engine.input());
    MatchPickingToWindow(physics, render.window());  // the window may have been resized
    engine.Tick(dt);
    TraceWatched(engine, o);
    rt += dt;
    if (input.TakeScreenshotRequest()) render.Screenshot(TimestampedShotName());
    const bool lastFrame = (o.frames >= 0 && f == o.frames - 1) || engine.quitting();
    if (!o.screenshot.empty() && lastFrame && !shotTaken) {
      if (!render.Screenshot(o.screenshot)) {
        std::fprintf(stderr, "pradera: cannot write the screenshot '%s'\n", o.screenshot.c_str());
        return 2;
      }
      shotTaken = true;
    }
    render.Present();
    if (f == 0) {
      render.window().gl().Finish();
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "run: first frame drawn %.0f ms after start",
                  1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - launched) / static_cast<double>(freq));
    }
  }
  if (StopSignalled()) SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "run: stopped by a signal");
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "run: peak memory %ld MB", PeakMemoryKb() / 1024);
  return engine.fatalError().empty() ? 0 : 2;
}

}  // namespace

void MatchPickingToWindow(BulletPhysics& physics, const GlWindow& window) {
  int w = 0, h = 0;
  window.DrawableSize(w, h);
  if (w > 0 && h > 0) physics.SetViewAspect(static_cast<float>(w) / static_cast<float>(h));
}

int RunWindow(const Options& o) {
  const Uint64 launched = SDL_GetPerformanceCounter();
  state::ResetGameState();
  ClassRegistry classes;
  RegisterAllComponents(classes);
  int code = 2;
  try {
    std::unique_ptr<EngineAdKit> ads = MakeAdKit(o.ads, ContentDir(o));
    Script script;
    if (!o.script.empty()) script = Script::Load(o.script);
    CatchStopSignals();
    WindowOptions wo;
    wo.fullscreen = o.fullscreen;
    wo.vsync = std::getenv("PRADERA_NO_VSYNC") == nullptr;
    std::string error;
    auto window = GlWindow::Create(wo, error);
    if (!window) {
      std::fprintf(stderr, "pradera: %s (--headless runs without a window)\n", error.c_str());
      return 2;
    }
    if (o.kiosk) SDL_ShowCursor(SDL_DISABLE);
    GlRenderDevice render(*window);
    if (!render.Init(error)) {
      std::fprintf(stderr, "pradera: %s\n", error.c_str());
      return 2;
    }
    MixerAudioDevice audio(AudioSettings{o.mute, o.volume});
    BulletPhysics physics;  // the devices outlive the engine, which unloads its scene last
    RecastNavigation navigation;
    EngineConfig config;
    config.contentDir = ContentDir(o);
    config.platform = o.platform;
    config.seed = o.seed;
    Engine engine(config, classes, *ads);
    if (!o.trace.empty() && !engine.trace().Open(o.trace)) {
      std::fprintf(stderr, "pradera: cannot write the trace '%s'\n", o.trace.c_str());
      return 2;
    }
    SdlInput input(render.view(), InputOptions{o.kiosk});
    Devices devices;
    devices.input = &input;
    devices.render = &render;
    devices.audio = &audio;
    devices.physics = &physics;
    devices.navigation = &navigation;
    engine.SetDevices(devices);
    ads->Attach(engine);
    BootFirstScene(engine, o);
    code = WindowLoop(o, engine, script, render, input, physics, launched);
    if (!engine.trace().Finish()) {
      std::fprintf(stderr, "pradera: cannot write the trace '%s'\n", o.trace.c_str());
      code = 2;
    }
    // The scene unloads with the engine, after the input and renderer have gone.
    engine.SetDevices({.audio = &audio, .physics = &physics, .navigation = &navigation});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pradera: %s\n", e.what());
    code = 2;
  }
  state::ResetGameState();
  return code;
}

}  // namespace pradera
