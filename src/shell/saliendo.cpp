/*
 * Update polls the back key and quits on its release, on Android only; the two registered methods
 * load scene 0 or quit.
 */
#include "shell/saliendo.h"

#include "platform/game.h"

namespace pradera {

void Saliendo::Describe(Schema<Saliendo>& s) {
  s.Method("Escena", &Saliendo::Escena);
  s.Method("Salir", &Saliendo::Salir);
}

void Saliendo::Update() {
  if (game().platform() == RuntimePlatform::Android && game().KeyReleased(Key::Back)) game().Quit();
}

void Saliendo::Escena() { game().LoadScene(0); }

void Saliendo::Salir() { game().Quit(); }

}  // namespace pradera
