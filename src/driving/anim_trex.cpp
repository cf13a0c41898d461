/*
 * Ignores colliders with any other tag; "parado" is queued, so it waits for the attack to end.
 */
#include "driving/anim_trex.h"

#include "platform/animation.h"
#include "platform/physics.h"

namespace pradera {

void AnimTrex::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("toro")) return;
  Animation& clips = trex.Get<Animation>();
  clips.CrossFade("ataca");
  clips.PlayQueued("parado");
}

}  // namespace pradera
