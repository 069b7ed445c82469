// Creating the call-office window, as every start of the plug-in does: the window and its base
// windows built from their layout descriptions. The descriptions are parsed once per process, so each
// window after the first costs only creating and setting its controls.
#include <benchmark/benchmark.h>

#include "blank/pp_mtf.h"
#include "windows/pp_mtf_window.h"

namespace {

void BM_CreateCallOfficeWindow(benchmark::State &state) {
  for (auto _ : state) {
    pp::windows::TfmPPMTF window(pp::blank::PPMTFClass());
    benchmark::DoNotOptimize(&window);
  }
}

BENCHMARK(BM_CreateCallOfficeWindow);

}  // namespace
