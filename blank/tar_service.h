// tBlankTarService: the tarification of one side of a talk (side A, the customer at the call office,
// or side B, the called party), from opening to closing. The constructor opens it (request 30); Start
// (40) starts charging; Update (50) tells the tarification how long the talk has lasted and which
// services it carries and learns the cost so far and how long the money still allows; Close (60)
// ends it and learns the final cost. Its owner (the order blank) discards it after Close.
//
// States: 0 not opened (a failed opening; the owner discards it at once), 1 opened, 2 running,
// 3 running after a final update. A failed request changes nothing but the memory of the last update
// and is seen only in the answer; nothing raises. Without a tarification context no request is sent
// and every step answers false. Used by its blank on the host's thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hostlink/rmt_call.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace pp::blank {

class tCustomMTF5;

class tBlankTarService {
 public:
  enum tState : std::uint8_t { NotOpened = 0, Opened = 1, Running = 2, RunningFinal = 3 };

  // Request 30 for a side (PT_TAR_SIDE_A or PT_TAR_SIDE_B) at `moment` (sent in whole seconds).
  tBlankTarService(tCustomMTF5 &blank, std::int32_t channel, std::string_view codes, std::string_view callNumber,
                   std::string_view tariffNumber, rtl::tDateTime moment, std::int32_t serviceType,
                   std::int32_t sideKind);
  virtual ~tBlankTarService() = default;
  tBlankTarService(const tBlankTarService &) = delete;
  tBlankTarService &operator=(const tBlankTarService &) = delete;

  // Request 40; needs state 1. An untimed start sends the start moment -1.0, a timed one now.
  virtual bool Start(std::int32_t channel, std::int32_t value, bool untimed, std::string_view codes,
                     std::string_view tariffNumber, rtl::tDateTime tariffMoment);
  // Request 50; needs state 2 or 3. Sent only when forced, final, after a final update, or when the
  // duration, the codes or the extra value changed since the last update; otherwise the last update's
  // success is answered without a request.
  virtual bool Update(std::int32_t duration, bool final, bool force, std::int32_t extra, std::string_view codes);
  // Request 60, in any state. The moment sent is that of the last update when the duration is the
  // last one sent, else now; the end of the call is the stamped end, or now.
  virtual bool Close(std::int32_t duration, std::int32_t reason, std::int32_t extra, std::string_view codes);
  // The call's timing report (call query 0x20025), sent again when the side closes.
  void SetCallTimes(const hostlink::tCallTiming &timing) { callTimes_ = timing; }
  // The end of the call is now (the side's call was released).
  void StampEnd();

  tState State() const { return state_; }
  bool IsRunning() const { return state_ == Running || state_ == RunningFinal; }
  std::int32_t ServiceId() const { return serviceId_; }
  std::int32_t TariffStep() const { return tariffStep_; }
  // Seconds the money allows; negative: it does not even cover the services.
  std::int32_t AllowedDuration() const { return allowed_; }
  rtl::Currency CurrentCost() const { return currentCost_; }
  // When a request of this side last succeeded (0 before the opening answered).
  rtl::tDateTime LastSuccess() const { return lastSuccess_; }
  // The service codes of the last start, update or close.
  const std::string &LastCodes() const { return lastCodes_; }
  const hostlink::tCallTiming &CallTimes() const { return callTimes_; }
  // The values the tarification answers for the service and expects nothing back for.
  std::int32_t KeptValue1() const { return kept1_; }
  std::int32_t KeptValue2() const { return kept2_; }
  std::int32_t KeptValue3() const { return kept3_; }

 private:
  tCustomMTF5 &blank_;
  std::int32_t serviceId_ = 0;
  std::int32_t tariffStep_ = 0;
  std::int32_t kept1_ = 0;
  std::int32_t kept2_ = 0;
  std::int32_t allowed_ = 0;
  rtl::tDateTime lastUpdateMoment_ = 0;
  rtl::tDateTime lastSuccess_ = 0;
  tState state_ = NotOpened;
  rtl::Currency currentCost_;
  std::int32_t kept3_ = -1;
  hostlink::tCallTiming callTimes_;
  // The last update sent.
  std::int32_t lastDuration_ = -1;
  bool lastFinal_ = false;
  std::string lastCodes_;
  std::int32_t lastExtra_ = 0;
  bool lastUpdateOk_ = false;
};

}  // namespace pp::blank
