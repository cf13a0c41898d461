/*
 * VolverEscena starts the animation and sound, then hands over to Ir, which changes the scene
 * after a wait.
 */
#include "shell/volver.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/game.h"

namespace pradera {

void Volver::Describe(Schema<Volver>& s) {
  s.SceneIndex("volver", &Volver::volver);
  s.Field("audioSale", &Volver::audioSale);
  s.Field("animar", &Volver::animar);
  s.Method("VolverEscena", &Volver::VolverEscena);
}

void Volver::VolverEscena() {
  animar.Get<Animator>().SetEnabled(true);
  Get<AudioSource>().PlayOneShot(audioSale);
  Begin(Ir());
}

Sequence Volver::Ir() {
  // Scaled game time: at a time scale of 0.5 this takes four real seconds.
  co_await Wait(2.0f);
  game().LoadScene(volver);
}

}  // namespace pradera
