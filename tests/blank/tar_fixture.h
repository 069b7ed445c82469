// In-process fixture for the tarification of the order blank: the order-blank fixture (host model,
// call-office class registered, clock at 15 January 2024, 10:37:42) with a canned tarification on the
// transport, call-office blanks with a known tarification context, and the expected form of a request
// record for byte-by-byte comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "blank/pp_mtf.h"
#include "blank/pp_tar_session.h"
#include "hostlink/object_manager.h"
#include "hostlink/param_block.h"
#include "hostlink/tar_context.h"
#include "plugin/entry_points.h"
#include "pt_pp/tar_records.h"
#include "tests/blank/fake_tarification.h"
#include "tests/blank/order_blank_fixture.h"
#include "tests/common/message_block.h"

namespace pp::test {

// A request record as the plug-in must send it: the header the transport writes, the listed fields,
// and zero everywhere else.
class tExpectedRecord {
 public:
  tExpectedRecord(std::int32_t kind, std::uint32_t size, hostlink::tTarContext context) : bytes_(size, 0) {
    auto r = View();
    r.SetUInt32(PT_REQ_SIZE, size);
    r.SetInt32(PT_REQ_KIND, kind);
    r.SetInt32(PT_REQ_LIMIT, 2147483647);
    r.SetInt32(PT_REQ_CONTEXT_LOW, context.low);
    r.SetInt32(PT_REQ_CONTEXT_HIGH, context.high);
    r.SetInt32(PT_REQ_STATUS, 1);
    r.SetInt32(PT_REQ_RESULT, 3);
  }
  tExpectedRecord &I32(std::size_t offset, std::int32_t value) {
    View().SetInt32(offset, value);
    return *this;
  }
  tExpectedRecord &I64(std::size_t offset, std::int64_t value) {
    View().SetInt64(offset, value);
    return *this;
  }
  tExpectedRecord &Double(std::size_t offset, double value) {
    View().SetDouble(offset, value);
    return *this;
  }
  tExpectedRecord &Byte(std::size_t offset, std::uint8_t value) {
    View().SetByte(offset, value);
    return *this;
  }
  // A text field: the characters; the zero after them is already there.
  tExpectedRecord &Text(std::size_t offset, std::string_view text) {
    View().CopyIn(offset, text);
    return *this;
  }
  // Entry size dwords of `count` entries from `first` on.
  tExpectedRecord &Entries(std::size_t first, std::size_t count, std::uint32_t size) {
    for (std::size_t k = 0; k < count; ++k) View().SetUInt32(first + k * size, size);
    return *this;
  }
  const std::vector<std::uint8_t> &Bytes() const { return bytes_; }

 private:
  hostlink::tBlock View() { return hostlink::tBlock::OfRecord(bytes_); }
  std::vector<std::uint8_t> bytes_;
};

// Byte for byte, naming the first offset that differs.
inline ::testing::AssertionResult SameRecord(const std::vector<std::uint8_t> &sent, const tExpectedRecord &expected) {
  const auto &want = expected.Bytes();
  if (sent.size() != want.size())
    return ::testing::AssertionFailure() << "record of " << sent.size() << " bytes, expected " << want.size();
  for (std::size_t i = 0; i < sent.size(); ++i)
    if (sent[i] != want[i])
      return ::testing::AssertionFailure() << "byte " << i << " is " << int{sent[i]} << ", expected " << int{want[i]};
  return ::testing::AssertionSuccess();
}

// The record fields a test reads from a sent record.
inline hostlink::tBlock RecordView(std::vector<std::uint8_t> &record) { return hostlink::tBlock::OfRecord(record); }

class TarBlank : public OrderBlank {
 protected:
  // The tarification context of the blanks made here: kind 2 in the high half.
  static constexpr hostlink::tTarContext kContext{0x345, 0x12};

  void SetUp() override {
    OrderBlank::SetUp();
    host.Data().SetSetting(4, 7);
  }

  // A call-office blank with the host's handle and a known context; its session asks for the
  // account list (301) while it is built.
  static std::unique_ptr<blank::tPPMTF> Blank(hostlink::tTarContext context = kContext) {
    return std::unique_ptr<blank::tPPMTF>(static_cast<blank::tPPMTF *>(
        blank::PPMTFClass().Create(kHostBlank, kSession, context.high, context.low).release()));
  }

