#pragma once
// The game-over screen: a greeting and the level count of the run.
#include "platform/audio.h"
#include "platform/schema.h"
#include "platform/ui.h"
#include "state/game_state.h"

namespace pradera {

class Score : public Component {
 public:
  ComponentRef<Text> TextNivelFinal;
  AudioClip pollito;

  static void Describe(Schema<Score>& s);
  void Start() override;
};

}  // namespace pradera
