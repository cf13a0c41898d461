#pragma once
#include "options.h"

namespace pradera {

// The game in a window: renderer, sound and input, on real time (or on --dt when a script or
// a screenshot of frame --frames asks for a reproducible run). Returns the exit code.
int RunWindow(const Options& options);

class BulletPhysics;
class GlWindow;
// Taps are picked with the window's own width over height, as the renderer draws it.
void MatchPickingToWindow(BulletPhysics& physics, const GlWindow& window);

}  // namespace pradera
