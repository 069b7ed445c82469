/*
 * Talks to the tarification through request records: each method fills a record, sends it with the
 * blank's context and reads the answer from the same record. The constructor loads the account
 * names with their ids, which OpenAccount later uses to turn a name into the id it sends. Transfer
 * works only after OpenAccount has reached mode 2. Without a context no request is sent: the list
 * stays empty, and opening and transfers fail.
 */
#include "blank/pp_tar_session.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "hostlink/host_transport.h"
#include "platform/os/clock.h"
#include "pt_pp/tar_records.h"

namespace pp::blank {
namespace {

// The id itself is stored in the pointer-sized tag, so there is no object behind it to dereference
// or free; TagId reverses the cast.
void *IdTag(std::int32_t id) { return reinterpret_cast<void *>(static_cast<std::intptr_t>(id)); }
std::int32_t TagId(void *tag) { return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(tag)); }

// The class of a status word, in its high byte.
std::uint32_t StatusClass(std::int32_t status) { return static_cast<std::uint32_t>(status) & PT_TAR_STATUS_CLASS_MASK; }

}  // namespace

tPPBlankTarSession::tPPBlankTarSession(tCustomMTF5 &blank) : tBlankTarSession(blank) {
  accounts_.SetSorted(true);
  accounts_.Duplicates = rtl::tStringList::tDuplicates::Accept;
  const auto context = Context();
  if (context.IsNone()) return;
  auto record = hostlink::InitRecord(PT_TAR_ACCOUNTS_SIZE);
  auto r = record.View();
  r.SetInt32(PT_TAR_ACCOUNTS_VALUE_48, 3);
  // This field works both ways: it carries the highest entry index out and the number of filled
  // entries back.
  r.SetInt32(PT_TAR_ACCOUNTS_CAPACITY, PT_TAR_ACCOUNTS_MAX);
  r.SetInt32(PT_TAR_ACCOUNTS_FIRST, PT_TAR_ACCOUNTS_ENTRIES);
  hostlink::InitEntries(r, PT_TAR_ACCOUNTS_ENTRIES, PT_TAR_ACCOUNTS_MAX + 1, PT_TAR_ACCOUNTS_ENTRY_SIZE);
  if (!SendTarRequest(PT_TAR_ACCOUNTS, record, context, nullptr)) return;
  // The answered count is limited to the entries the record has room for: -1 becomes 0, and 5,000
  // becomes 3,501, so the loop never reads beyond them.
  const auto filled =
      static_cast<std::size_t>(std::clamp(r.GetInt32(PT_TAR_ACCOUNTS_CAPACITY), 0, PT_TAR_ACCOUNTS_MAX + 1));
  std::vector<rtl::tStringList::tItem> accounts;
  accounts.reserve(filled);
  for (std::size_t k = 0; k < filled; ++k) {
    const std::size_t entry = PT_TAR_ACCOUNTS_ENTRIES + k * PT_TAR_ACCOUNTS_ENTRY_SIZE;
    accounts.push_back({r.GetZText(entry + PT_TAR_ACCOUNTS_ENTRY_NAME, PT_TAR_ACCOUNT_NAME_MAX),
                        IdTag(r.GetInt32(entry + PT_TAR_ACCOUNTS_ENTRY_ID))});
  }
  // A full list is 3,501 names: added one by one into the sorted list, that took most of a blank's
  // creation.
  accounts_.AddStrings(std::move(accounts));
}

std::int32_t tPPBlankTarSession::AccountId(std::string_view name) const {
  // The list ignores letter case; with two equal names the first in sort order is taken.
  const std::ptrdiff_t i = accounts_.IndexOf(name);
  return i < 0 ? -1 : TagId(accounts_.Object(static_cast<std::size_t>(i)));
}

