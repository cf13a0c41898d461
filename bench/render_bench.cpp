// Costs of the window side: whole frames of the shipped scenes drawn by the GL renderer at
// 1280x720 (run under Xvfb, or offscreen, with LP_NUM_THREADS=2 for the 2-core figure), the
// CPU gathering of a frame, and the load-time work of synthesising clips and rasterising icons.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/core/icon_def.h"
#include "engine/ads/no_ads.h"
#include "engine/nav/recast_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/icon.h"
#include "platform/ui.h"
#include "register_all.h"
#include "state/game_state.h"

namespace pradera {
namespace {

struct Game {
  ClassRegistry classes;
  NoAdKit ads;
  std::unique_ptr<Engine> engine;
  explicit Game(const char* scene, std::string content = PRADERA_SOURCE_CONTENT) {
    state::ResetGameState();
    RegisterAllComponents(classes);
    EngineConfig config;
    config.contentDir = content;
    engine = std::make_unique<Engine>(config, classes, ads);
    engine->Boot(std::string(scene));
  }
  ~Game() {
    engine.reset();
    state::ResetGameState();
  }
};

// A content folder whose only scene is a camera over nothing: the fixed part of a frame's cost
// (clear, UI pass setup, swap), to set beside the floor below.
std::string EmptyContent() {
  auto dir = std::filesystem::temp_directory_path() / "pradera-bench-empty";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "build.json") << R"({"scenes": ["empty"]})";
  std::ofstream(dir / "scenes/empty.json") << R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})";
  return dir.string();
}

// A window without vsync and its renderer, at two llvmpipe threads; unset (the benchmark
// skipped) where there is no GL.
struct BenchWindow {
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<GlRenderDevice> render;

  explicit BenchWindow(benchmark::State& st) {
    setenv("LP_NUM_THREADS", "2", 0);
    std::string error;
    WindowOptions o;
    o.vsync = false;
    window = GlWindow::Create(o, error);
    if (!window) {
      st.SkipWithError(("no GL: " + error).c_str());
      return;
    }
    render = std::make_unique<GlRenderDevice>(*window);
    if (!render->Init(PRADERA_SOURCE_CONTENT, error)) {
      st.SkipWithError(error.c_str());
      render.reset();
    }
  }
  explicit operator bool() const { return render != nullptr; }
};

// CPU time of the whole process, the rasteriser's threads included.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

// Times whole frames, drawn and presented, and counts the triangles of the last one. The CPU
// time a frame takes over all threads reads steadier than the wall time on a busy machine.
void TimeFrames(benchmark::State& st, Engine& engine, BenchWindow& w) {
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : st) {
    engine.Tick(1.0f / 60);
    w.window->gl().Finish();
    w.render->Present();
  }
  std::size_t triangles = 0;
  for (const DrawItem& item : w.render->lastFrame().items) triangles += item.meshData->indices.size() / 3;
  st.counters["fps"] = benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
  st.counters["triangles"] = static_cast<double>(triangles);
  st.counters["cpu_ms"] = (ProcessCpuSeconds() - cpuBefore) * 1e3 / static_cast<double>(std::max<std::int64_t>(st.iterations(), 1));
  engine.SetDevices({});
}

