#pragma once
// The flower spawner: drops one flower a frame over the field for about a second when the scene
// opens (then shows the play buttons), and again in the bonus showers of levels 10, 30 and 60.
#include "platform/assets.h"
#include "platform/schema.h"
#include "platform/ui.h"
#include "state/game_state.h"

namespace pradera {

class Generar : public Component, public state::Generar {
 public:
  Template flor1, flor2, flor3, flor4;
  GameObject botonPlay0, botonPlay1, botonPlay2;
  int colorflor = 0;
  float segundos = 0.0f;
  ComponentRef<Text> nivelText;
  AudioClip premio;

  static void Describe(Schema<Generar>& s);
  void Start() override;
  void Update() override;
  void SpawnObject();

 private:
  void Lluvia(float limit, bool end);
};

}  // namespace pradera
