// A GL context taken away and made again (Android may, while the app is in the background): the
// renderer builds its objects again and draws the scene as it did. Needs GL; skips without.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/gl_render_device.h"
#include "engine/render/window.h"
#include "support/test_engine.h"

namespace pradera::context_loss_test {
namespace {

std::vector<unsigned char> Picture(GlRenderDevice& render, const std::string& png) {
  EXPECT_TRUE(render.Screenshot(png));
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
  if (!px) return {};
  std::vector<unsigned char> out(px, px + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(px);
  return out;
}

TEST(ContextLoss, RendererBuildsItsObjectsAgainAndDrawsTheSameScene) {
  WindowOptions o;
  o.width = 320, o.height = 180, o.hidden = true, o.vsync = false;
  std::string error;
  auto window = GlWindow::Create(o, error);
  if (!window) GTEST_SKIP() << "no GL here: " << error;
  GlRenderDevice render(*window);
  ASSERT_TRUE(render.Init(testing::ShippedContent(), error)) << error;
  testing::TestEngine t(testing::ShippedContent());
  t->SetDevices({.render = &render});
  t->Boot(std::string("driving"));
  t.Frames(30);
  const testing::TempContent tmp(std::map<std::string, std::string>{});
  const std::string png = (std::filesystem::path(tmp.dir()) / "shot.png").string();
  const std::vector<unsigned char> before = Picture(render, png);
  ASSERT_FALSE(before.empty());

  ASSERT_TRUE(render.RecoverContext(error)) << error;
  render.Draw(t.engine());  // the same frame again, in the new context
  EXPECT_EQ(Picture(render, png), before);
  t.Frames(30);  // and on: meshes, textures and text made again as they are drawn
  const std::vector<unsigned char> later = Picture(render, png);
  long sky = 0;
  for (std::size_t i = 0; i + 3 < later.size(); i += 4) sky += later[i] == later[0] && later[i + 1] == later[1] && later[i + 2] == later[2];
  EXPECT_LT(sky, static_cast<long>(later.size() / 4) / 2) << "mostly one colour: the scene is not drawn";
}

}  // namespace
}  // namespace pradera::context_loss_test
