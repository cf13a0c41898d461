// The headless runner's inputs: scripts and command-line options.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "engine/core/script.h"
#include "options.h"
#include "run.h"
#include "support/test_engine.h"

namespace pradera::script_options_test {
namespace {

// Scripts and command lines are parsed first on their own, then whole runs go through
// pradera::Run. Script::Parse turns text into timed events, which Apply moves into an InputState
// as run time reaches them, and ParseOptions builds the Options that a run takes. Bad text throws,
// while a run answers with an exit code: 0 when it went well, 2 in the failing runs here. The run
// tests also read what was left behind, such as the trace, the WAV file or the captured error
// output.
TEST(ScriptTest, EventsApplyAtTheirRunTimeInOrder) {
  // The press at 0.5 stands before the key event at 0, so the order in the file is not the order
  // in time. The comment and the blank line must give no event.
  Script s = Script::Parse("# a comment\nat 0.5 press Tractor\nat 0 key back\n\nat 0.5 down left\nat 1 up left\nat 1 tap Main Camera\n",
                           "x.script");
  InputState in;
  s.Apply(0, in);
  // One "key" line counts as both press and release within the same frame.
  EXPECT_TRUE(in.released.count(Key::Back) && in.wentDown.count(Key::Back));
  EXPECT_TRUE(in.presses.empty());
  in.EndFrame();
  s.Apply(0.5, in);
  EXPECT_EQ(in.presses, std::vector<std::string>{"Tractor"});
  EXPECT_TRUE(in.controls.count("left"));
  in.EndFrame();
  s.Apply(1.0, in);
  // The control went down at 0.5 and leaves the set only through its own "up" line at 1.
  EXPECT_FALSE(in.controls.count("left"));
  EXPECT_EQ(in.taps, std::vector<std::string>{"Main Camera"}) << "names may hold spaces";
  // Holds once every event has been applied, and the latest are at time 1.
  EXPECT_TRUE(s.done());
}

TEST(ScriptTest, BadLinesNameFileAndLine) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"press Tractor", "x.script:1: expected 'at SECONDS EVENT'"},
      {"\nat soon press A", "x.script:2: bad time 'soon'"},
      {"at 1 jump A", "unknown event 'jump'"},
      {"at 1 key q", "key must be 'back' or 'r'"},
      {"at 1 hands Puerta", "hands needs a gate's object name and a count"},
      {"at 1 hands Puerta two", "hands needs"},
      {"at 1 hands Puerta -1", "hands needs"},
      {"at 1 press", "press needs an object or key name"},
      {"at -1 press A", "bad time '-1'"},
      // Times that would never fire.
      {"at inf press A", "bad time 'inf'"},
      {"at nan press A", "bad time 'nan'"},
      {"at 1e400 press A", "bad time '1e400'"},
      {"at 0x10 press A", "bad time '0x10'"},
      {"at 1e15 press A", "x.script:1: the time 1e15 is beyond the longest run"},
  };
  for (auto& c : cases) {
    try {
      // The name serves only for the messages, as the text is passed in directly.
      Script::Parse(c.text, "x.script");
      ADD_FAILURE() << c.text << ": no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
    }
  }
}

TEST(OptionsTest, ParsesTheHeadlessRunner) {
  Options o = ParseOptions({"--headless", "--dt", "0.02", "--frames", "30", "--platform", "android", "--scene", "GameOver",
                            "--watch", "tractor_poly,toro", "--ads", "none"});
  EXPECT_TRUE(o.headless);
  // The text becomes a float, so it is compared with 0.02f and with a tolerance.
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.platform, RuntimePlatform::Android);
  EXPECT_EQ(o.scene, "GameOver");
  EXPECT_EQ(o.watch, (std::vector<std::string>{"tractor_poly", "toro"}));
  // The width comes first, so this is an upright window.
  const Options sized = ParseOptions({"--size", "720x1280"});
  EXPECT_EQ(sized.width, 720);
  EXPECT_EQ(sized.height, 1280);
}

