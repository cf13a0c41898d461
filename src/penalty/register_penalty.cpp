#include "penalty/register_penalty.h"

namespace pradera {

void RegisterPenaltyComponents(ClassRegistry& registry) {
  (void)registry;
}

}  // namespace pradera
