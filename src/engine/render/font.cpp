#include "engine/render/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace pradera {
namespace {

constexpr int kFirst = 32, kCount = 224;

std::vector<std::uint32_t> Codepoints(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
      ++i;
      continue;
    }
    std::uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace

bool FontAtlas::Load(const std::string& path, float pixelHeight, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the font " + path;
    return false;
  }
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    error = "not a TrueType font: " + path;
    return false;
  }
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  ascent_ = asc * scale;
  descent_ = desc * scale;
  pixelHeight_ = pixelHeight;
  pixels_.assign(static_cast<std::size_t>(size_) * size_, 0);
  packed_.assign(sizeof(stbtt_packedchar) * kCount, 0);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, pixels_.data(), size_, size_, 0, 2, nullptr)) {
    error = "cannot start packing the font atlas";
    return false;
  }
  stbtt_PackSetOversampling(&pc, 1, 1);
  int ok = stbtt_PackFontRange(&pc, ttf.data(), 0, pixelHeight, kFirst, kCount,
                               reinterpret_cast<stbtt_packedchar*>(packed_.data()));
  stbtt_PackEnd(&pc);
  if (!ok) {
    error = "the font atlas is too small for " + path;
    return false;
  }
  return true;
}

std::vector<GlyphQuad> FontAtlas::Layout(const std::string& utf8, float scale, float& width) const {
  std::vector<GlyphQuad> quads;
  float x = 0, y = 0;
  const auto* chars = reinterpret_cast<const stbtt_packedchar*>(packed_.data());
  for (std::uint32_t cp : Codepoints(utf8)) {
    if (cp < kFirst || cp >= kFirst + kCount || packed_.empty()) continue;  // outside the baked range
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(chars, size_, size_, static_cast<int>(cp - kFirst), &x, &y, &q, 0);
    quads.push_back({q.x0 * scale, q.y0 * scale, q.x1 * scale, q.y1 * scale, q.s0, q.t0, q.s1, q.t1});
  }
  width = x * scale;
  return quads;
}

}  // namespace pradera
