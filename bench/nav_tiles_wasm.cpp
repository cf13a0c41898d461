// The navmesh build of the driving field in tiles, as the page runs it between frames, timed in
// WebAssembly: the longest tile is the most one frame can wait for it. Built and run by
// bench/web_nav_figures.sh.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/nav/navmesh_build.h"
#include "nav_field.h"

int main() {
  using namespace pradera;
  const nav::NavInput in = nav::DrivingField();
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  for (int run = 0; run < 5; ++run) {
    const auto start = Clock::now();
    auto last = start;
    nav::NavMeshBuild build(in);
    double longest = ms(last, Clock::now());
    int steps = 1;
    for (bool done = false; !done; ++steps) {
      last = Clock::now();
      done = build.Step();
      longest = std::max(longest, ms(last, Clock::now()));
    }
    std::printf("wasm navmesh: %d steps, longest %.1f ms, whole %.0f ms\n", steps, longest, ms(start, Clock::now()));
  }
}
