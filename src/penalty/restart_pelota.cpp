/*
 * Copies the marker's position and rotation to its own object, then zeroes the linear velocity,
 * which would otherwise carry the ball off the marker.
 */
#include "penalty/restart_pelota.h"

#include "platform/physics.h"

namespace pradera {

void Restart_pelota::Describe(Schema<Restart_pelota>& s) {
  s.Field("startPosition", &Restart_pelota::startPosition);
  s.Method("ResetPelota", &Restart_pelota::ResetPelota);
}

void Restart_pelota::ResetPelota() {
  transform().SetPosition(startPosition.transform().position());
  transform().SetRotation(startPosition.transform().rotation());
  Get<Rigidbody>().SetVelocity(Vec3(0, 0, 0));
}

}  // namespace pradera
