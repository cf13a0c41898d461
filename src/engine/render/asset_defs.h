#pragma once
// The parsed definitions behind the renderer's assets.
#include "engine/render/icon.h"
#include "engine/render/texture_gen.h"
#include "platform/assets.h"
#include "platform/ui.h"

namespace pradera {

// Null when the asset carries no definition (a texture set from code, say).
const TextureDef* TextureDefOf(const TextureData& t);
const IconDef* IconDefOf(const SpriteData& s);

}  // namespace pradera
