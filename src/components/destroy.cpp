/*
 * Waits in a sequence, then removes the very object that owns it.
 */
#include "components/destroy.h"

#include "platform/game.h"

namespace pradera {

Sequence Destroy::Destruccion() {
  co_await Wait(2.0f);
  game().Remove(gameObject());
}

}  // namespace pradera
