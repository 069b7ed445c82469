// Push buttons: a caption with an accelerator, a modal result that a click gives the button's
// form, and the default (Enter) and cancel (Esc) roles. Space on a focused button clicks it.
// UI thread only.
#pragma once

#include "platform/toolkit/control.h"

namespace pp::toolkit {

class tButton : public tControl {
 public:
  tButton(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TButton"; }
  tAcceleratorRole AcceleratorRole() const override { return tAcceleratorRole::kButton; }

  bool Default() const { return default_; }
  void SetDefault(bool value) { default_ = value; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  std::int32_t ModalResult() const { return modalResult_; }
  void SetModalResult(std::int32_t result) { modalResult_ = result; }

  // OnClick, then a non-zero modal result goes to the form.
  void Click() override;
  bool CharInput(char ch) override;
  void Paint(tCanvas &canvas) const override;
  bool SetProperty(std::string_view name, std::string_view value) override;
  std::optional<std::string> GetProperty(std::string_view name) const override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  std::int32_t modalResult_ = 0;
};

}  // namespace pp::toolkit
