// Where a run finds its content: the option, the environment, the folder beside the program,
// the installed folder relative to it, and with no base path (an Android package) the relative
// "content" that SDL reads from the package's assets.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/content_error.h"
#include "engine/core/content_file.h"
#include "run.h"
#include "support/test_engine.h"

namespace pradera::content_dir_test {
namespace {

TEST(ContentDir, FirstOfOptionEnvironmentBesideInstalledThenRelative) {
  const testing::TempContent installed{{{"bin/.keep", ""}, {std::string("bin/") + PRADERA_CONTENT_FROM_BINARY + "/build.json", "{}"}}};
  const testing::TempContent beside{{{"bin/content/build.json", "{}"}}};
  const std::string bin = installed.dir() + "/bin/", besideBin = beside.dir() + "/bin/";
  const std::string installedContent =
      std::filesystem::weakly_canonical(std::filesystem::path(bin) / PRADERA_CONTENT_FROM_BINARY).string();
  struct Case {
    std::string option;
    const char* env;
    const char* base;
    std::string expected;
  };
  const Case cases[] = {
      {"/given", "/env", bin.c_str(), "/given"},
      {"", "/env", bin.c_str(), "/env"},
      {"", "", bin.c_str(), installedContent},
      {"", nullptr, besideBin.c_str(), besideBin + "content"},
      {"", nullptr, nullptr, "content"},  // Android: no base path
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseContentDir(c.option, c.env, c.base), c.expected) << c.option << "|" << (c.base ? c.base : "no base");
}

// With the relative root, files are read from where the program stands (on Android, SDL reads a
// relative path from the package's assets), and a missing one is named.
TEST(ContentDir, RelativeRootReadsFromWhereTheProgramStands) {
  const testing::TempContent here{{{"content/build.json", R"({"scenes": ["menu"]})"}}};
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(here.dir());
  EXPECT_EQ(ReadContentJson("content/build.json", "")["scenes"][0], "menu");
  EXPECT_TRUE(ContentFileExists("content/build.json"));
  EXPECT_FALSE(ContentFileExists("content/none.json"));
  EXPECT_THROW(ReadContentText("content/none.json", "build.json"), ContentError);
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace pradera::content_dir_test
