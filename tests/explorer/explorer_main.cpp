// Presses everything a child can, from every scene of the game, on each platform, and checks
// that no state reached is a trap. PRADERA_EXPLORER_DEPTH sets how many actions deep it walks
// (4 by default), PRADERA_EXPLORER_THREADS how many runs go at once (2 by default);
// PRADERA_EXPLORER_LIST=1 lists every state found.
#include <gtest/gtest.h>

#include <unistd.h>
#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "explorer/walk.h"

namespace pradera::explorer {
namespace {

int FromEnv(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

// The engine writes each report to stderr as well; thousands of runs would bury the result.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(2)) {
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
  }

 private:
  int saved_;
};

// Every scene of the build but the loading screen: booted on its own it has no game to open and
// waits, as it should; the walk meets it on the way into each game.
std::vector<std::string> Scenes() {
  std::ifstream in(std::string(PRADERA_SOURCE_CONTENT) + "/build.json");
  auto scenes = nlohmann::json::parse(in).at("scenes").get<std::vector<std::string>>();
  std::erase(scenes, "cargar");
  return scenes;
}

class Explorer : public ::testing::TestWithParam<RuntimePlatform> {};

TEST_P(Explorer, EveryStateLeadsOn) {
  const int depth = FromEnv("PRADERA_EXPLORER_DEPTH", 4);
  Walk walk(GetParam(), FromEnv("PRADERA_EXPLORER_THREADS", 2));
  const auto began = std::chrono::steady_clock::now();
  {
    QuietStderr quiet;
    walk.Explore(Scenes(), depth);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  const std::vector<std::string> problems = walk.Problems();
  std::printf("explorer (%s): %d states checked to %d actions deep (runs up to %d), %d runs, %d presses, %zu problems, %.1f s\n",
              GetParam() == RuntimePlatform::Android ? "android" : "desktop", walk.states(), walk.depth(), walk.deepest(),
              walk.runs(), walk.presses(), problems.size(), seconds);
  if (std::getenv("PRADERA_EXPLORER_LIST"))
    for (const std::string& s : walk.States()) std::printf("  state %s\n", s.c_str());
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(Platforms, Explorer, ::testing::Values(RuntimePlatform::Desktop, RuntimePlatform::Android),
                         [](const auto& info) { return info.param == RuntimePlatform::Android ? "Android" : "Desktop"; });

}  // namespace
}  // namespace pradera::explorer
