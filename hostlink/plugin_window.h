// The one blank window as the host link sees it, and its class object. The descriptor holds the class
// object, so the host link creates the window without naming its concrete class; window messages
// reach the window through this interface. Used on the host's thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "pt_pp/plugin_api.h"

namespace pp::hostlink {

// A point on the screen, in pixels.
struct tScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The one blank window, as the host link sees it (window messages 0x50001 to 0x50003).
class tPlugInWindow {
 public:
  virtual ~tPlugInWindow() = default;
  virtual pt_handle Handle() const = 0;
  virtual void Hide() = 0;
  // Shows a stored blank text read-only in the window's own view blank, or, given none, clears the
  // fields and shows the window as it is. Raises on failure.
  virtual void ShowBlankText(std::optional<std::string_view> storedText) = 0;
  // The screen point 3 pixels right of and below the top-left corner of the window's main panel.
  virtual tScreenPoint GetScreenOrigin() const = 0;
};

class tWindowClass {
 public:
  virtual ~tWindowClass() = default;
  // A new window with no owner, not yet shown.
  virtual std::unique_ptr<tPlugInWindow> CreateInstance() const = 0;
};

}  // namespace pp::hostlink
