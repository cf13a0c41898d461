#pragma once
// Steps shared by headless and window runs.
#include "engine/core/engine.h"
#include "options.h"

namespace pradera {

// Opens --scene (a name or a build index), else build index 0.
void BootFirstScene(Engine& engine, const Options& options);
// Traces the positions of the --watch objects.
void TraceWatched(Engine& engine, const Options& options);

}  // namespace pradera
