#include "window_run.h"

#include <SDL.h>
#include <sys/resource.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/audio/mixer_device.h"
#include "engine/core/engine.h"
#include "engine/ads/ad_kits.h"
#include "engine/core/script.h"
#include "engine/physics/bullet_physics.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/sdl_input.h"
#include "background_pause.h"
#include "browser_page.h"
#include "navigation.h"
#include "register_all.h"
#include "run.h"
#include "run_steps.h"
#include "settings.h"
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

// What a window run owns, built in this order and torn down in reverse. It lives on the heap: in
// a page, the frame loop outlives the call that set it up.
struct WindowGame {
  explicit WindowGame(const Options& o) {  // throws, with the reason, when the run cannot start
    RegisterAllComponents(classes);
    ads = MakeAdKit(o.ads, ContentDir(o));
    if (!o.script.empty()) script = Script::Load(o.script);
    CatchStopSignals();
    WindowOptions wo;
    wo.fullscreen = o.fullscreen;
    wo.width = o.width;
    wo.height = o.height;
    wo.vsync = std::getenv("PRADERA_NO_VSYNC") == nullptr;
    std::string error;
    window = GlWindow::Create(wo, error);
    if (!window) throw std::runtime_error(error + " (--headless runs without a window)");
    if (o.kiosk) SDL_ShowCursor(SDL_DISABLE);
    render = std::make_unique<GlRenderDevice>(*window);
    if (!render->Init(ContentDir(o), error)) throw std::runtime_error(error);
    const SettingsStore store = SettingsStore::ForThisPlatform();
    const Settings settings = ApplyFlags(store.Load(), o);
    if (o.remember) store.Save(settings);
    audio = std::make_unique<MixerAudioDevice>(AudioSettings{settings.mute, settings.volume});
    navigation = MakeNavigation();
    EngineConfig config;
    config.contentDir = ContentDir(o);
    config.platform = o.platform;
    config.seed = o.seed;
    config.gateQuit = o.kiosk;
    config.preferences = PreferencesOf(settings);
    config.playLimit = 60.0f * static_cast<float>(settings.timeLimit);
    engine = std::make_unique<Engine>(config, classes, *ads);
    // What the parents set is kept over what was remembered, this run's flags left out.
    engine->KeepPreferencesWith([store](const Preferences& p) { store.Save(WithPreferences(store.Load(), p)); });
    state::Navidad::melodia = settings.christmas;
    if (!o.trace.empty())
      if (std::string error = engine->trace().Open(o.trace); !error.empty()) throw std::runtime_error("--trace: " + error);
    input = std::make_unique<SdlInput>(render->view(), InputOptions{o.kiosk});
    Devices devices;
    devices.input = input.get();
    devices.render = render.get();
    devices.audio = audio.get();
    devices.physics = &physics;
    devices.navigation = navigation.get();
    engine->SetDevices(devices);
    ads->Attach(*engine);
    BootFirstScene(*engine, o);
  }
  ~WindowGame() {
    // The scene unloads with the engine, after the input and renderer have gone.
    if (engine) engine->SetDevices({.audio = audio.get(), .physics = &physics, .navigation = navigation.get()});
  }

  ClassRegistry classes;
  std::unique_ptr<EngineAdKit> ads;
  Script script;
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<GlRenderDevice> render;
  std::unique_ptr<MixerAudioDevice> audio;
  BulletPhysics physics;  // the devices outlive the engine, which unloads its scene last
  std::unique_ptr<NavigationDevice> navigation;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlInput> input;
};

// One frame at a time, so a browser can call it from its own frame loop.
class WindowLoop {
 public:
  WindowLoop(const Options& o, WindowGame& game, Uint64 launched)
      : o_(o), engine_(*game.engine), script_(game.script), render_(*game.render), input_(*game.input),
        physics_(game.physics), launched_(launched),
        // A script or a numbered screenshot frame must see the same frames as a headless run.
        fixedStep_(!o.script.empty() || (!o.screenshot.empty() && o.frames >= 0)),
        freq_(SDL_GetPerformanceFrequency()),
        last_(SDL_GetPerformanceCounter()) {}

