#include "navigation.h"

#ifdef PRADERA_NAVIGATION
#include "engine/nav/recast_navigation.h"
#endif

namespace pradera {

std::unique_ptr<NavigationDevice> MakeNavigation() {
#ifdef PRADERA_NAVIGATION
  return std::make_unique<RecastNavigation>();
#else
  return nullptr;
#endif
}

}  // namespace pradera
