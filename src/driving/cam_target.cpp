/*
 * Finds the tagged object once, at start, and stores it in state shared with SmoothFollow.
 */
#include "driving/cam_target.h"

#include "platform/game.h"
#include "state/game_state.h"

namespace pradera {

void Cam_Target::Start() {
  GameObject found = game().FindWithTag("target");
  if (!found) ThrowMissing("active object tagged 'target'");
  state::SmoothFollow::target = found;
}

}  // namespace pradera