  // False once the run is over (then End() gives the exit code).
  bool Frame() {
    if ((o_.frames >= 0 && f_ >= o_.frames) || engine_.quitting() || StopSignalled()) return false;
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = fixedStep_ ? o_.dt : std::min(kMaxRealFrame, static_cast<float>(now - last_) / static_cast<float>(freq_));
    last_ = now;
    script_.Apply(rt_, engine_.input());
    background_.Follow(engine_, input_.inBackground());
    if (input_.TakeContextLoss()) {
      std::string error;
      if (!render_.RecoverContext(error)) throw std::runtime_error(error);
      SDL_LogInfo(SDL_LOG_CATEGORY_VIDEO, "video: the GL context was lost and made again");
    }
    MatchPickingToWindow(physics_, render_.window());  // the window may have been resized
    int w = 0, h = 0;
    render_.window().DrawableSize(w, h);
    if (w > 0 && h > 0) engine_.SetScreenSize(w, h);  // scripted presses land where a finger would
    engine_.Tick(dt);
    watched_.Trace(engine_);
    rt_ += dt;
    if (input_.TakeScreenshotRequest()) render_.Screenshot(TimestampedShotName());
    const bool lastFrame = (o_.frames >= 0 && f_ == o_.frames - 1) || engine_.quitting();
    if (!o_.screenshot.empty() && lastFrame && !shotTaken_) {
      if (!render_.Screenshot(o_.screenshot)) {
        std::fprintf(stderr, "pradera: cannot write the screenshot '%s'\n", o_.screenshot.c_str());
        shotFailed_ = true;
        return false;
      }
      shotTaken_ = true;
    }
    render_.Present();
    if (f_ == 0) {
      render_.window().gl().Finish();
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "run: first frame drawn %.0f ms after start",
                  1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - launched_) / static_cast<double>(freq_));
    }
    ++f_;
    return true;
  }

  int End() {
    if (StopSignalled()) SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "run: stopped by a signal");
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "run: peak memory %ld MB", PeakMemoryKb() / 1024);
    int code = shotFailed_ || !engine_.fatalError().empty() || !watched_.ReportUnseen() ? 2 : 0;
    if (!engine_.trace().Finish()) {
      std::fprintf(stderr, "pradera: --trace: %s\n", engine_.trace().error().c_str());
      code = 2;
    }
    return code;
  }

 private:
  const Options o_;  // a copy: in a page, the caller's options are gone when the frames run
  WatchedObjects watched_{o_.watch};
  Engine& engine_;
  Script& script_;
  GlRenderDevice& render_;
  SdlInput& input_;
  BulletPhysics& physics_;
  const Uint64 launched_;
  const bool fixedStep_;
  const Uint64 freq_;
  Uint64 last_;
  double rt_ = 0;
  long f_ = 0;
  bool shotTaken_ = false, shotFailed_ = false;
  BackgroundPause background_;
};

#ifdef __EMSCRIPTEN__
// The page owns the frame loop: each animation frame runs one of ours, and the run's end tells
// the page. Nothing of the run may live on the stack: the call that set it up is gone by then.
[[noreturn]] void RunInBrowser(const Options& o, std::unique_ptr<WindowGame> game, Uint64 launched) {
  struct InPage {
    std::unique_ptr<WindowGame> game;
    WindowLoop loop;
  };
  WindowGame& g = *game;
  auto* run = new InPage{std::move(game), WindowLoop(o, g, launched)};
  emscripten_set_main_loop_arg(
      [](void* p) {
        auto* run = static_cast<InPage*>(p);
        int code = 0;
        try {
          if (run->loop.Frame()) return;
          code = run->loop.End();
        } catch (const std::exception& e) {
          std::fprintf(stderr, "pradera: %s\n", e.what());
          code = 2;
        }
        emscripten_cancel_main_loop();
        delete run;
        state::ResetGameState();
        BrowserRunEnded(code);
      },
      run, 0, 1);
  __builtin_unreachable();
}
#endif

}  // namespace

void MatchPickingToWindow(BulletPhysics& physics, const GlWindow& window) {
  int w = 0, h = 0;
  window.DrawableSize(w, h);
  if (w > 0 && h > 0) physics.SetViewAspect(static_cast<float>(w) / static_cast<float>(h));
}

int RunWindow(const Options& o) {
  const Uint64 launched = SDL_GetPerformanceCounter();
  state::ResetGameState();
  int code = 2;
  try {
    auto game = std::make_unique<WindowGame>(o);
#ifdef __EMSCRIPTEN__
    RunInBrowser(o, std::move(game), launched);  // never returns: the page's frames run the game from here on
#endif
    WindowLoop loop(o, *game, launched);
    while (loop.Frame()) {
    }
    code = loop.End();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pradera: %s\n", e.what());
    code = 2;
  }
  state::ResetGameState();
  return code;
}

}  // namespace pradera
