// The failures of the host's messages. DispatchMessage (plugin/dispatch.cpp) is the one guard of every
// range: it turns a failure escaping a message into the message's status and writes the block header.
// A failure answers PTS_ERROR there, a field outside the block (tBlockOutOfRange) included, unless it
// carries a code of its own: a message whose table names another code for a failed operation (201
// blank creation, 601 and 4 macro expansion, 101, 102 and 1 the window messages) runs that operation
// under FailWith, which raises the failure again as a tMessageFailure with that code. Used by the
// dispatchers only, on the host's thread.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "hostlink/param_block.h"

namespace pp::plugin {

// A message that failed with its own status code.
class tMessageFailure : public std::runtime_error {
 public:
  explicit tMessageFailure(std::int32_t status)
      : std::runtime_error("message failed with status " + std::to_string(status)), status_(status) {}
  std::int32_t Status() const { return status_; }

 private:
  std::int32_t status_;
};

// Runs `op` and answers what it answers; a failure of it becomes tMessageFailure(status). A field
// outside the block stays a block failure (PTS_ERROR), and a failure that already carries its code
// keeps it, so an inner guard's code wins over an outer one's.
template <typename Op>
decltype(auto) FailWith(std::int32_t status, Op &&op) {
  try {
    return op();
  } catch (const hostlink::tBlockOutOfRange &) {
    throw;
  } catch (const tMessageFailure &) {
    throw;
  } catch (...) {
    throw tMessageFailure(status);
  }
}

}  // namespace pp::plugin
