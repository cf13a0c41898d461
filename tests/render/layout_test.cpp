// The shipped screens at the shapes of real devices (4:3 tablet, 16:9 and 21:9 phones): every
// tappable thing (buttons, and the menu's chick, which answers taps) keeps at least 4 mm from
// every other, so a small finger hits what it aims at, and nothing hides the menu's ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/scene_view.h"
#include "platform/rendering.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera {
namespace {

struct Target {
  std::string name;
  ScreenRect rect;
};

// Pixels between two rectangles along the axis where they are furthest apart; negative when they overlap.
float Gap(const ScreenRect& a, const ScreenRect& b) {
  const float dx = std::max(a.x - (b.x + b.w), b.x - (a.x + a.w));
  const float dy = std::max(a.y - (b.y + b.h), b.y - (a.y + a.h));
  return std::max(dx, dy);
}

// The screen rectangle of the meshes of `o` and its descendants, seen by the frame's camera.
void Project(const GameObject& o, const FrameScene& f, ScreenRect& box, bool& any) {
  if (!o.activeSelf()) return;
  if (auto* filter = o.TryGet<MeshFilter>(); filter && filter->sharedMesh.IsSet()) {
    const MeshData& m = filter->sharedMesh.get();
    for (int c = 0; c < 8; ++c) {
      Vec3 corner(c & 1 ? m.boundsMax.x : m.boundsMin.x, c & 2 ? m.boundsMax.y : m.boundsMin.y,
                  c & 4 ? m.boundsMax.z : m.boundsMin.z);
      glm::vec4 clip = f.projection * f.view * glm::vec4(o.transform().TransformPoint(corner), 1);
      float x = (clip.x / clip.w * 0.5f + 0.5f) * f.width, y = (clip.y / clip.w * 0.5f + 0.5f) * f.height;
      if (!any) box = {x, y, 0, 0};
      const float x1 = std::max(box.x + box.w, x), y1 = std::max(box.y + box.h, y);
      box.x = std::min(box.x, x), box.y = std::min(box.y, y);
      box.w = x1 - box.x, box.h = y1 - box.y;
      any = true;
    }
  }
  for (int i = 0; i < o.transform().childCount(); ++i) Project(o.transform().GetChild(i), f, box, any);
}

struct Screen {
  const char* scene;
  std::vector<const char*> tappable3d;  // world objects that answer taps
  std::vector<const char*> keepClear;   // world objects no button may cover
};

TEST(Layout, TappablesKeepFourMillimetresApartAtEveryAspect) {
  const Screen screens[] = {{"menu", {"Personaje"}, {"Bola"}}, {"GameOver", {}, {}}, {"animals", {}, {}}};
  const int shapes[][2] = {{960, 720}, {1280, 720}, {1680, 720}};
  for (const Screen& s : screens) {
    testing::TestEngine t(testing::ShippedContent());
    t->Boot(std::string(s.scene));
    t.Frames(90);  // the game-over buttons come in after a moment
    for (const auto& shape : shapes) {
      SCOPED_TRACE(std::string(s.scene) + " at " + std::to_string(shape[0]) + "x" + std::to_string(shape[1]));
      SceneView view;
      FrameScene f;
      view.Gather(t.engine(), shape[0], shape[1], f);
      const float mm = PixelsPerMm(shape[0], shape[1]);
      std::vector<Target> targets;
      for (const auto& b : view.buttons()) targets.push_back({t->Resolve(b.object)->name, b.rect});
      auto world = [&](const char* name) {
        ScreenRect box;
        bool any = false;
        Project(testing::AnyObject(t.engine(), name), f, box, any);
        EXPECT_TRUE(any) << name << " shows no mesh";
        return Target{name, box};
      };
      for (const char* name : s.tappable3d) targets.push_back(world(name));
      ASSERT_FALSE(targets.empty());
      const ScreenRect screen{0, 0, static_cast<float>(shape[0]), static_cast<float>(shape[1])};
      for (std::size_t i = 0; i < targets.size(); ++i) {
        const ScreenRect& r = targets[i].rect;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= screen.w && r.y + r.h <= screen.h) << targets[i].name << " leaves the screen";
        for (std::size_t j = i + 1; j < targets.size(); ++j)
          EXPECT_GE(Gap(r, targets[j].rect), 4 * mm - 0.5f)
              << targets[i].name << " and " << targets[j].name << " are " << Gap(r, targets[j].rect) / mm << " mm apart";
      }
      for (const char* name : s.keepClear) {
        Target clear = world(name);
        for (const Target& b : targets)
          EXPECT_GE(Gap(clear.rect, b.rect), 0) << b.name << " covers " << name;
      }
    }
  }
}

}  // namespace
}  // namespace pradera
