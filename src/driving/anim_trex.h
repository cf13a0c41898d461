#pragma once
// On the vehicle: when the chaser (tagged "toro") reaches it, the chaser attacks and then stands.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class AnimTrex : public Component {
 public:
  GameObject trex;

  static void Describe(Schema<AnimTrex>& s) { s.Field("trex", &AnimTrex::trex); }

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace pradera
