// A scripted run in a window follows the same frames as the headless run: same trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/render/window.h"
#include "settings.h"
#include "support/test_engine.h"

namespace pradera::window_run_test {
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
  // A folder of its own: other checkouts may run this test at the same time.
  const testing::TempContent tmp(std::map<std::string, std::string>{
      {"flow.txt", "at 0.3 press Gorros\nat 0.6 press Tractor\nat 2.5 key back\nat 2.8 press Nothing\n"}});
  const std::filesystem::path dir = tmp.dir();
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
}

// --remember keeps a run's sound for the runs after it; the flags alone change one run.
TEST(WindowRun, RememberedSoundOutlivesTheRunAndFlagsAloneDoNot) {
  std::string why;
  WindowOptions probe;
  probe.width = probe.height = 64, probe.hidden = true;
  if (!GlWindow::Create(probe, why)) GTEST_SKIP() << "no GL here: " << why;
  const testing::TempContent tmp({});
  const std::filesystem::path settings = std::filesystem::path(tmp.dir()) / "pradera" / "settings.json";
  auto run = [&](const std::string& flags) {
    const std::string cmd = "XDG_CONFIG_HOME='" + tmp.dir() + "' SDL_AUDIODRIVER=dummy '" + PRADERA_BINARY +
                            "' --windowed --ads none --frames 2 " + flags + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
  };
  auto saved = [&] {
    std::string problem;
    return ParseSettings(Slurp(settings), problem);
  };
  ASSERT_EQ(run("--volume 30 --mute --remember"), 0);
  EXPECT_EQ(saved().volume, 30);
  EXPECT_TRUE(saved().mute);
  ASSERT_EQ(run("--volume 80 --unmute"), 0);
  EXPECT_EQ(saved().volume, 30);
  EXPECT_TRUE(saved().mute);
}

// A kiosk locks out the child's input only: a session manager's SIGTERM or a parent's Ctrl+C in
// the terminal still ends it, cleanly.
TEST(WindowRun, KioskEndsOnTermAndInt) {
  std::string why;
  WindowOptions probe;
  probe.width = probe.height = 64, probe.hidden = true;
  if (!GlWindow::Create(probe, why)) GTEST_SKIP() << "no GL here: " << why;
  const auto dir = std::filesystem::temp_directory_path() / ("pradera-kiosk-signal-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const char* sig : {"TERM", "INT"}) {
    const std::string log = (dir / (std::string(sig) + ".log")).string();
    // Waits until the first frame is drawn, then signals; the run would otherwise go on for ever.
    {
      std::ofstream sh(dir / "run.sh");
      sh << "SDL_AUDIODRIVER=dummy timeout -s KILL 60 '" << PRADERA_BINARY << "' --kiosk --mute >'" << log << "' 2>&1 &\npid=$!\n"
         << "for i in $(seq 600); do grep -q 'first frame' '" << log << "' && break; sleep 0.05; done\n"
         << "kill -" << sig << " $pid\nwait $pid\n";
    }
    EXPECT_EQ(std::system(("bash '" + (dir / "run.sh").string() + "'").c_str()), 0) << sig;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pradera::window_run_test
