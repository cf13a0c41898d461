#pragma once
// The exit without advert: exit sound and animation, then the scene changes 2 s later.
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Volver : public Component {
 public:
  int volver = 0;
  AudioClip audioSale;
  GameObject animar;

  static void Describe(Schema<Volver>& s);

  void VolverEscena();

 private:
  Sequence Ir();
};

}  // namespace pradera
