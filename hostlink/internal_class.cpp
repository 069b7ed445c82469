#include "hostlink/internal_class.h"

#include "hostlink/object_manager.h"

namespace pp::hostlink {

tInternalClass::~tInternalClass() {
  // The entry is found by the object itself, not by the host handle: a blank is registered under its
  // own plug-in handle, and a handle alone could name another object's entry.
  if (auto *manager = ObjectManager()) manager->RemoveEntryOf(*this);
}

}  // namespace pp::hostlink
