#pragma once
#include "platform/schema.h"

namespace pradera {

// The football scene's components: the match, the ball and the keeper.
void RegisterPenaltyComponents(ClassRegistry& registry);

}  // namespace pradera
