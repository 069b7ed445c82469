// One draw of the information panel through htmDraw.so's export, as the window makes it on each
// change of the blank's text: parse, lay out and draw a two-line page into the image's surface.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/os/device_context.h"
#include "platform/rtl/cp1251.h"
#include "support/html_draw.h"

namespace {

using namespace pp::literals;

void BM_PanelDraw(benchmark::State &state) {
  pp::support::LoadHtmlDrawLibrary(PP_HTML_DRAW_FOLDER);
  const auto draw = pp::support::DrawHtmlEntry();
  if (draw == nullptr) {
    state.SkipWithError("htmDraw.so not found");
    return;
  }
  const std::string html =
      std::string(R"(<body scroll="no" color="black" bgcolor="#FFFFC0" topmargin="3" leftmargin="5" rightmargin="0" )"
                  R"(bottommargin="0"><font face="serif,tahoma"><b>)") +
      std::string("Баланс"_cp) + "<br>10.00<br></b></font></body>";
  const std::uint32_t dc = pp::os::CreateDeviceContext(270, 55);
  for (auto _ : state) {
    pp::os::ResizeDeviceContext(dc, 270, 55);  // the window clears the bitmap before each draw
    benchmark::DoNotOptimize(draw(html.c_str(), 0, dc, -3, -3, 270, 55));
  }
  pp::os::DestroyDeviceContext(dc);
  pp::support::FreeHtmlDrawLibrary();
}
BENCHMARK(BM_PanelDraw);

}  // namespace
