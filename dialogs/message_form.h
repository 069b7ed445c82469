// The message box as a window: TMessageForm and the function that builds one. The windows that
// need the box itself (to look at it, or to show it their own way) include this; everybody else
// asks through ShowMessageBox (message_box.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "dialogs/message_box.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/timer.h"

namespace pp::windows {

// The box: a dialog window with the icon "Image", the text label "Message", a button per bit of
// the set named after it ("Yes", "OK" ...), and a one-second timer that counts down.
class TMessageForm : public toolkit::tForm {
 public:
  TMessageForm();
  std::string_view ClassName() const override { return "TMessageForm"; }

  toolkit::tTimer &Timer() const { return *timer_; }
  // Seconds left; at 0 or below the box never closes by itself.
  int Countdown() const { return countdown_; }
  void SetCountdown(int seconds) { countdown_ = seconds; }
  // The result when the countdown runs out; 0 too ends the box.
  std::int32_t TimeoutResult() const { return timeoutResult_; }
  void SetTimeoutResult(std::int32_t result) { timeoutResult_ = result; }

  // The Help button: no help system stands behind the box, so it tells the operator so in a note
  // ("Помощь", "Справка не доступна") over the box, which stays open. The box's countdown goes on
  // meanwhile, and when it runs out it closes the note with the box.
  void ShowHelp();
  // The note while it is shown, else nullptr.
  TMessageForm *HelpNote() const { return helpNote_; }

 private:
  void Tick();

  toolkit::tTimer *timer_;
  TMessageForm *helpNote_ = nullptr;  // the note while it is shown; owned by ShowHelp
  int countdown_ = 0;
  std::int32_t timeoutResult_ = 0;
};

// Builds a box, not yet shown, centred on the screen, with the countdown running. A type outside
// 0..4 counts as custom; bits above 10 of the set are ignored.
std::unique_ptr<TMessageForm> CreateMessageBox(std::string_view text, int type, std::uint16_t buttons,
                                               std::int32_t timeoutResult, int seconds);

}  // namespace pp::windows
