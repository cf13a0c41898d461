#pragma once
// The components one phase of the frame calls, in the frame's order: objects in creation order,
// each object's components in their order. `all` holds every component the phase may ever call;
// `ready` those it could call when the engine last refreshed it, so a quiet frame walks nothing
// else.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/handle.h"

namespace pradera {

class Component;

struct PhaseEntry {
  std::uint64_t order = 0;  // the object's creation order
  std::uint32_t index = 0;  // the component's place on its object
  ObjectId object;
  bool alternate = false;  // for lists of two kinds (a clip player or a state machine)
  Component* component = nullptr;
  bool operator<(const PhaseEntry& o) const { return order != o.order ? order < o.order : index < o.index; }
};

struct PhaseList {
  std::vector<PhaseEntry> all, ready;
  std::uint64_t refreshed = 0;  // the roster version `ready` was made at (0: never)

  void Add(const PhaseEntry& e) {
    // Nearly always at the end: components come with their new objects.
    if (all.empty() || all.back() < e) all.push_back(e);
    else all.insert(std::upper_bound(all.begin(), all.end(), e), e);
  }
  void Clear() {
    all.clear();
    ready.clear();
    refreshed = 0;
  }
};

}  // namespace pradera
