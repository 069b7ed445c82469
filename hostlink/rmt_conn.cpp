/*
 * Passes connection operations to the host as requests on the proxy's handle, keeping no state of
 * its own between calls.
 */
#include "hostlink/rmt_conn.h"

#include "hostlink/host_request.h"

namespace pp::hostlink {

std::int32_t tRMTConn::GetState() const { return AskHostInt32(HostHandle(), PTH_CONN_STATE, -1); }
void tRMTConn::SendTalkWarning(bool on) { SendHostInt32(HostHandle(), PTH_CONN_TALK_WARNING, on ? 1 : 0); }
bool tRMTConn::Break() { return TellHost(HostHandle(), PTH_CONN_REQUEST_0E); }

}  // namespace pp::hostlink
