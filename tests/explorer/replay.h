#pragma once
// One run of the shipped game on a fresh engine: boot a scene, do what a child would (press a
// button a finger reaches, the back key, hold forward) or a parent (hold a parents' gate), and
// look at where it ended. Runs are deterministic, so a state is its press sequence.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/devices.h"
#include "platform/game.h"
#include "platform/schema.h"

namespace pradera::explorer {

// A stay on the loading screen longer than this is a stall: the run stops there.
inline constexpr double kLoadingLimit = 5.0;

struct Action {
  enum class Kind { Press, Back, Forward, ParentHold };
  Kind kind = Kind::Press;
  std::string button;  // for a press or a hold
  std::string Label() const;
};

struct Start {
  std::string scene;
  RuntimePlatform platform = RuntimePlatform::Desktop;
};

// Where a run ended, and what its last action did.
struct Observed {
  std::string scene;
  std::vector<std::string> buttons;  // names of the buttons a finger reaches, sorted
  std::vector<std::string> panels;   // shown objects holding buttons, sorted
  std::vector<std::string> gates;    // the reachable buttons that are parents' gates, sorted
  float timeScale = 1;
  bool audioPaused = false;
  bool quit = false;
  bool hasVehicle = false;     // a shown object with a drive
  std::string vehicle;         // its name
  bool vehicleInView = false;  // it is near, in front of the main camera
  // The last action:
  std::vector<std::string> reports;  // engine reports (missing references, errors)
  double loadingSeconds = 0;         // the longest stay on the loading screen
  bool drove = false;                // held forward: the vehicle went and the camera followed
  bool pushedBall = false;           // held forward: the ball moved

  // Scene, buttons, panels, time scale, sound pause, the vehicle and whether it is in view.
  std::string Signature() const;
};

// The component classes and the navigation device one thread's runs share (the navmesh of a
// ground is built once, not on every boot).
class Runner {
 public:
  Runner();
  ~Runner();
  Observed Replay(const Start& start, const std::vector<Action>& actions);

 private:
  ClassRegistry classes_;
  std::unique_ptr<NavigationDevice> navigation_;
};

}  // namespace pradera::explorer
