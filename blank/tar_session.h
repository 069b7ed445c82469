// tBlankTarSession: the tarification session of one order blank, created with the blank and freed
// with it. It opens the blank's session with the tarification (request 5), reads the account record
// (21), the services and notes offered (70), and answers the money questions of the blank: the cost
// of a talk (72, with a memory of the last answer within its minute), the one-off cost of services
// (31) and the longest talk the money allows (80). Prices are never computed here; every number comes
// from the tarification behind the host's transport.
//
// A blank whose tarification context has both halves -1 has no tarification: every question then
// answers "no tariff" (costs -1.0 or 0, durations 0) and no request is sent. A failed request leaves
// the session as it was (the cost memory is forgotten) and is seen only in the answer and in the
// host's error text (GetLastErrorText); nothing raises. The account mode and record belong to the
// call office's account session (tPPBlankTarSession), which writes them. Used by its blank on the
// host's thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "hostlink/host_transport.h"
#include "hostlink/param_block.h"
#include "hostlink/tar_context.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"
#include "pt_pp/tar_records.h"

namespace pp::blank {

class tCustomMTF5;

// One side of a duration question: the tariff number, the service codes, the channel and the side
// kind (PT_TAR_SIDE_A or PT_TAR_SIDE_B).
struct tDurationSide {
  std::string_view number;
  std::string_view codes;
  std::int32_t channel = -1;
  std::int32_t sideKind = PT_TAR_SIDE_B;
};

class tBlankTarSession {
 public:
  using tAccountRecord = std::array<std::uint8_t, PT_TAR_ACCOUNT_SIZE>;

  explicit tBlankTarSession(tCustomMTF5 &blank);
  virtual ~tBlankTarSession() = default;
  tBlankTarSession(const tBlankTarSession &) = delete;
  tBlankTarSession &operator=(const tBlankTarSession &) = delete;

  // Request 5. A moment not above 0 is now. On success the zone code and the calling number the
  // tarification answers are kept. Forgets the cost memory in any case.
  virtual bool Open(std::int32_t channel, std::string_view callingNumber, std::int32_t value178,
                    std::int32_t callValue0B, std::int32_t setting4, std::int32_t callValue23,
                    std::string_view callText, rtl::tDateTime moment);
  // Request 21 on the session's own account record; on success, when `copy` is given, as many bytes
  // as the smaller of its size field and the record's size are copied into it.
  virtual bool ReadAccount(tAccountRecord *copy);
  // Request 70 for a payment type: on success each offered code is appended to `offered` in order
  // (duplicates kept) with its value word (flags, priority, group).
  virtual bool ReadServiceList(std::int32_t paymentType, rtl::tStringList &offered);
  // Request 80 at the query moment of `moment`: the longest talk the money allows for the side B and
  // side A items given (an item without number and codes is left out). 0 without a context, without
  // anything to ask, or when the request fails; `status` (may be null) gets the request's status word
  // when one was sent.
  virtual std::int32_t QueryMaxDuration(std::int32_t serviceType, const tDurationSide &sideB,
                                        const tDurationSide &sideA, rtl::tDateTime moment, std::int32_t *status);
  // Request 72: the cost of a talk of `duration` seconds. -1.0 without a context; 0 when there is
  // nothing to ask (no number, unless the service type is 14, or no positive duration, and no codes).
  // The same question within the minute of the last one that answered a cost of 0 or more is answered
  // from memory. `status` (may be null) gets the status word of the last request 72 sent, whenever
  // a question was asked.
  virtual rtl::Currency QueryCost(std::int32_t serviceType, std::int32_t sideKind, std::string_view number,
                                  std::string_view codes, std::int32_t channel, std::int32_t duration,
                                  rtl::tDateTime moment, std::int32_t *status);
  // Request 31: the one-off cost of the services. 0 without a context or when number and codes are
  // both empty; -1.0 when the request fails, so that a charge the tarification did not confirm is
  // never taken for a free one.
  virtual rtl::Currency QueryServiceCost(std::int32_t serviceType, std::string_view number, std::string_view codes,
                                         rtl::tDateTime moment, std::int32_t value1162, std::int32_t value1166);

  // The tarification kind of the blank (-1 without one).
  std::int32_t GetKind();
  // The zone code request 5 answered, or the blank's default zone while there is none.
  std::int32_t GetZone();
  // Whether request 5 has answered: the tarification knows the session's zone.
  bool IsOpen() const { return open_; }
  // The calling number request 5 answered, or the workstation's own number while empty.
  std::string GetCallingNumber();
  // The host's text for the blank's kind and last tarification error code; empty when it has none.
  std::string GetLastErrorText();
  // 0 no account session, 1 view, 2 active.
  std::int32_t GetAccountMode() const { return accountMode_; }

 protected:
  tCustomMTF5 &Blank() { return blank_; }
  // The blank's tarification context (asked from the host once the blank has forgotten it).
  hostlink::tTarContext Context();
  void SetAccountMode(std::int32_t mode) { accountMode_ = mode; }
  // The account record with its size field preset, as request 21 is sent with it.
  void ResetAccountRecord();

 private:
  // What the last cost question asked and was answered; serviceType -1 while there is none.
  struct tCostMemory {
    std::int32_t serviceType = -1;
    rtl::tDateTime moment = 0;
    std::string codes;
    std::string number;
    std::int32_t channel = 0;
    std::int32_t duration = 0;
    std::int32_t sideKind = 0;
    rtl::Currency cost;
    std::int32_t status = 0;
  };

  tCustomMTF5 &blank_;
  bool open_ = false;
  std::int32_t zone_ = -1;
  std::string callingNumber_;
  std::int32_t accountMode_ = 0;
  tAccountRecord account_{};
  tCostMemory memory_;
};

// Sends a tarification request record with the context; true when the host answered result 0.
// `status` (may be null) gets the record's status word.
bool SendTarRequest(std::int32_t kind, hostlink::tHostRecord &record, hostlink::tTarContext context,
                    std::int32_t *status);

}  // namespace pp::blank