bool tPPBlankTarSession::OpenAccount(std::string_view name, std::int32_t modeBits, std::int32_t *status,
                                     std::int32_t paymentType, rtl::tDateTime moment) {
  // Cleared before anything can fail, so a failed opening leaves no open name even where the mode
  // survives. `name` must therefore not be a view of openAccount_ itself.
  openAccount_.clear();
  auto answer = [&](std::uint32_t word, bool ok) {
    hostlink::StoreStatus(status, static_cast<std::int32_t>(word));
    return ok;
  };
  const auto context = Context();
  if (context.IsNone()) {
    SetAccountMode(0);
    return answer(PT_TAR_STATUS_ACCOUNT_START, false);
  }
  // An empty name is refused here only while no account is open; in mode 1 or 2 the request still
  // goes out, with whatever id AccountId finds.
  if (GetAccountMode() == 0 && name.empty()) return answer(PT_TAR_STATUS_NO_ACCOUNT_NAME, false);

  auto record = hostlink::InitRecord(PT_TAR_ACCOUNT_OPEN_SIZE);
  auto r = record.View();
  r.SetDouble(PT_TAR_ACCOUNT_OPEN_MOMENT, moment);
  r.SetInt32(PT_TAR_ACCOUNT_OPEN_MODE, modeBits);
  r.SetInt32(PT_TAR_ACCOUNT_OPEN_PAYMENT_TYPE, paymentType);
  r.SetInt32(PT_TAR_ACCOUNT_OPEN_VALUE_109, 3);
  // The account block lies inside the request record, which states the block's size and offset;
  // the answer's phones and texts are read from that same block.
  r.SetInt32(PT_TAR_ACCOUNT_OPEN_BLOCK_SIZE_AT, PT_TAR_ACCOUNT_BLOCK_SIZE);
  r.SetInt32(PT_TAR_ACCOUNT_OPEN_BLOCK_AT, PT_TAR_ACCOUNT_OPEN_BLOCK);
  constexpr std::size_t block = PT_TAR_ACCOUNT_OPEN_BLOCK;
  r.SetInt32(block + PT_TAR_ACCOUNT_BLOCK_ID, AccountId(name));
  // Preset to a failure word, which is what the caller gets if the request fails without storing
  // one.
  std::int32_t word = static_cast<std::int32_t>(PT_TAR_STATUS_NO_ACCOUNT_NAME);
  if (SendTarRequest(PT_TAR_ACCOUNT_OPEN, record, context, &word)) {
    SetAccountMode((modeBits & PT_TAR_ACCOUNT_VIEW_ONLY) != 0 ? 1 : 2);
    openAccount_ = name;
    phones_ = r.GetZText(block + PT_TAR_ACCOUNT_BLOCK_PHONES, PT_TAR_ACCOUNT_PHONES_MAX);
    text1_ = r.GetZText(block + PT_TAR_ACCOUNT_BLOCK_TEXT1, PT_TAR_ACCOUNT_TEXT_MAX);
    text2_ = r.GetZText(block + PT_TAR_ACCOUNT_BLOCK_TEXT2, PT_TAR_ACCOUNT_TEXT_MAX);
    return answer(static_cast<std::uint32_t>(word), true);
  }
  // The account itself refused: whether an account session is left depends on whether its record can
  // still be read.
  const std::uint32_t cls = StatusClass(word);
  // Example: in mode 1, a session-class refusal with a record that still reads keeps mode 1, and
  // an unreadable one sets 0. A refusal of another class leaves the mode without reading the
  // record.
  if (cls == PT_TAR_CLASS_ACCOUNT || (cls == PT_TAR_CLASS_SESSION && GetAccountMode() != 0)) {
    ResetAccountRecord();
    if (!ReadAccount(nullptr)) SetAccountMode(0);
  }
  return answer(static_cast<std::uint32_t>(word), false);
}

void tPPBlankTarSession::GetAccountNames(rtl::tStringList &target) const {
  // Earlier contents of `target` are dropped; the ids go along as tags, so a name picked there
  // keeps its account.
  target.Clear();
  for (const auto &item : accounts_) target.Add(item.text, item.object);
}

bool tPPBlankTarSession::Transfer(std::int32_t currencyCode, rtl::Currency amount) {
  if (GetAccountMode() != 2) return false;
  const auto context = Context();
  if (context.IsNone()) return false;
  auto record = hostlink::InitRecord(PT_TAR_TRANSFER_SIZE);
  auto r = record.View();
  // The amount travels as the currency's raw 64-bit integer, so it is not rounded through a double
  // and a negative amount keeps its sign.
  r.SetInt64(PT_TAR_TRANSFER_AMOUNT, amount.Raw());
  r.SetInt32(PT_TAR_TRANSFER_CURRENCY, currencyCode);
  r.SetDouble(PT_TAR_TRANSFER_MOMENT, os::Now());
  return SendTarRequest(PT_TAR_TRANSFER, record, context, nullptr);
}

}  // namespace pp::blank
