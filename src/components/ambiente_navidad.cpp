#include "components/ambiente_navidad.h"

#include "platform/audio.h"
#include "state/game_state.h"

namespace pradera {

// The first look at the switch waits for the first frame's Update, after every Start: the
// menu's own Start turns Christmas off.
void AmbienteNavidad::Start() { campo_ = Get<AudioSource>().clip; }

void AmbienteNavidad::Update() {
  if (state::Navidad::melodia != deNavidad_) Follow();
}

void AmbienteNavidad::Follow() {
  AudioSource& source = Get<AudioSource>();
  deNavidad_ = state::Navidad::melodia;
  source.clip = deNavidad_ ? navidad : campo_;
  source.Play();
}

}  // namespace pradera
