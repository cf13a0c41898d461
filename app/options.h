#pragma once
// The command line of the game.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/game.h"

namespace pradera {

struct Options {
  bool headless = false;
  bool help = false, version = false;
  float dt = 1.0f / 60.0f;
  long frames = -1;  // -1: until the app quits (window), 600 frames (headless)
  std::string script, trace, scene, content;
  int sceneIndex = -1;  // --scene given as a build index
  RuntimePlatform platform = RuntimePlatform::Desktop;
  std::vector<std::string> watch;  // objects whose positions are traced every frame
  std::string ads = "house";
  // Window runs.
  bool fullscreen = false, kiosk = false;
  std::optional<bool> mute;   // unset: the remembered setting
  std::optional<int> volume;  // 0..100; unset: the remembered setting
  bool remember = false;      // keep this run's sound settings for the next runs
  int width = 1280, height = 720;  // of the window when not full screen
  std::string screenshot;
  // Sound to a WAV file: one clip (no run), or the mix of a headless run.
  std::string wav, clip;
  std::uint32_t seed = 20261223;
  bool assist = false;  // driving help for this run
  std::optional<int> timeLimit;  // minutes of play; 0: none; unset: the remembered setting
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Options ParseOptions(const std::vector<std::string>& args);  // throws UsageError
const char* UsageText();

}  // namespace pradera
