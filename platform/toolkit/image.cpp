/*
 * Keeps a picture as a device context made on demand and shows it by replaying the context's
 * recorded drawing operations onto the canvas. dc_ stays 0 until DeviceContext() is first called.
 */
#include "platform/toolkit/image.h"

#include "platform/os/device_context.h"

namespace pp::toolkit {

tImage::tImage(tComponent *owner, std::string name) : tControl(owner, std::move(name)) { SetParentColour(true); }

tImage::~tImage() {
  if (dc_ != 0) os::DestroyDeviceContext(dc_);
}

std::uint32_t tImage::DeviceContext() {
  // The control's size counts only at this moment; later the picture changes size through
  // SetPictureSize.
  if (dc_ == 0) dc_ = os::CreateDeviceContext(Width(), Height());
  return dc_;
}

void tImage::SetPictureSize(int width, int height) { os::ResizeDeviceContext(DeviceContext(), width, height); }

void tImage::ShowSystemIcon(os::tSystemIcon icon) {
  // Goes through DeviceContext(), so dc_ is valid for the direct uses below.
  SetPictureSize(os::kSystemIconSize, os::kSystemIconSize);
  // An icon is drawn over the parent's colour, as icons have transparent corners.
  os::DcFillRect(dc_, {0, 0, os::kSystemIconSize, os::kSystemIconSize}, Colour());
  os::DrawSystemIcon(dc_, icon, {0, 0});
}

void tImage::Paint(tCanvas &canvas) const {
  // Painting is const and creates no surface, so an unused image draws nothing.
  if (dc_ == 0) return;
  for (const auto &op : os::DeviceContextOps(dc_)) {
    switch (op.kind) {
      case os::tDrawOp::tKind::kFillRect:
        canvas.FillRect(op.rect, op.colour);
        break;
      case os::tDrawOp::tKind::kFrameRect:
        canvas.FrameRect(op.rect, op.colour);
        break;
      case os::tDrawOp::tKind::kFillEllipse:
        canvas.FillEllipse(op.rect, op.colour);
        break;
      case os::tDrawOp::tKind::kLine:
        canvas.Line(op.from, op.to, op.colour);
        break;
      case os::tDrawOp::tKind::kText:
        // The zero origin leaves coordinates unchanged; the push serves to clip the text to
        // op.rect.
        canvas.PushOrigin({0, 0}, op.rect);
        canvas.Text(op.from, op.text, op.font, op.colour);
        canvas.PopOrigin();
        break;
    }
  }
}

}  // namespace pp::toolkit
