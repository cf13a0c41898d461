#pragma once
// Driving help for the youngest, who can hold one pedal but not yet steer: while only forward is
// held, the vehicle heads for the nearest flower still worth picking (of a colour not yet
// complete, as the scene's rules tell it) along the navigation mesh (a guide agent walks the way
// a little ahead, round hedges, barns and animals), eases off in sharp turns and turns away from
// a chaser ahead. Any other control held is the child's own driving, at once.
#include <string>
#include <vector>

#include "engine/physics/drive_model.h"
#include "platform/game_object.h"

namespace pradera {

class Game;

class DrivingHelp {
 public:
  static constexpr const char* kGuide = "GuiaAyuda";  // the scene's guide agent, when it has one

  // The controls to drive `vehicle` with this frame.
  physics::DriveControls Controls(Game& game, GameObject vehicle, physics::DriveControls held, float speed, float dt);
  GameObject flower() const { return flower_; }

 private:
  void PickFlower(Game& game, Vec3 from);
  Vec3 Aim(Game& game, GameObject vehicle);

  GameObject flower_, guide_;
  bool lookedForGuide_ = false;
  float sincePick_ = 0;
  float sinceCloser_ = 0, closest_ = 0;  // progress toward the flower
  std::vector<GameObject> skipped_;      // flowers it could not reach, left for a while
  float skippedFor_ = 0;
};

}  // namespace pradera
