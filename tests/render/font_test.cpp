// The font reader refuses files the font library would read past the end of; the shipped font,
// cut down to what the game draws, has every glyph it draws.
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/render/font.h"
#include "engine/render/gl_render_device.h"
#include "support/test_engine.h"

namespace pradera::font_test {
namespace {

TEST(FontTest, EmptyOrCutOffFontsAreErrors) {
  const std::string shipped = testing::ShippedContent() + "/" + GlRenderDevice::kFontFile;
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

// The game draws numbers, and the texts its content gives: a character without its glyph would
// show as an empty box.
TEST(FontTest, ShippedFontHasEveryGlyphTheGameDraws) {
  const std::string shipped = testing::ShippedContent() + "/" + GlRenderDevice::kFontFile;
  std::ifstream in(shipped, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty()) << shipped;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  stbtt_fontinfo font;
  ASSERT_TRUE(stbtt_InitFont(&font, data, stbtt_GetFontOffsetForIndex(data, 0)));
  std::string drawn = "0123456789-";
  int texts = 0;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (j.is_object() && j.value("type", "") == "Text" && j.contains("text")) {
      drawn += j["text"].get<std::string>();
      ++texts;
    }
    if (j.is_structured())
      for (const auto& v : j) walk(v);
  };
  for (const auto& f : std::filesystem::recursive_directory_iterator(testing::ShippedContent()))
    if (f.path().extension() == ".json") walk(nlohmann::json::parse(std::ifstream(f.path())));
  EXPECT_GT(texts, 5);
  for (unsigned char c : drawn) {
    ASSERT_LT(c, 0x80) << "a text beyond ASCII: check it by its code point";
    EXPECT_NE(stbtt_FindGlyphIndex(&font, c), 0) << "no glyph for '" << c << "'";
  }
}

}  // namespace
}  // namespace pradera::font_test
