// tPPBlankTarSession: the tarification session of the call-office blank. Besides what every order
// blank's session does, it knows the accounts of the tarification (request 301, read once when the
// session is created), opens one of them for viewing or for charging (20) and moves money to the open
// account (73). The call office's account is a prepaid account: the blank keeps it credited with what
// the order may cost, so that the tarification lets the talk run.
//
// The account mode (0 none, 1 view, 2 active) changes only through OpenAccount; a failed opening
// keeps the previous mode except when the tarification says the account itself refused (status class
// 0x03, or 0xFF while an account was open) and the account record can no longer be read. Every
// failure answers false with the status word; the blank turns it into the host's error text. Used by
// the call-office blank on the host's thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "blank/tar_session.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/string_list.h"

namespace pp::blank {

class tPPBlankTarSession : public tBlankTarSession {
 public:
  // Reads the account list when the blank has a tarification context; a failed read leaves it empty.
  explicit tPPBlankTarSession(tCustomMTF5 &blank);

  // Request 20 for `name` (looked up in the account list without regard to letter case; -1 when it is
  // not there). `modeBits` bit 0 asks for viewing only. `status` (may be null) gets the status word.
  virtual bool OpenAccount(std::string_view name, std::int32_t modeBits, std::int32_t *status, std::int32_t paymentType,
                           rtl::tDateTime moment);
  // Copies the account names (with their ids as tags) into `target`.
  void GetAccountNames(rtl::tStringList &target) const;
  // Request 73: moves `amount` (negative: takes it back) in the currency to the open account. Only
  // with a tarification context and an active account.
  bool Transfer(std::int32_t currencyCode, rtl::Currency amount);

  // The account opened last, empty while none is open.
  const std::string &OpenAccountName() const { return openAccount_; }
  // The phone list and the two texts the tarification answered when the account was opened.
  const std::string &AccountPhones() const { return phones_; }
  const std::string &AccountText1() const { return text1_; }
  const std::string &AccountText2() const { return text2_; }

 private:
  std::int32_t AccountId(std::string_view name) const;

  std::string openAccount_;
  // Sorted, duplicates accepted; the tag of each name is its account id.
  rtl::tStringList accounts_;
  std::string phones_;
  std::string text1_;
  std::string text2_;
};

}  // namespace pp::blank
