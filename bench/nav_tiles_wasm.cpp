// The navmesh build of the driving field in tiles, as the page runs it between frames, timed in
// WebAssembly: the longest tile is the most one frame can wait for it. Built and run by
// bench/web_nav_figures.sh.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/nav/navmesh_build.h"

int main() {
  using namespace pradera;
  nav::NavInput in;
  std::vector<float> h(129 * 129);
  for (int z = 0; z < 129; ++z)
    for (int x = 0; x < 129; ++x) h[z * 129 + x] = 0.02f * (1 + std::sin(x * 0.1f) * std::cos(z * 0.1f));
  in.AddGrid({-250, 0, -250}, {500, 20, 500}, 129, h);
  for (int i = 0; i < 24; ++i) {
    float a = i * 0.7f;
    in.obstacles.push_back({{std::cos(a) * (40 + 6 * i), 1.5f, std::sin(a) * (40 + 6 * i)}, {3, 2, 1.5f},
                            glm::angleAxis(a, Vec3(0, 1, 0))});
  }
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
