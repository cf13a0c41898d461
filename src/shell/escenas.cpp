#include "shell/escenas.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/game.h"

namespace pradera {

void Escenas::Describe(Schema<Escenas>& s) {
  s.SceneIndex("escena", &Escenas::escena);
  s.Field("audioSale", &Escenas::audioSale);
  s.Field("animar", &Escenas::animar);
  s.Field("AnuncioScript", &Escenas::AnuncioScript);
  s.Method("Cambiar", &Escenas::Cambiar);
  s.Method("EscenaIr", &Escenas::EscenaIr);
}

void Escenas::Update() {
  if (game().platform() == RuntimePlatform::Android && game().KeyReleased(Key::Back)) Cambiar();
}

void Escenas::Cambiar() {
  // This exit may be taken from a paused game: unpause first so the sound is heard and the
  // delay runs.
  game().SetTimeScale(1);
  game().SetAudioPaused(false);
  animar.Get<Animator>().SetEnabled(true);
  AudioSource& source = Get<AudioSource>();
  source.PlayOneShot(audioSale);
  Invoke("EscenaIr", source.clipLength());
}

void Escenas::EscenaIr() {
  game().LoadScene(escena);
  AnuncioScript->ShowInterstitial();
}

}  // namespace pradera
