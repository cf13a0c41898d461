/*
 * Casts each asset's stored definition pointer to its parsed type, unchecked; null stays null.
 */
#include "engine/render/asset_defs.h"

namespace pradera {

const TextureDef* TextureDefOf(const TextureData& t) { return static_cast<const TextureDef*>(t.definition.get()); }
const IconDef* IconDefOf(const SpriteData& s) { return static_cast<const IconDef*>(s.definition.get()); }

}  // namespace pradera
