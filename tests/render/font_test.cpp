// The font reader refuses files the font library would read past the end of.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/font.h"
#include "support/test_engine.h"

namespace pradera {
namespace {

TEST(FontTest, EmptyOrCutOffFontsAreErrors) {
  const std::string shipped = PRADERA_FONT_FILE;
  std::ifstream in(shipped, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 1000u);
  testing::TempContent dir{{{"empty.ttf", ""}, {"short.ttf", whole.substr(0, 8)}, {"cut.ttf", whole.substr(0, whole.size() / 3)}}};
  for (const char* name : {"empty.ttf", "short.ttf", "cut.ttf"}) {
    FontAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.Load(dir.dir() + "/" + name, 32, error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  FontAtlas atlas;
  std::string error;
  EXPECT_TRUE(atlas.Load(shipped, 32, error)) << error;
}

}  // namespace
}  // namespace pradera
