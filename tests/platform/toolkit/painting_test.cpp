// Painting a window to SVG: every kind of control shows its texts where it stands, texts become
// UTF-8 only here, and the window's shape clips the picture.
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/os/device_context.h"
#include "platform/rtl/cp1251.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/svg_canvas.h"
#include "platform/toolkit/tabs.h"
#include "toolkit_fixture.h"

namespace pp::toolkit::testing {
namespace {

using namespace pp::literals;

using Painting = ToolkitTest;

TEST_F(Painting, EveryControlShowsItsTextsAndTheShapeClipsTheWindow) {
  form_->SetBorderStyle(tBorderStyle::kNone);
  form_->SetBounds({0, 0, 300, 200});
  form_->SetShape({{0, 0, 292, 190}, {8, 10, 292, 190}});
  auto &panel = AddControl<tPanel>(*form_, "pnlMain");
  panel.SetBounds({0, 0, 292, 190});
  panel.SetColour(0xFFFFE0);
  auto &label = AddControl<tLabel>(panel, "Label4");
  label.SetCaption(std::string("&1.Нас.пункт"_cp));
  label.SetBounds({4, 4, 0, 0});
  EXPECT_EQ(label.Bounds(),
            (os::tRect{4, 4, os::TextWidth(label.Font().spec, "1.Нас.пункт"_cp), os::LineHeight(label.Font().spec)}));
  auto &edit = AddControl<tEdit>(panel, "edDestPlace");
  edit.SetBounds({90, 4, 120, 18});
  edit.SetBordered(false);
  edit.SetText(std::string("МОСКВА <&>"_cp));
  auto &underline = AddControl<tShape>(panel, "edDestPlaceLine");
  underline.SetBounds({90, 23, 120, 1});
  underline.SetColour(kGray);
  auto &list = AddControl<tListBox>(panel, "lbxServices");
  list.SetBounds({4, 40, 200, 50});
  list.SetItems({std::string("Услуга"_cp), "second"});
  list.SetItemIndex(1);
  auto &tabs = AddControl<tTabSet>(panel, "tbsPages");
  tabs.SetBounds({0, 160, 292, 22});
  tabs.SetTabs({std::string(" История "_cp)});
  auto &image = AddControl<tImage>(panel, "imgAdditionalInfo");
  image.SetBounds({210, 40, 60, 40});
  os::DcTextOut(image.DeviceContext(), {1, 1}, "Error:htmDraw.dll do not found!!!", {}, kBlack,
                os::tRect{0, 0, 70, 55});
  auto &hidden = AddControl<tLabel>(panel, "hidden");
  hidden.SetCaption("invisible");
  hidden.SetVisible(false);

  const std::string svg = PaintToSvg(*form_);
  if (const char *dir = std::getenv("PP_SVG_OUT")) std::ofstream(std::string(dir) + "/controls.svg") << svg;
  for (const char *text :
       {"1.Нас.пункт", "МОСКВА &lt;&amp;&gt;", "Услуга", "second", " История ", "Error:htmDraw.dll do not found!!!"})
    EXPECT_NE(svg.find(std::string(">") + text + "</text>"), std::string::npos) << text;
  EXPECT_EQ(svg.find("invisible"), std::string::npos);
  EXPECT_NE(svg.find("<clipPath id=\"shape\">\n<rect x=\"0\" y=\"0\" width=\"292\" height=\"190\"/>\n"
                     "<rect x=\"8\" y=\"10\" width=\"292\" height=\"190\"/>"),
            std::string::npos);
  // The underline: a grey rectangle one pixel high in a group moved to where it stands.
  const auto at = svg.find("translate(90,23)");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"120\" height=\"1\" fill=\"#808080\"/>", at), std::string::npos);
  // The selected item is drawn on the highlight colour.
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"16\" width=\"200\" height=\"16\" fill=\"#0A246A\"/>"), std::string::npos);
}

}  // namespace
}  // namespace pp::toolkit::testing
