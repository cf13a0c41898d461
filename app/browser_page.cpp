/*
 * Passes the exit code to the page's Module.onRunEnd, when it has one.
 */
#ifdef __EMSCRIPTEN__
#include "browser_page.h"

#include <emscripten.h>

namespace pradera {

void BrowserRunEnded(int code) {
  EM_ASM({ if (Module.onRunEnd) Module.onRunEnd($0); }, code);
}

}  // namespace pradera
#endif
