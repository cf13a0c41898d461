#pragma once
#include "platform/schema.h"

namespace pradera {

// The small components any scene may attach.
void RegisterReusableComponents(ClassRegistry& registry);

}  // namespace pradera
