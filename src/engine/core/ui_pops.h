#pragma once
// Labels that change pop: the label swells and settles back, with the picture it sits on. The
// engine keeps one record for the scene, moved on once a frame, and every layout of the
// interface reads it: the drawing, a finger's hit test and a scripted press alike.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/game_object.h"

namespace pradera {

class DeviceView;

class UiPops {
 public:
  static constexpr float kSeconds = 0.35f;

  // `dt` scaled seconds on (a pause holds a pop where it is); a label whose text changed since
  // the last call starts a pop now, and so does the picture it sits on.
  void Advance(DeviceView& e, float dt);
  void Clear();  // a new scene
  // How much the element is swollen now: 1 at rest.
  float Growth(ObjectId id) const;

 private:
  std::unordered_map<std::uint64_t, std::string> texts_;  // each label's text when last seen
  std::unordered_map<std::uint64_t, float> started_;      // pops under way, by their start
  float clock_ = 0;
};

}  // namespace pradera
