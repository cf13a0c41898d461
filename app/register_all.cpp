#include "register_all.h"

#include "engine/core/builtin_components.h"
#include "shell/register_shell.h"

namespace pradera {

void RegisterAllComponents(ClassRegistry& r) {
  RegisterBuiltinComponents(r);
  RegisterShellComponents(r);
}

}  // namespace pradera
