#pragma once
// A respawn volume: the vehicle that falls into it is put back on the spawn point, its speed
// taken away (its spin kept).
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Trigger_restart : public Component {
 public:
  static void Describe(Schema<Trigger_restart>&) {}

  void OnTriggerEnter(Collider& other) override;

 private:
  void Reaparece(const char* vehicle);
};

}  // namespace pradera
