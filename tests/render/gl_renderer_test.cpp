// Draws small frames offscreen (a hidden window) and reads them back. Skips where the machine
// has no display and no GL.
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_render_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>

#include "engine/core/icon_def.h"
#include "engine/core/primitives.h"
#include "engine/render/scene_view.h"
#include "engine/core/texture_def.h"
#include "platform/terrain.h"
#include "support/test_engine.h"
#include "engine/render/window.h"

namespace pradera::gl_renderer_test {
namespace {

constexpr int kW = 160, kH = 120;

// Gives each test a hidden window, a renderer and a frame with a camera but nothing to draw. A
// test adds items, interface or terrain to frame_, calls Draw, then reads pixels back. Where no
// window can be made, SetUp skips the test and the renderer stays null.
class GlFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    WindowOptions o;
    o.width = kW, o.height = kH, o.hidden = true, o.vsync = false;
    window_ = GlWindow::Create(o, error);
    if (!window_) GTEST_SKIP() << "no GL here: " << error;
    renderer_ = std::make_unique<GlRenderer>(window_->gl(), window_->shaderPrefix());
    ASSERT_TRUE(renderer_->Init(testing::ShippedContent() + "/" + GlRenderDevice::kFontFile, error)) << error;
    ASSERT_TRUE(renderer_->CompileAllPrograms(error)) << error;  // built lazily in the game
    // Asks for the real size in pixels, which need not be the window size asked for. Tests on
    // pixels read it from frame_.
    window_->DrawableSize(frame_.width, frame_.height);
    // As bytes this is 51, 102, 204, the values the tests look for as sky. Fog is off so that
    // distance does not change any colour.
    frame_.sky = {0.2f, 0.4f, 0.8f, 1};
    frame_.fogDensity = 0;
    frame_.hasCamera = true;
    frame_.view = ViewMatrix(Vec3(0, 0, -3), Quat(1, 0, 0, 0));  // looking along +z at the origin
    // The cast keeps the division from being one of integers, where 160 / 120 would give 1.
    frame_.projection = glm::perspective(glm::radians(60.0f), float(frame_.width) / frame_.height, 0.1f, 100.0f);
    frame_.cameraPosition = {0, 0, -3};
  }
  void TearDown() override {
    // The renderer goes first: it was built on the window's GL and needs that context to release
    // its objects.
    renderer_.reset();
    window_.reset();
  }
  // Each call makes a mesh of its own, which the upload counts rely on. `mesh` owns the data and
  // `meshData` points into it, so both must be set together.
  DrawItem Box(SurfaceLook look) {
    DrawItem d;
    d.mesh = std::make_shared<MeshData>(MakePrimitive("box"));
    d.meshData = d.mesh.get();
    d.look = look;
    return d;
  }
  // Pixel at (x, y) from the bottom left, in 0..1 of the frame.
  std::array<int, 4> At(float x, float y) {
    // Reads the frame as the last Draw left it. Rows come top first, so y is turned over: 0.98 of
    // a frame 120 high lands in row 2.
    auto px = renderer_->ReadPixels(frame_.width, frame_.height);
    int ix = static_cast<int>(x * (frame_.width - 1)), iy = static_cast<int>((1 - y) * (frame_.height - 1));
    const std::uint8_t* p = &px[(static_cast<std::size_t>(iy) * frame_.width + ix) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  FrameScene frame_;
};

TEST_F(GlFrame, UnlitShowsItsColourExactlyAndLitIsShaded) {
  SurfaceLook unlit;
  unlit.shading = Shading::Unlit;
  unlit.color = {1, 0, 0, 1};
  frame_.items.push_back(Box(unlit));
  renderer_->Draw(frame_);
  EXPECT_EQ(At(0.5f, 0.5f), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(At(0.02f, 0.98f), (std::array<int, 4>{51, 102, 204, 255}));  // sky

  SurfaceLook lit;
  lit.color = {1, 0, 0, 1};
  frame_.items[0] = Box(lit);
  // The direction points from the surface to the light: the face towards the camera looks along
  // -z, and so does this.
  frame_.lightDirection = {0, 0, -1};  // straight at the face we see
  frame_.ambient = frame_.groundAmbient = {0, 0, 0, 1};
  // With no ambient this is the only light, so full red comes out at 0.5 * 255, about 128.
  frame_.lightColor = {0.5f, 0.5f, 0.5f, 1};
  renderer_->Draw(frame_);
  auto c = At(0.5f, 0.5f);
  EXPECT_NEAR(c[0], 128, 3);
  EXPECT_EQ(c[1], 0);
}

// Across a row through a white box on the sky: flat colour stays exact, and each outline gets
// one pixel blended halfway towards the other side (a strong edge; no further).
TEST_F(GlFrame, OutlinesAreSmoothedAndFlatColourIsLeftAsItIs) {
  SurfaceLook unlit;
  unlit.shading = Shading::Unlit;
  frame_.items.push_back(Box(unlit));
  renderer_->Draw(frame_);
  auto px = renderer_->ReadPixels(frame_.width, frame_.height);
  const int y = frame_.height / 2;
  std::vector<int> blended;
  for (int x = 0; x < frame_.width; ++x) {
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * frame_.width + x) * 4];
    // The look's colour was left at its default, which draws white. Any other pixel is a blend,
    // halfway between sky and white: (51 + 255) / 2 = 153 for red, and likewise 178 and 229.
    const bool sky = p[0] == 51 && p[1] == 102 && p[2] == 204, white = p[0] == 255 && p[1] == 255 && p[2] == 255;
    if (sky || white) continue;
    blended.push_back(x);
    EXPECT_NEAR(p[0], 153, 2) << "x " << x;
    EXPECT_NEAR(p[1], 178, 2) << "x " << x;
    EXPECT_NEAR(p[2], 229, 2) << "x " << x;
  }
  ASSERT_EQ(blended.size(), 2u) << "one blended pixel at each outline";
  // Without this, two blended pixels side by side at one outline would pass the count above.
  EXPECT_GT(blended[1] - blended[0], frame_.width / 8) << "the two outlines of the box";
}

// The world is left undrawn under opaque buttons only: around a round one it still shows.
TEST_F(GlFrame, WorldShowsAroundARoundButton) {
  SurfaceLook unlit;
  unlit.shading = Shading::Unlit;
  unlit.color = {1, 0, 0, 1};
  frame_.items.push_back(Box(unlit));
  // Only x and y grow. A box stretched along z as well could reach past the camera at z = -3.
  frame_.items[0].model = glm::scale(glm::mat4(1), Vec3(10, 10, 1));  // fills the view
  auto sprite = std::make_shared<SpriteData>();
  sprite->definition = std::make_shared<IconDef>(ParseIcon(
      nlohmann::json::parse(R"({"view": [100, 100], "shapes": [{"circle": [50, 50, 50], "fill": "#00ff00"}]})"), "round.json"));
  UiDraw button;
  button.kind = UiDraw::Kind::Icon;
  button.sprite = sprite;
  // The circle fills the icon's view, so here it has its centre at (80, 60) and a radius of 40.
  // The point (43, 23) is 37 off both ways, about 52 from the centre: inside the rectangle but
  // outside the circle.
  button.rect = button.clip = {40, 20, 80, 80};
  button.color = {1, 1, 1, 1};
  frame_.ui.push_back(button);
  for (int frame = 0; frame < 2; ++frame) {  // the second with the button's picture made
    renderer_->Draw(frame_);
    auto px = renderer_->ReadPixels(frame_.width, frame_.height);
    auto at = [&](int x, int y) {  // from the bottom left
      const std::uint8_t* p = &px[(static_cast<std::size_t>(frame_.height - 1 - y) * frame_.width + x) * 4];
      return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(80, 60), (std::array<int, 3>{0, 255, 0})) << "the button";
    for (auto [x, y] : {std::pair{43, 23}, {116, 23}, {43, 96}, {116, 96}, {20, 60}})
      EXPECT_EQ(at(x, y), (std::array<int, 3>{255, 0, 0})) << "the world at " << x << "," << y;
  }
}

TEST_F(GlFrame, UiPanelsAndLabelsDrawOverTheScene) {
  UiDraw panel;
  panel.kind = UiDraw::Kind::Panel;
  panel.rect = {0, 0, kW / 2.0f, static_cast<float>(kH)};
  panel.clip = panel.rect;
  panel.color = {0, 1, 0, 1};
  frame_.ui.push_back(panel);
  UiDraw label;
  label.kind = UiDraw::Kind::Label;
  label.rect = {kW / 2.0f, 0, kW / 2.0f, static_cast<float>(kH)};
  label.color = {1, 1, 1, 1};
  label.text = "88";
  label.textPx = kH * 0.8f;
  frame_.ui.push_back(label);
  renderer_->Draw(frame_);
  EXPECT_EQ(At(0.25f, 0.5f)[1], 255);
  auto px = renderer_->ReadPixels(frame_.width, frame_.height);
  int white = 0;
  // Counts pixels over the whole frame, as where the strokes fall depends on the font. Neither sky
  // nor panel can pass, with red at 51 and 0.
  for (std::size_t i = 0; i < px.size(); i += 4) white += px[i] > 240 && px[i + 1] > 240 && px[i + 2] > 240;
  EXPECT_GT(white, 200) << "the label left no white pixels";
  // Every fourth byte from 3 is alpha: blending the interface must leave the frame opaque.
  for (std::size_t i = 3; i < px.size(); i += 4) ASSERT_EQ(px[i], 255);
}

TEST_F(GlFrame, FillBarShowsOnlyItsLeftPart) {
  UiDraw bar;
  bar.kind = UiDraw::Kind::Panel;
  bar.rect = {0, 0, static_cast<float>(kW), static_cast<float>(kH)};
  // The rectangle covers the frame but the clip keeps only the left quarter, 40 pixels of 160. The
  // two points read below lie at about x = 19 and x = 95.
  bar.clip = {0, 0, kW * 0.25f, static_cast<float>(kH)};
  bar.color = {0, 1, 0, 1};
  bar.roundness = 0;
  frame_.ui.push_back(bar);
  renderer_->Draw(frame_);
  EXPECT_EQ(At(0.12f, 0.5f), (std::array<int, 4>{0, 255, 0, 255}));
  EXPECT_EQ(At(0.6f, 0.5f), (std::array<int, 4>{51, 102, 204, 255}));
}

TEST_F(GlFrame, EditedVerticesAreDrawnWhereCodePutThem) {
  SurfaceLook unlit;
  unlit.shading = Shading::Unlit;
  unlit.color = {1, 0, 0, 1};
  auto mesh = std::make_shared<MeshData>(MakePrimitive("box"));
  DrawItem d;
  d.mesh = mesh;
  d.meshData = mesh.get();
  d.look = unlit;
  frame_.items.push_back(d);
  renderer_->Draw(frame_);
  ASSERT_EQ(At(0.5f, 0.5f)[0], 255);
  // At the box's distance of 3 the view reaches about 1.7 above its centre, so 3 is enough to
  // clear it. The mesh is edited in place and the item still points to it, so the renderer has to
  // notice the change itself.
  for (Vec3& v : mesh->vertices) v.y += 3;  // lifted out of view, as a dent moves vertices
  mesh->RecalculateBounds();
  renderer_->Draw(frame_);
  EXPECT_EQ(At(0.5f, 0.5f)[0], 51) << "the sky shows where the box was";
}

TEST_F(GlFrame, OnlyEditedMeshesAreUploadedAgain) {
  frame_.items = {Box({}), Box({}), Box({})};
  renderer_->Draw(frame_);
  const auto first = renderer_->meshUploads();
  EXPECT_EQ(first, 3u);
  renderer_->Draw(frame_);
  EXPECT_EQ(renderer_->meshUploads(), first) << "nothing changed";
  // The item holds its mesh as const, but Box created it as a plain MeshData, so writing to it is
  // allowed.
  auto& dented = const_cast<MeshData&>(*frame_.items[1].mesh);
  dented.vertices[0].z -= 0.1f;
  dented.RecalculateBounds();
  // Drawn twice after one edit: the first draw uploads the mesh and the second must not, which
  // makes 4 uploads in all.
  renderer_->Draw(frame_);
  renderer_->Draw(frame_);
  EXPECT_EQ(renderer_->meshUploads(), first + 1);
}

TEST_F(GlFrame, TerrainBlendsItsLayersByTheWeightMap) {
  auto layer = [](Color c) {
    auto def = std::make_shared<TextureDef>();
    def->size = 4;
    def->color = c;
    auto data = std::make_shared<TextureData>();
    data->definition = def;
    return Texture(data);
  };
  Terrain terrain;
  // Two samples a side make the 4 heights below, all flat. One weight cell with two layers takes
  // two weights, one for each layer.
  terrain.resolution = 2;
  terrain.alphamapResolution = 1;
  terrain.size = {10, 1, 10};
  terrain.layers = {layer({1, 0, 0, 1}), layer({0, 0, 1, 1})};
  terrain.heights.assign(4, 0.0f);
  terrain.SetAlphamaps({0, 1});  // all of the second layer
  frame_.view = ViewMatrix(Vec3(0, 5, 0), EulerToQuat({90, 0, 0}));  // looking straight down
  frame_.cameraPosition = {0, 5, 0};
  frame_.lightDirection = {0, 1, 0};
  // A terrain starts at its corner, so half its size of 10 is taken off to centre it under the
  // camera. The frame holds only a pointer, so the terrain must outlive the Draw.
  frame_.terrains.push_back({&terrain, 1, glm::translate(glm::mat4(1), Vec3(-5, 0, -5))});
  renderer_->Draw(frame_);
  auto c = At(0.5f, 0.5f);
  // The red layer has weight 0, so not even a trace of it may show.
  EXPECT_EQ(c[0], 0);
  EXPECT_GT(c[2], 150);
}

}  // namespace
}  // namespace pradera::gl_renderer_test
