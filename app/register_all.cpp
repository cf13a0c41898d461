/*
 * Fills one ClassRegistry by calling the registration function of each component group, so
 * headless and window runs know the same classes. Both call it before they make their Engine,
 * which is given that registry.
 */
#include "register_all.h"

#include "animals/register_animals.h"
#include "components/register_components.h"
#include "driving/register_driving.h"
#include "engine/ads/house_ad_panel.h"
#include "engine/core/builtin_components.h"
#include "engine/nav/nav_markers.h"
#include "engine/physics/register_physics.h"
#include "penalty/register_penalty.h"
#include "shell/register_shell.h"

namespace pradera {

void RegisterAllComponents(ClassRegistry& r) {
  RegisterBuiltinComponents(r);
  RegisterPhysicsComponents(r);
  RegisterNavigationComponents(r);
  RegisterShellComponents(r);
  RegisterAnimalsComponents(r);
  RegisterDrivingComponents(r);
  RegisterPenaltyComponents(r);
  RegisterReusableComponents(r);
  RegisterAdComponents(r);
}

}  // namespace pradera
