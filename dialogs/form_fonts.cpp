#include "dialogs/form_fonts.h"

#include "platform/os/screen.h"
#include "platform/toolkit/edit.h"

namespace pp::windows {
namespace {

void Adapt(toolkit::tControl &control, bool reduceSize, bool isForm) {
  toolkit::tFont font = control.Font();
  if (font.spec.name != "MS Sans Serif") return;
  font.spec.name = "Arial";
  if (reduceSize && !isForm && dynamic_cast<toolkit::tEdit *>(&control) == nullptr) {
    const int dpi = os::ScreenDpi();
    const int points = os::PixelsToPoints(font.spec.height, dpi);
    if (points > 9) font.spec.height = os::PointsToPixels(points - 2, dpi);
  }
  // As in the form designer, giving a control a font of its own ends its following the parent's.
  control.SetFont(font);
}

void AdaptTree(toolkit::tControl &container, bool reduceSize) {
  for (auto *child : container.Children()) {
    Adapt(*child, reduceSize, false);
    AdaptTree(*child, reduceSize);
  }
}

}  // namespace

void AdaptFontsToScreen(toolkit::tForm &form, bool reduceSize) {
  if (os::ScreenDpi() == 96) return;
  // Children first: each still shows the form's original font when its turn comes.
  AdaptTree(form, reduceSize);
  Adapt(form, reduceSize, true);
}

}  // namespace pp::windows
