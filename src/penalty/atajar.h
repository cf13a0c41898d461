#pragma once
// The goalkeeper: sweeps its object along its own x axis, a leg to the left and a leg to the
// right of a little over 10 s each, for ever. It reads nothing else in the scene.
#include "platform/schema.h"

namespace pradera {

class Atajar : public Component {
 public:
  float moveSpeed = 0.5f;  // units per second of game time
  float count = 0;         // seconds into the leg: up during a left leg, down during a right one
  bool tope = true;        // true: moving to its own -x

  static void Describe(Schema<Atajar>& s);
  void Update() override;
};

}  // namespace pradera
