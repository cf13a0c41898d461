#include "register_all.h"

#include "engine/core/builtin_components.h"
#include "engine/nav/nav_markers.h"
#include "engine/physics/register_physics.h"
#include "shell/register_shell.h"

namespace pradera {

void RegisterAllComponents(ClassRegistry& r) {
  RegisterBuiltinComponents(r);
  RegisterPhysicsComponents(r);
  RegisterNavigationComponents(r);
  RegisterShellComponents(r);
}

}  // namespace pradera