TEST(OptionsTest, RejectsUnknownAndMalformedOptions) {
  // Several values are picked for what a careless conversion would do. In 32 bits, scene
  // 4294967297 would wrap to 1 and seed 4294967296 to 0, and a step of 1e-50 would round to zero
  // as a float. Other rows are sound one by one but clash together, such as a screenshot from a
  // headless run.
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"}, {"--dt"}, {"--dt", "fast"}, {"--dt", "0"}, {"--frames", "-3"}, {"--frames", "2.5"},
      {"--platform", "ios"}, {"--volume", "150"}, {"--ads", "network"},
      // Values that used to wrap, round to nothing or be ignored.
      {"--scene", "4294967297"}, {"--scene", "-1"}, {"--dt", "1e-50"}, {"--frames", "0", "--screenshot", "x.png"},
      {"--headless", "--screenshot", "x.png"},
      // Sound to a WAV file: a clip needs the file, and a run must be headless.
      {"--clip", "pop"}, {"--wav", "x.wav"},
      // Far out of range: refused before any conversion.
      {"--frames", "1e30"}, {"--seed", "1e300"}, {"--seed", "4294967296"}, {"--scene", "-1e300"},
      {"--size", "1280"}, {"--size", "1280x"}, {"--size", "0x720"}, {"--size", "1280x-720"}, {"--size", "99999x720"},
      // Whole numbers are digits only.
      {"--frames", "+5"}, {"--frames", " 5"}, {"--frames", "0x5"}, {"--frames", "5e0"}, {"--seed", "99999999999999999999999"},
      {"--volume", "-0"}, {"--scene", ""}, {"--dt", " 0.1"}, {"--dt", "0x1p-4"}, {"--dt", "inf"},
      {"--time-limit"}, {"--time-limit", "-5"}, {"--time-limit", "half"}, {"--time-limit", "601"},
  };
  // The second argument is printed only if there is one, since rows like "--dt" alone hold a
  // single entry.
  for (auto& args : bad) EXPECT_THROW(ParseOptions(args), UsageError) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  // Leading zeros are still digits, so they are accepted.
  EXPECT_EQ(ParseOptions({"--frames", "007"}).frames, 7);
  // The widest seed fits where long is 32 bits too.
  EXPECT_EQ(ParseOptions({"--seed", "4294967295"}).seed, 4294967295u);
}

TEST(ScriptTest, OnlyRegularFilesOfBoundedSizeAreRead) {
  // The big file is one byte over the limit and would parse as a single comment line, so its size
  // is the only reason to refuse it.
  testing::TempContent dir{{{"ok.script", "at 0 key back\n"}, {"big.script", std::string(Script::kMaxScriptBytes + 1, '#')}}};
  EXPECT_EQ(Script::Load(dir.dir() + "/ok.script").events().size(), 1u);
  // Asserted, because without the FIFO its row would report a file that cannot be read and prove
  // nothing.
  ASSERT_EQ(::mkfifo((dir.dir() + "/fifo.script").c_str(), 0600), 0);
  struct Case {
    std::string path, expect;
  } cases[] = {{dir.dir(), "is a folder"},
               {dir.dir() + "/fifo.script", "is not a regular file"},  // would block forever
               {"/dev/zero", "is not a regular file"},                 // would never end
               {dir.dir() + "/big.script", "the file is larger than the limit"},
               {dir.dir() + "/none.script", "cannot read the file"}};
  for (auto& c : cases) {
    try {
      Script::Load(c.path);
      ADD_FAILURE() << c.path << ": no error";
    } catch (const std::runtime_error& e) {
      // The message must begin its complaint with the path, so the two are searched for as one
      // string.
      EXPECT_NE(std::string(e.what()).find(c.path + ": " + c.expect), std::string::npos) << e.what();
    }
  }
}

TEST(RunTest, ANameThatIsNotUtf8DoesNotEndATracedRun) {
  // A script may name anything; the trace writes the bad bytes as replacement characters.
  testing::TempContent dir{{{"bad.script", "at 0 press \xff\xfe\n"}}};
  Options o = ParseOptions({"--headless", "--frames", "2", "--ads", "none", "--content", testing::ShippedContent(), "--script",
                            dir.dir() + "/bad.script", "--trace", dir.dir() + "/trace.jsonl"});
  EXPECT_EQ(pradera::Run(o), 0);
  std::ifstream in(dir.dir() + "/trace.jsonl");
  const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // ef bf bd is the UTF-8 form of the replacement character U+FFFD. It appears twice, once for
  // each bad byte.
  EXPECT_NE(trace.find("no active button named '\xef\xbf\xbd\xef\xbf\xbd'"), std::string::npos) << trace;
}

