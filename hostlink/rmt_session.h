// tRMTSession: the plug-in's proxy of an operator session of the host, and GetCurrentSession, the
// module-level question for the host's current session. Each operation is one host request on the
// session's handle. Created by the registry (GetSessionProxy); used by the blanks and the window.
#pragma once

#include <cstdint>

#include "hostlink/internal_class.h"

namespace pp::hostlink {

class tRMTCall;

class tRMTSession : public tInternalClass {
 public:
  using tInternalClass::tInternalClass;
  // Tells the host the proxy is gone (0x10001) when it names a session.
  ~tRMTSession() override;
  tRMTSession(const tRMTSession &) = delete;
  tRMTSession &operator=(const tRMTSession &) = delete;

  // The session's call (0x10005) and its current call (0x1001F), as call proxies; null when the host
  // does not answer.
  tRMTCall *GetCall() const;
  tRMTCall *GetCurrentCall() const;
  // Tells the host the session's calling-side call.
  virtual void SetCall(pt_handle call);
  // The bracket around printing and duplication.
  bool BeginBracket();
  bool EndBracket();
  // The blank goes back to the queue of open blanks.
  bool RequeueBlank();
  // Attaches the call to the session's blank as side 'A' or 'B'; the host's answer.
  bool AttachCall(char side, pt_handle call);
  bool Duplicate();

 private:
  tRMTCall *AskCall(std::uint32_t code) const;
};

// The host's current session (host code 3) as its session proxy; null when the host does not answer
// or there is no registry.
tRMTSession *GetCurrentSession();

}  // namespace pp::hostlink
