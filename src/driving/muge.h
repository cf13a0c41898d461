#pragma once
// On the vehicle: each farm animal it touches calls with its own voice; the bull's touch also
// sets the chaser running at it.
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Muge : public Component {
 public:
  AudioClip pollito, gallina, gallo, pavo, paloma, gato, perro, cabra, oveja, vaca, toro_solo, toro;
  GameObject trex;

  static void Describe(Schema<Muge>& s);

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace pradera
