// What the renderer is asked to draw: material, sky and camera rules, hierarchy, shadows and
// the UI layout, gathered from a real engine on a small scene.
#include "engine/render/scene_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/rendering.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace pradera::scene_view_test {
namespace {

TEST(MaterialRules, ShaderNameDecidesTheShading) {
  struct Case {
    const char* shader;
    bool texture;
    Shading shading;
    bool highlight, relief;
  };
  const Case cases[] = {
      {"Bumped Specular", false, Shading::Lit, true, false},
      {"Bumped Specular", true, Shading::Lit, true, true},
      {"Unlit", true, Shading::Unlit, false, false},
      {"Diffuse", false, Shading::Lit, false, false},
  };
  for (const Case& c : cases) {
    MaterialData m;
    m.shader = c.shader;
    m.color = {0.2f, 0.4f, 0.6f, 0.5f};
    if (c.texture) m.mainTexture = Texture(std::make_shared<TextureData>());
    SurfaceLook look = LookOf(&m);
    EXPECT_EQ(look.shading, c.shading) << c.shader;
    EXPECT_EQ(look.specular > 0, c.highlight) << c.shader;
    EXPECT_EQ(look.bump > 0, c.relief) << c.shader;
    EXPECT_EQ(look.color, m.color) << c.shader;
    EXPECT_EQ(look.texture != nullptr, c.texture) << c.shader;
  }
  SurfaceLook none = LookOf(nullptr);  // a renderer without a material draws plain white
  EXPECT_EQ(none.shading, Shading::Lit);
  EXPECT_EQ(none.color, (Color{1, 1, 1, 1}));
}

TEST(MaterialRules, SkyIsTheColourTintedThenTheCamera) {
  MaterialData sky;
  sky.color = {0, 0, 1, 1};
  Camera cam;
  cam.background = {1, 0, 0, 1};
  EXPECT_EQ(SkyColor(&sky, &cam), (Color{0, 0, 1, 1}));
  sky.SetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
  EXPECT_EQ(SkyColor(&sky, &cam), (Color{0, 0, 1, 1})) << "grey leaves the sky as it is";
  EXPECT_EQ(SkyColor(nullptr, &cam), (Color{1, 0, 0, 1}));
}

// A level's colour is any red, green and blue from 0 to 1: on the field's light blue every one
// must still read as a soft, bright sky, coloured towards the tint.
TEST(MaterialRules, EveryTintKeepsABrightSoftSky) {
  const Color field{159 / 255.0f, 216 / 255.0f, 1.0f, 1};
  struct Case {
    Color tint;
    int towards;  // the channel that gains most on the sky's own, or -1 for none
  } cases[] = {
      {{0.5f, 0.5f, 0.5f, 1}, -1}, {{1, 0.2f, 0.1f, 1}, 0}, {{0.1f, 1, 0.1f, 1}, 1}, {{0.1f, 0.1f, 1, 1}, 2},
      {{1, 1, 1, 1}, 0},  // red has the most room to grow
  };
  for (const Case& c : cases) {
    const Color sky = TintedSky(field, c.tint);
    const float gain[3] = {sky.r - field.r, sky.g - field.g, sky.b - field.b};
    if (c.towards < 0) {
      EXPECT_EQ(sky, field);
      continue;
    }
    EXPECT_EQ(std::max_element(gain, gain + 3) - gain, c.towards) << c.tint.r << " " << c.tint.g << " " << c.tint.b;
  }
  for (float r = 0; r <= 1.0f; r += 0.125f)
    for (float g = 0; g <= 1.0f; g += 0.125f)
      for (float b = 0; b <= 1.0f; b += 0.125f) {
        const Color sky = TintedSky(field, {r, g, b, 1});
        SCOPED_TRACE(::testing::Message() << "tint " << r << " " << g << " " << b);
        EXPECT_GE(std::max({sky.r, sky.g, sky.b}), 0.85f * 1.0f - 1e-5f) << "no dark sky";
        // Never a pure colour: every channel keeps at least half of the sky's own.
        EXPECT_GE(sky.r, 0.5f * field.r - 1e-5f);
        EXPECT_GE(sky.g, 0.5f * field.g - 1e-5f);
        EXPECT_GE(sky.b, 0.5f * field.b - 1e-5f);
        EXPECT_LE(std::max({sky.r, sky.g, sky.b}), 1.0f);
      }
}

class Gathered : public ::testing::Test {
 protected:
  testing::TempContent content_{{
      {"build.json", R"({"scenes": ["s"]})"},
      {"materials/red.json", R"({"color": [1, 0, 0]})"},
      {"scenes/s.json", R"({"sky": {"color": [0, 1, 1], "colors": {"_Tint": [0.5, 0, 0.5]}}, "objects": [
        {"name": "Side Camera", "position": [9, 9, 9], "components": [{"type": "Camera"}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -5], "components": [{"type": "Camera"}]},
        {"name": "A", "position": [1, 0, 0], "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "material": "red"}],
         "children": [{"name": "Child", "position": [0, 2, 0], "components": [{"type": "MeshFilter", "mesh": "sphere"}, {"type": "MeshRenderer", "material": "red"}]}]},
        {"name": "B", "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "material": "red"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}],
         "children": [{"name": "UnderHidden", "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}]}]},
        {"name": "Canvas", "children": [
          {"name": "Go", "components": [{"type": "UiRect", "anchor": [1, 0], "pivot": [1, 0], "size": [20, 10]}, {"type": "Button"}]},
          {"name": "Gone", "active": false, "components": [{"type": "UiRect"}, {"type": "Button"}]},
          {"name": "Label", "components": [{"type": "UiRect"}, {"type": "Text", "text": "7", "fontSize": 10}]}]}
      ]})"}}};
  testing::TestEngine t_{content_.dir()};
  SceneView view_;
  FrameScene f_;

  void SetUp() override {
    t_->Boot(0);
    t_.Frames(1);
    Gather();
  }
  void Gather() { view_.Gather(t_.engine(), 1280, 720, f_); }
  const DrawItem* ItemAt(Vec3 p) {
    for (const DrawItem& d : f_.items)
      if (glm::length(Vec3(d.model[3]) - p) < 1e-4f) return &d;
    return nullptr;
  }
};

TEST_F(Gathered, ObjectMaterialChangesOneObjectAndHiddenObjectsAreNotDrawn) {
  EXPECT_EQ(f_.items.size(), 3u);  // A, its child and B; nothing under the hidden object
  t_.Object("A").Get<MeshRenderer>().material().color = {0, 0, 1, 1};
  Gather();
  ASSERT_NE(ItemAt({1, 0, 0}), nullptr);
  EXPECT_EQ(ItemAt({1, 0, 0})->look.color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(ItemAt({0, 0, 0})->look.color, (Color{1, 0, 0, 1})) << "B shares the material and keeps red";
  EXPECT_EQ(ItemAt({1, 2, 0})->look.color, (Color{1, 0, 0, 1})) << "the child sits on its parent";
}

TEST_F(Gathered, TaggedCameraSkyTintAndLayout) {
  EXPECT_TRUE(f_.hasCamera);
  EXPECT_EQ(f_.cameraPosition, Vec3(0, 1, -5));
  EXPECT_EQ(f_.sky, (Color{0, 0.5f, 1, 1}));
  ASSERT_EQ(view_.buttons().size(), 1u);  // the hidden button takes no touches
  const ScreenRect& go = view_.buttons()[0].rect;
  EXPECT_FLOAT_EQ(go.x + go.w, 1280);
  EXPECT_FLOAT_EQ(go.y, 0);
  EXPECT_FLOAT_EQ(go.w, 20 * PixelsPerMm(1280, 720));
  bool label = false;
  for (const UiDraw& d : f_.ui) label |= d.kind == UiDraw::Kind::Label && d.text == "7";
  EXPECT_TRUE(label);
}

// A model that moves over a floor slab, at the heights and scales of an animal's arrival.
class Shadows : public ::testing::Test {
 protected:
  testing::TempContent content_{{
      {"build.json", R"({"scenes": ["s"]})"},
      {"scenes/s.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -5], "components": [{"type": "Camera"}]},
        {"name": "Floor", "position": [0, -0.01, 0], "scale": [20, 0.02, 20],
         "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "castShadows": false}]},
        {"name": "Model", "position": [0, 0.5, 0], "children": [
          {"name": "Body", "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}]},
          {"name": "Head", "position": [0, 0.6, 0.4], "scale": [0.4, 0.4, 0.4],
           "components": [{"type": "MeshFilter", "mesh": "sphere"}, {"type": "MeshRenderer"}]}]}
      ]})"}}};
  testing::TestEngine t_{content_.dir()};
  SceneView view_;
  FrameScene f_;
  void SetUp() override {
    t_->Boot(0);
    t_.Frames(1);
    Gather();
  }
  void Gather() { view_.Gather(t_.engine(), 1280, 720, f_); }
};

TEST_F(Shadows, OnlyWhatMovesCastsOneBlobOnTheFloorAtAnyHeightOrScale) {
  EXPECT_TRUE(f_.shadows.empty()) << "nothing has moved yet";
  struct Case {
    Vec3 position;
    float scale;
    bool shadow;
  };
  const Case cases[] = {
      {{3, 0.5f, 0}, 1, true},      // standing on the floor
      {{3, 1.5f, 0}, 1, true},      // in a jump: a fainter blob, still on the floor
      {{3, 0.5f, 0}, 0.02f, true},  // arriving, scaled almost to nothing
      {{3, 0.5f, 0}, 3, true},      // grown past its size: its feet go under the floor
      {{30, 0.5f, 0}, 1, false},    // off the floor's edge: no blob in the air
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.position.x << "," << c.position.y << " scale " << c.scale);
    t_.Object("Model").transform().SetPosition(c.position);
    t_.Object("Model").transform().SetLocalScale(Vec3(c.scale));
    Gather();
    ASSERT_EQ(f_.shadows.size(), c.shadow ? 1u : 0u) << "one shadow for the model, not one per part";
    if (!c.shadow) continue;
    EXPECT_NEAR(f_.shadows[0].centre.y, 0, 1e-3f) << "on the floor's top";
    EXPECT_NEAR(f_.shadows[0].centre.x, c.position.x, 1e-3f);
    EXPECT_LE(f_.shadows[0].radius, 0.6f * 1.4f * c.scale * 1.3f + 1e-3f) << "no wider than the model";
  }
}

// A chaser's edge marker, seen from a camera at the origin looking along +z.
class EdgeMarkers : public ::testing::Test {
 protected:
  testing::TempContent content_{{
      {"build.json", R"({"scenes": ["s"]})"},
      {"scenes/s.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Chaser", "components": [{"type": "EdgeArrow", "height": 0, "color": [1, 0, 0, 1]}]},
        {"name": "Gauge", "components": [{"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "size": [4, 20]},
          {"type": "Image", "fillAmount": 0.25, "vertical": true, "gauge": true}]}
      ]})"}}};
  testing::TestEngine t_{content_.dir()};
  SceneView view_;
  FrameScene f_;

  void SetUp() override {
    t_->Boot(0);
    t_.Frames(1);
  }
  // The centre of the marker's disc, or nothing when no marker is drawn.
  std::optional<glm::vec2> Marker(Vec3 at) {
    t_.Object("Chaser").transform().SetPosition(at);
    view_.Gather(t_.engine(), 1280, 720, f_);
    for (const UiDraw& d : f_.ui)
      if (d.kind == UiDraw::Kind::Panel && d.color == Color{1, 0, 0, 1}) return glm::vec2(d.rect.x + d.rect.w / 2, d.rect.y + d.rect.h / 2);
    return std::nullopt;
  }
};

TEST_F(EdgeMarkers, ShownOnTheSideOfWhatIsOutOfViewAndNeverOverTheBottomButtons) {
  enum Where { None, Left, Right, Top };
  const struct {
    Vec3 at;
    Where where;
  } cases[] = {
      {{0, 0, 10}, None},      // in view
      {{40, 0, 10}, Right},
      {{-40, 0, 10}, Left},
      {{0, 40, 10}, Top},
      {{3, 0, -20}, Right},    // behind: on its own side, not mirrored
      {{-3, 0, -20}, Left},
      {{0, -40, 10}, None},    // below: held above the drive buttons, so at the bottom limit
  };
  const float mm = PixelsPerMm(1280, 720);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.x << " " << c.at.y << " " << c.at.z);
    const auto m = Marker(c.at);
    if (c.at.y < -1) {
      ASSERT_TRUE(m);
      EXPECT_GE(m->y, 28 * mm);
      continue;
    }
    ASSERT_EQ(m.has_value(), c.where != None);
    if (!m) continue;
    EXPECT_GE(m->x, 12 * mm);
    EXPECT_LE(m->x, 1280 - 12 * mm);
    EXPECT_LE(m->y, 720.0f);
    if (c.where == Left) {
      EXPECT_LT(m->x, 640);
    } else if (c.where == Right) {
      EXPECT_GT(m->x, 640);
    } else {
      EXPECT_GT(m->y, 540);
    }
  }
  t_.Object("Chaser").Get<EdgeArrow>().SetEnabled(false);
  EXPECT_FALSE(Marker({40, 0, 10})) << "a disabled marker is not drawn";
}

TEST_F(EdgeMarkers, AVerticalGaugeFillsFromTheBottomInItsWarningColour) {
  view_.Gather(t_.engine(), 1280, 720, f_);
  const UiDraw* gauge = nullptr;
  for (const UiDraw& d : f_.ui)
    if (d.kind == UiDraw::Kind::Panel && d.roundness < 1) gauge = &d;
  ASSERT_NE(gauge, nullptr);
  EXPECT_FLOAT_EQ(gauge->clip.h, gauge->rect.h * 0.25f);
  EXPECT_FLOAT_EQ(gauge->clip.w, gauge->rect.w);
  EXPECT_FLOAT_EQ(gauge->clip.y, gauge->rect.y);
  EXPECT_GT(gauge->color.r, 0.9f) << "a quarter full is red";
  EXPECT_LT(gauge->color.g, gauge->color.r);
}

}  // namespace
}  // namespace pradera::scene_view_test
