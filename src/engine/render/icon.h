#pragma once
// Icon sprites rasterised once into RGBA from their vector shapes.
#include <cstdint>
#include <vector>

#include "engine/core/icon_def.h"

namespace pradera {

// Straight (not premultiplied) RGBA, rows from the top.
std::vector<std::uint8_t> RasterizeIcon(const IconDef& icon, int width, int height);

}  // namespace pradera
