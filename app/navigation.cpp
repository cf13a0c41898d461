/*
 * Makes the navigation device the build offers and tells it which per-user folder keeps its
 * meshes.
 */
#include "navigation.h"

#include <cstdlib>

#ifdef PRADERA_NAVIGATION
#include "engine/nav/recast_navigation.h"
#endif

namespace pradera {

std::string NavMeshFolder() {
#ifdef __EMSCRIPTEN__
  return "";
#else
  // A relative XDG_CACHE_HOME is passed over and HOME is tried next; an empty result means neither
  // was usable.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/pradera";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/pradera";
  return "";
#endif
}

std::unique_ptr<NavigationDevice> MakeNavigation() {
#ifdef PRADERA_NAVIGATION
  auto navigation = std::make_unique<RecastNavigation>();
  navigation->KeepMeshesIn(NavMeshFolder());
  return navigation;
#else
  return nullptr;
#endif
}

}  // namespace pradera