TEST(RunTest, AClipOrTheMixOfAHeadlessRunGoesToAWavFile) {
  testing::TempContent dir{{}};
  // Checks the header against the real file size and returns the number of samples. For a file
  // that cannot be opened the buffer stays zero and tellg gives -1, so the checks fail without a
  // crash.
  auto header = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string h(44, '\0');
    in.read(h.data(), 44);
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint32_t>(in.tellg());
    // The data size is little-endian in bytes 40 to 43. For 4410 samples it is 8820, or 0x2274,
    // stored as 74 22 00 00.
    const auto data = static_cast<std::uint32_t>(static_cast<unsigned char>(h[40]) | static_cast<unsigned char>(h[41]) << 8 |
                                                 static_cast<unsigned char>(h[42]) << 16 | static_cast<unsigned char>(h[43]) << 24);
    // Bytes 4 to 7 hold a size that varies, so they are left out of the comparison.
    EXPECT_EQ(h.substr(0, 4) + h.substr(8, 8), "RIFFWAVEfmt ") << path;
    EXPECT_EQ(data + 44, size) << path;
    return data / 2;  // 16-bit mono samples
  };
  EXPECT_EQ(pradera::Run(ParseOptions({"--content", testing::ShippedContent(), "--clip", "pop", "--wav", dir.dir() + "/pop.wav"})), 0);
  EXPECT_EQ(header(dir.dir() + "/pop.wav"), 4410u) << "0.1 s at 44.1 kHz";
  EXPECT_EQ(pradera::Run(ParseOptions({"--headless", "--frames", "30", "--ads", "none", "--content", testing::ShippedContent(), "--wav", dir.dir() + "/run.wav"})), 0);
  // Thirty frames last 0.5 s, and half of 44100 is 22050.
  EXPECT_EQ(header(dir.dir() + "/run.wav"), 22050u) << "30 frames of 1/60 s";
  // An unknown clip and a folder that does not exist both end the run with 2 and not with an
  // exception.
  EXPECT_EQ(pradera::Run(ParseOptions({"--content", testing::ShippedContent(), "--clip", "nosuch", "--wav", dir.dir() + "/x.wav"})), 2);
  EXPECT_EQ(pradera::Run(ParseOptions({"--content", testing::ShippedContent(), "--clip", "pop", "--wav", dir.dir() + "/no/such/folder.wav"})), 2);
}

TEST(RunTest, ATraceThatCannotBeWrittenFailsTheRun) {
  testing::TempContent dir{{{"x", ""}}};
  ASSERT_EQ(::mkfifo((dir.dir() + "/fifo").c_str(), 0600), 0);
  // Each must end the run at once: a FIFO nobody reads would block it before the first frame.
  for (const std::string& path : {std::string("/dev/full"), dir.dir() + "/fifo", dir.dir(), dir.dir() + "/none/trace.jsonl"}) {
    Options o = ParseOptions({"--headless", "--frames", "2", "--ads", "none", "--content", testing::ShippedContent(), "--trace", path});
    EXPECT_EQ(pradera::Run(o), 2) << path;
  }
}

