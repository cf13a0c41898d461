#pragma once
// Puts the vehicle back on its start marker after it has been airborne (on its roof, falling)
// or stuck (wheels spinning, body still) for longer than stuckTimeLimit, or at once on R.
#include <vector>

#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class RestartWhenStuck : public Component {
 public:
  float stuckTimeLimit = 5.0f;
  GameObject startPosition;

  static void Describe(Schema<RestartWhenStuck>& s);

  void Start() override;
  void Update() override;

  // Also called by the football game after a goal or an out; leaves the timer alone.
  void ResetCar();
  bool IsAnyWheelGrounded() const;
  bool IsCarStuck() const;

  float stuckTime() const { return stuckTime_; }

 private:
  float stuckTime_ = 0;
  std::vector<GameObject> wheels_;  // the objects carrying the wheels active at start
};

}  // namespace pradera
