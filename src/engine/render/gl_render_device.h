#pragma once
// The RenderDevice of window runs: gathers the scene, draws it into the window's back buffer,
// and leaves presenting to the frame loop, so a screenshot reads exactly the frame drawn.
#include <memory>
#include <string>

#include "engine/core/devices.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/scene_view.h"
#include "engine/render/window.h"

namespace pradera {

class GlRenderDevice : public RenderDevice {
 public:
  // The font the game draws its numbers with, in the content folder.
  static constexpr const char* kFontFile = "fonts/digits.ttf";

  explicit GlRenderDevice(GlWindow& window);
  bool Init(const std::string& contentDir, std::string& error);  // shaders and font

  void Draw(DeviceView& engine) override;
  bool Screenshot(const std::string& pngPath) override;
  void Present() { window_.Swap(); }
  // After the system took the GL context away: a new context, and every GPU object made again
  // (shaders and font now, meshes and textures when next drawn).
  bool RecoverContext(std::string& error);

  const SceneView& view() const { return view_; }
  const FrameScene& lastFrame() const { return frame_; }
  GlWindow& window() { return window_; }

 private:
  GlWindow& window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::string fontPath_;
  SceneView view_;
  FrameScene frame_;
  bool drawn_ = false;
  int drawnW_ = 0, drawnH_ = 0;  // the size of the last frame drawn
};

// Writes RGBA rows (top first) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace pradera
