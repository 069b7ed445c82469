// tRMTCall: the plug-in's proxy of a call of the host. Every operation is one host request on the
// call's handle; an answer is read only when the host answers true, otherwise the operation gives the
// default named below. The proxy also keeps a copy of the call's dial address entry, as last read from
// or sent to the host. Created by the registry (GetCallProxy); used by the blanks and the window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hostlink/dial_address.h"
#include "hostlink/internal_class.h"

namespace pp::hostlink {

// The timing report of a call (0x20025).
struct tCallTiming {
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  double start = 0;  // date-time
  double end = 0;    // date-time
};

class tRMTCall : public tInternalClass {
 public:
  using tInternalClass::tInternalClass;

  // The call's state word; 0, 11 and 12 are states without a live channel. Default 0.
  std::int32_t GetState() const;
  // Byte answers of 0x20004 and 0x20005. Default 0.
  std::uint8_t GetFlag04() const;
  std::uint8_t GetFlag05() const;
  // The side letter the call is attached as ('A' or 'B'); a space by default.
  char GetSide() const;
  // Dword answers; default -1.
  std::int32_t GetValue0B() const;
  std::int32_t GetChannel() const;
  std::int32_t GetValue0F() const;
  std::int32_t GetValue10() const;
  std::int32_t GetValue13() const;
  std::int32_t GetValue23() const;
  // The call's date-time; -1.0 by default.
  double GetTime() const;
  // Texts of at most 128 characters; empty by default.
  std::string GetNumber() const;        // 0x2000E
  std::string GetCallText() const;      // 0x20022
  std::string GetCallerNumber() const;  // 0x20024, the calling number (АОН)
  // The information text of the call, cut before its first zero; empty by default.
  std::string GetInfoText() const;
  // The call's timing report; none when the host does not answer.
  std::optional<tCallTiming> GetTiming() const;
  // The low byte of the dword answer of 0x20019, as a flag; 0 by default.
  std::uint8_t GetFlag19() const;

  // The call's dial address entry: on an answer with an entry, the entry is copied into the cached
  // one, which is returned; otherwise null and the cached entry stays as it was.
  const tDialAddressEntry *GetDialAddress();
  // Gives the call a dial address entry, or none. The channel field of the caller's own entry first
  // becomes the call's channel when the call has a live channel, else -1; then the entry goes to the
  // host and into the cached entry.
  void SetDialAddress(tDialAddressEntry *entry);
  const tDialAddressEntry &CachedDialAddress() const { return dialAddress_; }

  // Commands; the host's answer is not used.
  void SetValue14(std::int32_t value);
  void SetValue18(std::uint8_t value);
  void SetValue1D(std::uint8_t value);
  // Commands whose answer is returned.
  bool Request1C(std::int32_t value);
  bool Finish();   // 0x2001E
  bool Release();  // 0x2001F

 private:
  std::string AskText(std::uint32_t code) const;

  tDialAddressEntry dialAddress_;
};

}  // namespace pp::hostlink
