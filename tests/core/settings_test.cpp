// The remembered settings: what a file may hold, how it is written, where it lives, and how the
// flags of one run go over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "settings.h"
#include "support/test_engine.h"

namespace pradera::settings_test {
namespace {

namespace fs = std::filesystem;

// Settings are followed from text to a running game's values. ParseSettings reads the text and
// describes any problem, SettingsStore loads and saves the file and picks its place from the
// environment, and ApplyFlags lays the options of one run over what was remembered. Damaged or
// absent input leads to default values, such as volume 100 and sound on, and does not throw. The
// tests work in temporary folders or on plain text, and the one that changes environment variables
// puts them back.
TEST(SettingsTest, WhatAFileHoldsAndWhatIsWrongWithIt) {
  struct Case {
    const char* text;
    // The volume expected after parsing: the one in the text if it is valid, or the default of
    // 100.
    int volume;
    bool mute;
    const char* problem;  // "" when the text is fine
  } cases[] = {
      {R"({"volume": 40, "mute": true})", 40, true, ""},
      {R"({"volume": 40})", 40, false, ""},
      {R"({"volume": 0, "mute": false, "added later": [1]})", 0, false, ""},  // a newer game's file
      {"", 100, false, "empty"},
      {" \n", 100, false, "empty"},
      {R"({"volume": 40, "mu)", 100, false, "not a JSON object"},  // cut short
      {"[40, true]", 100, false, "not a JSON object"},
      {"\xff\xfe", 100, false, "not a JSON object"},
      // A bad value loses only itself.
      {R"({"volume": 150, "mute": true})", 100, true, "'volume' is not a whole number from 0 to 100"},
      {R"({"volume": -1})", 100, false, "'volume'"},
      {R"({"volume": 4.5})", 100, false, "'volume'"},
      {R"({"volume": "40"})", 100, false, "'volume'"},
      {R"({"volume": 1e300})", 100, false, "'volume'"},
      {R"({"volume": 30, "mute": 1})", 30, false, "'mute' is not true or false"},
      {R"({"volume": 30, "mute": null})", 30, false, "'mute'"},
      {R"({"volume": 30, "timeLimit": 601})", 30, false, "'timeLimit' is not a whole number from 0 to 600"},
      {R"({"volume": 30, "assist": "yes"})", 30, false, "'assist' is not true or false"},
      {R"({"volume": 30, "christmas": 0})", 30, false, "'christmas'"},
  };
  for (const Case& c : cases) {
    // A new string for each case, so a message from an earlier text cannot make a later one look
    // faulty.
    std::string problem;
    const Settings s = ParseSettings(c.text, problem);
    EXPECT_EQ(s.volume, c.volume) << c.text;
    EXPECT_EQ(s.mute, c.mute) << c.text;
    // An expected text of "" has the terminator as its first character, so the test is false and
    // the branch below demands that no problem was reported. An unknown key such as "added later"
    // belongs there.
    if (*c.problem) EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
    else EXPECT_EQ(problem, "") << c.text;
  }
}

TEST(SettingsTest, SavedSettingsComeBackAndNothingElseIsLeft) {
  const testing::TempContent tmp({});
  // Neither "new" nor "folder" exists yet, so the first Save has to create both.
  const fs::path file = fs::path(tmp.dir()) / "new" / "folder" / "settings.json";
  const SettingsStore store(file.string());
  // A file that does not exist reads as the defaults, not as an error.
  EXPECT_EQ(store.Load().volume, 100) << "nothing saved yet";
  ASSERT_TRUE(store.Save({.volume = 40, .mute = true}));
  ASSERT_TRUE(store.Save({.volume = 35, .mute = true}));  // over the old file
  const Settings back = store.Load();
  EXPECT_EQ(back.volume, 35);
  EXPECT_TRUE(back.mute);
  // The values differ from the defaults, so a field that was not written or not read back would
  // show.
  ASSERT_TRUE(store.Save({.volume = 35, .mute = true, .timeLimit = 30, .assist = true, .christmas = true}));
  const Settings parents = store.Load();
  EXPECT_EQ(parents.timeLimit, 30);
  EXPECT_TRUE(parents.assist);
  EXPECT_TRUE(parents.christmas);
  std::vector<std::string> left;
  // Lists the whole folder after three saves. A temporary file that was not renamed or removed
  // would appear beside settings.json.
  for (const auto& entry : fs::directory_iterator(file.parent_path())) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"settings.json"});
}

