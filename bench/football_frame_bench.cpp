// The shipped football scene headless, with the physics device: the vehicle held on "forward"
// pushes the ball while the keeper sweeps and the match runs its presentations. Measures one
// whole headless frame and one physics step of the device.
#include <benchmark/benchmark.h>

#include "bench_engine.h"
#include "engine/physics/bullet_physics.h"

namespace pradera {
namespace {

struct Match {
  Match() {
    engine->input().controls.insert("forward");
    // Past the presentation and into the push, where the ball and the vehicle touch.
    for (int i = 0; i < 240; ++i) engine->Tick(1.0f / 60);
  }
  BulletPhysics physics;
  BenchEngine engine{PRADERA_SOURCE_CONTENT, {.physics = &physics}, "football"};
};

void BM_FootballHeadlessFrame(benchmark::State& state) {
  Match m;
  for (auto _ : state) m.engine->Tick(1.0f / 60);
  state.counters["objects"] = static_cast<double>(m.engine->objects().size());
}
BENCHMARK(BM_FootballHeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_FootballPhysicsStep(benchmark::State& state) {
  Match m;
  for (auto _ : state) m.physics.Step(*m.engine, 1.0f / 60);
  state.counters["bodies"] = static_cast<double>(m.physics.world()->bodyCount());
}
BENCHMARK(BM_FootballPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pradera
