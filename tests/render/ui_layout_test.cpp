#include "engine/core/ui_layout.h"

#include <gtest/gtest.h>

namespace pradera::ui_layout_test {
namespace {

ScreenRect At(Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size, const ScreenRect& parent, float mm) {
  UiRect r;
  r.anchor = anchor, r.pivot = pivot, r.offset = offset, r.size = size;
  return Place(r, parent, mm);
}

struct Screen {
  const char* name;
  int w, h;
};

// A tablet, a desktop window, a tall phone held sideways and a portrait window.
const Screen kScreens[] = {{"4:3", 1024, 768}, {"16:9", 1280, 720}, {"21:9", 2520, 1080}, {"portrait", 720, 1280}};

TEST(UiLayout, ButtonsKeepTheirMillimetreSizeAndCornerAcrossAspectRatios) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    const float mm = PixelsPerMm(s.w, s.h);
    const ScreenRect screen{0, 0, float(s.w), float(s.h)};
    // Every screen offers at least the phone's area, and one of its sides exactly.
    EXPECT_GE(std::min(s.w, s.h) / mm, kReferenceMm - 1e-3f);
    EXPECT_GE(std::max(s.w, s.h) / mm, kReferenceLongMm - 1e-3f);

    // Top-right quit button, 16 mm, 4 mm in from both edges.
    ScreenRect quit = At({1, 1}, {1, 1}, {-4, -4}, {16, 16}, screen, mm);
    EXPECT_FLOAT_EQ(quit.w, 16 * mm);
    EXPECT_FLOAT_EQ(quit.h, quit.w);
    EXPECT_NEAR(s.w - (quit.x + quit.w), 4 * mm, 1e-3f);
    EXPECT_NEAR(s.h - (quit.y + quit.h), 4 * mm, 1e-3f);

    // Centred game button: centred whatever the shape of the screen.
    ScreenRect centre = At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {24, 24}, screen, mm);
    EXPECT_NEAR(centre.x + centre.w / 2, s.w / 2.0f, 1e-3f);
    EXPECT_NEAR(centre.y + centre.h / 2, s.h / 2.0f, 1e-3f);

    // A row of four 22 mm buttons 24 mm apart fits on the narrowest screen, with a margin.
    for (float dx : {-36.0f, 36.0f}) {
      ScreenRect b = At({0.5f, 0.5f}, {0.5f, 0.5f}, {dx, 0}, {22, 22}, screen, mm);
      EXPECT_GE(b.x, 5 * mm);
      EXPECT_LE(b.x + b.w, s.w - 5 * mm);
    }
  }
}

TEST(UiLayout, ChildrenPlaceInsideTheirParentAndZeroSizeFills) {
  const float mm = PixelsPerMm(1280, 720);
  const ScreenRect screen{0, 0, 1280, 720};
  ScreenRect panel = At({0, 0}, {0, 0}, {10, 10}, {40, 30}, screen, mm);
  ScreenRect child = At({1, 0}, {1, 0}, {0, 0}, {10, 10}, panel, mm);
  EXPECT_FLOAT_EQ(child.x + child.w, panel.x + panel.w);
  EXPECT_FLOAT_EQ(child.y, panel.y);

  ScreenRect background = At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, screen, mm);
  EXPECT_FLOAT_EQ(background.w, 1280);
  EXPECT_FLOAT_EQ(background.h, 720);
  EXPECT_FLOAT_EQ(background.x, 0);
  EXPECT_TRUE(background.Contains(640, 360));
  EXPECT_FALSE(child.Contains(0, 0));
}

}  // namespace
}  // namespace pradera::ui_layout_test
