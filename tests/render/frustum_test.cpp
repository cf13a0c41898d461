/*
 * Checks that the frustum taken from a camera's matrix tells which spheres lie wholly outside the
 * view. One table of spheres runs against a single frustum, and a sphere that only partly reaches
 * in must not count as outside.
 */
#include "engine/render/frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace pradera::frustum_test {
namespace {

// A camera at the origin looking down -z, 90 degrees across, seeing from 0.5 to 100.
TEST(Frustum, SpheresInsideTouchingAndOutsideEachPlane) {
  const glm::mat4 viewProj = glm::perspective(glm::radians(90.0f), 1.0f, 0.5f, 100.0f) *
                             glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
  const Frustum f = FrustumOf(viewProj);
  struct Case {
    const char* what;
    glm::vec3 centre;
    float radius;
    bool outside;
  };
  // At 90 degrees the view is as wide to each side as it is deep, so at z = -10 its left edge is x
  // = -10. A centre at -10.5 is about 0.35 from the slanted plane, within its radius of 1.
  const Case cases[] = {
      {"ahead", {0, 0, -10}, 1, false},
      {"behind", {0, 0, 10}, 1, true},
      {"behind but reaching past the near plane", {0, 0, 1}, 2, false},
      {"beyond the far plane", {0, 0, -110}, 5, true},
      {"straddling the far plane", {0, 0, -102}, 5, false},
      {"far to the left", {-30, 0, -10}, 1, true},
      {"over the left edge", {-10.5f, 0, -10}, 1, false},
      {"far above", {0, 30, -10}, 1, true},
      {"far below", {0, -30, -10}, 1, true},
      {"far to the right", {30, 0, -10}, 1, true},
  };
  for (const Case& c : cases) EXPECT_EQ(SphereOutside(f, c.centre, c.radius), c.outside) << c.what;
}

}  // namespace
}  // namespace pradera::frustum_test
