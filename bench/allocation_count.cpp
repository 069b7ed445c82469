/*
 * Feeds two process-wide counters from the replaced operator new, the second only while the
 * calling thread holds a tHostTurn, so host allocations are also part of the total. A caller reads
 * the total before its loop and ReportAllocations subtracts it.
 */
#include "bench/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<std::uint64_t> gHostAllocations{0};
thread_local bool tHostAnswering = false;
}  // namespace

void *operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (tHostAnswering) gHostAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for exhausted memory and throw.
  if (void *p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace pp::bench {

std::uint64_t Allocations() { return gAllocations.load(std::memory_order_relaxed); }
std::uint64_t HostAllocations() { return gHostAllocations.load(std::memory_order_relaxed); }

tHostTurn::tHostTurn() { tHostAnswering = true; }
tHostTurn::~tHostTurn() { tHostAnswering = false; }

void ReportAllocations(benchmark::State &state, std::uint64_t before, const char *counter) {
  // 3000 calls over 1000 iterations show as 3.
  state.counters[counter] =
      benchmark::Counter(static_cast<double>(Allocations() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace pp::bench
