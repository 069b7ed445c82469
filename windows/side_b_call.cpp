/*
 * Tests a null call, then the flag, then the dial address; the first match decides.
 */
#include "windows/side_b_call.h"

namespace pp::windows {

bool CallIsFree(hostlink::tRMTCall *call) {
  if (call == nullptr) return true;
  if (call->GetFlag19() != 0) return true;
  const auto *entry = call->GetDialAddress();
  return entry != nullptr && entry->Special();
}

}  // namespace pp::windows
