#pragma once
// The parts of the interface that hide the world wholly. The world is not drawn under them: on
// a software rasteriser the big buttons of a driving screen would otherwise cost the shading of
// a tenth of the ground that no one sees.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/icon_def.h"
#include "engine/render/frame_scene.h"

namespace pradera {

// The largest scale (0..1) of the picture's centred rectangle, in its proportions, that is
// opaque throughout: 1 for a square tile, about 0.7 for a round button, 0 for a ring.
// `rgba` straight RGBA, w x h.
float OpaqueShare(const std::vector<std::uint8_t>& rgba, int w, int h);

// Where an icon is drawn inside its rectangle, keeping the picture's proportions.
ScreenRect FitIcon(const ScreenRect& r, const IconDef* def);

// The rectangles the interface covers with opaque pixels, a little inside their true outline.
// `shareOf(element, longSidePx)` gives OpaqueShare of the element's picture as shown that size.
std::vector<ScreenRect> CoveredRects(const std::vector<UiDraw>& ui,
                                     const std::function<float(const UiDraw&, float)>& shareOf);

}  // namespace pradera
