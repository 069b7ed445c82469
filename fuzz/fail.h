// A check of a fuzz harness that does not hold: prints what broke and aborts, which libFuzzer reports
// as a finding and saves the input for.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace pp::fuzz {

[[noreturn]] inline void Fail(const char *what, std::uint32_t code, std::int64_t value) {
  std::fprintf(stderr, "check failed: %s (code 0x%X, value %lld)\n", what, code, static_cast<long long>(value));
  std::abort();
}

}  // namespace pp::fuzz