TEST(SettingsTest, AWriteThatFailsLeavesNoHalfFile) {
  // The file "keep" turns settings.json into a folder that is not empty, so a rename cannot
  // replace it. "plain" is a file and cannot serve as a parent folder.
  const testing::TempContent tmp({{"settings.json/keep", "a folder where the file should be"}, {"plain", "x"}});
  const fs::path dir = tmp.dir();
  // The rename fails: the temporary file goes too.
  EXPECT_FALSE(SettingsStore((dir / "settings.json").string()).Save({}));
  // The two entries are the settings.json folder and "plain". A forgotten temporary file would
  // make three.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  // A folder that cannot be made.
  EXPECT_FALSE(SettingsStore((dir / "plain" / "settings.json").string()).Save({}));
  // And neither reads as settings.
  EXPECT_EQ(SettingsStore((dir / "settings.json").string()).Load().volume, 100);
}

TEST(SettingsTest, TheFileFollowsXdgConfigHome) {
  // Copies the value, since the pointer from getenv may stop being valid once the variable is set
  // again. An empty optional means unset, which differs from set to "".
  const auto keep = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const std::optional<std::string> xdg = keep("XDG_CONFIG_HOME"), home = keep("HOME");
  struct Case {
    const char *xdg, *home, *file;
  } cases[] = {
      {"/x/conf", "/h", "/x/conf/pradera/settings.json"},
      {nullptr, "/h", "/h/.config/pradera/settings.json"},
      {"", "/h", "/h/.config/pradera/settings.json"},
      {"relative", "/h", "/h/.config/pradera/settings.json"},  // only an absolute path counts
  };
  for (const Case& c : cases) {
    // A null in the row stands for an unset variable, which must be removed and not set to an
    // empty text.
    c.xdg ? ::setenv("XDG_CONFIG_HOME", c.xdg, 1) : ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", c.home, 1);
    // Asked for after both variables are in place, because the path is worked out from them.
    EXPECT_EQ(SettingsStore::ForThisPlatform().where(), c.file) << (c.xdg ? c.xdg : "(unset)");
  }
  // Gives other tests in this process their original environment, again keeping unset apart from
  // empty.
  xdg ? ::setenv("XDG_CONFIG_HOME", xdg->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
  home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
}

TEST(SettingsTest, FlagsGoOverTheRememberedSettings) {
  // Both values differ from the defaults of 100 and false, so a result that fell back to a default
  // would be noticed.
  const Settings remembered{.volume = 40, .mute = true};
  struct Case {
    std::vector<std::string> flags;
    int volume;
    // With "--volume 70" the mute stays true: a flag changes its own setting and leaves the other
    // as remembered.
    bool mute;
  } cases[] = {
      {{}, 40, true},
      {{"--unmute"}, 40, false},
      {{"--volume", "70"}, 70, true},
      {{"--mute", "--unmute", "--volume", "0"}, 0, false},  // the last word counts
  };
  const Settings parents = ApplyFlags(remembered, ParseOptions({"--assist", "--time-limit", "15"}));
  EXPECT_TRUE(parents.assist);
  EXPECT_EQ(parents.timeLimit, 15);
  // Options without flags must be told apart from options that ask for a default, or the
  // remembered 15 would be lost here.
  EXPECT_EQ(ApplyFlags(parents, ParseOptions({})).timeLimit, 15) << "no flag: as remembered";
  for (const Case& c : cases) {
    // Starts from the same remembered values each time, so no case builds on the one before.
    const Settings s = ApplyFlags(remembered, ParseOptions(c.flags));
    EXPECT_EQ(s.volume, c.volume);
    EXPECT_EQ(s.mute, c.mute);
  }
}

}  // namespace
}  // namespace pradera::settings_test
