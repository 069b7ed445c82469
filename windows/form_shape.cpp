/*
 * Measures the form and gives it a visible shape of two rectangles, the second starting further
 * right and down by the shadow widths. The sizes are read once, so the shape does not follow a
 * later resize.
 */
#include "windows/form_shape.h"

namespace pp::windows {

void SetShadowShape(toolkit::tForm &form, int rightShadow, int bottomShadow) {
  const int frame = form.FrameWidth();
  const int caption = form.CaptionHeight();
  const int width = form.Width();
  const int height = form.Height();
  // Corners as (left, top) to (right, bottom), right and bottom exclusive.
  const os::tRect body{frame, caption + frame, width - rightShadow - 2 * frame + 1,
                       height - bottomShadow - caption - 2 * frame + 1};
  const os::tRect shadow{frame + rightShadow, caption + frame + bottomShadow, width - 2 * frame - rightShadow,
                         height - caption - 2 * frame - bottomShadow};
  form.SetShape({body, shadow});
}

}  // namespace pp::windows
