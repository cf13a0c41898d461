#include "engine/render/ui_cover.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pradera::ui_cover_test {
namespace {

constexpr int kSize = 64;

// A kSize square picture, opaque where `inside(x, y)` holds (pixel centres, 0..kSize).
template <typename F>
std::vector<std::uint8_t> Picture(F inside) {
  std::vector<std::uint8_t> px(kSize * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) px[(y * kSize + x) * 4 + 3] = inside(x + 0.5f, y + 0.5f) ? 255 : 0;
  return px;
}

float Dist(float x, float y) { return std::hypot(x - kSize / 2.0f, y - kSize / 2.0f); }

TEST(UiCover, OpaqueShareIsTheLargestWhollyOpaqueCentredRectangle) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> px;
    float low, high;
  } cases[] = {
      {"opaque tile", Picture([](float, float) { return true; }), 1, 1},
      {"round button", Picture([](float x, float y) { return Dist(x, y) <= kSize / 2.0f; }), 0.65f, 0.73f},
      {"ring: clear in the middle", Picture([](float x, float y) { return Dist(x, y) > 8; }), 0, 0},
      {"one soft pixel at the edge", Picture([](float x, float y) { return x > 1 || y < 30; }), 0.9f, 0.97f},
      {"nothing opaque", Picture([](float, float) { return false; }), 0, 0},
  };
  for (const Case& c : cases) {
    const float share = OpaqueShare(c.px, kSize, kSize);
    EXPECT_TRUE(share >= c.low && share <= c.high) << c.name << ": " << share;
  }
  EXPECT_EQ(OpaqueShare({}, kSize, kSize), 0) << "a picture too small for its size";
}

UiDraw Panel(ScreenRect r, float alpha = 1) {
  UiDraw d;
  d.rect = d.clip = r;
  d.color = {1, 1, 1, alpha};
  return d;
}

bool Inside(const ScreenRect& in, const ScreenRect& out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

TEST(UiCover, CoversOnlyWhatOpaqueElementsPaint) {
  auto noPicture = [](const UiDraw&, float) { return 0.0f; };
  UiDraw label = Panel({0, 0, 100, 100});
  label.kind = UiDraw::Kind::Label;
  EXPECT_TRUE(CoveredRects({Panel({0, 0, 100, 100}, 0.5f), label}, noPicture).empty()) << "see-through panel, text";

  // A rounded panel: inside its outline, clear of the soft edge, most of its area.
  const ScreenRect bar{10, 20, 200, 40};
  auto rects = CoveredRects({Panel(bar)}, noPicture);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_TRUE(Inside(rects[0], {bar.x + 2, bar.y + 2, bar.w - 4, bar.h - 4}));
  EXPECT_GT(rects[0].w * rects[0].h, 0.6f * bar.w * bar.h);

  // A round button's panel: the covered corners stay inside its circle.
  UiDraw round = Panel({0, 0, 100, 100});
  round.roundness = 1;
  rects = CoveredRects({round}, noPicture);
  ASSERT_EQ(rects.size(), 1u);
  for (float x : {rects[0].x, rects[0].x + rects[0].w})
    for (float y : {rects[0].y, rects[0].y + rects[0].h}) EXPECT_LT(std::hypot(x - 50, y - 50), 50 - 1) << x << "," << y;

  // A fill bar at a quarter covers no more than the quarter it shows.
  UiDraw quarter = Panel(bar);
  quarter.clip.w = bar.w / 4;
  rects = CoveredRects({quarter}, noPicture);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_LE(rects[0].x + rects[0].w, bar.x + bar.w / 4);

  // A picture covers its opaque share, centred; one with none covers nothing.
  UiDraw picture = Panel({0, 0, 100, 100});
  picture.sprite = std::make_shared<SpriteData>();
  rects = CoveredRects({picture}, [](const UiDraw&, float) { return 0.5f; });
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_TRUE(Inside(rects[0], {25, 25, 50, 50}));
  EXPECT_NEAR(rects[0].x + rects[0].w / 2, 50, 1e-3f);
  EXPECT_TRUE(CoveredRects({picture}, noPicture).empty());
}

}  // namespace
}  // namespace pradera::ui_cover_test
