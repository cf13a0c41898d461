/*
 * Start plays the clip and writes the count once; niveles is static, so it survives scene loads.
 */
#include "shell/score.h"

#include <string>

namespace pradera {

void Score::Describe(Schema<Score>& s) { s.Field("TextNivelFinal", &Score::TextNivelFinal).Field("pollito", &Score::pollito); }

void Score::Start() {
  Get<AudioSource>().PlayOneShot(pollito);
  TextNivelFinal->SetText(std::to_string(state::Carga::niveles));
}

}  // namespace pradera
