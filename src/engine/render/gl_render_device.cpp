#include "engine/render/gl_render_device.h"

#include <SDL.h>
#include <stb_image_write.h>

namespace pradera {

GlRenderDevice::GlRenderDevice(GlWindow& window) : window_(window), renderer_(window.gl(), window.shaderPrefix()) {}

bool GlRenderDevice::Init(std::string& error) { return renderer_.Init(PRADERA_FONT_FILE, error); }

void GlRenderDevice::Draw(DeviceView& engine) {
  int w = 0, h = 0;
  window_.DrawableSize(w, h);
  if (w != drawnW_ || h != drawnH_) window_.FollowResize();
  drawnW_ = w, drawnH_ = h;
  view_.Gather(engine, w, h, frame_);
  renderer_.Draw(frame_);
  drawn_ = true;
}

bool GlRenderDevice::Screenshot(const std::string& pngPath) {
  if (!drawn_) return false;
  auto px = renderer_.ReadPixels(frame_.width, frame_.height);
  if (!WritePng(pngPath, frame_.width, frame_.height, px)) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "screenshot: cannot write '%s'", pngPath.c_str());
    return false;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "screenshot: %s (%dx%d)", pngPath.c_str(), frame_.width, frame_.height);
  return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace pradera
