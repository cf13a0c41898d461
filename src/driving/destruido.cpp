/*
 * Start plays the one-shot and books actualNivel by the same name that Describe registers, so the
 * two strings must stay equal.
 */
#include "driving/destruido.h"

#include "platform/audio.h"
#include "platform/game.h"

namespace pradera {

void Destruido::Describe(Schema<Destruido>& s) {
  s.Field("demolicion", &Destruido::demolicion);
  s.Method("actualNivel", &Destruido::actualNivel);
}

void Destruido::Start() {
  AudioSource& audio = Get<AudioSource>();
  audio.PlayOneShot(demolicion);
  Invoke("actualNivel", audio.clipLength());
}

void Destruido::actualNivel() { game().LoadScene("GameOver"); }

}  // namespace pradera
