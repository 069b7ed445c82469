/*
 * Moves the handle between tLibrary objects, nulling the source so that only one of them ever
 * unloads the library.
 */
#include "platform/os/library.h"

#include <utility>

namespace pp::os {

tLibrary::~tLibrary() { Free(); }

tLibrary::tLibrary(tLibrary &&other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

tLibrary &tLibrary::operator=(tLibrary &&other) noexcept {
  if (this != &other) {
    Free();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

}  // namespace pp::os
