#include "engine/render/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/render/driver_allocations.h"

namespace pradera {
namespace {

void* GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }

void AskFor(bool es) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

#ifndef __EMSCRIPTEN__
// Xlib's own handler ends the process at an X error, and GLX without a usable driver raises
// one while the context is made: then the creation fails and says why. Later X errors still
// end the run, as Xlib's would, in one line. The drivers' loaders are kept quiet unless
// LIBGL_DEBUG or EGL_LOG_LEVEL is set.
bool creating = false;

int OnXError(void*, void*) {
  if (creating) return 0;
  std::fputs("pradera: the X server reported an error; the game stops\n", stderr);
  std::exit(1);
}

void QuietXErrorsWhileCreating(bool on) {
  creating = on;
  static bool installed = false;
  if (installed || !on) return;
  installed = true;
  setenv("LIBGL_DEBUG", "quiet", 0);
  setenv("EGL_LOG_LEVEL", "fatal", 0);
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return;
  using Handler = int (*)(void*, void*);
  auto set = reinterpret_cast<Handler (*)(Handler)>(SDL_LoadFunction(x11, "XSetErrorHandler"));
  if (set) set(&OnXError);
}
#endif

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Create(const WindowOptions& o, std::string& error) {
  PRADERA_DRIVER_CALLS;
#ifndef __EMSCRIPTEN__
  QuietXErrorsWhileCreating(true);
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<GlWindow> w(new GlWindow());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  for (bool es : {true, false}) {
    AskFor(es);
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->window_) continue;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->es_ = es;
      break;
    }
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
#ifndef __EMSCRIPTEN__
  QuietXErrorsWhileCreating(false);
#endif
  if (!w->context_) {
    error = std::string("no usable OpenGL ES 3.0 or OpenGL 3.3 driver (") + SDL_GetError() +
            "); the Mesa drivers are in Debian's libgl1-mesa-dri";
    return nullptr;
  }
  const char* missing = nullptr;
  if (!w->gl_.Load(&GetProc, &missing)) {
    error = std::string("the GL driver lacks ") + missing;
    return nullptr;
  }
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  SDL_LogInfo(SDL_LOG_CATEGORY_VIDEO, "video: %s on %s", reinterpret_cast<const char*>(w->gl_.GetString(GL_VERSION)),
              reinterpret_cast<const char*>(w->gl_.GetString(GL_RENDERER)));
  return w;
}

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // The video system, and with it the GL driver, stays loaded until the process ends: Mesa
  // does not unload cleanly, and the allocations it still holds would read as leaks.
}

const char* GlWindow::shaderPrefix() const {
  return es_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

void GlWindow::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void GlWindow::Swap() {
  PRADERA_DRIVER_CALLS;
  SDL_GL_SwapWindow(window_);
}
std::uint32_t GlWindow::windowId() const { return SDL_GetWindowID(window_); }

}  // namespace pradera
