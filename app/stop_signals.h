#pragma once
// SIGTERM and SIGINT end a window run, kiosk or not: the kiosk locks out only the child's input,
// never a session manager or a parent's terminal.
namespace pradera {

// Installs the handlers; call before SDL starts, which then leaves the signals to us.
void CatchStopSignals();
bool StopSignalled();

}  // namespace pradera
