// Costs of the collision effects and of distance detail: one dent of a vehicle's whole body
// (every vertex of every part read, the touched ones written back); a frame of the driving
// scene as the spark and crash-sound clones of a long drive pile up, and a minute along a wall;
// the driving field from the follow camera with and without levels of detail.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench_engine.h"
#include "components/advanced_lod.h"
#include "driving/car_damage2.h"
#include "engine/core/engine.h"
#include "engine/physics/bullet_physics.h"
#include "engine/render/gl_render_device.h"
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

// A scene booted with no devices and one frame played.
struct Running : BenchEngine {
  Running(const std::string& content, const std::string& scene) : BenchEngine(content, Devices{}, scene) {
    engine->Tick(1.0f / 60);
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

// The same on the shipped tractor: its subdivided body panels, as the driving scene lists them.
void DentShippedTractor(benchmark::State& st) {
  Running game(PRADERA_SOURCE_CONTENT, "driving");
  CarDamage2& damage = game.engine->Find("tractor_poly").Get<CarDamage2>();
  const Vec3 at = game.engine->Find("tractor_poly").transform().position();
  std::size_t vertices = 0;
  for (const auto& m : damage.dented()) vertices += m->sharedMesh.get().vertices.size();
  int i = 0;
  for (auto _ : st) damage.OnMeshForce(at + Vec3(-0.6f + 0.1f * static_cast<float>(i++ % 13), 0.6f, 1.55f), 0.4f);
  st.counters["vertices"] = static_cast<double>(vertices);
  st.counters["parts"] = static_cast<double>(damage.dented().size());
}
BENCHMARK(DentShippedTractor)->Unit(benchmark::kMicrosecond);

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


// A car held on the throttle and steered into a long wall, bumping and scraping along it for a
// minute with sparks and crash sounds at every contact that begins: how many clones that
// leaves, and whether the frame (physics, handlers and the renderer's gathering) slows down.
std::string WallContent() {
  using nlohmann::json;
  auto dir = std::filesystem::temp_directory_path() / "pradera-bench-wall";
  std::filesystem::create_directories(dir / "scenes");
  std::filesystem::create_directories(dir / "templates");
  std::filesystem::create_directories(dir / "sounds");
  const std::filesystem::path shipped(PRADERA_SOURCE_CONTENT);
  for (const char* f : {"templates/chispas.json", "templates/golpe.json", "sounds/golpe.json"})
    std::filesystem::copy_file(shipped / f, dir / f, std::filesystem::copy_options::overwrite_existing);
  std::ofstream(dir / "build.json") << R"({"scenes": ["wall"]})";
  json wheels = json::array();
  for (float z : {1.2f, -1.2f})
    for (float x : {-0.8f, 0.8f})
      wheels.push_back({{"name", "Wheel"}, {"position", {x, -0.2f, z}},
                        {"components", {{{"type", "WheelCollider"}, {"radius", 0.4}, {"suspensionDistance", 0.25}}}}});
  json objects = json::array();
  objects.push_back({{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 6, -10}}, {"components", {{{"type", "Camera"}}}}});
  objects.push_back({{"name", "Field"}, {"position", {-250, 0, -250}},
                     {"components", {{{"type", "Terrain"}, {"resolution", 129}, {"size", {500, 10, 500}}}}}});
  objects.push_back({{"name", "Wall"}, {"position", {4, 1, 200}}, {"scale", {1, 2, 420}},
                     {"components", {{{"type", "BoxCollider"}}, {{"type", "MeshFilter"}, {"mesh", "box"}}, {{"type", "MeshRenderer"}}}}});
  objects.push_back({{"name", "Car"}, {"position", {0, 1.2, 0}}, {"rotation", {0, 12, 0}},
                     {"components", {{{"type", "Rigidbody"}, {"mass", 400}, {"centerOfMass", {0, -0.3, 0}}},
                                     {{"type", "BoxCollider"}, {"size", {1.8, 0.7, 3.4}}},
                                     {{"type", "VehicleController"}},
                                     {{"type", "Chispas"}, {"spark", "chispas"}, {"collisionSound", "golpe"}}}},
                     {"children", wheels}});
  std::ofstream(dir / "scenes/wall.json") << json{{"objects", objects}}.dump();
  return dir.string();
}

void WallDrive(benchmark::State& st) {
  for (auto _ : st) {
    BulletPhysics physics;
    ClassRegistry classes;
    NoAdKit ads;
    RegisterAllComponents(classes);
    EngineConfig config;
    config.contentDir = WallContent();
    Engine e(config, classes, ads);
    e.SetDevices({.physics = &physics});
    e.Boot(0);
    SceneView view;
    FrameScene frame;
    auto clones = [&] {
      std::size_t n = 0;
      for (ObjectId id : e.objects()) n += e.Resolve(id) && e.Resolve(id)->name == "chispas";
      return n;
    };
    auto second = [&](int steer) {
      if (steer > 0) e.input().controls.insert("right");
      if (steer < 0) e.input().controls.insert("left");
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < 60; ++i) e.Tick(1.0f / 60), view.Gather(e, 1280, 720, frame);
      e.input().controls.erase("right");
      e.input().controls.erase("left");
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 60;
    };
    e.input().controls.insert("forward");
    double first = 0, last = 0;
    for (int s = 0; s < 60; ++s) {
      // Nudge into the wall now and then, as a child would, so it keeps bumping.
      const double ms = second(s % 3 == 0 ? 1 : 0);
      if (s == 1) first = ms;
      last = ms;
    }
    st.counters["sparks_after_60s"] = static_cast<double>(clones());
    st.counters["ms_per_frame_s2"] = first;
    st.counters["ms_per_frame_s60"] = last;
    st.counters["car_z"] = e.Find("Car").transform().position().z;
  }
}
BENCHMARK(WallDrive)->Iterations(1)->Unit(benchmark::kSecond);

