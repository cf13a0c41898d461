#pragma once
// A font atlas baked with stb_truetype, and the layout of a line of text in pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace pradera {

struct GlyphQuad {
  float x0, y0, x1, y1;  // pixels, y down from the baseline's top-left origin
  float s0, t0, s1, t1;  // atlas coordinates
};

class FontAtlas {
 public:
  // Bakes codepoints 32..255 of the TrueType file at `pixelHeight`; false with `error` set.
  bool Load(const std::string& ttfPath, float pixelHeight, std::string& error);
  int size() const { return size_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // size * size, one byte
  float pixelHeight() const { return pixelHeight_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  // Quads of a UTF-8 line at `scale` times the baked size; `width` gets the advance.
  std::vector<GlyphQuad> Layout(const std::string& utf8, float scale, float& width) const;

 private:
  int size_ = 1024;
  float pixelHeight_ = 0, ascent_ = 0, descent_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> packed_;  // stbtt_packedchar[224], kept opaque here
};

}  // namespace pradera
