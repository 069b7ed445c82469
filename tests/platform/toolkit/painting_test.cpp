// Painting a window to SVG: every kind of control shows its texts where it stands, texts become
// UTF-8 only here, and the window's shape clips the picture. A form draws itself for whoever sends
// it the window system's print message, into the sender's buffer and never past its capacity.
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/os/device_context.h"
#include "platform/os/messages.h"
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
  // A glyph of the symbol face is written as its own character, not as the letter of its code.
  auto &arrow = AddControl<tLabel>(panel, "lblDropDown");
  arrow.SetBounds({270, 4, 20, 20});
  arrow.SetFont({{"Wingdings", 16}, kBlack, 2});
  arrow.SetCaption("\xF2");
  auto &hidden = AddControl<tLabel>(panel, "hidden");
  hidden.SetCaption("invisible");
  hidden.SetVisible(false);

  const std::string svg = PaintToSvg(*form_);
  if (const char *dir = std::getenv("PP_SVG_OUT")) std::ofstream(std::string(dir) + "/controls.svg") << svg;
  for (const char *text :
       {"1.Нас.пункт", "МОСКВА &lt;&amp;&gt;", "Услуга", "second", " История ", "Error:htmDraw.dll do not found!!!", "⇩"})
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

TEST_F(Painting, AFormAnswersThePrintMessageWithItsPictureWhenItFits) {
  form_->SetCaption(std::string("Заказ 17"_cp));
  AddControl<tLabel>(*form_, "lblSum").SetCaption(std::string("Сумма <100>"_cp));
  form_->SetVisible(true);
  const std::string expected = PaintToSvg(*form_);
  ASSERT_NE(expected.find(">Заказ 17</text>"), std::string::npos);
  const auto size = static_cast<std::uint32_t>(expected.size());
  EXPECT_EQ(os::SendMessage(form_->Handle(), os::kWmPrintSvg, 0, 0), size);

  // Guard bytes on both sides show a write outside the given room.
  constexpr std::size_t kGuard = 16;
  const struct {
    std::uint32_t capacity;
    bool written;
  } cases[] = {{size - 1, false}, {1, false}, {size, true}, {size + 100, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.capacity);
    std::string buffer(c.capacity + 2 * kGuard, '#');
    EXPECT_EQ(os::SendMessage(form_->Handle(), os::kWmPrintSvg, c.capacity, os::PackAddress(buffer.data() + kGuard)),
              size);
    const std::string room = buffer.substr(kGuard, c.capacity);
    if (c.written) {
      EXPECT_EQ(room.substr(0, size), expected);
      EXPECT_EQ(room.substr(size), std::string(c.capacity - size, '#'));
    } else {
      EXPECT_EQ(room, std::string(c.capacity, '#'));
    }
    EXPECT_EQ(buffer.substr(0, kGuard), std::string(kGuard, '#'));
    EXPECT_EQ(buffer.substr(kGuard + c.capacity), std::string(kGuard, '#'));
  }

  // The sender's side of it, and windows that do not draw themselves.
  EXPECT_EQ(os::PrintWindowSvg(form_->Handle()), expected);
  const std::uint32_t bare = os::CreateWindowHandle(0);
  EXPECT_EQ(os::PrintWindowSvg(bare), "");
  os::DestroyWindowHandle(bare);
  EXPECT_EQ(os::PrintWindowSvg(bare), "");
}

}  // namespace
}  // namespace pp::toolkit::testing
