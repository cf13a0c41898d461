/*
 * Fills the function table by expanding one lookup per listed name, in list order; the first null
 * result ends the loading and leaves the later entries as they were.
 */
#include "engine/render/gl_api.h"

namespace pradera {

bool GlApi::Load(void* (*getProc)(const char*), const char** missing) {
#define PRADERA_GL_LOAD(name, upper)                                      \
  name = reinterpret_cast<PFNGL##upper##PROC>(getProc("gl" #name));       \
  if (!name) {                                                            \
    if (missing) *missing = "gl" #name;                                   \
    return false;                                                         \
  }
  PRADERA_GL_FUNCTIONS(PRADERA_GL_LOAD)
#undef PRADERA_GL_LOAD
  return true;
}

}  // namespace pradera
