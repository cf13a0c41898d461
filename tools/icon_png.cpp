// Draws one of the content's icons into a square PNG on a round coloured badge: the page's
// install icons (web/icon-192.png, web/icon-512.png) come from here, each then recompressed
// losslessly to half its size (the page downloads them): optipng -o7 -strip all (Debian's optipng).
//   pradera_icon ICON.json SIZE OUT.png
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/content_file.h"
#include "engine/core/icon_def.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/icon.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: pradera_icon ICON.json SIZE OUT.png\n");
    return 2;
  }
  try {
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 2048) throw std::runtime_error(std::string("bad size '") + argv[2] + "'");
    const pradera::IconDef icon = pradera::ParseIcon(pradera::ReadContentJson(argv[1], ""), argv[1]);
    // The icon takes the inner 70 % of a sky-coloured disc, clear outside it.
    const int inner = size * 7 / 10, off = (size - inner) / 2;
    const std::vector<std::uint8_t> art = pradera::RasterizeIcon(icon, inner, inner);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4, 0);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
        const float dx = x + 0.5f - r, dy = y + 0.5f - r;
        if (dx * dx + dy * dy > r * r) continue;
        float c[3] = {0xa8, 0xdc, 0xf5};
        if (x >= off && y >= off && x < off + inner && y < off + inner) {
          const std::uint8_t* a = &art[(static_cast<std::size_t>(y - off) * inner + (x - off)) * 4];
          for (int k = 0; k < 3; ++k) c[k] += (a[k] - c[k]) * (a[3] / 255.0f);
        }
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(c[k] + 0.5f);
        p[3] = 255;
      }
    if (!pradera::WritePng(argv[3], size, size, px)) throw std::runtime_error(std::string("cannot write '") + argv[3] + "'");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pradera_icon: %s\n", e.what());
    return 2;
  }
}