  // Answers the account list with these names (ids 100, 101 ...).
  void Accounts(std::vector<std::string> names) {
    fake.Answer(PT_TAR_ACCOUNTS, [names](hostlink::tBlock &r) {
      for (std::size_t k = 0; k < names.size(); ++k) {
        const std::size_t entry = PT_TAR_ACCOUNTS_ENTRIES + k * PT_TAR_ACCOUNTS_ENTRY_SIZE;
        r.SetInt32(entry + PT_TAR_ACCOUNTS_ENTRY_ID, 100 + static_cast<std::int32_t>(k));
        r.SetZText(entry + PT_TAR_ACCOUNTS_ENTRY_NAME, PT_TAR_ACCOUNT_NAME_MAX, names[k]);
      }
      r.SetInt32(PT_TAR_ACCOUNTS_CAPACITY, static_cast<std::int32_t>(names.size()));
    });
  }
  // Answers the account record: balance, currency and type.
  void Account(std::int64_t balance, std::int32_t currency, std::int32_t type) {
    fake.Answer(PT_TAR_ACCOUNT, [=](hostlink::tBlock &r) {
      r.SetInt64(PT_TAR_ACCOUNT_BALANCE, balance);
      r.SetInt32(PT_TAR_ACCOUNT_CURRENCY, currency);
      r.SetInt32(PT_TAR_ACCOUNT_TYPE, type);
    });
  }
  // Answers the account opening with a phone list.
  void OpenAnswers(std::string phones = {}) {
    fake.Answer(PT_TAR_ACCOUNT_OPEN, [phones](hostlink::tBlock &r) {
      r.SetZText(PT_TAR_ACCOUNT_OPEN_BLOCK + PT_TAR_ACCOUNT_BLOCK_PHONES, PT_TAR_ACCOUNT_PHONES_MAX, phones);
    });
  }
  // Answers the offered list: code, group and name of each entry.
  struct tOffered {
    std::string code;
    std::int32_t group;
    std::string name;
  };
  void Offered(std::vector<tOffered> entries) {
    fake.Answer(PT_TAR_SERVICES, [entries](hostlink::tBlock &r) {
      for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::size_t entry = PT_TAR_SERVICES_ENTRIES + k * PT_TAR_SERVICE_ENTRY_SIZE;
        r.SetInt32(entry + PT_TAR_SERVICE_ENTRY_GROUP, entries[k].group);
        r.SetFixedChars(entry + PT_TAR_SERVICE_ENTRY_CODE, PT_TAR_SERVICE_ENTRY_CODE_LENGTH, entries[k].code);
        r.SetFixedChars(entry + PT_TAR_SERVICE_ENTRY_NAME, PT_TAR_SERVICE_ENTRY_NAME_LENGTH, entries[k].name);
      }
      r.SetInt32(PT_TAR_SERVICES_CAPACITY, static_cast<std::int32_t>(entries.size()));
    });
  }
  // Answers cost questions with one cost, and duration questions with one duration.
  void Cost(std::int64_t cost) {
    fake.Answer(PT_TAR_COST, [cost](hostlink::tBlock &r) { r.SetInt64(PT_TAR_COST_RESULT, cost); });
  }
  void Duration(std::int32_t seconds) {
    fake.Answer(PT_TAR_DURATION, [seconds](hostlink::tBlock &r) { r.SetInt32(PT_TAR_DURATION_ANSWER, seconds); });
  }
  // A blank whose call office's account is open for viewing (or active): one account "ПП-1",
  // a debit balance of 250.00 in currency 643, the services offered as the test set them.
  std::unique_ptr<blank::tPPMTF> OpenBlank(bool active = false) {
    Accounts({Cp("ПП-1")});
    OpenAnswers();
    Account(2500000, 643, PT_TAR_ACCOUNT_DEBIT);
    auto b = Blank();
    b->SetPPName(Cp("ПП-1"));
    if (active) b->Authorize(true);
    EXPECT_EQ(b->GetAccountMode(), active ? 2 : 1);
    fake.ClearSent();
    return b;
  }

  // Module message 2 for a new blank with the fixture's context, which the host also answers once the
  // blank has forgotten it, through the plug-in's own entry point; the blank as the registry holds it.
  blank::tPPMTF *CreateByMessage(const std::string &storedText = {}) {
    auto hostBlank = *host.Data().Blank(kHostBlank);
    hostBlank.tarLow = kContext.low;
    hostBlank.tarHigh = kContext.high;
    host.Data().PutBlank(hostBlank);
    tMessageBlock block(static_cast<std::uint32_t>(37 + storedText.size()));
    block.SetU32(9, kHostBlank);
    block.SetU32(13, kSession);
    block.SetI32(17, kContext.low);
    block.SetI32(21, kContext.high);
    if (!storedText.empty()) {
      block.SetI32(25, static_cast<std::int32_t>(storedText.size()));
      block.SetI32(29, 37);
      block.SetText(37, storedText);
    }
    std::int32_t status = -1;
    EXPECT_TRUE(plugin::ProcessMessage(0, PTM_CREATE_BLANK, block.Get(), &status));
    const auto *entry = hostlink::ObjectManager()->FindEntry(block.U32(33), hostlink::tObjectKind::Blank);
    return entry != nullptr ? static_cast<blank::tPPMTF *>(entry->object.get()) : nullptr;
  }

  tFakeTarification fake{host};
};

}  // namespace pp::test
