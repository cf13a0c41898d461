#pragma once
// Gathers what the scene shows into a FrameScene: the rules for materials, the sky, the main
// camera and light, blob shadows, particles, terrains and the UI as laid out (PlaceUi, the layout
// that scripted presses hit-test too). A finger hits the buttons of the frame last drawn.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/ui_touch.h"
#include "engine/render/frame_scene.h"
#include "engine/render/particles.h"

namespace pradera {

class Worlds;

class DeviceView;
class Camera;
struct MaterialData;

// The look of a renderer's material: the object's own copy when code made one, else the shared
// one, else plain white. "Unlit" ignores the light; "Bumped Specular" adds a highlight and relief.
SurfaceLook LookOf(const MaterialData* material);
// The sky: the sky material's main colour, tinted by its "_Tint" when it has one (grey leaves
// it as it is); without a sky material, the camera's background.
Color TintedSky(Color base, Color tint);
Color SkyColor(const MaterialData* sky, const Camera* camera);
// View matrix of a camera at `eye` turned by `rotation`, looking along its +z with +x to the
// right (the scene's convention); the mirror this takes from GL's frame is undone by the
// renderer's clockwise front faces.
glm::mat4 ViewMatrix(Vec3 eye, Quat rotation);

class SceneView {
 public:
  void Gather(DeviceView& engine, int width, int height, FrameScene& frame);
  // Buttons of the last gathered frame that take touches (none beneath a screen-filling
  // backdrop), topmost last.
  const std::vector<ButtonSpot>& buttons() const { return buttons_; }
  const ParticleField& particles() const { return particles_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void GatherUi(DeviceView& engine, int width, int height, FrameScene& frame);
  void GatherEdgeArrows(DeviceView& engine, Worlds& worlds, FrameScene& frame);
  std::unordered_map<std::uint64_t, Vec3> firstSeen_;  // world position when first drawn
  std::unordered_map<std::uint64_t, bool> moved_;
  std::string scene_;
  long sceneFrame_ = -1;
  ParticleField particles_;
  std::vector<ButtonSpot> buttons_;
  float uiClock_ = 0;  // scaled seconds, for pulses
  struct Burst {
    float x, y, start;  // centre, pixels, and when it burst
  };
  std::vector<Burst> confetti_;
  std::unordered_map<std::uint64_t, bool> big_;  // confetti pictures grown past their burst size
  void DrawConfetti(float mm, FrameScene& frame);
  int width_ = 1, height_ = 1;
};

}  // namespace pradera
