// The image control: a picture held as a drawing surface (a device context of platform/os) that
// code draws on, such as the information panel's HTML or a system icon, and that the control
// shows at its top-left corner, clipped to its bounds. Not windowed. UI thread only.
#pragma once

#include <cstdint>

#include "platform/os/system_icons.h"
#include "platform/toolkit/control.h"

namespace pp::toolkit {

class tImage : public tControl {
 public:
  tImage(tComponent *owner, std::string name);
  ~tImage() override;
  std::string_view ClassName() const override { return "TImage"; }
  bool IsWindowed() const override { return false; }

  // The drawing surface of the picture (made at the control's size on first use).
  std::uint32_t DeviceContext();
  // Gives the picture a new size and clears it.
  void SetPictureSize(int width, int height);
  // Replaces the picture by a system icon of its own size.
  void ShowSystemIcon(os::tSystemIcon icon);

  void Paint(tCanvas &canvas) const override;

 private:
  std::uint32_t dc_ = 0;
};

}  // namespace pp::toolkit
