#include "register_all.h"

#include "animals/register_animals.h"
#include "components/register_components.h"
#include "engine/ads/house_ad_panel.h"
#include "engine/core/builtin_components.h"
#include "shell/register_shell.h"

namespace pradera {

void RegisterAllComponents(ClassRegistry& r) {
  RegisterBuiltinComponents(r);
  RegisterShellComponents(r);
  RegisterAnimalsComponents(r);
  RegisterReusableComponents(r);
  RegisterAdComponents(r);
}

}  // namespace pradera
