#pragma once
// The parsed definitions behind the renderer's assets (the asset library parses them on load).
#include "engine/core/icon_def.h"
#include "engine/core/texture_def.h"
#include "platform/assets.h"
#include "platform/ui.h"

namespace pradera {

// Null when the asset carries no definition (a texture set from code, say).
const TextureDef* TextureDefOf(const TextureData& t);
const IconDef* IconDefOf(const SpriteData& s);

}  // namespace pradera