// The floor of a frame on this machine: the window cleared and presented, nothing drawn. The
// scenes' frames read in units of it hold from one machine to the next.
void Floor(benchmark::State& st) {
  BenchWindow w(st);
  if (!w) return;
  const GlApi& gl = w.window->gl();
  for (auto _ : st) {
    gl.ClearColor(0.5f, 0.7f, 0.9f, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Finish();
    w.window->Swap();
  }
  st.counters["fps"] = benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// `taps` taps on the parade's tap box first (36: the cow arrives, 44: the tractor).
void Frames(benchmark::State& st, const char* scene, int taps = 0) {
  BenchWindow w(st);
  if (!w) return;
  GlRenderDevice& render = *w.render;
  Game game(scene, std::string(scene) == "empty" ? EmptyContent() : std::string(PRADERA_SOURCE_CONTENT));
  Devices d;
  d.render = &render;
  game.engine->SetDevices(d);
  for (int i = 0; i < 10; ++i) game.engine->Tick(1.0f / 60), render.Present();
  for (int tap = 0; tap < taps; ++tap) {
    game.engine->DispatchTap(game.engine->Find("Animar").id());
    for (int i = 0; i < (tap == 0 ? 70 : 15); ++i) game.engine->Tick(1.0f / 60), render.Present();
  }
  TimeFrames(st, *game.engine, w);
}
BENCHMARK_CAPTURE(Frames, empty, "empty")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK_CAPTURE(Frames, menu, "menu")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK_CAPTURE(Frames, GameOver, "GameOver")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK_CAPTURE(Frames, cargar, "cargar")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK_CAPTURE(Frames, football, "football")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK_CAPTURE(Frames, animals, "animals")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK_CAPTURE(Frames, goat_page, "animals", 29)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK_CAPTURE(Frames, cow_page, "animals", 37)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK_CAPTURE(Frames, tractor_page, "animals", 45)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void GatherMenu(benchmark::State& st) {
  Game game("menu");
  game.engine->Tick(1.0f / 60);
  SceneView view;
  FrameScene frame;
  for (auto _ : st) {
    view.Gather(*game.engine, 1280, 720, frame);
    benchmark::DoNotOptimize(frame.items.data());
  }
  st.counters["items"] = static_cast<double>(frame.items.size());
}
BENCHMARK(GatherMenu)->Unit(benchmark::kMicrosecond);

void SynthesizeTune(benchmark::State& st) {
  SoundDef def;
  SoundVoice tune;
  tune.wave = Wave::Triangle;
  for (int i = 0; i < 32; ++i) tune.notes.push_back({i % 4 == 3 ? 0.0f : 262.0f * (1 + (i % 5) / 8.0f), 0.25f});
  SoundVoice bass;
  bass.wave = Wave::Square;
  bass.notes = {{131, 8}};
  def.voices = {tune, bass};
  for (auto _ : st) benchmark::DoNotOptimize(Synthesize(def, 44100).data());
  st.counters["clip_s"] = def.Length();
}
BENCHMARK(SynthesizeTune)->Unit(benchmark::kMillisecond);

void RasterizeMenuIcon(benchmark::State& st) {
  IconDef icon = ParseIcon(nlohmann::json::parse(R"({"shapes": [
      {"polygon": [[8,70],[30,60],[44,40],[50,18],[70,10],[92,16],[94,30],[78,34],[80,40],[66,42],[62,56],[72,62],
                   [66,66],[58,62],[56,74],[62,92],[52,92],[46,76],[36,80],[38,94],[28,94],[26,80],[18,76]],
       "fill": "#5cbf4a", "stroke": "#2b2b2b", "width": 4},
      {"circle": [72, 20, 4], "fill": "#2b2b2b"}]})"), "trex.json");
  for (auto _ : st) benchmark::DoNotOptimize(RasterizeIcon(icon, 128, 128).data());
}
BENCHMARK(RasterizeMenuIcon)->Unit(benchmark::kMillisecond);

// The driving scene while driving: a free drive with the tractor held on "forward" and turning,
// with the physics and navigation devices, as a child plays it.
void DrivingFrames(benchmark::State& st) {
  BenchWindow w(st);
  if (!w) return;
  GlRenderDevice& render = *w.render;
  BulletPhysics physics;
  RecastNavigation navigation;
  Game game("driving");
  Devices d;
  d.render = &render;
  d.physics = &physics;
  d.navigation = &navigation;
  game.engine->SetDevices(d);
  navigation.WaitForNavMesh(*game.engine);
  for (int i = 0; i < 90; ++i) game.engine->Tick(1.0f / 60), render.Present();
  game.engine->Find("BotonPlay1").Get<Button>().Click();
  game.engine->input().controls.insert("forward");
  game.engine->input().controls.insert("left");
  for (int i = 0; i < 60; ++i) game.engine->Tick(1.0f / 60), render.Present();
  TimeFrames(st, *game.engine, w);
}
BENCHMARK(DrivingFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
}  // namespace pradera
