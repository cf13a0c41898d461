#pragma once
// The navigation input of the 500 x 500 driving field with obstacles, shared by the native
// navigation benchmarks and the page's tile timing.
#include <cmath>
#include <vector>

#include "engine/nav/navmesh_build.h"

namespace pradera::nav {

inline NavInput DrivingField() {
  NavInput in;
  std::vector<float> h(129 * 129);
  for (int z = 0; z < 129; ++z)
    for (int x = 0; x < 129; ++x) h[z * 129 + x] = 0.02f * (1 + std::sin(x * 0.1f) * std::cos(z * 0.1f));
  in.AddGrid({-250, 0, -250}, {500, 20, 500}, 129, h);
  for (int i = 0; i < 24; ++i) {
    float a = i * 0.7f;
    in.obstacles.push_back({{std::cos(a) * (40 + 6 * i), 1.5f, std::sin(a) * (40 + 6 * i)}, {3, 2, 1.5f},
                            glm::angleAxis(a, Vec3(0, 1, 0))});
  }
  return in;
}

}  // namespace pradera::nav
