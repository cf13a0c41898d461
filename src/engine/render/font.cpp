/*
 * Bakes a one-byte-per-pixel atlas from a TrueType font and turns UTF-8 text into quads that
 * sample it. Load checks the table directory before stb_truetype sets the font up, takes the
 * metrics, then packs the glyphs; Layout looks each decoded codepoint up in that packed data.
 * Before any Load, Layout yields no quads and a width of 0.
 */
#include "engine/render/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <cstdint>

#include "engine/core/content_error.h"
#include "engine/core/content_file.h"

namespace pradera {
namespace {

constexpr int kFirst = 32, kCount = 224;

std::vector<std::uint32_t> Codepoints(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits tell how many bytes follow: 0xC3 >> 5 is 6, so one does. A stray
    // continuation byte gives -1 and is skipped alone, as is a lead byte whose sequence would run
    // past the end.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, 0xC3 & 0x1f is 3, and the next line
    // makes (3 << 6) | 0x29 = 233.
    std::uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

std::uint32_t Big32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The font library trusts its input: check the table directory lies inside the file, so an empty
// or cut-off file is refused instead of read past its end.
bool TablesInside(const std::vector<unsigned char>& ttf) {
  if (ttf.size() < 12) return false;
  const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
  if (offset < 0 || static_cast<std::size_t>(offset) + 12 > ttf.size()) return false;
  const std::size_t tables = (std::size_t(ttf[offset + 4]) << 8) | ttf[offset + 5];
  if (offset + 12 + tables * 16 > ttf.size()) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    const unsigned char* rec = ttf.data() + offset + 12 + i * 16;
    // Offset and length are 32-bit values from the file; added in 64 bits, they cannot wrap round
    // to a small sum that passes.
    if (std::uint64_t(Big32(rec + 8)) + Big32(rec + 12) > ttf.size()) return false;
  }
  return true;
}

}  // namespace

bool FontAtlas::Load(const std::string& path, float pixelHeight, std::string& error) {
  std::vector<unsigned char> ttf;
  try {
    const std::string bytes = ReadContentText(path, "", 64u << 20);
    ttf.assign(bytes.begin(), bytes.end());
  } catch (const ContentError& e) {
    error = std::string("cannot open the font: ") + e.what();
    return false;
  }
  stbtt_fontinfo info;
  if (!TablesInside(ttf) || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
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
    // A skipped codepoint does not move x, so it leaves no gap in the line.
    if (cp < kFirst || cp >= kFirst + kCount || packed_.empty()) continue;  // outside the baked range
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(chars, size_, size_, static_cast<int>(cp - kFirst), &x, &y, &q, 0);
    // The pen advances at the baked size and positions are scaled only here; atlas coordinates
    // stay as baked.
    quads.push_back({q.x0 * scale, q.y0 * scale, q.x1 * scale, q.y1 * scale, q.s0, q.t0, q.s1, q.t1});
  }
  width = x * scale;
  return quads;
}

}  // namespace pradera
