#pragma once
// Removes a respawn volume once a vehicle has entered this volume (the way off a course).
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Trigger_destroy : public Component {
 public:
  GameObject collider_restart;

  static void Describe(Schema<Trigger_destroy>& s) { s.Field("collider_restart", &Trigger_destroy::collider_restart); }

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace pradera
