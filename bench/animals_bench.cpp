// Costs of the animals scene headless: loading it (the models, clips and sounds as text) and
// one whole parade of taps with the frames between them.
#include <benchmark/benchmark.h>

#include "engine/ads/no_ads.h"
#include "engine/core/engine.h"
#include "register_all.h"
#include "state/game_state.h"

namespace pradera {
namespace {

struct AnimalsRun {
  AnimalsRun() {
    RegisterAllComponents(classes);
    state::ResetGameState();
    EngineConfig config;
    config.contentDir = PRADERA_SOURCE_CONTENT;
    engine = std::make_unique<Engine>(config, classes, ads);
    ads.Attach(*engine);
  }
  ~AnimalsRun() {
    engine.reset();
    state::ResetGameState();
  }
  ClassRegistry classes;
  NoAdKit ads;
  std::unique_ptr<Engine> engine;
};

void BM_LoadAnimalsScene(benchmark::State& state) {
  for (auto _ : state) {
    AnimalsRun run;
    run.engine->Boot(std::string("animals"));
    benchmark::DoNotOptimize(run.engine->objects().size());
  }
}
BENCHMARK(BM_LoadAnimalsScene)->Unit(benchmark::kMillisecond);

// 47 taps (a whole parade and the restart), 15 frames apart, then 70 frames for the tap box.
void BM_WholeParade(benchmark::State& state) {
  AnimalsRun run;
  run.engine->Boot(std::string("animals"));
  run.engine->Tick(1.0f / 60);
  const ObjectId box = run.engine->Find("Animar").id();
  for (auto _ : state) {
    for (int tap = 0; tap < 47; ++tap) {
      run.engine->DispatchTap(box);
      for (int f = 0; f < (tap == 0 || tap == 46 ? 70 : 15); ++f) run.engine->Tick(1.0f / 60);
    }
  }
  state.counters["frames_per_parade"] = 45 * 15 + 140;
}
BENCHMARK(BM_WholeParade)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pradera
