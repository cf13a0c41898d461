// The driving field through the real engine and both devices: a 500 x 500 terrain, a vehicle
// held on "forward", two chasers re-aimed at it every frame and 200 flower triggers. Measures
// one physics step of the device (scene sync, Bullet step, write-back, events) and one whole
// headless frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "bench_engine.h"
#include "driving/generar.h"
#include "engine/ads/no_ads.h"
#include "engine/nav/recast_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "platform/navigation.h"
#include "platform/ui.h"
#include "register_all.h"

namespace pradera {
namespace {

class Chase : public Component {
 public:
  GameObject target;
  static void Describe(Schema<Chase>& s) { s.Field("target", &Chase::target); }
  void Update() override { Get<NavMeshAgent>().SetDestination(target.transform().position()); }
};

std::string WriteContent() {
  using nlohmann::json;
  std::string dir = (std::filesystem::temp_directory_path() / ("pradera-bench-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dir + "/scenes");
  std::ofstream(dir + "/build.json") << R"({"scenes": ["field"]})";
  json objects = json::array();
  objects.push_back({{"name", "Field"}, {"position", {-250, 0, -250}},
                     {"components", {{{"type", "Terrain"}, {"resolution", 257}, {"size", {500, 20, 500}}}, {{"type", "NavWalkable"}}}}});
  json wheels = json::array();
  for (float z : {1.2f, -1.2f})
    for (float x : {-0.8f, 0.8f})
      wheels.push_back({{"name", "Wheel"}, {"position", {x, -0.2f, z}},
                        {"components", {{{"type", "WheelCollider"}, {"radius", 0.4}, {"suspensionDistance", 0.25}}}}});
  objects.push_back({{"name", "Car"}, {"tag", "Player"}, {"position", {0, 1.2, 0}},
                     {"components", {{{"type", "Rigidbody"}, {"mass", 400}, {"centerOfMass", {0, -0.3, 0}}},
                                     {{"type", "BoxCollider"}, {"size", {1.8, 0.7, 3.4}}},
                                     {{"type", "VehicleController"}}}},
                     {"children", wheels}});
  for (int i = 0; i < 2; ++i)
    objects.push_back({{"name", "Chaser" + std::to_string(i)}, {"position", {-30 + 60 * i, 0, -30}},
                       {"components", {{{"type", "NavMeshAgent"}, {"speed", 4}},
                                       {{"type", "Rigidbody"}, {"isKinematic", true}},
                                       {{"type", "CapsuleCollider"}, {"isTrigger", true}, {"radius", 0.8}, {"height", 2.5}},
                                       {{"type", "Chase"}, {"target", "Car"}}}}});
  for (int i = 0; i < 200; ++i)
    objects.push_back({{"name", "flor"}, {"position", {std::fmod(i * 37.0f, 400.0f) - 200, 0.5, std::fmod(i * 91.0f, 400.0f) - 200}},
                       {"components", {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.6}}}}});
  for (int i = 0; i < 24; ++i) {
    float a = i * 0.7f, r = 40.0f + 6 * i;
    objects.push_back({{"name", "Rock"}, {"position", {std::cos(a) * r, 1.5, std::sin(a) * r}}, {"rotation", {0, a * 57.3f, 0}},
                       {"components", {{{"type", "BoxCollider"}, {"size", {6, 3, 3}}}, {{"type", "NavObstacle"}}}}});
  }
  std::ofstream(dir + "/scenes/field.json") << json{{"objects", objects}}.dump();
  return dir;
}

struct Field {
  Field() : dir(WriteContent()) {
    RegisterAllComponents(classes);
    classes.Add<Chase>("Chase");
    EngineConfig config;
    config.contentDir = dir;
    engine = std::make_unique<Engine>(config, classes, ads);
    engine->SetDevices({.physics = &physics, .navigation = &navigation});
    engine->Boot(0);
    navigation.WaitForNavMesh(*engine);
    engine->input().controls.insert("forward");
    for (int i = 0; i < 60; ++i) engine->Tick(1.0f / 60);
  }
  ~Field() {
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  ClassRegistry classes;
  NoAdKit ads;
  BulletPhysics physics;
  RecastNavigation navigation;
  std::unique_ptr<Engine> engine;
};

void BM_DrivingFieldPhysicsStep(benchmark::State& state) {
  Field f;
  for (auto _ : state) f.physics.Step(*f.engine, 1.0f / 60);
  state.counters["bodies"] = static_cast<double>(f.physics.world()->bodyCount());
}
BENCHMARK(BM_DrivingFieldPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_DrivingFieldHeadlessFrame(benchmark::State& state) {
  Field f;
  for (auto _ : state) f.engine->Tick(1.0f / 60);
}
BENCHMARK(BM_DrivingFieldHeadlessFrame)->Unit(benchmark::kMicrosecond);

// The shipped driving scene in a free drive: every flower laid out, the tractor held on
// "forward" and steering, the rules, the camera and the farm. The tank runs dry after about
// 40 s, so the frames timed are a fixed number that ends well before.
constexpr int kDriveFrames = 1200;

struct ShippedField {
  ShippedField() {
    navigation.WaitForNavMesh(*engine);  // not built beside the measured frames
    for (int i = 0; i < 90; ++i) engine->Tick(1.0f / 60);
    engine->Find("BotonPlay1").Get<Button>().Click();
    engine->input().controls.insert("forward");
    engine->input().controls.insert("left");
    for (int i = 0; i < 60; ++i) engine->Tick(1.0f / 60);
  }
  BulletPhysics physics;
  RecastNavigation navigation;
  BenchEngine engine{PRADERA_SOURCE_CONTENT, {.physics = &physics, .navigation = &navigation}, "driving"};
};

void BM_DrivingSceneHeadlessFrame(benchmark::State& state) {
  ShippedField f;
  for (auto _ : state) f.engine->Tick(1.0f / 60);
  if (f.engine->sceneName() != "driving") state.SkipWithError("the drive ended before the frames did");
  state.counters["objects"] = static_cast<double>(f.engine->objects().size());
  state.counters["bodies"] = static_cast<double>(f.physics.world()->bodyCount());
}
BENCHMARK(BM_DrivingSceneHeadlessFrame)->Iterations(kDriveFrames)->Repetitions(3)->ReportAggregatesOnly()->Unit(benchmark::kMicrosecond);

// The shipped driving scene with `range(0)` flowers lying in the field: the spawner's own
// flowers and more from it, all landed a few seconds before the frames are timed, while the
// tractor drives and turns among them. What a resting flower costs is the slope from one
// count to the next.
void BM_DrivingSceneRestingFlowers(benchmark::State& state) {
  ShippedField f;
  auto flowers = [&] {
    int n = 0;
    for (ObjectId id : f.engine->objects()) {
      SceneObject* o = f.engine->Resolve(id);
      if (o && !o->removed && o->tag.rfind("flor", 0) == 0 && !f.engine->Resolve(o->parent)) ++n;
    }
    return n;
  };
  auto& spawner = f.engine->Find("Juego").Get<Generar>();
  for (int n = flowers(); n < state.range(0); ++n) spawner.SpawnObject();
  for (int i = 0; i < 300; ++i) f.engine->Tick(1.0f / 60);
  for (auto _ : state) f.engine->Tick(1.0f / 60);
  if (f.engine->sceneName() != "driving") state.SkipWithError("the drive ended before the frames did");
  state.counters["flowers"] = flowers();
  state.counters["resting"] = static_cast<double>(f.physics.world()->restingCount());
  state.counters["bodies"] = static_cast<double>(f.physics.world()->bodyCount());
}
BENCHMARK(BM_DrivingSceneRestingFlowers)->Arg(55)->Arg(500)->Arg(2000)->Iterations(kDriveFrames / 2)->Unit(benchmark::kMicrosecond);

// Loading the shipped driving scene up to its first frame (the navigation mesh builds aside).
void BM_DrivingSceneLoad(benchmark::State& state) {
  for (auto _ : state) {
    ClassRegistry classes;
    RegisterAllComponents(classes);
    NoAdKit ads;
    BulletPhysics physics;
    RecastNavigation navigation;
    EngineConfig config;
    config.contentDir = PRADERA_SOURCE_CONTENT;
    Engine engine(config, classes, ads);
    engine.SetDevices({.physics = &physics, .navigation = &navigation});
    engine.Boot(std::string("driving"));
    engine.Tick(1.0f / 60);
    state.PauseTiming();
    navigation.WaitForNavMesh(engine);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DrivingSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pradera
