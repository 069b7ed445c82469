// tTariffEngine: the tarification behind the host model. It prices talks and services from the
// store's tariffs and services, keeps the call-office accounts' balances in the store, and keeps per
// blank, under the blank's tarification context, the session opened by request 5, the account opened
// by request 20 and the running sides of requests 30 to 60 by service id.
//
// Money is Currency throughout. The money a context may spend is what its open account allows (the
// balance of a debit account, the balance and the credit limit of a credit account, no limit for an
// unlimited one) less what the running sides charged to that account have cost so far, and less
// what the call office's other orders hold there (they share its account, and one's talk is never
// paid with another's money); a maximum or
// allowed duration is the longest talk whose price stays within it. Closing a side debits its final
// cost from the account open for its context. Every change of a balance is journalled with it
// (tHostStore::PostMoney) under the order of the blank whose context it is. A started side is kept in
// the store as running with its last price (tHostStore::PutRunningSide) until it closes, so a talk
// outlives a host killed in the middle of it.
//
// Operations take and answer plain values (tariff_requests.cpp reads and writes the records); a
// refusal answers a status word (class in the high byte, one of the codes below in the low 24 bits)
// and a non-zero result code, and changes nothing. Single-threaded, like the model.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/store/host_store.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace pp::host {

// A blank's tarification context: the high half shifted left by 32 over the low half.
using tTarContext = std::uint64_t;
constexpr tTarContext MakeTarContext(std::int32_t low, std::int32_t high) {
  return static_cast<tTarContext>(static_cast<std::uint32_t>(high)) << 32 | static_cast<std::uint32_t>(low);
}
inline constexpr tTarContext kNoTarContext = MakeTarContext(-1, -1);

// The payment type whose services price a context's codes until an account opening names another.
inline constexpr std::int32_t kCallOfficePaymentType = 4;

// Codes of the engine's refusals, in the low 24 bits of the status word.
enum tTarCode : std::uint32_t {
  kTarNoContext = 1,          // the blank has no tarification
  kTarUnknownNumber = 2,      // no zone knows the calling number
  kTarNoTariff = 3,           // no tariff for the number
  kTarUnknownService = 4,     // a service code the payment type does not offer
  kTarUnknownSide = 5,        // no running side has the service id (of this context)
  kTarSideState = 6,          // the side is not in the state the request needs
  kTarUnknownAccount = 7,     // no account has the id
  kTarAccountBlocked = 8,     // the account refuses to be opened
  kTarNoAccount = 9,          // the context has no open account
  kTarAccountNotActive = 10,  // the account is open for viewing only
  kTarWrongCurrency = 11,     // a transfer in another currency than the account's
  kTarNotEnoughMoney = 12,    // a withdrawal the account cannot pay
  kTarBadValue = 13,          // a figure in the record is out of range
};

// What a request answered: status word 0 and result 0 on success.
struct tTarStatus {
  std::uint32_t status = 0;
  std::int32_t result = 0;
  bool Ok() const { return result == 0; }
};
// The result code of every refusal.
inline constexpr std::int32_t kTarRefused = 2;
// The refusal with a code, in the code's class: 0xFF for a blank without tarification, 0x03 for what
// the account refuses, 0x01 for a request that names what the tarification does not know.
tTarStatus TarRefusal(tTarCode code);
// The text of a status word of the engine's refusals; none for any other word.
std::optional<std::string> TarStatusText(std::uint32_t status);

struct tSessionAnswer {
  std::int32_t zone = -1;
  std::string number;  // the calling number as the tarification knows it
};

// What a side request answers; only the fields of its record are read from it.
struct tSideAnswer {
  std::int32_t serviceId = 0;
  std::int32_t step = 0;
  std::int32_t kept1 = 0;    // the side kind
  std::int32_t kept2 = 0;    // the id of the account charged, -1 without one
  std::int32_t kept3 = 0;    // the seconds billed so far
  std::int32_t allowed = 0;  // the talk the money allows in seconds; -1: not even the services
  rtl::Currency cost;
};

// An item of a maximum-duration query: a tariff number (may be empty) and service codes.
struct tDurationItem {
  std::string number;
  std::string codes;
};

class tTariffEngine {
 public:
  // Side ids go on after those of the sides the store still holds as running.
  explicit tTariffEngine(tHostStore &store);

  // 5: the zone of the calling number; the context's session keeps it.
  tTarStatus OpenSession(tTarContext context, std::string_view callingNumber, tSessionAnswer &answer);
  // 21: the account open for the context.
  tTarStatus ReadAccount(tTarContext context, tAccount &account) const;
  // 301: every account.
  std::vector<tAccount> AccountList() const { return store_.Accounts(); }
  // 20: opens the account with `id` for the context, for viewing or actively. A refused opening keeps
  // the account the context had open.
  // Service codes of the context are then looked up among the services of `paymentType`.
  tTarStatus OpenAccount(tTarContext context, std::int32_t id, bool viewOnly, std::int32_t paymentType,
                         tAccount &account);
  // 73: moves `amount` into the context's actively open account (out of it when negative).
  tTarStatus Transfer(tTarContext context, rtl::Currency amount, std::int32_t currency);
  // 70: the services and notes offered for a payment type, in the order the store keeps them.
  std::vector<tTarService> ServiceList(std::int32_t paymentType) const { return store_.TarServices(paymentType); }

