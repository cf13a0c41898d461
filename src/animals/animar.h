#pragma once
// The farm-animal parade: every tap on the tap box plays the next page (a move, a call, a tune
// or the next animal); after the tractor the parade starts again with the chick.
#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/schema.h"

namespace pradera {

class Animar : public Component {
 public:
  int pag = 0;  // the page the next tap plays

  ComponentRef<Camera> cam;
  ComponentRef<BoxCollider> box_collider;
  GameObject pollito, gallina, gallo, pavo, paloma, gato, perro, cabra, cordero, vaca, toro;
  GameObject tractor, humo, flores;
  GameObject gorro1, gorro2, gorro3, gorro4, gorro5, gorro6, gorro7, gorro8, gorro9, gorro10, gorro11,
      gorro12;
  GameObject arbolito, terreno;
  AudioClip a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p;
  Texture pastito, nieve;
  Material cielo_campo, cielo_nieve;

  static void Describe(Schema<Animar>& s);

  void Start() override;
  void OnTapRelease() override;

 private:
  void Page(unsigned page);
  void Restart();
  // The recurring page shapes.
  void VoicePage(GameObject animal, const AudioClip& call);
  void MusicPage(GameObject animal, const char* clipName);
  void AnimalChange(GameObject from, GameObject to, Vec3 boxSize);
  void StopMusic();
  void Melodia();
  Sequence ColliderAparece();

  AudioSource& emitter() const { return Get<AudioSource>(); }
  static Animation& player(GameObject animal) { return animal.Get<Animation>(); }
};

}  // namespace pradera
