// The chasers and the ramp courses through the real engine, on the chasers' test fixtures:
// a headless frame with the bull and the T-rex re-aimed at a moving vehicle every frame
// (against the same frame with them idle: the difference is the path-finding), and the clone of
// the hardest course with the physics step that builds its colliders.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_engine.h"
#include "engine/nav/recast_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "platform/navigation.h"

namespace pradera {
namespace {

const std::string kFixtures = std::string(PRADERA_SOURCE_CONTENT) + "/../tests/fixtures/chasers";

void BM_ChaseFrame(benchmark::State& state) {
  RecastNavigation navigation;  // outlives the engine
  BenchEngine run(kFixtures, {.navigation = &navigation}, "persecucion");
  Engine& e = *run;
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
  BulletPhysics physics;  // outlives the engine
  BenchEngine run(kFixtures, {.physics = &physics}, "cursos");
  Engine& e = *run;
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
