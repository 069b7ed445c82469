#include "plugin/internal_class.h"

#include "plugin/object_manager.h"

namespace pp::plugin {

tInternalClass::~tInternalClass() {
  // The entry is found by the object itself, not by the host handle: a blank is registered under its
  // own plug-in handle, and a handle alone could name another object's entry.
  if (auto *manager = ObjectManager()) manager->RemoveEntryOf(*this);
}

}  // namespace pp::plugin
