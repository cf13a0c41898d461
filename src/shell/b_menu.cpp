/*
 * Each game choice writes static fields that outlive the scene change and then loads "cargar";
 * Carga reads cargaNivel to pick the scene. Tractor and Trex share level 2 and differ only in
 * modo.
 */
#include "shell/b_menu.h"

namespace pradera {

void B_menu::Describe(Schema<B_menu>& s) {
  s.Method("Animalitos", &B_menu::Animalitos).Method("Tractor", &B_menu::Tractor).Method("Trex", &B_menu::Trex);
  s.Method("Futbol", &B_menu::Futbol).Method("Salir", &B_menu::Salir);
  s.Method("Padres", &B_menu::Padres);
}

void B_menu::Animalitos() {
  cargaNivel = 1;  // the animals scene does not read the mode
  game().LoadScene("cargar");
}

void B_menu::Tractor() {
  cargaNivel = 2;
  modo = false;
  game().LoadScene("cargar");
}

void B_menu::Trex() {
  cargaNivel = 2;
  modo = true;
  game().LoadScene("cargar");
}

void B_menu::Futbol() {
  cargaNivel = 3;
  // Clears a T-rex choice left by an earlier game, since modo survives scene loads.
  modo = false;
  game().LoadScene("cargar");
}

void B_menu::Salir() { game().Quit(); }

void B_menu::Padres() { game().LoadScene("ajustes"); }

void B_menu::Update() {
  if (game().platform() == RuntimePlatform::Android && game().KeyReleased(Key::Back)) game().Quit();
}

}  // namespace pradera
