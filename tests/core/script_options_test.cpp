// The headless runner's inputs: scripts and command-line options.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "engine/core/script.h"
#include "options.h"
#include "run.h"
#include "support/test_engine.h"

namespace pradera {
namespace {

TEST(ScriptTest, EventsApplyAtTheirRunTimeInOrder) {
  Script s = Script::Parse("# a comment\nat 0.5 press Tractor\nat 0 key back\n\nat 0.5 down left\nat 1 up left\nat 1 tap Main Camera\n",
                           "x.script");
  InputState in;
  s.Apply(0, in);
  EXPECT_TRUE(in.released.count(Key::Back) && in.wentDown.count(Key::Back));
  EXPECT_TRUE(in.presses.empty());
  in.EndFrame();
  s.Apply(0.5, in);
  EXPECT_EQ(in.presses, std::vector<std::string>{"Tractor"});
  EXPECT_TRUE(in.controls.count("left"));
  in.EndFrame();
  s.Apply(1.0, in);
  EXPECT_FALSE(in.controls.count("left"));
  EXPECT_EQ(in.taps, std::vector<std::string>{"Main Camera"}) << "names may hold spaces";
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
  };
  for (auto& c : cases) {
    try {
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
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.platform, RuntimePlatform::Android);
  EXPECT_EQ(o.scene, "GameOver");
  EXPECT_EQ(o.watch, (std::vector<std::string>{"tractor_poly", "toro"}));
}

TEST(OptionsTest, RejectsUnknownAndMalformedOptions) {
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
      {"--time-limit"}, {"--time-limit", "-5"}, {"--time-limit", "half"}, {"--time-limit", "601"},
  };
  for (auto& args : bad) EXPECT_THROW(ParseOptions(args), UsageError) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  // The widest seed fits where long is 32 bits too.
  EXPECT_EQ(ParseOptions({"--seed", "4294967295"}).seed, 4294967295u);
}

TEST(ScriptTest, OnlyRegularFilesOfBoundedSizeAreRead) {
  testing::TempContent dir{{{"ok.script", "at 0 key back\n"}, {"big.script", std::string(Script::kMaxScriptBytes + 1, '#')}}};
  EXPECT_EQ(Script::Load(dir.dir() + "/ok.script").events().size(), 1u);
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
  EXPECT_NE(trace.find("no active button named '\xef\xbf\xbd\xef\xbf\xbd'"), std::string::npos) << trace;
}

TEST(RunTest, AClipOrTheMixOfAHeadlessRunGoesToAWavFile) {
  testing::TempContent dir{{}};
  auto header = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string h(44, '\0');
    in.read(h.data(), 44);
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint32_t>(in.tellg());
    const auto data = static_cast<std::uint32_t>(static_cast<unsigned char>(h[40]) | static_cast<unsigned char>(h[41]) << 8 |
                                                 static_cast<unsigned char>(h[42]) << 16 | static_cast<unsigned char>(h[43]) << 24);
    EXPECT_EQ(h.substr(0, 4) + h.substr(8, 8), "RIFFWAVEfmt ") << path;
    EXPECT_EQ(data + 44, size) << path;
    return data / 2;  // 16-bit mono samples
  };
  EXPECT_EQ(pradera::Run(ParseOptions({"--content", testing::ShippedContent(), "--clip", "pop", "--wav", dir.dir() + "/pop.wav"})), 0);
  EXPECT_EQ(header(dir.dir() + "/pop.wav"), 4410u) << "0.1 s at 44.1 kHz";
  EXPECT_EQ(pradera::Run(ParseOptions({"--headless", "--frames", "30", "--ads", "none", "--content", testing::ShippedContent(), "--wav", dir.dir() + "/run.wav"})), 0);
  EXPECT_EQ(header(dir.dir() + "/run.wav"), 22050u) << "30 frames of 1/60 s";
  EXPECT_EQ(pradera::Run(ParseOptions({"--content", testing::ShippedContent(), "--clip", "nosuch", "--wav", dir.dir() + "/x.wav"})), 2);
  EXPECT_EQ(pradera::Run(ParseOptions({"--content", testing::ShippedContent(), "--clip", "pop", "--wav", dir.dir() + "/no/such/folder.wav"})), 2);
}

TEST(RunTest, ATraceThatCannotBeWrittenFailsTheRun) {
  Options o = ParseOptions(
      {"--headless", "--frames", "2", "--ads", "none", "--content", testing::ShippedContent(), "--trace", "/dev/full"});
  EXPECT_EQ(pradera::Run(o), 2);
}

}  // namespace
}  // namespace pradera
