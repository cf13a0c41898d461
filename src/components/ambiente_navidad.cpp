#include "components/ambiente_navidad.h"

#include "platform/audio.h"
#include "state/game_state.h"

namespace pradera {

void AmbienteNavidad::Start() {
  campo_ = Get<AudioSource>().clip;
  if (state::Navidad::melodia) Follow();
}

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
