// The shipped screens at the shapes of real devices (4:3 tablet, 16:9 and 21:9 phones, and a
// portrait window): every
// tappable thing (buttons, and the menu's chick, which answers taps) keeps at least 4 mm from
// every other and lies over nothing else drawn, so a small finger hits what it aims at, and
// nothing hides the menu's ball. The driving and football screens are looked at in each state
// of their buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/scene_view.h"
#include "platform/rendering.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::layout_test {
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
  // The states to look at, one after the other: the buttons pressed to get there, then the
  // hidden things shown and the things hidden (as the game does later: the out-of-fuel image,
  // the Continue button).
  struct State {
    std::vector<const char*> press;
    std::vector<const char*> show, hide;
  };
  std::vector<State> states = {{{}, {}, {}}};
};

bool Inside(const ScreenRect& in, const ScreenRect& out) {
  return in.x >= out.x - 1 && in.y >= out.y - 1 && in.x + in.w <= out.x + out.w + 1 && in.y + in.h <= out.y + out.h + 1;
}

TEST(Layout, TappablesKeepFourMillimetresApartAtEveryAspect) {
  const Screen screens[] = {
      {"menu", {"Personaje"}, {"Bola"}},
      {"GameOver", {}, {}},
      {"animals", {}, {}},
      // The opening's play buttons, a free drive, the pause panel over it, then the drive with
      // everything it may show at once.
      {"driving", {}, {}, {{{}, {}, {}}, {{"BotonPlay1"}, {}, {}}, {{"MostrarPanel"}, {}, {}}, {{"Reiniciar"}, {"imagenNoFuel", "imagenFuel"}, {}},
                           {{}, {"ReiniciarPartido"}, {"Home"}}}},  // a bonus level's Continue takes the home button's place
      {"football", {}, {}, {{{}, {}, {}}}},
  };
  const int shapes[][2] = {{960, 720}, {1024, 768}, {1280, 720}, {1680, 720}, {720, 1280}};
  for (const Screen& s : screens) {
    testing::TestEngine t(testing::ShippedContent());
    t->Boot(std::string(s.scene));
    t.Frames(90);  // the game-over and play buttons come in after a moment
    for (const Screen::State& state : s.states) {
      for (const char* name : state.press) {
        t->input().presses.push_back(name);
        t.Frames(2);
      }
      for (const char* name : state.show) testing::AnyObject(t.engine(), name).SetActive(true);
      for (const char* name : state.hide) testing::AnyObject(t.engine(), name).SetActive(false);
      const std::string where = std::string(s.scene) + (state.press.empty() ? "" : " after " + std::string(state.press.back()));
      for (const auto& shape : shapes) {
        SCOPED_TRACE(where + " at " + std::to_string(shape[0]) + "x" + std::to_string(shape[1]));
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
        // Nothing else drawn (panels, icons, numbers) lies under a button, but for what the
        // button draws itself and what lies beneath a backdrop that fills the screen.
        std::size_t first = 0;
        for (std::size_t i = 0; i < f.ui.size(); ++i)
          if (Inside(screen, f.ui[i].rect)) first = i + 1;
        for (std::size_t i = first; i < f.ui.size(); ++i) {
          const UiDraw& d = f.ui[i];
          for (const Target& b : targets) {
            if (Inside(d.rect, b.rect)) continue;
            EXPECT_GE(Gap(d.rect, b.rect), 0) << b.name << " lies over a drawn " << (d.text.empty() ? "image" : "label " + d.text)
                                              << " at " << d.rect.x / mm << "," << d.rect.y / mm << " mm";
          }
        }
        for (const char* name : s.keepClear) {
          Target clear = world(name);
          for (const Target& b : targets)
            EXPECT_GE(Gap(clear.rect, b.rect), 0) << b.name << " covers " << name;
        }
      }
    }
  }
}

// The part of the screen the interface draws over, sampled every 4 pixels; round plates count as
// the circles they are.
float Covered(const FrameScene& f) {
  int covered = 0, all = 0;
  for (int y = 2; y < f.height; y += 4)
    for (int x = 2; x < f.width; x += 4) {
      ++all;
      for (const UiDraw& d : f.ui) {
        const ScreenRect& r = d.clip;
        if (!r.Contains(static_cast<float>(x), static_cast<float>(y))) continue;
        if (d.kind == UiDraw::Kind::Panel && d.roundness >= 1) {
          const float dx = (x - (r.x + r.w / 2)) / (r.w / 2), dy = (y - (r.y + r.h / 2)) / (r.h / 2);
          if (dx * dx + dy * dy > 1) continue;
        }
        ++covered;
        break;
      }
    }
  return static_cast<float>(covered) / static_cast<float>(all);
}

// The drive itself stays clear: counts, fuel, level star and buttons together cover under a fifth
// of the screen at every shape.
TEST(Layout, TheDrivingInterfaceCoversUnderAFifthOfTheScreen) {
  testing::TestEngine t(testing::ShippedContent());
  t->Boot(std::string("driving"));
  t.Frames(90);
  t->input().presses.push_back("BotonPlay1");
  t.Frames(2);
  const int shapes[][2] = {{1024, 768}, {1280, 720}, {1680, 720}, {720, 1280}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape[0]) + "x" + std::to_string(shape[1]));
    SceneView view;
    FrameScene f;
    view.Gather(t.engine(), shape[0], shape[1], f);
    EXPECT_LT(Covered(f), 0.2f);
  }
}

}  // namespace
}  // namespace pradera::layout_test
