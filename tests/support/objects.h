#pragma once
// Finding objects in tests whether they are shown or hidden (the engine's look-ups see only
// active ones).
#include <string>

#include "engine/core/engine.h"

namespace pradera::testing {

// The first object of the scene with that name, shown or hidden; unset when there is none.
GameObject AnyObject(Engine& engine, const std::string& name);

}  // namespace pradera::testing
