// A deterministic stand-in for `kill -9` at a chosen moment of an order, for the recovery tests:
// with PP_HOST_CRASH_AT=<event>[#n] in its environment pp-host kills itself (SIGKILL: no destructor,
// no flush, no database close) the n-th time (1 without #n) it passes the named event. Unset, it does
// nothing. The events pp-host passes are listed in README (pp-host, Recovery).
#pragma once

#include <string_view>

namespace pp::host {

// Passes the event; kills the process when the environment names this pass.
void CrashPoint(std::string_view event);

}  // namespace pp::host
