// Costs of the engine core: a frame of many every-frame handlers, resuming many waiting
// sequences, loading the menu scene, and a headless frame of each shipped scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench_engine.h"
#include "engine/core/engine.h"
#include "engine/ads/no_ads.h"
#include "engine/nav/recast_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "register_all.h"
#include "state/game_state.h"

namespace pradera {
namespace {

class Spinner : public Component {
 public:
  float angle = 0;
  static void Describe(Schema<Spinner>&) {}
  void Update() override { angle += game().deltaTime() * 30.0f; }
};

class Waiter : public Component {
 public:
  int laps = 0;
  static void Describe(Schema<Waiter>&) {}
  void Start() override { Begin(Loop()); }
  Sequence Loop() {
    for (;;) {
      co_await Wait(0);
      ++laps;
    }
  }
};

// A sequence that waits far longer than the benchmark runs.
class Sleeper : public Component {
 public:
  static void Describe(Schema<Sleeper>&) {}
  void Start() override { Begin(Sleep()); }
  Sequence Sleep() { co_await Wait(1e6f); }
};

// Shows or hides its object's first child every frame: with a handler at or below the child, the
// worst case for the frame's lists, which then refresh and check every candidate.
class Blinker : public Component {
 public:
  static void Describe(Schema<Blinker>&) {}
  void Update() override {
    GameObject lamp = transform().GetChild(0);
    lamp.SetActive(!lamp.activeSelf());
  }
};

// A content folder with one scene of `objects` objects carrying `component`, after the object
// `lead` (JSON) when given; `name` tells the folders apart.
std::string MakeContent(const std::string& name, const char* component, int objects, const std::string& lead = "") {
  auto dir = std::filesystem::temp_directory_path() / ("pradera-bench-" + name);
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "build.json") << R"({"scenes": ["s"]})";
  std::ofstream scene(dir / "scenes/s.json");
  scene << R"({"objects": [)";
  if (!lead.empty()) scene << lead << ",";
  for (int i = 0; i < objects; ++i)
    scene << (i ? "," : "") << R"({"name": "o)" << i << R"(", "components": [{"type": ")" << component << R"("}]})";
  scene << "]}";
  return dir.string();
}

struct Bench {
  explicit Bench(const std::string& content) {
    state::ResetGameState();
    RegisterAllComponents(classes);
    classes.Add<Spinner>("Spinner");
    classes.Add<Waiter>("Waiter");
    classes.Add<Blinker>("Blinker");
    classes.Add<Sleeper>("Sleeper");
    EngineConfig config;
    config.contentDir = content;
    engine = std::make_unique<Engine>(config, classes, ads);
  }
  ClassRegistry classes;
  NoAdKit ads;
  std::unique_ptr<Engine> engine;
};

// Frames of a scene of 10,000 objects, each carrying `component`, after `lead`.
void Frames(benchmark::State& st, const char* component, const std::string& name, const std::string& lead = "") {
  Bench b(MakeContent(name, component, 10000, lead));
  b.engine->Boot(0);
  b.engine->Tick(1 / 60.0f);
  for (auto _ : st) b.engine->Tick(1 / 60.0f);
  st.SetItemsProcessed(st.iterations() * 10000);
}

void BM_FrameWith10kUpdateHandlers(benchmark::State& st) { Frames(st, "Spinner", "spinners"); }
BENCHMARK(BM_FrameWith10kUpdateHandlers)->Unit(benchmark::kMicrosecond);

// An object shown and hidden every frame, with nothing to call below it and with a handler.
void BM_FrameWith10kUpdateHandlersAndABlinker(benchmark::State& st) {
  Frames(st, "Spinner", "blinker", R"({"name": "lead", "components": [{"type": "Blinker"}], "children": [{"name": "lamp"}]})");
}
BENCHMARK(BM_FrameWith10kUpdateHandlersAndABlinker)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10kUpdateHandlersAndABlinkingHandler(benchmark::State& st) {
  Frames(st, "Spinner", "blinking-handler",
         R"({"name": "lead", "components": [{"type": "Blinker"}], "children": [{"name": "lamp", "components": [{"type": "Spinner"}]}]})");
}
BENCHMARK(BM_FrameWith10kUpdateHandlersAndABlinkingHandler)->Unit(benchmark::kMicrosecond);

void BM_Resume10kWaitingSequences(benchmark::State& st) { Frames(st, "Waiter", "waiters"); }
BENCHMARK(BM_Resume10kWaitingSequences)->Unit(benchmark::kMicrosecond);

// Sequences that are not due: what the scheduler's look for due ones costs each frame.
void BM_FrameWith10kSleepingSequences(benchmark::State& st) { Frames(st, "Sleeper", "sleepers"); }
BENCHMARK(BM_FrameWith10kSleepingSequences)->Unit(benchmark::kMicrosecond);

// The same objects with nothing to call, to take the frame's own cost apart.
void BM_FrameWith10kIdleObjects(benchmark::State& st) { Frames(st, "Light", "idle"); }
BENCHMARK(BM_FrameWith10kIdleObjects)->Unit(benchmark::kMicrosecond);

void BM_LoadMenuScene(benchmark::State& st) {
  Bench b(PRADERA_SOURCE_CONTENT);
  b.engine->Boot(0);
  b.engine->Tick(1 / 60.0f);
  for (auto _ : st) {
    b.engine->LoadScene(0);
    b.engine->Tick(1 / 60.0f);  // the load happens at the end of this frame
  }
}
BENCHMARK(BM_LoadMenuScene)->Unit(benchmark::kMicrosecond);

// A frame of each shipped scene as a headless run has it (physics and navigation, no input),
// two seconds in.
void HeadlessSceneFrame(benchmark::State& st, const char* scene) {
  BulletPhysics physics;
  RecastNavigation navigation;
  BenchEngine b(PRADERA_SOURCE_CONTENT, {.physics = &physics, .navigation = &navigation}, scene);
  for (int i = 0; i < 120; ++i) b->Tick(1 / 60.0f);
  for (auto _ : st) b->Tick(1 / 60.0f);
  st.counters["objects"] = static_cast<double>(b->objects().size());
}
BENCHMARK_CAPTURE(HeadlessSceneFrame, menu, "menu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HeadlessSceneFrame, animals, "animals")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HeadlessSceneFrame, driving, "driving")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HeadlessSceneFrame, football, "football")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HeadlessSceneFrame, cargar, "cargar")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HeadlessSceneFrame, GameOver, "GameOver")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pradera
