// The call office's tarification as the call-office tests see it: one debit account "ЦЕНТР" (id 1) in
// roubles with the phone 2123456, calls to 8812 at 125.50 a started minute, local calls free.
#pragma once

#include <cstdint>

#include "host/store/host_store.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/currency.h"

namespace pp::test {

inline constexpr std::int32_t kCallOfficeAccount = 1;

inline void AddCallOfficeTariffs(host::tHostStore &data, std::int64_t balanceRaw) {
  data.AddTariff({"8812", 60, rtl::Currency(), {{0, rtl::Currency::FromRaw(1'255'000)}}});
  data.AddTariff({"2", 60, rtl::Currency(), {{0, rtl::Currency()}}});
  data.AddZone({"", 1, ""});
  data.PutAccount({kCallOfficeAccount,
                   rtl::Utf8ToCp1251("ЦЕНТР"),
                   0,
                   643,
                   rtl::Currency::FromRaw(balanceRaw),
                   {},
                   "2123456",
                   {},
                   false});
}

}  // namespace pp::test
