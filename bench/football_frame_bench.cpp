// The shipped football scene headless, with the physics device: the vehicle held on "forward"
// pushes the ball while the keeper sweeps and the match runs its presentations. Measures one
// whole headless frame and one physics step of the device.
#include <benchmark/benchmark.h>

#include "engine/ads/no_ads.h"
#include "engine/core/engine.h"
#include "engine/physics/bullet_physics.h"
#include "register_all.h"
#include "state/game_state.h"

namespace pradera {
namespace {

struct Match {
  Match() {
    state::ResetGameState();
    RegisterAllComponents(classes);
    EngineConfig config;
    config.contentDir = PRADERA_SOURCE_CONTENT;
    engine = std::make_unique<Engine>(config, classes, ads);
    engine->SetDevices({.physics = &physics});
    engine->Boot(std::string("football"));
    engine->input().controls.insert("forward");
    // Past the presentation and into the push, where the ball and the vehicle touch.
    for (int i = 0; i < 240; ++i) engine->Tick(1.0f / 60);
  }
  ~Match() {
    engine.reset();
    state::ResetGameState();
  }
  ClassRegistry classes;
  NoAdKit ads;
  BulletPhysics physics;
  std::unique_ptr<Engine> engine;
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
