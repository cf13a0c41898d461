// The game's own screenshots of the shipped scenes: each must show more than the sky. Needs GL
// (a display, or Mesa's offscreen EGL); skips where there is none.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/window.h"
#include "support/test_engine.h"

namespace pradera::screenshot_test {
namespace {

bool HaveGl(std::string& why) {
  WindowOptions o;
  o.width = 64, o.height = 64, o.hidden = true, o.vsync = false;
  return GlWindow::Create(o, why) != nullptr;
}

struct Shot {
  const char* scene;
  int skyR, skyG, skyB;  // the scene's sky
};

TEST(Screenshot, ShippedScenesDrawMoreThanTheSky) {
  std::string why;
  if (!HaveGl(why)) GTEST_SKIP() << "no GL here: " << why;
  const Shot shots[] = {{"menu", 153, 212, 255}, {"cargar", 255, 230, 153}, {"GameOver", 179, 230, 153}};
  const testing::TempContent tmp(std::map<std::string, std::string>{});  // a folder of its own: other checkouts may run this too
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.scene);
    const auto png = std::filesystem::path(tmp.dir()) / ("shot-" + std::string(s.scene) + ".png");
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + PRADERA_BINARY + "' --mute --frames 20 --scene " +
                            s.scene + " --screenshot '" + png.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    long other = 0, opaque = 0;
    for (long i = 0; i < static_cast<long>(w) * h; ++i) {
      const unsigned char* p = px + i * 4;
      other += std::abs(p[0] - s.skyR) + std::abs(p[1] - s.skyG) + std::abs(p[2] - s.skyB) > 40;
      opaque += p[3] == 255;
    }
    stbi_image_free(px);
    std::filesystem::remove(png);
    EXPECT_GT(other, static_cast<long>(w) * h / 5) << "mostly sky: the scene did not draw";
    EXPECT_EQ(opaque, static_cast<long>(w) * h);
  }
}

// The driving field opens (its first level tints the sky grey, which leaves it) under the field's
// own light blue.
TEST(Screenshot, DrivingSkyAtTheFirstLevelIsTheFieldSky) {
  std::string why;
  if (!HaveGl(why)) GTEST_SKIP() << "no GL here: " << why;
  const testing::TempContent tmp(std::map<std::string, std::string>{});
  const auto png = std::filesystem::path(tmp.dir()) / "shot-driving.png";
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + PRADERA_BINARY +
                          "' --mute --ads none --frames 20 --scene driving --screenshot '" + png.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  // The top row between the corner buttons: the sky, #9fd8ff.
  int far = 0;
  for (int x = w / 4; x < w * 3 / 4; ++x) {
    const unsigned char* p = px + x * 3;
    far += std::abs(p[0] - 159) + std::abs(p[1] - 216) + std::abs(p[2] - 255) > 12;
  }
  stbi_image_free(px);
  EXPECT_EQ(far, 0) << "the sky is not the field's light blue";
}

}  // namespace
}  // namespace pradera::screenshot_test
