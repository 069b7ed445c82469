// Whether the call on side B still lets the operator change the order's destination.
#pragma once

#include "hostlink/rmt_call.h"

namespace pp::windows {

// No call, a call the host reports free, or one that dials a special number. Without a dial address
// entry from the host the call is taken as a phone call being dialled, so the destination stays
// closed until the host says otherwise.
bool CallIsFree(hostlink::tRMTCall *call);

}  // namespace pp::windows