  // 31: the one-off price of the service codes (a comma list); a code not offered is refused.
  tTarStatus ServiceCost(tTarContext context, std::string_view codes, rtl::Currency &cost) const;
  // 72: the price of a talk on `number` with the service codes. A number without a tariff or a code
  // not offered answers the unknown cost (-1.00) and succeeds: the plug-in reads a negative cost as
  // "no tariff".
  tTarStatus TalkCost(tTarContext context, std::string_view number, std::string_view codes, rtl::tDateTime moment,
                      std::int32_t duration, rtl::Currency &cost) const;
  // 80: the longest talk on all items together that the context's money pays for, 0 when it pays for
  // nothing.
  tTarStatus MaxDuration(tTarContext context, std::span<const tDurationItem> items, rtl::tDateTime moment,
                         std::int32_t &seconds) const;

  // 30: opens a side priced from `moment`. A side without a number is priced by its services only.
  tTarStatus OpenSide(tTarContext context, std::int32_t sideKind, std::string_view number, std::string_view codes,
                      rtl::tDateTime moment, tSideAnswer &answer);
  // 40: starts an opened side; its price runs from `tariffMoment` with the number and codes given.
  tTarStatus StartSide(tTarContext context, std::int32_t serviceId, std::string_view number, std::string_view codes,
                       rtl::tDateTime tariffMoment, tSideAnswer &answer);
  // 50: a started side has lasted `duration` seconds with these codes; its cost follows.
  tTarStatus UpdateSide(tTarContext context, std::int32_t serviceId, std::int32_t duration, bool final,
                        std::string_view codes, tSideAnswer &answer);
  // 60: ends a side at `duration` seconds with these codes, debits the final cost from the context's
  // open account and forgets the side. Codes not offered add nothing here: a close is never refused
  // for its figures, since the plug-in discards its side whatever the answer.
  tTarStatus CloseSide(tTarContext context, std::int32_t serviceId, std::int32_t duration, std::string_view codes,
                       tSideAnswer &answer);

  // Ends every side of the context still running at its last update and charges it to the context's
  // account, as closing it there would.
  void CloseSidesOf(tTarContext context);

  // The session request 5 opened for the context; none before.
  std::optional<tSessionAnswer> SessionOf(tTarContext context) const {
    const auto blank = blanks_.find(context);
    return blank != blanks_.end() ? blank->second.session : std::nullopt;
  }
  // Sides not yet closed, over every context.
  std::size_t OpenSides() const { return sides_.size(); }

 private:
  enum class tSideState { Opened, Running, Final };
  struct tSide {
    tTarContext context = 0;
    std::int32_t sideKind = 0;
    std::optional<tTariff> tariff;  // none: a side without a number
    rtl::Currency services;
    rtl::tDateTime moment = 0;  // the prices run from here
    std::int32_t duration = 0;
    tSideState state = tSideState::Opened;
    rtl::Currency cost;
  };
  struct tBlankState {
    std::optional<tSessionAnswer> session;
    std::int32_t account = -1;
    bool active = false;
    std::int32_t paymentType = kCallOfficePaymentType;
  };

  // The tariff of a number (none for an empty one); false when a number has none.
  bool TariffOf(std::string_view number, std::optional<tTariff> &tariff) const;
  // The price of one code among the services of the context's payment type; none when not offered.
  std::optional<rtl::Currency> PriceOfCode(tTarContext context, std::string_view code) const;
  // The summed price of the codes (a comma list); false when one is not offered.
  bool PriceOfCodes(tTarContext context, std::string_view codes, rtl::Currency &price) const;
  // The account open for the context.
  std::optional<tAccount> OpenAccountOf(tTarContext context) const;
  // The longest talk the context's money pays for at `price(d)`, leaving out the side `except`; -1
  // when it does not pay even for 0 seconds, kLongestTalk when the money sets no limit.
  template <typename Price>
  std::int32_t Affordable(tTarContext context, std::int32_t except, Price &&price) const;
  // The side of the context with the id, or null.
  tSide *FindSide(tTarContext context, std::int32_t serviceId);
  rtl::Currency SideCost(const tSide &side, std::int32_t duration) const;
  void Answer(std::int32_t serviceId, const tSide &side, tSideAnswer &answer) const;
  // Forgets the side and charges `closed`, the side as it ends, to the context's account.
  void End(std::int32_t serviceId, const tSide &closed, tSideAnswer &answer);
  // Keeps a started or updated side in the store as running, with the order and account it charges.
  void KeepRunning(std::int32_t serviceId, const tSide &side);
  // The order of the blank whose context it is; -1 when no blank has it.
  std::int32_t OrderOf(tTarContext context) const;
  // What each order has put on the account and left there (its journal's effect on the balance).
  const std::map<std::int32_t, rtl::Currency> &HeldOn(std::int32_t account) const;
  // Keeps HeldOn up to date with money the engine journalled.
  void Book(const tMoneyEvent &event);
  // Journals money the account's new balance shows, with the order of the context's blank, and puts
  // the account: both in one change of the store.
  void Post(tTarContext context, tMoneyKind kind, rtl::Currency amount, const tAccount &account);

  tHostStore &store_;
  std::map<tTarContext, tBlankState> blanks_;
  std::map<std::int32_t, tSide> sides_;
  // HeldOn by account and order, read from the journal when first asked.
  mutable std::map<std::int32_t, std::map<std::int32_t, rtl::Currency>> held_;
  mutable bool heldKnown_ = false;
  std::int32_t lastServiceId_ = 0;
};

}  // namespace pp::host
