// The timer component: while enabled, OnTimer runs every Interval milliseconds of the platform
// clock (virtual time in tests), through a hidden window of the window system. UI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/toolkit/component.h"

namespace pp::toolkit {

class tTimer : public tComponent {
 public:
  tTimer(tComponent *owner, std::string name);
  ~tTimer() override;
  std::string_view ClassName() const override { return "TTimer"; }

  std::int64_t Interval() const { return interval_; }
  void SetInterval(std::int64_t ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  std::function<void(tTimer &)> OnTimer;

  bool SetProperty(std::string_view name, std::string_view value) override;

 private:
  void Restart();

  std::uint32_t window_;
  std::int64_t interval_ = 1000;
  bool enabled_ = true;
};

}  // namespace pp::toolkit
