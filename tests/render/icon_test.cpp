/*
 * Checks the pictures made from JSON definitions: icons painted from shapes, generated textures,
 * and normal maps taken from brightness. A definition is parsed first, which throws ContentError
 * when it is bad, and the result is then turned into a pixel buffer. The tests read those bytes
 * directly, so no window or GL is needed.
 */
#include "engine/render/icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/core/content_error.h"
#include "engine/render/texture_gen.h"

namespace pradera::icon_test {
namespace {

// Expects rows packed without gaps, four bytes a pixel, with y counted from the first row. Nothing
// checks the range, so x and y must lie inside the picture.
std::array<int, 4> Pixel(const std::vector<std::uint8_t>& px, int w, int x, int y) {
  const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(Icon, ShapesPaintInOrderWithFillAndOutline) {
  auto icon = ParseIcon(nlohmann::json::parse(R"({"view": [100, 100], "shapes": [
      {"circle": [50, 50, 40], "fill": "#ff0000", "stroke": "#000000", "width": 8},
      {"rect": [40, 0, 20, 30], "fill": [0, 0, 1]},
      {"polygon": [[0, 100], [30, 100], [0, 70]], "fill": "#00ff00"},
      {"line": [[70, 95], [99, 95]], "width": 6, "stroke": "#ffffff"}]})"), "test.json");
  // As many pixels as the view has units, so the coordinates in the JSON are pixel positions.
  auto px = RasterizeIcon(icon, 100, 100);
  EXPECT_EQ(Pixel(px, 100, 50, 60), (std::array<int, 4>{255, 0, 0, 255}));  // inside the circle
  // The stroke of 8 lies half on each side of the radius of 40, from 36 to 44; this point is
  // exactly 40 below the centre.
  EXPECT_EQ(Pixel(px, 100, 50, 90), (std::array<int, 4>{0, 0, 0, 255}));    // on its outline
  EXPECT_EQ(Pixel(px, 100, 50, 15), (std::array<int, 4>{0, 0, 255, 255}));  // the rect drawn over it, y down
  EXPECT_EQ(Pixel(px, 100, 3, 97)[1], 255);                                  // triangle corner
  EXPECT_EQ(Pixel(px, 100, 85, 95), (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(px, 100, 97, 3)[3], 0);                                    // untouched corner is clear
}

TEST(Icon, BadDefinitionsNameTheFileAndTheShape) {
  struct Case {
    const char* json;
    const char* place;
  };
  const Case cases[] = {
      {R"({"shapes": [{"circle": [1, 2]}]})", "shapes[0].circle"},
      {R"({"shapes": [{"fill": "#ff0000"}]})", "shapes[0]"},
      {R"({"shapes": [{"circle": [1, 2, 3], "fill": "red"}]})", "shapes[0].fill"},
      {R"({"shapes": [{"circle": [1, 2, 3], "glow": 1}]})", "shapes[0].glow"},
      {R"({"shapes": [{"polygon": [[0, 0], [1, 1]]}]})", "shapes[0].polygon"},
      {R"({"view": [0, 10], "shapes": []})", "view"},
      {R"({"view": [10, 10]})", "icons/x.json"},
  };
  // The message must hold both the file and the place. The last case has no shapes at all, so
  // there is no narrower place to name than the file.
  for (const Case& c : cases) {
    try {
      ParseIcon(nlohmann::json::parse(c.json), "icons/x.json");
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("icons/x.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
    }
  }
}

TEST(GeneratedTexture, TilesSeamlesslyAndKeepsNearItsColours) {
  auto def = ParseTexture(nlohmann::json::parse(R"({"size": 64, "color": "#408030",
      "layers": [{"color": "#80c060", "scale": 4, "amount": 0.8, "octaves": 2}]})"), "grass.json");
  auto px = GenerateTexture(def);
  ASSERT_EQ(px.size(), 64u * 64 * 4);
  // Opposite edges match about as closely as neighbouring columns do.
  int seam = 0, inner = 0;
  for (int y = 0; y < 64; ++y) {
    seam += std::abs(Pixel(px, 64, 63, y)[1] - Pixel(px, 64, 0, y)[1]);
    inner += std::abs(Pixel(px, 64, 31, y)[1] - Pixel(px, 64, 32, y)[1]);
  }
  // The 64 allows one level of difference per row, so that a picture almost even at its middle
  // columns does not fail on rounding.
  EXPECT_LE(seam, 3 * inner + 64);
  Color avg = AverageColor(px);
  // The layer only mixes its colour into the base, so the average stays between the two greens;
  // the 0.01 leaves room for rounding.
  EXPECT_GT(avg.g, 0x80 / 255.0f - 0.01f);
  EXPECT_LT(avg.g, 0xc0 / 255.0f);
  EXPECT_THROW(ParseTexture(nlohmann::json::parse(R"({"size": 0})"), "t.json"), ContentError);
  // An unknown key is an error, so a misspelt one does not go unnoticed.
  EXPECT_THROW(ParseTexture(nlohmann::json::parse(R"({"layers": [{"colour": "#fff"}]})"), "t.json"), ContentError);
}

TEST(GeneratedTexture, NormalMapTiltsUpTheSlopeAndStaysFlatOnFlatGround) {
  const int n = 8;
  std::vector<std::uint8_t> flat(n * n * 4, 128), ramp(n * n * 4, 255);
  // Each row reads 0, 50, 100, 150 and then 200 to the end: a slope up to column 4 and a plateau
  // after it.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      for (int k = 0; k < 3; ++k) ramp[(y * n + x) * 4 + k] = static_cast<std::uint8_t>(std::min(x, 4) * 50);
  auto f = NormalMapFromBrightness(flat, n);
  // 128, 128, 255 stands for a normal straight out of the surface; red below 128 leans to the
  // left.
  for (std::size_t i = 0; i < f.size(); i += 4) ASSERT_EQ((std::array<int, 3>{f[i], f[i + 1], f[i + 2]}), (std::array<int, 3>{128, 128, 255}));
  auto r = NormalMapFromBrightness(ramp, n);
  EXPECT_LT(Pixel(r, n, 2, 3)[0], 120) << "brighter to the right: the surface faces left";
  EXPECT_EQ(Pixel(r, n, 2, 3)[1], 128);
  EXPECT_EQ(Pixel(r, n, 6, 3)[0], 128) << "flat again on the plateau";
}

}  // namespace
}  // namespace pradera::icon_test
