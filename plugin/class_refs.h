// Class objects: the C++ form of the platform's class references. The descriptor holds one object for
// the blank class and one for the window class, so class-level operations (payment type, short name
// ...) run without an instance, and the host link creates blanks and the window without naming their
// concrete classes. The registration unit is the only place that names the concrete classes.
#pragma once

#include <cstdint>
#include <memory>

#include "pt_pp/plugin_api.h"

namespace pp::plugin {

// Class-level facts and operations of a blank class.
class tBlankClass {
 public:
  virtual ~tBlankClass() = default;
  virtual std::int32_t GetPaymentType() const = 0;
  // Zero-terminated code page 1251 text, valid while the library is loaded.
  virtual const char *GetShortName() const = 0;
};

// The one blank window, as the host link sees it.
class tPlugInWindow {
 public:
  virtual ~tPlugInWindow() = default;
  virtual pt_handle Handle() const = 0;
  virtual void Hide() = 0;
};

class tWindowClass {
 public:
  virtual ~tWindowClass() = default;
  // A new window with no owner, not yet shown.
  virtual std::unique_ptr<tPlugInWindow> CreateInstance() const = 0;
};

}  // namespace pp::plugin
