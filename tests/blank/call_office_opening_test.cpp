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

}  // namespace
}  // namespace pp::test