// The driving field from the follow camera behind the tractor, with the distance levels of
// detail on and off: the triangles drawn, and whole frames on the GL renderer (1280 x 720, two
// llvmpipe threads) where a display is there.
void FieldFromTheFollowCamera(benchmark::State& st) {
  const bool lod = st.range(0) != 0;
  setenv("LP_NUM_THREADS", "2", 0);
  ClassRegistry classes;
  NoAdKit ads;
  state::ResetGameState();
  RegisterAllComponents(classes);
  EngineConfig config;
  config.contentDir = PRADERA_SOURCE_CONTENT;
  Engine e(config, classes, ads);
  BulletPhysics physics;
  e.SetDevices({.physics = &physics});
  e.Boot(std::string("driving"));
  for (int i = 0; i < 120; ++i) e.Tick(1.0f / 60);
  e.input().presses.push_back("BotonPlay1");
  for (int i = 0; i < 180; ++i) e.Tick(1.0f / 60);
  // Without levels of detail every part (the flowers spawned by now too) shows its nearest band, the full model.
  if (!lod)
    e.ForEach<AdvancedLOD>([](SceneObject&, AdvancedLOD& c) {
      c.Get<MeshFilter>().SetMesh(c.LOD_MESH.at(0));
      c.Get<MeshRenderer>().SetSharedMaterial(c.LOD_MATERIALS.at(0));
      c.SetEnabled(false);
    });
  std::string error;
  WindowOptions o;
  o.vsync = false;
  auto window = GlWindow::Create(o, error);
  std::unique_ptr<GlRenderDevice> render;
  if (window) {
    render = std::make_unique<GlRenderDevice>(*window);
    if (!render->Init(PRADERA_SOURCE_CONTENT, error)) render.reset();
  }
  SceneView view;
  FrameScene frame;
  if (render) {
    Devices d = e.devices();
    d.render = render.get();
    e.SetDevices(d);
  }
  for (auto _ : st) {
    e.Tick(1.0f / 60);
    if (render) {
      window->gl().Finish();
      render->Present();
    } else {
      view.Gather(e, 1280, 720, frame);
    }
  }
  const FrameScene& drawn = render ? render->lastFrame() : frame;
  std::size_t triangles = 0;
  for (const DrawItem& item : drawn.items) triangles += item.meshData->indices.size() / 3;
  st.counters["triangles"] = static_cast<double>(triangles);
  st.counters["gl"] = render ? 1 : 0;
  e.SetDevices({});
  state::ResetGameState();
}
BENCHMARK(FieldFromTheFollowCamera)->ArgName("lod")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
}  // namespace pradera
