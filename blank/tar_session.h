// tBlankTarSession: the tarification session of one order blank, created with the blank and freed
// with it. It keeps what the tarification answered when the session was opened (zone code, calling
// number), the account mode and account record of the call office's account session, and answers
// the error text of the blank's last tarification error.
//
// The requests of the session (opening, account, cost and duration queries) belong to the
// tarification layer that extends this class; until a session has been opened it answers as a session
// that knows nothing: zone and calling number from the blank, account mode 0. Used by its blank on
// the host's thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pp::blank {

class tCustomMTF5;

class tBlankTarSession {
 public:
  static constexpr std::size_t kAccountRecordSize = 109;

  explicit tBlankTarSession(tCustomMTF5 &blank);
  virtual ~tBlankTarSession() = default;
  tBlankTarSession(const tBlankTarSession &) = delete;
  tBlankTarSession &operator=(const tBlankTarSession &) = delete;

  // The tarification kind of the blank (-1 without one).
  std::int32_t GetKind();
  // The zone code the session was opened with, or the blank's default zone while there is none.
  std::int32_t GetZone();
  // The calling number the session was opened with, or the workstation's own number while empty.
  std::string GetCallingNumber();
  // The host's text for the blank's kind and last tarification error code; empty when it has none.
  std::string GetLastErrorText();
  // 0 no account session, 1 view, 2 active.
  std::int32_t GetAccountMode() const { return accountMode_; }
  // The account record, or null while the account mode is 0.
  const std::array<std::uint8_t, kAccountRecordSize> *GetAccount() const {
    return accountMode_ != 0 ? &account_ : nullptr;
  }

 protected:
  tCustomMTF5 &Blank() { return blank_; }

 private:
  tCustomMTF5 &blank_;
  std::int32_t zone_ = -1;
  std::string callingNumber_;
  std::int32_t accountMode_ = 0;
  std::array<std::uint8_t, kAccountRecordSize> account_{};
};

}  // namespace pp::blank
