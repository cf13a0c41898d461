#pragma once
#include <cstdint>

namespace pradera {

// Index and generation of a scene object in the engine's slot map. Generation 0 is never used,
// so a default id is unset.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

}  // namespace pradera
