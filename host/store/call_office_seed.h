// The built-in call office: everything a workstation host needs to run call-office orders with no
// set-up — the station's settings and channel texts, the currency, zones, tariffs of a few
// destinations (one with a night band), services and notes, the call-office accounts, error texts,
// the five documents of the call-office blank (1400 to 1404), places and subscribers. Written through
// the tHostStore interface only, so any store (in memory or on a database) is seeded the same way.
// Texts are stored in code page 1251, as the plug-in reads them.
#pragma once

#include <cstdint>

#include "host/store/host_store.h"

namespace pp::host {

// The call office's debit account and its booth's line, as the demo and the scenarios use them.
inline constexpr std::int32_t kSeedAccount = 1;
inline constexpr std::int32_t kSeedOperator = 12;
inline constexpr std::int32_t kSeedBoothChannel = 3;
inline constexpr std::int32_t kSeedTrunkChannel = 21;

void SeedCallOffice(tHostStore &store);

}  // namespace pp::host
