#pragma once
// The penalty match: every penalty opens with a 3 s presentation (camera held at its pose,
// carriers in the stage's colour, one stage object shown), then the whistle and the follow
// camera. A goal moves to the next of twelve colour stages, an out costs one of five balls, the
// fifth out ends the match in "GameOver" 2.8 s later.
#include <array>
#include <vector>

#include "platform/schema.h"
#include "state/game_state.h"

namespace pradera {

class Pelota_colision;
class Camera;

class Color_pelotas : public Component, public state::Carga {
 public:
  AudioClip silbato;
  AudioClip termina;
  ComponentRef<Pelota_colision> reinicia;
  float col1 = 0, col2 = 0, col3 = 0;
  int partido = 0;  // stage the next Penal presents
  int fuera = 0;    // outs of this match
  GameObject p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11;
  GameObject pelota1, pelota2, pelota3, pelota4, pelota5;
  GameObject contenedores;  // presentation group
  GameObject ImagePelota;   // lost-ball image
  std::vector<GameObject> colores;  // colour carriers, found on start
  ComponentRef<Camera> cam;
  int pelotas = 0;  // balls left, as last written to the label
  ComponentRef<Text> mostrarPelotas;

  static void Describe(Schema<Color_pelotas>& s);
  void Start() override;
  void Penal();
  void ActivarCamara();
  void Pelotas();

 private:
  void BorrarAnimales();
  Sequence SiguePartido();
  Sequence Pierde();
  Sequence OcultaImagePelotas();
  void SetFollowCamera(bool on);
  std::array<GameObject*, 12> Stages();
  float silbatoAt_ = -1;  // game time of the last whistle
};

}  // namespace pradera
