/*
 * Builds the modal question box, runs it and answers how it ended. CreateMessageBox measures the
 * font, sizes the parts from it, places icon, text and buttons, and starts the timer;
 * ShowMessageBox then runs the modal loop. The loop ends through a button's modal result or
 * through Tick, which counts down and calls os::EndModal. ShowHelp shows a second box from the
 * same builder over the first, and helpNote_ lets the first box's Tick close both.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "dialogs/form_fonts.h"
#include "dialogs/message_form.h"
#include "platform/os/application.h"
#include "platform/os/font_metrics.h"
#include "platform/os/modal_loop.h"
#include "platform/os/mul_div.h"
#include "platform/os/screen.h"
#include "platform/os/system_icons.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/text_layout.h"
#include "support/string_table.h"

namespace pp::windows {
namespace {

using support::eTableText;

// One row yields one button: the bit is tested against the set, the name becomes the control's
// name and the result its modal result. Help carries 0, so its click leaves the box open and runs
// OnClick.
struct tButtonKind {
  std::uint16_t bit;
  std::string_view name;
  eTableText caption;
  std::int32_t result;
};

// In bit order, which is also the order from left to right.
constexpr std::array<tButtonKind, 11> kButtons = {{
    {kMbYes, "Yes", support::kTextButtonYes, kMrYes},
    {kMbNo, "No", support::kTextButtonNo, kMrNo},
    {kMbOk, "OK", support::kTextButtonOk, kMrOk},
    {kMbCancel, "Cancel", support::kTextButtonCancel, kMrCancel},
    {kMbAbort, "Abort", support::kTextButtonAbort, kMrAbort},
    {kMbRetry, "Retry", support::kTextButtonRetry, kMrRetry},
    {kMbIgnore, "Ignore", support::kTextButtonIgnore, kMrIgnore},
    {kMbAll, "All", support::kTextButtonAll, kMrAll},
    {kMbNoToAll, "NoToAll", support::kTextButtonNoToAll, kMrNoToAll},
    {kMbYesToAll, "YesToAll", support::kTextButtonYesToAll, kMrYesToAll},
    {kMbHelp, "Help", support::kTextButtonHelp, 0},
}};

// Indexed by message type 0 to 3, as is kIcons, so both must follow the order of the kMt
// constants. kMtCustom (4) has no entry and must be tested for before either lookup.
constexpr std::array<eTableText, 4> kCaptions = {support::kTextWarningCaption, support::kTextErrorCaption,
                                                 support::kTextInformationCaption, support::kTextConfirmationCaption};
constexpr std::array<os::tSystemIcon, 4> kIcons = {os::tSystemIcon::kExclamation, os::tSystemIcon::kHand,
                                                   os::tSystemIcon::kAsterisk, os::tSystemIcon::kQuestion};

std::uint16_t DefaultButtonBit(std::uint16_t set) {
  if ((set & kMbOk) != 0) return kMbOk;
  if ((set & kMbYes) != 0) return kMbYes;
  // Retry even when the set has no Retry: then no visible button is the default.
  return kMbRetry;
}

// With kMbOkCancel (12) OK is the default and Cancel the cancel button; with OK alone one button
// is both. A set with none of the three still gives kMbOk, which then matches no button.
std::uint16_t CancelButtonBit(std::uint16_t set) {
  if ((set & kMbCancel) != 0) return kMbCancel;
  if ((set & kMbNo) != 0) return kMbNo;
  return kMbOk;
}

}  // namespace

TMessageForm::TMessageForm() : tForm(nullptr, "MessageForm"), timer_(&toolkit::Make<toolkit::tTimer>(*this, "")) {
  timer_->SetEnabled(false);
  timer_->OnTimer = [this](toolkit::tTimer &) { Tick(); };
}

void TMessageForm::Tick() {
  if (countdown_ <= 0) return;
  --countdown_;
  // Ends the loop even with a timeout result of 0, which as a modal result would not: a box left
  // alone must never stay open.
  if (countdown_ != 0) return;
  // The note runs its modal loop inside the box's, from the Help click, so it has to end too
  // before ShowHelp can return to the box's loop.
  if (helpNote_ != nullptr) os::EndModal(helpNote_->Handle(), kMrOk);
  os::EndModal(Handle(), timeoutResult_);
}

void TMessageForm::ShowHelp() {
  // A second note would overwrite helpNote_, and Tick could then no longer reach the first.
  if (helpNote_ != nullptr) return;
  // No countdown of its own: the question's countdown decides when both go.
  auto note = CreateMessageBox(support::TableText(support::kTextHelpUnavailable), kMtInformation, kMbOk, kMrOk, 0);
  note->SetCaption(support::TableText(support::kTextHelpCaption));
  // Must be set before ShowModal, which returns only when the note has closed; Tick looks for the
  // pointer in between.
  helpNote_ = note.get();
  // Clears helpNote_ on return and on an exception alike. Declared after note, it is destroyed
  // first, so the pointer is null before the note is freed.
  struct tForget {
    TMessageForm *&note;
    ~tForget() { note = nullptr; }
  } forget{helpNote_};
  note->ShowModal();
}

std::unique_ptr<TMessageForm> CreateMessageBox(std::string_view text, int type, std::uint16_t buttons,
                                               std::int32_t timeoutResult, int seconds) {
  if (type < kMtWarning || type > kMtCustom) type = kMtCustom;
  buttons &= 0x07FF;
  const int screenWidth = os::ScreenWidth();
  // On a screen 800 pixels wide the factor is 0.78125, and 11 points become 8.59, rounded to 9.
  const double factor = screenWidth >= 1024 ? 1.0 : screenWidth / 1024.0;

  auto box = std::make_unique<TMessageForm>();
  if (screenWidth < 1024) box->ScaleBy(screenWidth, 1024);
  box->SetBorderStyle(toolkit::tBorderStyle::kDialog);
  toolkit::tFont font;
  font.spec = {"MS Sans Serif", os::PointsToPixels(static_cast<int>(std::lround(11 * factor)), os::ScreenDpi()), true,
               false};
  font.colour = toolkit::kBlack;
  font.charset = 204;
  box->SetFont(font);

  const int charWidth = os::AverageCharWidth(font.spec);
  const int charHeight = os::LineHeight(font.spec);
  // Lengths are in quarters of the average character width and eighths of the line height. For a
  // character of 8 by 16 pixels the margins are 16, the spacings 20, a button 100 by 28 and the
  // gap 8.
  const int horzMargin = os::MulDiv(8, charWidth, 4);
  const int vertMargin = os::MulDiv(8, charHeight, 8);
  const int horzSpacing = os::MulDiv(10, charWidth, 4);
  const int vertSpacing = os::MulDiv(10, charHeight, 8);
  const int buttonWidth = os::MulDiv(50, charWidth, 4);
  const int buttonHeight = os::MulDiv(14, charHeight, 8);
  const int buttonGap = os::MulDiv(4, charWidth, 4);

  const auto block = toolkit::LayoutText(font.spec, text, screenWidth / 2, true);
  const bool withIcon = type != kMtCustom;
  const int contentWidth = withIcon ? block.width + horzSpacing + os::kSystemIconSize : block.width;
  const int contentHeight = withIcon ? std::max(block.height, os::kSystemIconSize) : block.height;
  const int count = static_cast<int>(std::count_if(kButtons.begin(), kButtons.end(),
                                                   [buttons](const auto &kind) { return (buttons & kind.bit) != 0; }));
  // Without the test for 0 an empty set would give a width of minus one gap.
  const int buttonsWidth = count == 0 ? 0 : count * buttonWidth + (count - 1) * buttonGap;
  const int clientWidth = std::max(contentWidth, buttonsWidth) + 2 * horzMargin;
  box->SetClientSize(clientWidth, contentHeight + buttonHeight + vertSpacing + 2 * vertMargin);
  box->CentreOnScreen();

  box->SetCaption(type == kMtCustom ? os::GetApplicationTitle()
                                    : support::TableText(kCaptions[static_cast<std::size_t>(type)]));
  if (withIcon) {
    auto &image = toolkit::AddControl<toolkit::tImage>(*box, "Image");
    image.SetBounds({horzMargin, vertMargin, os::kSystemIconSize, os::kSystemIconSize});
    image.ShowSystemIcon(kIcons[static_cast<std::size_t>(type)]);
  }
  auto &message = toolkit::AddControl<toolkit::tLabel>(*box, "Message");
  message.SetAutoSize(false);
  message.SetWordWrap(true);
  message.SetShowAccelChar(false);
  message.SetBounds({contentWidth - block.width + horzMargin, vertMargin, block.width, block.height});
  message.SetCaption(std::string(text));

  const std::uint16_t defaultBit = DefaultButtonBit(buttons);
  const std::uint16_t cancelBit = CancelButtonBit(buttons);
  // Centres the row: in a client width of 384, two buttons of 100 with a gap of 8 take 208, so
  // they start at 88 and 196.
  int left = (clientWidth - buttonsWidth) / 2;
  const int top = contentHeight + vertMargin + vertSpacing;
  for (const auto &kind : kButtons) {
    if ((buttons & kind.bit) == 0) continue;
    auto &button = toolkit::AddControl<toolkit::tButton>(*box, std::string(kind.name));
    button.SetCaption(support::TableText(kind.caption));
    button.SetModalResult(kind.result);
    button.SetBounds({left, top, buttonWidth, buttonHeight});
    button.SetDefault(kind.bit == defaultBit);
    button.SetCancel(kind.bit == cancelBit);
    if (kind.bit == kMbHelp) button.OnClick = [form = box.get()](toolkit::tControl &) { form->ShowHelp(); };
    if (kind.bit == defaultBit) box->SetActiveControl(&button);
    left += buttonWidth + buttonGap;
  }

  // Each tick takes one from the countdown: 3 seconds end the box on the third tick. With 0 or
  // less the timer still runs, but Tick returns at once.
  box->Timer().SetInterval(1000);
  box->Timer().SetEnabled(true);
  box->SetCountdown(seconds);
  box->SetTimeoutResult(timeoutResult);
  AdaptFontsToScreen(*box, false);
  return box;
}

std::int32_t ShowMessageBox(std::string_view text, int type, std::uint16_t buttons, std::int32_t timeoutResult,
                            int seconds) {
  auto box = CreateMessageBox(text, type, buttons, timeoutResult, seconds);
  return box->ShowModal();
}

}  // namespace pp::windows
