/*
 * Runs one renderer over a window: each Draw gathers the scene into frame_ at the window's current
 * size and hands it to the renderer. Init comes first and keeps the font path, which
 * RecoverContext needs to set up a new renderer. Screenshot reads back at frame_'s size, and only
 * once something was drawn on the present context.
 */
#include "engine/render/gl_render_device.h"

#include <SDL.h>
#include <stb_image_write.h>

namespace pradera {

GlRenderDevice::GlRenderDevice(GlWindow& window)
    : window_(window), renderer_(std::make_unique<GlRenderer>(window.gl(), window.shaderPrefix())) {}

bool GlRenderDevice::Init(const std::string& contentDir, std::string& error) {
  fontPath_ = contentDir + "/" + kFontFile;
  return renderer_->Init(fontPath_, error);
}

bool GlRenderDevice::RecoverContext(std::string& error) {
  if (!window_.RecreateContext(error)) return false;
  auto fresh = std::make_unique<GlRenderer>(window_.gl(), window_.shaderPrefix());
  const bool ok = fresh->Init(fontPath_, error);
  renderer_->ForgetGl();  // its objects went with the old context; their names are the new one's now
  // This destroys the old renderer, whose deletes now carry no live names. It happens even when
  // Init failed, so no renderer of the lost context stays behind.
  renderer_ = std::move(fresh);
  drawn_ = false;
  return ok;
}

void GlRenderDevice::Draw(DeviceView& engine) {
  int w = 0, h = 0;
  window_.DrawableSize(w, h);
  if (w != drawnW_ || h != drawnH_) window_.FollowResize();
  drawnW_ = w, drawnH_ = h;
  view_.Gather(engine, w, h, frame_);
  renderer_->Draw(frame_);
  drawn_ = true;
}

bool GlRenderDevice::Screenshot(const std::string& pngPath) {
  if (!drawn_) return false;
  auto px = renderer_->ReadPixels(frame_.width, frame_.height);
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
