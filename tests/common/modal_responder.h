// Answers to the plug-in's modal dialogs in tests: a responder answers every dialog of a window class
// with the input it queues and counts the dialogs; the two keys most answers are.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/os/input.h"
#include "platform/os/modal_loop.h"

namespace pp::test {

// Answers every box of a window class with the queued events it makes, counting the boxes.
class tResponder {
 public:
  tResponder(std::string className, std::function<void()> answer)
      : id_(os::AddModalResponder(std::move(className), [this, answer](std::uint32_t) {
          ++count_;
          answer();
        })) {}
  ~tResponder() { os::RemoveModalResponder(id_); }
  tResponder(const tResponder &) = delete;
  tResponder &operator=(const tResponder &) = delete;
  int Count() const { return count_; }

 private:
  int count_ = 0;
  int id_;
};

inline void PressEnter() { os::QueueInput(os::Key(os::kVkReturn)); }
inline void PressEscape() { os::QueueInput(os::Key(os::kVkEscape)); }

}  // namespace pp::test
