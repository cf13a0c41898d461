#pragma once
// One frame of input, filled by the input device (window) or the script (headless).
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game.h"

namespace pradera {

// The controls of a vehicle, held by a pad, the on-screen arrows or a script.
inline constexpr std::array<std::string_view, 4> kDriveControls = {"left", "right", "forward", "back"};
inline bool IsDriveControl(std::string_view name) {
  return std::find(kDriveControls.begin(), kDriveControls.end(), name) != kDriveControls.end();
}

struct InputState {
  std::set<Key> held;
  std::set<Key> wentDown;  // this frame
  std::set<Key> released;  // this frame
  std::set<std::string, std::less<>> controls;  // held drive controls
  // Named actions of this frame, applied in the taps phase.
  std::vector<std::string> presses;  // press NAME: the button on the object named NAME
  std::vector<std::string> taps;     // tap NAME: a tap released on that object's collider
  std::vector<ObjectId> pickedTaps;  // taps released on the collider they began on
  std::vector<std::string> buttonDowns, buttonUps;  // held buttons by object name
  // Fingers (or pairs of keys, as two) held on parents' gates, by object name; held until changed.
  std::map<std::string, int, std::less<>> hands;
  bool quitRequested = false;

  void Press(Key k) {
    if (held.insert(k).second) wentDown.insert(k);
  }
  void Release(Key k) {
    if (held.erase(k)) released.insert(k);
  }
  void EndFrame() {
    wentDown.clear();
    released.clear();
    presses.clear();
    taps.clear();
    pickedTaps.clear();
    buttonDowns.clear();
    buttonUps.clear();
  }
};

}  // namespace pradera
