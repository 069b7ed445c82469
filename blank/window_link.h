// tBlankWindowLink: what a blank asks of the blank window that shows it (the window's obligations to
// its blank). The blank layer declares it and the window implements it, so blanks never include the
// window layer. The plug-in's one window (the descriptor's window) implements it; a blank finds it
// with WindowLinkOf. Used on the host's thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "pt_pp/plugin_api.h"

namespace pp::hostlink {
class tPlugInWindow;
}

namespace pp::blank {

class tRMTBlank;

class tBlankWindowLink {
 public:
  virtual ~tBlankWindowLink() = default;

  // Binds the window to `blank` (null: unbinds and hides it). Binding tells the blank its window
  // (SetWindow), counts the showing (MarkShown) and shows the window; an earlier blank first gets its
  // pending edit committed and is told it has no window.
  virtual void SetBlank(tRMTBlank *blank) = 0;
  // The blank now bound, or null.
  virtual tRMTBlank *CurrentBlank() const = 0;
  virtual bool IsVisible() const = 0;
  virtual void Hide() = 0;
  virtual pt_handle Handle() const = 0;
  // Above 0 while the window fills its controls from the blank; the blank then does not echo changes.
  virtual std::int32_t UpdateLock() const = 0;
  // Re-reads everything from the bound blank.
  virtual void RefreshAll() = 0;
  // Redraws the header glyph of the blank's source and state.
  virtual void ShowSourceGlyph() = 0;
  // Enables and disables the controls for the blank's state.
  virtual void UpdateEnabledState() = 0;
  // Writes the pending edit of the focused control into the blank.
  virtual void CommitEdits() = 0;
  // Focuses the field of a kind: 1 calling phones, 2 called phones, 3 ordered duration.
  virtual void FocusField(std::int32_t kind) = 0;
  // Redraws what a new information text or a change of tariff changes: the information panel with
  // `infoText` and the payment display (order windows). Every edit keeps its text and modified flag,
  // so what the operator is typing survives a talk's tick.
  virtual void ShowTariffChange(std::string_view infoText) = 0;
};

// The blank side of the descriptor's window, or null when there is none or it shows no blanks.
tBlankWindowLink *WindowLinkOf(hostlink::tPlugInWindow *window);

}  // namespace pp::blank
