#pragma once
// Throws a spark effect and a crash sound at every point of every contact that begins. The
// templates start themselves when cloned; the clones stay until the scene ends.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Chispas : public Component {
 public:
  static void Describe(Schema<Chispas>& s) { s.Field("spark", &Chispas::spark).Field("collisionSound", &Chispas::collisionSound); }

  Template spark;
  Template collisionSound;

  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace pradera
