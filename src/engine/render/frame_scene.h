#pragma once
// One frame as the GL side draws it: plain data gathered from the scene by scene_view, so the
// drawing code knows nothing of scene objects and the gathering rules test without a GPU.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/ui_layout.h"
#include "platform/assets.h"
#include "platform/ui.h"

namespace pradera {

class Terrain;

enum class Shading { Lit, Unlit };

// A material after the lookup rules: which shading, colour, texture and highlight.
struct SurfaceLook {
  Shading shading = Shading::Lit;
  Color color{1, 1, 1, 1};
  std::shared_ptr<const TextureData> texture;
  float specular = 0;  // strength of the highlight; "Bumped Specular" only
  float bump = 0;      // relief taken from the texture; "Bumped Specular" only
  Vec2 tiling{1, 1};   // repeats of the texture across the uv square
};

struct DrawItem {
  std::shared_ptr<const MeshData> mesh;  // keeps a mesh alive while the frame is drawn
  const MeshData* meshData = nullptr;    // what to draw (the object's own copy or the shared mesh)
  glm::mat4 model{1};
  SurfaceLook look;
};

struct TerrainItem {
  const Terrain* terrain = nullptr;
  std::uint64_t key = 0;  // the owner's handle, so its GPU copy follows the object
  glm::mat4 model{1};
};

struct BlobShadow {
  Vec3 centre{0, 0, 0};
  float radius = 0.5f;
  float strength = 0.5f;
};

struct Billboard {
  Vec3 position{0, 0, 0};
  float size = 0.2f;
  Color color;
};

struct UiDraw {
  enum class Kind { Panel, Icon, Label } kind = Kind::Panel;
  ScreenRect rect;        // where it goes, pixels
  ScreenRect clip;        // fill bars crop to the left (or bottom) part of `rect`
  Color color;
  std::shared_ptr<const SpriteData> sprite;
  std::string text;
  float textPx = 0;       // label height, pixels
  float roundness = 0.35f;  // panels: corner radius as a part of half the short side (1: round)
  float angle = 0;          // icons: radians anticlockwise about their centre
};

struct FrameScene {
  int width = 1, height = 1;
  Color sky{0.6f, 0.8f, 1.0f, 1};
  Color fog{0.8f, 0.9f, 1.0f, 1};
  float fogDensity = 0.004f;
  Color ambient{0.5f, 0.52f, 0.58f, 1};        // light from the sky, on surfaces facing up
  Color groundAmbient{0.25f, 0.24f, 0.2f, 1};  // light bounced from the ground, facing down
  Color rim{0, 0, 0, 1};                       // light around the outline of bodies
  float exposure = 1;  // scales lit colours before the tone curve rolls off their highlights
  bool hasCamera = false;
  glm::mat4 view{1}, projection{1};
  Vec3 cameraPosition{0, 0, 0};
  Vec3 lightDirection{0.3f, 0.8f, 0.5f};  // towards the light
  Color lightColor{1, 0.96f, 0.88f, 1};
  std::vector<DrawItem> items;
  std::vector<TerrainItem> terrains;
  std::vector<BlobShadow> shadows;
  std::vector<Billboard> particles;
  std::vector<UiDraw> ui;
};

}  // namespace pradera
