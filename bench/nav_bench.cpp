// Navmesh build of the 500 x 500 driving field with obstacles (whole, and in the steps a frame
// runs), and crowd updates with 2 and
// 50 agents re-aimed at a moving target every frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/nav/crowd.h"
#include "engine/nav/navmesh_build.h"
#include "nav_field.h"

namespace pradera::nav {
namespace {

void BM_NavMeshBuildDrivingField(benchmark::State& state) {
  NavInput in = DrivingField();
  for (auto _ : state) benchmark::DoNotOptimize(BuildNavMesh(in));
}
BENCHMARK(BM_NavMeshBuildDrivingField)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same build in steps, as the page runs it across frames: the longest step is the most a
// frame can stall for it.
void BM_NavMeshBuildStepsDrivingField(benchmark::State& state) {
  NavInput in = DrivingField();
  double longest = 0;
  int steps = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    NavMeshBuild build(in);
    auto t1 = std::chrono::steady_clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(t1 - t0).count());
    for (steps = 1; !build.Step(); ++steps) {
      auto t2 = std::chrono::steady_clock::now();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(t2 - t1).count());
      t1 = t2;
    }
    longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count());
    benchmark::DoNotOptimize(build.Take());
  }
  state.counters["steps"] = steps + 1;
  state.counters["longest_step_ms"] = longest;
}
BENCHMARK(BM_NavMeshBuildStepsDrivingField)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CrowdUpdate(benchmark::State& state) {
  static NavMeshPtr mesh = BuildNavMesh(DrivingField());
  Crowd crowd(*mesh);
  int n = static_cast<int>(state.range(0));
  std::vector<int> agents;
  for (int i = 0; i < n; ++i) {
    float a = i * 6.283f / n;
    AgentSettings s;
    s.speed = 5;
    s.stoppingDistance = 1;
    if (auto id = crowd.Add({std::cos(a) * 150, 0, std::sin(a) * 150}, s)) agents.push_back(*id);
  }
  int frame = 0;
  for (auto _ : state) {
    float t = frame / 60.0f;
    Vec3 target(std::cos(t * 0.2f) * 60, 0, std::sin(t * 0.2f) * 60);  // a vehicle driving round
    for (int a : agents) crowd.SetTarget(a, target);
    crowd.Update(1.0f / 60);
    ++frame;
  }
  state.counters["agents"] = static_cast<double>(agents.size());
}
BENCHMARK(BM_CrowdUpdate)->Arg(2)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pradera::nav
