/*
 * Clones both templates, unrotated, at each contact point of a new collision, so three contacts
 * make six clones. Collisions reported against the object itself are skipped.
 */
#include "driving/chispas.h"

#include "platform/game.h"
#include "platform/physics.h"

namespace pradera {

void Chispas::OnCollisionEnter(const Collision& collision) {
  if (collision.other == gameObject() || collision.contacts.empty()) return;
  const Quat unrotated(1, 0, 0, 0);
  for (const ContactPoint& contact : collision.contacts) {
    game().Clone(spark, contact.point, unrotated);
    game().Clone(collisionSound, contact.point, unrotated);
  }
}

}  // namespace pradera
