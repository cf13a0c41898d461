#pragma once
// The rule book of the driving scene, on the player's vehicle: the fuel gauge, the flowers of
// four colours counted down per level, fuel pickups, the bull, and the level change.
#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/rendering.h"
#include "platform/schema.h"
#include "platform/ui.h"
#include "state/game_state.h"

namespace pradera {

class BotonesUI;

class Colisiones : public Component, public state::Colisiones {
 public:
  ComponentRef<BotonesUI> BotonesUIscript;
  GameObject tractor;
  Template destruido;
  GameObject explota;
  GameObject botonContinuar;
  GameObject botonHome;
  Template parAm, parRo, parVi, parBl;
  GameObject imagenFuel;
  GameObject imagenNoFuel;
  Template bidon;
  GameObject posicionBidon;
  GameObject textN;
  int numflor1 = 0, numflor2 = 0, numflor3 = 0, numflor4 = 0;
  AudioClip flor, completo, gol, alarmaFuel, auch;
  ComponentRef<Image> imageBar;
  float barNumber = 1.0f;
  ComponentRef<Text> flor1, flor2, flor3, flor4;
  ComponentRef<Text> nivel;
  ComponentRef<Image> florf1, florf2, florf3, florf4;
  int floram = 0, florro = 0, florvi = 0, florbl = 0;
  ComponentRef<Light> lt;
  Color ambiente{1, 1, 1, 1};
  GameObject cargaRampas;  // carries the scene's CargarRampas

  static void Describe(Schema<Colisiones>& s);
  // The vehicle switch: this vehicle goes on with the drive of `from`, its tank, its flower
  // counts and its next level's colour, and a drive already running keeps its engine on.
  void TomarRelevo(const Colisiones& from);
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Flor(int colour, GameObject flower);
  void NuevoNivel();
  void Pendientes();  // tells the driving help the colours still to pick
  Sequence CargaNivel();
  Sequence Premios();
  Sequence TexNivelAnim();
  bool cargando_ = false;  // "GameOver" is on its way
  bool relevo_ = false;    // took over a started drive: its start clears nothing
};

}  // namespace pradera
