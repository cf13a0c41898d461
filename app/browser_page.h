#pragma once
// What the game tells the page it runs in (the browser build).

namespace pradera {

// The run is over with this exit code: the page shows the trace and the outcome.
void BrowserRunEnded(int code);

}  // namespace pradera