// A build list whose scenes are named like numbers, and one scene with a button and a tap target.
class RunInputsTest : public ::testing::Test {
 protected:
  // By position, "s" is 0, "1e0" is 1 and "+1" is 2, so a name read as a number would open a
  // different scene.
  testing::TempContent content{{{"build.json", R"({"scenes": ["s", "1e0", "+1"]})"},
                                {"scenes/s.json", R"({"objects": [{"name": "A"}]})"},
                                {"scenes/1e0.json", R"({"objects": [{"name": "B"}]})"},
                                {"scenes/+1.json", R"({"objects": [{"name": "C"}]})"}}};
  // Adds the options shared by these tests after the caller's own, and a script only when its text
  // is not empty. The result is the exit code of the run.
  int Run(std::vector<std::string> args, const std::string& script = "") {
    args.insert(args.end(), {"--headless", "--frames", "3", "--ads", "none", "--content", content.dir(), "--trace", trace()});
    if (!script.empty()) {
      // The temporary stream closes at the end of this statement, so the script is complete on
      // disk before the run reads it.
      std::ofstream(content.dir() + "/run.script") << script;
      args.insert(args.end(), {"--script", content.dir() + "/run.script"});
    }
    // Qualified because this method hides the function of the same name.
    return pradera::Run(ParseOptions(args));
  }
  std::string trace() const { return content.dir() + "/trace.jsonl"; }
  std::string Trace() const {
    std::ifstream in(trace());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(RunInputsTest, ASceneIsABuildIndexOnlyWhenItIsDigits) {
  struct Case {
    const char* scene;
    int exit;
    // The scene name in quotes, as it should appear in the trace, or null when the run must fail
    // and there is nothing to look for.
    const char* opened;
  } cases[] = {{"0", 0, "\"s\""}, {"1", 0, "\"1e0\""}, {"1e0", 0, "\"1e0\""}, {"+1", 0, "\"+1\""},
               {"+4294967296", 2, nullptr}, {"+2147483648", 2, nullptr}, {" 1", 2, nullptr}, {"0x1", 2, nullptr},
               {"3", 2, nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(Run({"--scene", c.scene}), c.exit) << c.scene;
    if (c.opened) {
      EXPECT_NE(Trace().find(c.opened), std::string::npos) << c.scene << ": " << Trace();
    }
  }
  // Digits alone make this an index, and one too large is refused during parsing, before a run
  // starts.
  EXPECT_THROW(ParseOptions({"--scene", "4294967296"}), UsageError);
}

TEST_F(RunInputsTest, ScriptNamesAndWatchedNamesThatMatchNothingAreReported) {
  // A script name that matches nothing is noted in the trace but does not fail the run. A watched
  // name does, as the last line of this test shows.
  EXPECT_EQ(Run({}, "at 0 tap Nobody\nat 0 down Nobody\nat 0 up Nobody\nat 0 down left\nat 0 up left\nat 0 tap A\n"), 0);
  const std::string trace = Trace();
  EXPECT_NE(trace.find("no active object named 'Nobody' to tap"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("named 'A'"), std::string::npos) << "A is there: " << trace;
  EXPECT_EQ(trace.find("named 'left'"), std::string::npos) << "a drive control: " << trace;
  std::size_t held = 0;
  // Moving one character past each match finds the next one. The tap has different wording, so
  // only the "down" and "up" lines are counted.
  for (std::size_t at = 0; (at = trace.find("no active button or drive control named 'Nobody'", at)) != std::string::npos; ++at) ++held;
  EXPECT_EQ(held, 2u) << "down and up: " << trace;
  EXPECT_EQ(Run({"--watch", "A"}), 0);
  EXPECT_EQ(Run({"--watch", "A,Nobody"}), 2) << "a watched name no frame found";
}

TEST_F(RunInputsTest, AFloodOfEventsInOneFrameEndsTheRun) {
  const std::string tap = "at 0.01 tap A\n";
  // Tries one event over the limit and then a much larger flood. They share one time, so they fall
  // due in the same frame.
  for (std::size_t events : {Script::kMaxEventsPerFrame + 1, std::size_t{100000}}) {
    std::string flood;
    for (std::size_t i = 0; i < events; ++i) flood += tap;
    EXPECT_EQ(Run({}, flood), 2) << events;
  }
  std::string most;
  for (std::size_t i = 0; i < Script::kMaxEventsPerFrame; ++i) most += tap;
  // Exactly the limit must pass, which fixes the border between this count and the one above.
  EXPECT_EQ(Run({}, most), 0) << "the most a frame takes";
}

TEST(RunTest, ANavigationMeshThatCannotBeBuiltFailsTheRunNamingTheScene) {
  // Two walkable boxes 28 km apart: more cells than one navigation mesh holds.
  const std::string box = R"({"type": "BoxCollider", "size": [10, 1, 10]}, {"type": "NavWalkable"})";
  // The boxes are 20000 m apart on both x and z, which gives about 28284 m on the diagonal. Bull
  // is the agent that would use the mesh.
  testing::TempContent content{
      {{"build.json", R"({"scenes": ["far"]})"},
       {"scenes/far.json", R"({"objects": [{"name": "West", "position": [-10000, 0, -10000], "components": [)" + box +
                               R"(]}, {"name": "East", "position": [10000, 0, 10000], "components": [)" + box +
                               R"(]}, {"name": "Bull", "components": [{"type": "NavMeshAgent"}]}]})"}}};
  Options o = ParseOptions({"--headless", "--frames", "3", "--ads", "none", "--content", content.dir()});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(pradera::Run(o), 2);
  // Fetching the text also ends the capture, so later messages go to the real error output again.
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("far.json: navigation: "), std::string::npos) << "[" << err << "]";
}

}  // namespace
}  // namespace pradera::script_options_test
