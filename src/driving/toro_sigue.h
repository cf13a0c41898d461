#pragma once
// Aims the chasers at the player's vehicle when the driving scene opens.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

// The first active object tagged "Player" becomes the chase target; none: nothing is written.
void ApuntarAlJugador(Component& from);

class ToroSigue : public Component {
 public:
  static void Describe(Schema<ToroSigue>&) {}
  void Start() override { ApuntarAlJugador(*this); }
};

}  // namespace pradera
