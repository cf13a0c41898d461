#include "run.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/ads/ad_kits.h"
#include "engine/core/script.h"
#include "engine/physics/bullet_physics.h"
#include "navigation.h"
#include "register_all.h"
#include "run_steps.h"
#include "window_run.h"
#include "state/game_state.h"

namespace pradera {

std::string ContentDir(const Options& o) {
  if (!o.content.empty()) return o.content;
  if (const char* env = std::getenv("PRADERA_CONTENT"); env && *env) return env;
  // Installed: <prefix>/bin/pradera finds <prefix>/share/pradera/content.
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path installed = std::filesystem::path(base) / ".." / PRADERA_DATA_SUBDIR / "content";
    SDL_free(base);
    if (std::filesystem::exists(installed / "build.json")) return std::filesystem::weakly_canonical(installed).string();
  }
  return PRADERA_SOURCE_CONTENT;
}

int Run(const Options& o) {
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
    BulletPhysics physics;  // the devices outlive the engine, which unloads its scene last
    std::unique_ptr<NavigationDevice> navigation = MakeNavigation();
    Engine engine(config, classes, *ads);
    engine.SetDevices({.physics = &physics, .navigation = navigation.get()});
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
      script.Apply(rt, engine.input());
      engine.Tick(o.dt);
      watched.Trace(engine);
      rt += o.dt;
    }
    bool failed = !engine.fatalError().empty() || !watched.ReportUnseen();
    if (!engine.trace().Finish()) {
      std::fprintf(stderr, "pradera: --trace: %s\n", engine.trace().error().c_str());
      failed = true;
    }
    state::ResetGameState();  // the handles in it belong to this engine
    return failed ? 2 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pradera: %s\n", e.what());
    state::ResetGameState();
    return 2;
  }
}

}  // namespace pradera
