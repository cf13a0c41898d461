// A scripted run in a window follows the same frames as the headless run: same trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/render/window.h"

namespace pradera {
namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(WindowRun, ScriptedRunTracesAsTheHeadlessOne) {
  std::string why;
  WindowOptions probe;
  probe.width = probe.height = 64, probe.hidden = true;
  if (!GlWindow::Create(probe, why)) GTEST_SKIP() << "no GL here: " << why;
  // Per process: test runs of other checkouts may share the machine.
  const auto dir = std::filesystem::temp_directory_path() / ("pradera-window-run-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream script(dir / "flow.txt");
    script << "at 0.3 press Gorros\nat 0.6 press Tractor\nat 2.5 key back\nat 2.8 press Nothing\n";
  }
  auto run = [&](const char* mode, const char* trace) {
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + PRADERA_BINARY + "' " + mode + " --frames 200 --script '" +
                      (dir / "flow.txt").string() + "' --trace '" + (dir / trace).string() + "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
  };
  ASSERT_EQ(run("--headless", "headless.jsonl"), 0);
  ASSERT_EQ(run("--mute", "window.jsonl"), 0);
  const std::string headless = Slurp(dir / "headless.jsonl"), window = Slurp(dir / "window.jsonl");
  EXPECT_NE(headless.find("\"driving\""), std::string::npos) << "the run reached the game scene";
  EXPECT_EQ(window, headless);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pradera
