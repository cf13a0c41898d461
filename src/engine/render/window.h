#pragma once
// The SDL window and its GL context: OpenGL ES 3.0 where the driver offers it, else desktop
// GL 3.3 core. Shaders are written once; `shaderPrefix()` is the only difference.
#include <memory>
#include <string>

#include "engine/render/gl_api.h"

struct SDL_Window;

namespace pradera {

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // offscreen runs: nothing to show, but still a real framebuffer
  std::string title = "pradera";
};

class GlWindow {
 public:
  // Null, with the reason in `error`, when no window or no GL context can be made.
  static std::unique_ptr<GlWindow> Create(const WindowOptions& options, std::string& error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  const GlApi& gl() const { return gl_; }
  bool isES() const { return es_; }
  const char* shaderPrefix() const;
  void DrawableSize(int& w, int& h) const;
  // After a resize or a full-screen switch: some drivers size their back buffer only when the
  // context is made current, and would otherwise keep the first size, leaving a black band.
  void FollowResize();
  void Swap();
  // A new GL context in place of one the system took away (Android does, in the background):
  // the objects of the old one are gone with it. False, with the reason, when none can be made.
  bool RecreateContext(std::string& error);
  SDL_Window* sdl() const { return window_; }
  std::uint32_t windowId() const;

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool es_ = true;
  int swapInterval_ = 1;
  GlApi gl_;
};

}  // namespace pradera
