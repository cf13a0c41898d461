#pragma once
#include "platform/schema.h"

namespace pradera {
// Every component class the scene files may name, in one place.
void RegisterAllComponents(ClassRegistry& r);
}  // namespace pradera
