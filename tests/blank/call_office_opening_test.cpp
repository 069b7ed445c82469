// Opening a call-office blank through the real pt_PP.so with the host model's tarification: a new
// blank whose session knows exactly one account opens that account for viewing, in the order the
// tarification expects (account list, opening, account record, offered services), and takes the
// account's currency; with two accounts nothing is opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pt_pp/tar_records.h"
#include "tests/blank/call_office_host.h"

namespace pp::test {
namespace {

class CallOfficeOpening : public CallOfficeHost {
 protected:
  // The tarification requests sent so far, by kind, in order.
  std::vector<std::int32_t> TarKinds(std::initializer_list<std::int32_t> of) {
    std::vector<std::int32_t> kinds;
    for (const auto &request : host.Requests()) {
      const auto record = request.SentRecord();
      if (record.size() < PT_REQ_HEADER_SIZE) continue;
      const std::int32_t kind = record[PT_REQ_KIND] | record[PT_REQ_KIND + 1] << 8;
      if (std::find(of.begin(), of.end(), kind) != of.end()) kinds.push_back(kind);
    }
    return kinds;
  }
  void Free(pt_handle blank) {
    tMessageBlock none(9);
    Send(blank, PTM_FREE_OBJECT, none);
  }
  std::int32_t OpeningMode() {
    for (const auto &request : host.Requests()) {
      const auto record = request.SentRecord();
      if (record.size() == PT_TAR_ACCOUNT_OPEN_SIZE && record[PT_REQ_KIND] == PT_TAR_ACCOUNT_OPEN)
        return record[PT_TAR_ACCOUNT_OPEN_MODE];
    }
    return -1;
  }
};

TEST_F(CallOfficeOpening, TheOnlyAccountIsOpenedForViewing) {
  SetUpTarification(2'500'000);
  host.Data().AddTarService({4, 16, "S1", "", 0, 0, {}});
  const pt_handle blank = Create();
  ASSERT_NE(blank, 0u);
  EXPECT_EQ(TarKinds({PT_TAR_ACCOUNTS, PT_TAR_ACCOUNT_OPEN, PT_TAR_ACCOUNT, PT_TAR_SERVICES}),
            (std::vector<std::int32_t>{PT_TAR_ACCOUNTS, PT_TAR_ACCOUNT_OPEN, PT_TAR_ACCOUNT, PT_TAR_SERVICES}));
  EXPECT_EQ(OpeningMode(), PT_TAR_ACCOUNT_VIEW_ONLY);
  EXPECT_EQ(Macro(blank, "PP_NAME"), "ЦЕНТР");
  EXPECT_EQ(Macro(blank, "CNCTTOPHONES"), "2123456") << "the caller phones are the account's";
  EXPECT_EQ(Macro(blank, "ACCOUNTCURR"), "РУБ") << "the currency of the account record";
}

TEST_F(CallOfficeOpening, TwoAccountsLeaveTheChoiceToTheOperator) {
  SetUpTarification(2'500'000);
  host.Data().PutAccount({2, Cp("СЕВЕР"), 0, 643, rtl::Currency::FromUnits(10), {}, "", {}, false});
  const pt_handle blank = Create();
  ASSERT_NE(blank, 0u);
  EXPECT_EQ(TarKinds({PT_TAR_ACCOUNTS, PT_TAR_ACCOUNT_OPEN, PT_TAR_ACCOUNT, PT_TAR_SERVICES}),
            std::vector<std::int32_t>{PT_TAR_ACCOUNTS});
  EXPECT_EQ(Macro(blank, "PP_NAME"), "");
}

TEST_F(CallOfficeOpening, NumbersAreReadInTheZoneOfTheOpenSession) {
  // Input zone 3 reads 495 numbers one way; the tarification puts the caller's number into zone 77,
  // which reads them another way.
  host.Data().AddZone({"495", 77, ""});
  host.Data().AddNumberForm({3, "495", {"A", "B", "C"}});
  host.Data().AddNumberForm({77, "495", {"X", "Y", "Z"}});
  auto form2 = [&](pt_handle blank) {
    tMessageBlock block(PTM_NUMBER_BLOCK_SIZE);
    block.SetByte(PTM_NUMBER_TEXT, 7);
    block.SetText(PTM_NUMBER_TEXT + 1, "4951234");
    EXPECT_TRUE(Send(blank, PTM_BLANK_RESOLVE_NUMBER, block));
    return block.ShortString(PTM_NUMBER_FORM2);
  };
  // The caller's phone is not one the tarification knows a zone for: the session stays closed.
  const pt_handle closed = Create("26=3\r\n12=2123456\r\n", true);
  EXPECT_EQ(form2(closed), "B1234") << "the input zone";
  Free(closed);
  const pt_handle open = Create("26=3\r\n12=4950000\r\n", true);
  EXPECT_EQ(form2(open), "Y1234") << "the zone of the session opened on the caller's phone";
}

}  // namespace
}  // namespace pp::test
