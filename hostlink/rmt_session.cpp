/*
 * Turns session operations into host callback requests: plain notifications go out with just
 * handle and code, while questions that return a handle pass through AskHandle and then the object
 * registry, which supplies the proxy.
 */
#include "hostlink/rmt_session.h"

#include "hostlink/host_request.h"
#include "hostlink/object_manager.h"
#include "hostlink/rmt_call.h"

namespace pp::hostlink {
namespace {

// The handle a 13-byte request answers at offset 9, or 0 when the host does not answer.
pt_handle AskHandle(pt_handle handle, std::uint32_t code) {
  // Stays 0 unless the reader runs; AskHost's own result is dropped, so callers cannot tell a
  // refusal from an answered 0.
  pt_handle answer = 0;
  AskHost(handle, code, PTH_VALUE_BLOCK_SIZE, NoInput, [&](tBlock &b) { answer = b.GetUInt32(PTH_VALUE_OFFSET); });
  return answer;
}

}  // namespace

tRMTSession::~tRMTSession() {
  if (HostHandle() != 0) TellHost(HostHandle(), PTH_SESSION_FREED);
}

tRMTCall *tRMTSession::AskCall(std::uint32_t code) const {
  const pt_handle call = AskHandle(HostHandle(), code);
  // Looked up after the request, so the host is asked even when there is no registry. A 0 handle
  // is passed on to GetCallProxy unchanged.
  auto *manager = ObjectManager();
  return manager != nullptr ? manager->GetCallProxy(call) : nullptr;
}

tRMTCall *tRMTSession::GetCall() const { return AskCall(PTH_SESSION_GET_CALL); }
tRMTCall *tRMTSession::GetCurrentCall() const { return AskCall(PTH_SESSION_CURRENT_CALL); }
void tRMTSession::SetCall(pt_handle call) {
  // The cast only changes the type: handle 0x80000001 travels as -2147483647, the same 32 bits.
  SendHostInt32(HostHandle(), PTH_SESSION_SET_CALL, static_cast<std::int32_t>(call));
}
bool tRMTSession::BeginBracket() { return TellHost(HostHandle(), PTH_SESSION_BEGIN_BRACKET); }
bool tRMTSession::EndBracket() { return TellHost(HostHandle(), PTH_SESSION_END_BRACKET); }
bool tRMTSession::RequeueBlank() { return TellHost(HostHandle(), PTH_SESSION_REQUEUE_BLANK); }
bool tRMTSession::Duplicate() { return TellHost(HostHandle(), PTH_SESSION_DUPLICATE); }

bool tRMTSession::AttachCall(char side, pt_handle call) {
  return AskHost(
      HostHandle(), PTH_SESSION_ATTACH_CALL, PTH_SESSION_ATTACH_BLOCK_SIZE,
      [&](tBlock &b) {
        b.SetByte(PTH_VALUE_OFFSET, static_cast<std::uint8_t>(side));
        // Packed directly after the side byte: for side 'A', 0x41 sits at 9 and the handle fills
        // 10 to 13, ending the 14-byte block.
        b.SetUInt32(PTH_VALUE_OFFSET + 1, call);
      },
      NoInput);
}

tRMTSession *GetCurrentSession() {
  const pt_handle session = AskHandle(0, PTH_GET_CURRENT_SESSION);
  auto *manager = ObjectManager();
  return manager != nullptr ? manager->GetSessionProxy(session) : nullptr;
}

}  // namespace pp::hostlink
