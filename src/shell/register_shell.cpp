#include "shell/register_shell.h"

#include "shell/b_menu.h"
#include "shell/carga.h"
#include "shell/navidad.h"
#include "shell/register_exits.h"
#include "shell/score.h"

namespace pradera {

void RegisterShellComponents(ClassRegistry& r) {
  r.Add<B_menu>("B_menu");
  r.Add<Carga>("Carga");
  r.Add<Navidad>("Navidad");
  r.Add<Score>("Score");
  RegisterExitComponents(r);
}

}  // namespace pradera
