#include "stop_signals.h"

#include <SDL.h>

#include <csignal>

namespace pradera {
namespace {

// A signal handler can only reach a static flag.
volatile std::sig_atomic_t stopSignalled = 0;

void OnStopSignal(int) { stopSignalled = 1; }

}  // namespace

void CatchStopSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
}

bool StopSignalled() { return stopSignalled != 0; }

}  // namespace pradera
