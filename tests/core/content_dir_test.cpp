// Where a run finds its content: the option, the environment, the installed folder beside the
// program, the build tree, and with none of them (an Android package has no base path) the
// relative "content" that SDL reads from the package's assets.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/content_error.h"
#include "engine/core/content_file.h"
#include "run.h"
#include "support/test_engine.h"

namespace pradera {
namespace {

TEST(ContentDir, FirstOfOptionEnvironmentInstalledSourceThenRelative) {
  const testing::TempContent installed{{{"bin/.keep", ""}, {std::string(PRADERA_DATA_SUBDIR) + "/content/build.json", "{}"}}};
  const std::string bin = installed.dir() + "/bin/";
  const std::string installedContent =
      std::filesystem::weakly_canonical(std::filesystem::path(installed.dir()) / PRADERA_DATA_SUBDIR / "content").string();
  const std::string source = testing::ShippedContent();
  struct Case {
    std::string option;
    const char* env;
    const char* base;
    std::string sourceTree, expected;
  };
  const Case cases[] = {
      {"/given", "/env", bin.c_str(), source, "/given"},
      {"", "/env", bin.c_str(), source, "/env"},
      {"", "", bin.c_str(), source, installedContent},
      {"", nullptr, "/nowhere/bin/", source, source},
      {"", nullptr, nullptr, source, source},
      {"", nullptr, nullptr, "/no/source/tree", "content"},  // Android: no base path, no build tree
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseContentDir(c.option, c.env, c.base, c.sourceTree), c.expected) << c.option << "|" << (c.base ? c.base : "no base");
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
}  // namespace pradera
