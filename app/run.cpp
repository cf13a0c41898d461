#include "run.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/ads/ad_kits.h"
#include "engine/core/script.h"
#include "engine/nav/recast_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "register_all.h"
#include "state/game_state.h"

namespace pradera {
namespace {

int FirstScene(Engine& e, const Options& o) {
  if (o.scene.empty()) {
    e.Boot(0);
    return 0;
  }
  char* end = nullptr;
  long index = std::strtol(o.scene.c_str(), &end, 10);
  if (*end == '\0') e.Boot(static_cast<int>(index));
  else e.Boot(o.scene);
  return 0;
}

void TraceWatched(Engine& e, const Options& o) {
  for (const std::string& name : o.watch) {
    GameObject g = e.Find(name);
    if (!g) continue;
    Vec3 p = g.transform().position();
    Vec3 f = g.transform().forward();
    e.trace().Event("pos", {{"object", name}, {"position", {p.x, p.y, p.z}}, {"forward", {f.x, f.y, f.z}}});
  }
}

}  // namespace

std::string ContentDir(const Options& o) {
  if (!o.content.empty()) return o.content;
  return PRADERA_SOURCE_CONTENT;
}

int Run(const Options& o) {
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
    RecastNavigation navigation;
    Engine engine(config, classes, *ads);
    engine.SetDevices({.physics = &physics, .navigation = &navigation});
    ads->Attach(engine);
    if (!o.trace.empty() && !engine.trace().Open(o.trace)) {
      std::fprintf(stderr, "pradera: cannot write the trace '%s'\n", o.trace.c_str());
      return 2;
    }
    FirstScene(engine, o);
    const long frames = o.frames >= 0 ? o.frames : 600;
    double rt = 0;
    for (long f = 0; f < frames && !engine.quitting(); ++f) {
      script.Apply(rt, engine.input());
      engine.Tick(o.dt);
      TraceWatched(engine, o);
      rt += o.dt;
    }
    const bool failed = !engine.fatalError().empty();
    state::ResetGameState();  // the handles in it belong to this engine
    return failed ? 2 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pradera: %s\n", e.what());
    state::ResetGameState();
    return 2;
  }
}

}  // namespace pradera
