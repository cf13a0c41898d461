#pragma once
// The exit with an advert: exit sound and animation, then after the length of the emitter's own
// clip the scene changes and the loaded interstitial (if any) is shown. The back key on Android
// starts the same exit.
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/schema.h"
#include "shell/ad_mob_script.h"

namespace pradera {

class Escenas : public Component {
 public:
  int escena = 0;
  AudioClip audioSale;
  GameObject animar;
  ComponentRef<AdMobScript> AnuncioScript;

  static void Describe(Schema<Escenas>& s);

  void Update() override;
  void Cambiar();
  void EscenaIr();
};

}  // namespace pradera
