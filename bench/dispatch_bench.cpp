// The cost of the message dispatch: a blank message without payload (0x30014) and a property read of
// id 4, each sent through PT_ProcessMessage of the real pt_PP.so and compared with a direct call of the
// same blank operation on a blank of the same class in this process. Each benchmark also reports the
// operator new calls per iteration, which the dispatch should not add to.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/allocation_count.h"
#include "blank/rmt_blank.h"
#include "host/model/host_model.h"
#include "hostlink/param_block.h"
#include "platform/rtl/little_endian.h"
#include "plugin/descriptor.h"
#include "plugin/entry_points.h"
#include "pt_pp/plugin_api.h"

namespace {

using pp::bench::Allocations;

using tProcessMessage = int32_t (*)(pt_handle, uint32_t, void *, int32_t *);

// The plug-in loaded as a host loads it, started with the host model, with one blank created.
class tLoadedPlugIn {
 public:
  tLoadedPlugIn() : library_(dlopen(PP_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL)) {
    if (library_ == nullptr) throw std::runtime_error(dlerror());
    auto initialize = reinterpret_cast<int32_t (*)(pt_handle, int32_t *, const char **, tHostCallback, int32_t *)>(
        dlsym(library_, "PT_Initialize"));
    finalize_ = reinterpret_cast<int32_t (*)(int32_t *)>(dlsym(library_, "PT_Finalize"));
    process = reinterpret_cast<tProcessMessage>(dlsym(library_, "PT_ProcessMessage"));
    host_.Activate();
    initialize(1, nullptr, nullptr, &pp::host::tHostModel::Callback, nullptr);
    std::uint8_t create[PTM_CREATE_BLOCK_SIZE] = {};
    pp::rtl::StoreLE32(create, PTM_CREATE_BLOCK_SIZE);
    create[PTM_CREATE_HOST_HANDLE] = 1;
    process(0, PTM_CREATE_BLANK, create, nullptr);
    blank = pp::rtl::LoadLE32(create + PTM_CREATE_ANSWER);
    if (blank == 0) throw std::runtime_error("no blank");
  }
  ~tLoadedPlugIn() {
    finalize_(nullptr);
    dlclose(library_);
  }
  tLoadedPlugIn(const tLoadedPlugIn &) = delete;
  tLoadedPlugIn &operator=(const tLoadedPlugIn &) = delete;

  tProcessMessage process = nullptr;
  pt_handle blank = 0;

 private:
  void *library_;
  int32_t (*finalize_)(int32_t *) = nullptr;
  pp::host::tHostModel host_;
};

tLoadedPlugIn &PlugIn() {
  static tLoadedPlugIn plugIn;
  return plugIn;
}

// A blank of the same kind in this process, for the direct calls.
class tDirectBlank final : public pp::blank::tRMTBlank {
 public:
  using tRMTBlank::tRMTBlank;
  const pp::blank::tBlankClass &BlankClass() const override;
};

class tDirectBlankClass final : public pp::blank::tRMTBlankClass {
 public:
  std::int32_t GetPaymentType() const override { return 4; }
  const char *GetShortName() const override { return "\xCF\xCF"; }
  std::unique_ptr<pp::blank::tRMTBlank> Create(pt_handle hostHandle, pt_handle session, std::int32_t identityHigh,
                                               std::int32_t identityLow) const override {
    return std::make_unique<tDirectBlank>(hostHandle, session, identityHigh, identityLow);
  }
};

const tDirectBlankClass kDirectClass;
const pp::blank::tBlankClass &tDirectBlank::BlankClass() const { return kDirectClass; }

// The property read block of id 4: capacity 4, the value area right after the fields.
struct tPropertyBlock {
  std::uint8_t bytes[PTM_PROPERTY_BLOCK_SIZE + 4] = {};
  tPropertyBlock() {
    pp::rtl::StoreLE32(bytes, sizeof bytes);
    pp::rtl::StoreLE32(bytes + PTM_PROPERTY_ID, PTP_TALK_DURATION);
    pp::rtl::StoreLE32(bytes + PTM_PROPERTY_CAPACITY, 4);
    pp::rtl::StoreLE32(bytes + PTM_PROPERTY_OFFSET, PTM_PROPERTY_BLOCK_SIZE);
  }
};

void ReportAllocations(benchmark::State &state, std::uint64_t before) {
  pp::bench::ReportAllocations(state, before, "allocs/msg");
}

void BM_Message_RefreshWindow(benchmark::State &state) {
  auto &plugIn = PlugIn();
  std::uint8_t block[9] = {9};
  std::int32_t status = 0;
  const auto before = Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(plugIn.process(plugIn.blank, PTM_BLANK_REFRESH_WINDOW, block, &status));
  ReportAllocations(state, before);
  if (status != PTS_OK) state.SkipWithError("message failed");
}
BENCHMARK(BM_Message_RefreshWindow);

void BM_Direct_RefreshWindow(benchmark::State &state) {
  const auto blank = kDirectClass.Create(0, 0, -1, -1);
  const auto before = Allocations();
  for (auto _ : state) {
    blank->RefreshWindow();
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_Direct_RefreshWindow);

void BM_Message_ReadTalkDuration(benchmark::State &state) {
  auto &plugIn = PlugIn();
  tPropertyBlock block;
  std::int32_t status = 0;
  const auto before = Allocations();
  for (auto _ : state)
    benchmark::DoNotOptimize(plugIn.process(plugIn.blank, PTM_BLANK_GET_PROPERTY, block.bytes, &status));
  ReportAllocations(state, before);
  if (status != PTS_OK) state.SkipWithError("message failed");
}
BENCHMARK(BM_Message_ReadTalkDuration);

void BM_Direct_ReadTalkDuration(benchmark::State &state) {
  const auto blank = kDirectClass.Create(0, 0, -1, -1);
  tPropertyBlock block;
  std::int32_t status = 0;
  const auto before = Allocations();
  for (auto _ : state) {
    auto view = pp::hostlink::tBlock::Of(block.bytes);
    benchmark::DoNotOptimize(blank->GetProperty(&view, &status));
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_Direct_ReadTalkDuration);

// A message whose operation itself allocates (the array of 0x30040), showing that the counter sees
// the plug-in's allocations.
void BM_Message_SetValueArray(benchmark::State &state) {
  auto &plugIn = PlugIn();
  std::uint8_t block[PTM_VALUES + 2 * 4] = {};
  pp::rtl::StoreLE32(block, sizeof block);
  pp::rtl::StoreLE32(block + PTM_VALUES_COUNT, 2);
  const auto before = Allocations();
  for (auto _ : state)
    benchmark::DoNotOptimize(plugIn.process(plugIn.blank, PTM_BLANK_SET_VALUE_ARRAY, block, nullptr));
  ReportAllocations(state, before);
}
BENCHMARK(BM_Message_SetValueArray);

}  // namespace
