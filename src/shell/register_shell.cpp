/*
 * Registers the menu, settings, loading and score components, then passes the same registry to
 * RegisterExitComponents, so one call covers both groups.
 */
#include "shell/register_shell.h"

#include "shell/ajustes.h"
#include "shell/b_menu.h"
#include "shell/buenas_noches.h"
#include "shell/carga.h"
#include "shell/navidad.h"
#include "shell/register_exits.h"
#include "shell/score.h"

namespace pradera {

void RegisterShellComponents(ClassRegistry& r) {
  r.Add<Ajustes>("Ajustes");
  r.Add<B_menu>("B_menu");
  r.Add<BuenasNoches>("BuenasNoches");
  r.Add<Carga>("Carga");
  r.Add<Navidad>("Navidad");
  r.Add<Score>("Score");
  RegisterExitComponents(r);
}

}  // namespace pradera
