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
  explicit GlRenderDevice(GlWindow& window);
  bool Init(std::string& error);  // shaders and font

  void Draw(DeviceView& engine) override;
  bool Screenshot(const std::string& pngPath) override;
  void Present() { window_.Swap(); }

  const SceneView& view() const { return view_; }
  const FrameScene& lastFrame() const { return frame_; }
  GlWindow& window() { return window_; }

 private:
  GlWindow& window_;
  GlRenderer renderer_;
  SceneView view_;
  FrameScene frame_;
  bool drawn_ = false;
  int drawnW_ = 0, drawnH_ = 0;  // the size of the last frame drawn
};

// Writes RGBA rows (top first) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace pradera
