// Costs of the collision effects: one dent of a vehicle's whole body (every vertex of every
// part read, the touched ones written back), and a frame of the driving scene as the spark and
// crash-sound clones a long drive along a wall leaves behind pile up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "driving/car_damage2.h"
#include "engine/ads/no_ads.h"
#include "engine/core/engine.h"
#include "engine/render/scene_view.h"
#include "register_all.h"
#include "state/game_state.h"

namespace pradera {
namespace {

// A toy vehicle body of subdivided panels: a 2 x 1 x 3 box of six `grid` faces, a round cabin
// and two fenders, about 11 000 vertices.
std::string BodyContent() {
  using nlohmann::json;
  auto dir = std::filesystem::temp_directory_path() / "pradera-bench-dent";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "build.json") << R"({"scenes": ["dent"]})";
  auto part = [](const char* name, const char* mesh, json pos, json rot, json scale) {
    return json{{"name", name}, {"position", pos}, {"rotation", rot}, {"scale", scale},
                {"components", {{{"type", "MeshFilter"}, {"mesh", mesh}}, {{"type", "MeshRenderer"}}}}};
  };
  json parts = json::array({
      part("top", "grid", {0, 0.5, 0}, {0, 0, 0}, {0.2, 1, 0.3}), part("bottom", "grid", {0, -0.5, 0}, {180, 0, 0}, {0.2, 1, 0.3}),
      part("front", "grid", {0, 0, 1.5}, {90, 0, 0}, {0.2, 1, 0.1}), part("back", "grid", {0, 0, -1.5}, {-90, 0, 0}, {0.2, 1, 0.1}),
      part("left", "grid", {-1, 0, 0}, {0, 0, 90}, {0.1, 1, 0.3}), part("right", "grid", {1, 0, 0}, {0, 0, -90}, {0.1, 1, 0.3}),
      part("cabin", "sphere", {0, 1, -0.4}, {0, 0, 0}, {1.6, 1.2, 1.6}),
      part("fender_l", "capsule", {-1, 0, 1}, {90, 0, 0}, {0.5, 0.4, 0.5}), part("fender_r", "capsule", {1, 0, 1}, {90, 0, 0}, {0.5, 0.4, 0.5}),
  });
  json scene = {{"objects", {{{"name", "Vehicle"}, {"components", {{{"type", "CarDamage2"}, {"impactDirManipulator", 0.6}}}}, {"children", parts}}}}};
  std::ofstream(dir / "scenes/dent.json") << scene.dump();
  return dir.string();
}

struct Running {
  ClassRegistry classes;
  NoAdKit ads;
  std::unique_ptr<Engine> engine;
  Running(const std::string& content, const std::string& scene) {
    state::ResetGameState();
    RegisterAllComponents(classes);
    EngineConfig config;
    config.contentDir = content;
    engine = std::make_unique<Engine>(config, classes, ads);
    engine->Boot(scene);
    engine->Tick(1.0f / 60);
  }
  ~Running() {
    engine.reset();
    state::ResetGameState();
  }
};

void DentVehicleBody(benchmark::State& st) {
  Running game(BodyContent(), "dent");
  CarDamage2& damage = game.engine->Find("Vehicle").Get<CarDamage2>();
  std::size_t vertices = 0;
  for (const auto& m : damage.dented()) vertices += m->sharedMesh.get().vertices.size();
  int i = 0;
  for (auto _ : st) {
    // Hits along the front bumper, each a little beside the last, as a scrape would.
    const float x = -0.9f + 0.1f * static_cast<float>(i++ % 19);
    damage.OnMeshForce(Vec3(x, 0.1f, 1.75f), 0.4f);
  }
  st.counters["vertices"] = static_cast<double>(vertices);
  st.counters["parts"] = static_cast<double>(damage.dented().size());
}
BENCHMARK(DentVehicleBody)->Unit(benchmark::kMicrosecond);

// A frame of the shipped driving scene (the engine's frame and the renderer's gathering of it)
// with this many spark and crash-sound pairs left by earlier bumps.
void FrameWithKeptSparks(benchmark::State& st) {
  Running game(PRADERA_SOURCE_CONTENT, "driving");
  Engine& e = *game.engine;
  Template spark = e.assets().Templ("chispas", "bench"), sound = e.assets().Templ("golpe", "bench");
  for (int i = 0; i < st.range(0); ++i) {
    const Vec3 at(-40.0f + 0.2f * static_cast<float>(i % 400), 0.5f, 30.0f);
    e.Clone(spark, at, Quat(1, 0, 0, 0));
    e.Clone(sound, at, Quat(1, 0, 0, 0));
  }
  SceneView view;
  FrameScene frame;
  for (int i = 0; i < 30; ++i) e.Tick(1.0f / 60), view.Gather(e, 1280, 720, frame);
  for (auto _ : st) {
    e.Tick(1.0f / 60);
    view.Gather(e, 1280, 720, frame);
    benchmark::DoNotOptimize(frame.items.data());
  }
  st.counters["objects"] = static_cast<double>(e.objects().size());
}
BENCHMARK(FrameWithKeptSparks)->Arg(0)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pradera
