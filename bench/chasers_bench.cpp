// The chasers and the ramp courses through the real engine, on the chasers' test fixtures:
// a headless frame with the bull and the T-rex re-aimed at a moving vehicle every frame
// (against the same frame with them idle: the difference is the path-finding), and the clone of
// the hardest course with the physics step that builds its colliders.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/ads/no_ads.h"
#include "engine/core/engine.h"
#include "engine/nav/recast_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "platform/navigation.h"
#include "register_all.h"
#include "state/game_state.h"

namespace pradera {
namespace {

const std::string kFixtures = std::string(PRADERA_SOURCE_CONTENT) + "/../tests/fixtures/chasers";

struct Run {
  Run() {
    RegisterAllComponents(classes);
    EngineConfig config;
    config.contentDir = kFixtures;
    engine = std::make_unique<Engine>(config, classes, ads);
  }
  ClassRegistry classes;
  NoAdKit ads;
  std::unique_ptr<Engine> engine;
};

void BM_ChaseFrame(benchmark::State& state) {
  state::ResetGameState();
  RecastNavigation navigation;  // outlives the engine
  Run run;
  run.engine->SetDevices({.navigation = &navigation});
  run.engine->Boot("persecucion");
  Engine& e = *run.engine;
  GameObject vehicle = e.Find("tractor_poly");
  GameObject chasers[] = {e.Find("toro"), GameObject()};
  for (ObjectId id : e.objects())
    if (e.Handle(id).name() == "tRex") chasers[1] = e.Handle(id);
  chasers[1].SetActive(true);
  bool chasing = state.range(0) != 0;
  for (GameObject c : chasers) {
    c.Get<NavMeshAgent>().SetEnabled(chasing);
    for (auto& comp : c.data().components)
      if (comp->className() == "Agente") comp->SetEnabled(chasing);
  }
  e.Tick(1.0f / 60);  // the first frame with agents waits for the navmesh
  int frame = 0;
  for (auto _ : state) {
    float t = frame++ / 60.0f;
    vehicle.transform().SetPosition({std::cos(t * 0.3f) * 40, 1, std::sin(t * 0.3f) * 40});
    e.Tick(1.0f / 60);
  }
}
BENCHMARK(BM_ChaseFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CourseClone(benchmark::State& state) {
  state::ResetGameState();
  BulletPhysics physics;  // outlives the engine
  Run run;
  run.engine->SetDevices({.physics = &physics});
  run.engine->Boot("cursos");
  Engine& e = *run.engine;
  Template course = e.assets().Templ("rampas/rampa13", "bench");
  e.Tick(1.0f / 60);
  for (auto _ : state) {
    GameObject clone = e.Clone(course, Vec3(200, 30, 200), Quat(1, 0, 0, 0));
    e.Tick(1.0f / 60);  // the physics step that takes its colliders in
    state.PauseTiming();
    e.Remove(clone);
    e.Tick(1.0f / 60);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CourseClone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pradera
