// Taps in a window pick with the window's own shape: an object near the edge of a 4:3 or a
// 21:9 window is hit where it is drawn, not where a 16:9 view would put it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/bullet_physics.h"
#include "engine/render/window.h"
#include "support/test_engine.h"
#include "window_run.h"

namespace pradera::window_picking_test {
namespace {

// Screen x (0..1) of world x at depth 10 before a camera at the origin looking along +z.
float ScreenX(float x, float aspect) { return 0.5f + 0.5f * x / (10 * std::tan(glm::radians(30.0f)) * aspect); }

TEST(WindowPicking, TapsNearTheEdgeHitAt4By3And21By9) {
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                {"scenes/s.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Left", "position": [-7, 0, 10], "components": [{"type": "BoxCollider"}]},
    {"name": "Right", "position": [12.5, 0, 10], "components": [{"type": "BoxCollider"}]}]})"}}};
  struct Case {
    int width, height;
    const char* object;
    float x;
  } cases[] = {{960, 720, "Left", -7}, {1260, 540, "Right", 12.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    std::string why;
    WindowOptions wo;
    wo.width = c.width, wo.height = c.height, wo.hidden = true;
    auto window = GlWindow::Create(wo, why);
    if (!window) GTEST_SKIP() << "no GL here: " << why;
    BulletPhysics physics;
    testing::TestEngine t(content.dir());
    t->SetDevices({.physics = &physics});
    t->Boot(0);
    t.Frames(1);
    const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    auto tap = [&] {
      float sx = ScreenX(c.x, aspect);
      t->PointerDown(sx, 0.5f);
      t->PointerUp(sx, 0.5f);
      t.Frames(1);
      return t.Events("tap");
    };
    EXPECT_TRUE(tap().empty()) << "a 16:9 view misses it";
    MatchPickingToWindow(physics, *window);
    auto taps = tap();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0]["object"], c.object);
    t->SetDevices({});
  }
}

}  // namespace
}  // namespace pradera::window_picking_test
