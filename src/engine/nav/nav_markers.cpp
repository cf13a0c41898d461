/*
 * Registers the two navmesh marker components under their class names.
 */
#include "engine/nav/nav_markers.h"

namespace pradera {

void RegisterNavigationComponents(ClassRegistry& r) {
  r.Add<NavWalkable>("NavWalkable");
  r.Add<NavObstacle>("NavObstacle");
}

}  // namespace pradera
