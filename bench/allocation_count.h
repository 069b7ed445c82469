// Allocation counting for the benchmarks: linking this unit replaces the process's operator new with
// one that counts every call (the plug-in's included, whose operator new resolves here), so each
// benchmark can report allocations per iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace pp::bench {

// operator new calls since the process started.
std::uint64_t Allocations();

// operator new calls made while a tHostTurn was alive: what a host allocates while it answers, apart
// from what the plug-in allocates.
std::uint64_t HostAllocations();
class tHostTurn {
 public:
  tHostTurn();
  ~tHostTurn();
  tHostTurn(const tHostTurn &) = delete;
  tHostTurn &operator=(const tHostTurn &) = delete;
};

// Sets `counter` to the allocations since `before`, averaged over the iterations.
void ReportAllocations(benchmark::State &state, std::uint64_t before, const char *counter);

}  // namespace pp::bench
