#pragma once
// On the destroyed-vehicle template: the crash, then the game-over scene once the emitter's own
// clip has had its length.
#include "platform/assets.h"
#include "platform/schema.h"

namespace pradera {

class Destruido : public Component {
 public:
  AudioClip demolicion;

  static void Describe(Schema<Destruido>& s);
  void Start() override;

 private:
  void actualNivel();
};

}  // namespace pradera
