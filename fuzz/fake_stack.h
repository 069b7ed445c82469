// AddressSanitizer finds a use of a returned function's locals by handing each call its frame from a
// "fake stack" and taking the frame back on return. A frame left by an exception is only taken back
// when, after the throw, a call finds it below itself; frames of the functions between the first
// clean-up and the catch are missed. Fuzzed input makes the plug-in throw all the time, so over a long
// run the fake stack fills up: every call then searches it through (half the run time after some tens
// of thousands of inputs) and at last gets a frame on the real stack, where a use after return goes
// unseen. Each input therefore starts by taking back every frame below the harness's own.
#pragma once

#include <sanitizer/asan_interface.h>

namespace pp::fuzz {

// Where TakeFakeFrame lets its frame's address escape, so that its frame is a fake one.
inline char *volatile gFakeFrameSeen = nullptr;

// A frame of the fake stack taken and given back at once: taking it runs the collection that
// __asan_handle_no_return asked for, here, just below the harness's entry.
[[gnu::noinline]] inline void TakeFakeFrame() {
  char frame[16];
  gFakeFrameSeen = frame;
  gFakeFrameSeen = nullptr;
}

inline void FreeLeftFakeFrames() {
  __asan_handle_no_return();
  TakeFakeFrame();
}

}  // namespace pp::fuzz
