// Every scene of the build list and every template of the shipped content loads, and runs a
// few seconds headless without the engine reporting anything.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/test_engine.h"

namespace pradera::shipped_content_test {
namespace {

TEST(ShippedContentTest, EverySceneRunsWithoutReports) {
  testing::TestEngine probe(testing::ShippedContent());
  const auto scenes = probe->buildList();
  ASSERT_GE(scenes.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 4),
            (std::vector<std::string>{"menu", "animals", "driving", "football"}));
  for (const std::string& name : scenes) {
    testing::TestEngine t(testing::ShippedContent());
    ASSERT_NO_THROW(t->Boot(name)) << name;
    t.Frames(180);
    for (auto& r : t->reports()) ADD_FAILURE() << name << ": " << r.component << "." << r.handler << " on " << r.object << ": " << r.what;
  }
}

TEST(ShippedContentTest, EveryTemplateClonesAndRunsWithoutReports) {
  const auto dir = std::filesystem::path(testing::ShippedContent()) / "templates";
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << "no templates folder at " << dir;
  int checked = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++checked;
    std::string name = std::filesystem::relative(entry.path(), dir).replace_extension().string();
    SCOPED_TRACE("template " + name);  // names it in any report the engine's end finds
    testing::TestEngine t(testing::ShippedContent());
    t->Boot(0);
    EXPECT_NO_THROW(t->Clone(t->assets().Templ(name, "test"), Vec3(0), Quat(1, 0, 0, 0)));
    t.Frames(3);  // its start and first frames
  }
  EXPECT_GT(checked, 0) << "no template found under " << dir;
  std::printf("checked %d templates\n", checked);
}

}  // namespace
}  // namespace pradera::shipped_content_test
