// Modal loops: a window runs its own loop over the message queue and the queued input until it
// ends itself with a result.
//
// Loops nest; each ends with its own result, and an outer loop ended during an inner one returns
// after the inner one. While a loop runs, input for windows outside its window is dropped
// (input.h). A loop with nothing to do (no posted message, no queued input) first asks the idle
// handler, when a host installed one, for input. Without any, under virtual time it can never make
// progress, so it throws tModalLoopStalled instead of hanging; under the real clock it waits for
// the next timer tick.
//
// Modal responders let a test answer a dialog by its window class: each responder whose class
// matches is called once when a loop of such a window starts, and may queue input, end the loop or
// advance the clock. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/os/export.h"

namespace pp::os {

class PPOS_API tModalLoopStalled : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs the loop of a window and answers the result given to EndModal. A window destroyed while its
// loop runs ends it with result 2.
PPOS_API std::int32_t RunModalLoop(std::uint32_t handle);
// Ends the loop of the window with `result`; false when no loop of the window runs.
PPOS_API bool EndModal(std::uint32_t handle, std::int32_t result);
PPOS_API bool IsInModalLoop(std::uint32_t handle);
// The window of the innermost running loop, or 0.
PPOS_API std::uint32_t ActiveModalWindow();

using tModalResponder = std::function<void(std::uint32_t handle)>;
// An empty class name answers every modal window. Answers an id for RemoveModalResponder.
PPOS_API int AddModalResponder(std::string className, tModalResponder responder);
PPOS_API void RemoveModalResponder(int id);

// Called when a loop has nothing to do, under either clock; answers true when it queued input,
// posted a message or moved virtual time on (so timers posted their ticks). A host whose input
// comes from elsewhere (a console, a browser) installs one and waits for that input there.
using tIdleHandler = std::function<bool()>;
PPOS_API void SetIdleHandler(tIdleHandler handler);

}  // namespace pp::os
