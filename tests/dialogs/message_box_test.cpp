// The message box: countdown in virtual time, buttons with their default and cancel roles, layout,
// string-table captions, and its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "dialogs/message_form.h"
#include "platform/os/application.h"
#include "platform/os/clock.h"
#include "platform/os/focus.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/os/screen.h"
#include "platform/rtl/cp1251.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/svg_canvas.h"
#include "support/string_table.h"
#include "tests/common/stepped_clock.h"
#include "tests/dialogs/dialog_fixture.h"

namespace pp::windows {
namespace {

using namespace pp::literals;

class MessageBox : public DialogTest {
 protected:
  static toolkit::tButton *Button(const TMessageForm &box, std::string_view name) {
    return dynamic_cast<toolkit::tButton *>(box.FindComponent(name));
  }
};

TEST_F(MessageBox, ConfirmationLeftAloneClosesAfterTenSecondsWithItsTimeoutResult) {
  bool openAfterNine = false;
  os::QueueInput(os::AdvanceBy(9'000));
  os::QueueInput(os::Call([&openAfterNine] { openAfterNine = os::ActiveModalWindow() != 0; }));
  os::QueueInput(os::AdvanceBy(1'000));
  EXPECT_EQ(ShowMessageBox("Архивировать бланк?"_cp, kMtWarning, kMbOkCancel, kMrCancel, 10), kMrCancel);
  EXPECT_TRUE(openAfterNine);
  EXPECT_EQ(os::NowMs() - kStart, 10'000);
  EXPECT_EQ(os::QueuedInputCount(), 0u);
}

// The countdown counts seconds of the tick count: a wall clock set an hour ahead (or back, as at the
// end of daylight saving) while the box waits neither closes it at once nor keeps it for an hour.
TEST_F(MessageBox, UnderTheRealClockSettingTheWallClockMovesNoCountdown) {
  for (const std::int64_t jump : {3'600'000LL, -3'600'000LL}) {
    test::tSteppedRealClock clock(kStart, 0);
    clock.OnWait([&clock, jump](int waits) {
      if (waits == 1) clock.StepWall(jump);
    });
    EXPECT_EQ(ShowMessageBox("Архивировать бланк?"_cp, kMtWarning, kMbOkCancel, kMrCancel, 10), kMrCancel);
    EXPECT_EQ(clock.TickMs(), 10'000) << jump;
    EXPECT_EQ(clock.WallMs(), kStart + jump + 10'000) << jump;
  }
}

TEST_F(MessageBox, YesNoBoxAnswersYesOnEnterAtOnceAndNoWhenLeftAlone) {
  os::QueueInput(os::Key(os::kVkReturn));
  EXPECT_EQ(ShowMessageBox("Продолжить?"_cp, kMtWarning, kMbYesNo, kMrNo, 10000), kMrYes);
  EXPECT_EQ(os::NowMs(), kStart);
  os::QueueInput(os::AdvanceBy(10'000));
  EXPECT_EQ(ShowMessageBox("Продолжить?"_cp, kMtWarning, kMbYesNo, kMrNo, 10), kMrNo);
}

TEST_F(MessageBox, CountdownOfZeroOrLessNeverClosesTheBoxAndTheCountdownIgnoresTyping) {
  for (const int seconds : {0, -5}) {
    os::QueueInput(os::AdvanceBy(100'000));
    os::QueueInput(os::Key(os::kVkEscape));
    EXPECT_EQ(ShowMessageBox("?", kMtConfirmation, kMbOkCancel, 99, seconds), kMrCancel) << seconds;
  }
  // Keys that do not answer the box do not hold the countdown back.
  os::QueueInput(os::AdvanceBy(1'000));
  os::QueueInput(os::Key(os::kVkTab));
  os::QueueInput(os::Key('X'));
  os::QueueInput(os::AdvanceBy(1'000));
  EXPECT_EQ(ShowMessageBox("?", kMtConfirmation, kMbOkCancel, 42, 2), 42);
}

TEST_F(MessageBox, ATimeoutResultOfZeroStillEndsTheBox) {
  os::QueueInput(os::AdvanceBy(2'000));
  EXPECT_EQ(ShowMessageBox("?", kMtError, kMbOk, 0, 2), 0);
}

TEST_F(MessageBox, ATestCanAnswerBoxesByTheirClass) {
  const int id = os::AddModalResponder("TMessageForm", [](std::uint32_t) { os::QueueInput(os::Key(os::kVkEscape)); });
  EXPECT_EQ(ShowMessageBox("Аннулировать заказ?"_cp, kMtWarning, kMbOkCancel, kMrCancel, 10), kMrCancel);
  EXPECT_EQ(ShowMessageBox("?", kMtWarning, kMbYesNo, kMrYes, 10), kMrNo);
  os::RemoveModalResponder(id);
}

TEST_F(MessageBox, ClosingTheWindowAnswersCancel) {
  os::QueueInput(os::Call([] { os::PostMessage(os::ActiveModalWindow(), os::kWmClose, 0, 0); }));
  EXPECT_EQ(ShowMessageBox("?", kMtInformation, kMbYesNo, kMrNo, 0), kMrCancel);
}

// Help has no help system to ask: it tells the operator so in a note over the box, which stays
// open; when the box's countdown runs out while the note is up, both go.
TEST_F(MessageBox, HelpSaysThatHelpIsNotAvailableAndLeavesTheBoxOpen) {
  constexpr std::int32_t kTimeout = 42;
  auto box = CreateMessageBox("?", kMtInformation, kMbOk | kMbHelp, kTimeout, 5);
  std::string noteCaption;
  std::string noteText;
  os::QueueInput(os::Call([&box] { Button(*box, "Help")->Click(); }));
  os::QueueInput(os::Call([&] {
    const auto *note = box->HelpNote();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(os::ActiveModalWindow(), note->Handle());
    noteCaption = note->Caption();
    noteText = dynamic_cast<toolkit::tLabel *>(note->FindComponent("Message"))->Caption();
  }));
  os::QueueInput(os::AdvanceBy(2'000));
  os::QueueInput(os::Key(os::kVkReturn));  // closes the note, not the box
  os::QueueInput(os::Call([&box] {
    EXPECT_EQ(os::ActiveModalWindow(), box->Handle());
    EXPECT_EQ(box->Countdown(), 3);
    Button(*box, "Help")->Click();
  }));
  os::QueueInput(os::AdvanceBy(3'000));
  EXPECT_EQ(box->ShowModal(), kTimeout);
  EXPECT_EQ(noteCaption, "Помощь"_cp);
  EXPECT_EQ(noteText, "Справка не доступна"_cp);
  EXPECT_EQ(os::NowMs() - kStart, 5'000);
  EXPECT_EQ(os::QueuedInputCount(), 0u);
}

TEST_F(MessageBox, DefaultAndCancelButtonsForEverySetOfInterest) {
  struct tCase {
    std::uint16_t set;
    std::string_view defaultButton;  // "" when no visible button is the default
    std::string_view cancelButton;   // "" when Esc presses nothing
    std::int32_t enter;
    std::int32_t escape;
  };
  const tCase cases[] = {
      {kMbOkCancel, "OK", "Cancel", kMrOk, kMrCancel},
      {kMbYesNo, "Yes", "No", kMrYes, kMrNo},
      {kMbOk, "OK", "OK", kMrOk, kMrOk},
      {kMbYes | kMbNo | kMbCancel, "Yes", "Cancel", kMrYes, kMrCancel},
      {kMbAbort | kMbRetry | kMbIgnore, "Retry", "", kMrRetry, 0},
      // Neither OK nor Yes: Retry is the default although it is not there, so Enter presses the
      // button that has the focus, the first one.
      {kMbAbort | kMbIgnore, "", "", kMrAbort, 0},
      {kMbNo | kMbCancel, "", "Cancel", kMrNo, kMrCancel},
  };
  constexpr std::int32_t kTimeout = 77;
  for (const auto &c : cases) {
    auto box = CreateMessageBox("?", kMtConfirmation, c.set, kTimeout, 1);
    std::string defaults;
    std::string cancels;
    for (const auto &component : box->Components()) {
      if (auto *button = dynamic_cast<toolkit::tButton *>(component.get())) {
        if (button->Default()) defaults += button->Name();
        if (button->Cancel()) cancels += button->Name();
      }
    }
    EXPECT_EQ(defaults, c.defaultButton) << "set " << c.set;
    EXPECT_EQ(cancels, c.cancelButton) << "set " << c.set;

    os::QueueInput(os::Key(os::kVkReturn));
    EXPECT_EQ(box->ShowModal(), c.enter) << "Enter, set " << c.set;
    os::QueueInput(os::Key(os::kVkEscape));
    os::QueueInput(os::AdvanceBy(1'000));  // the countdown ends a box that Esc does not answer
    const auto escape = ShowMessageBox("?", kMtConfirmation, c.set, kTimeout, 1);
    EXPECT_EQ(escape, c.escape == 0 ? kTimeout : c.escape) << "Esc, set " << c.set;
    os::ClearInput();
  }
}

TEST_F(MessageBox, ButtonsStandInBitOrderWithTheirNamesCaptionsAndResults) {
  auto box = CreateMessageBox("?", kMtWarning, 0x07FF, 0, 0);
  struct tCase {
    std::string_view name;
    std::string_view caption;
    std::int32_t result;
  };
  const tCase cases[] = {
      {"Yes", "Да"_cp, 6},
      {"No", "Нет"_cp, 7},
      {"OK", "OK", 1},
      {"Cancel", "Отмена"_cp, 2},
      {"Abort", "Прервать"_cp, 3},
      {"Retry", "Повтор"_cp, 4},
      {"Ignore", "Пропустить"_cp, 5},
      {"All", "Все"_cp, 8},
      {"NoToAll", "Нет для всех"_cp, 9},
      {"YesToAll", "Да для всех"_cp, 10},
      {"Help", "&Справка"_cp, 0},
  };
  int previousLeft = -1;
  for (const auto &c : cases) {
    auto *button = Button(*box, c.name);
    ASSERT_NE(button, nullptr) << c.name;
    EXPECT_EQ(button->Caption(), c.caption) << c.name;
    EXPECT_EQ(button->ModalResult(), c.result) << c.name;
    EXPECT_GT(button->Left(), previousLeft) << c.name;
    previousLeft = button->Left();
  }
  // Bits above the eleven buttons are ignored.
  EXPECT_EQ(CreateMessageBox("?", kMtWarning, 0xF804, 0, 0)->Components().size(),
            CreateMessageBox("?", kMtWarning, kMbOk, 0, 0)->Components().size());
}

TEST_F(MessageBox, CaptionsComeFromTheStringTableEachTimeABoxIsMade) {
  const std::string_view expected[] = {"ВНИМАНИЕ !"_cp, "ОШИБКА !!"_cp, "Информация"_cp, "Подтвердите .."_cp};
  for (int type = kMtWarning; type <= kMtConfirmation; ++type)
    EXPECT_EQ(CreateMessageBox("?", type, kMbOk, 0, 0)->Caption(), expected[type]) << type;
  os::SetApplicationTitle("Workstation");
  auto custom = CreateMessageBox("?", kMtCustom, kMbOk, 0, 0);
  EXPECT_EQ(custom->Caption(), "Workstation");
  EXPECT_EQ(custom->FindComponent("Image"), nullptr);
  EXPECT_EQ(CreateMessageBox("?", 9, kMbOk, 0, 0)->Caption(), "Workstation");  // unknown types are custom

  support::ReplaceTableText(support::kTextButtonOk, std::string("Хорошо"_cp));
  support::ReplaceTableText(support::kTextWarningCaption, "Look");
  auto box = CreateMessageBox("?", kMtWarning, kMbOkCancel, 0, 0);
  EXPECT_EQ(Button(*box, "OK")->Caption(), "Хорошо"_cp);
  EXPECT_EQ(box->Caption(), "Look");
}

// Figures of the fixed font metrics: "MS Sans Serif" bold 15 pixels (11 points at 96 dpi) has an
// average character width of 9 and a line height of 17, so the margins are 18 and 17, the spacings
// 23 and 21, a button 113 x 30 and the gap between buttons 9.
TEST_F(MessageBox, LayoutFollowsTheFontAndTheText) {
  const std::string lines[] = {std::string("После дублирования текущий"_cp),
                               std::string(" бланк будет архивирован! "_cp), std::string("        Продолжить?"_cp)};
  auto box = CreateMessageBox(lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2], kMtWarning, kMbYesNo, kMrNo, 10000);
  auto *image = dynamic_cast<toolkit::tControl *>(box->FindComponent("Image"));
  auto *message = dynamic_cast<toolkit::tLabel *>(box->FindComponent("Message"));
  ASSERT_NE(image, nullptr);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(box->Font().spec.height, 15);
  EXPECT_EQ(box->Font().charset, 204);
  EXPECT_TRUE(box->Font().spec.bold);
  int textWidth = 0;
  for (const auto &line : lines) textWidth = std::max(textWidth, os::TextWidth(box->Font().spec, line));
  const int contentWidth = textWidth + 23 + 32;
  const int buttonsWidth = 2 * 113 + 9;
  ASSERT_GT(contentWidth, buttonsWidth);
  EXPECT_EQ(image->Bounds(), (os::tRect{18, 17, 32, 32}));
  EXPECT_EQ(message->Bounds(), (os::tRect{contentWidth - textWidth + 18, 17, textWidth, 3 * 17}));
  EXPECT_EQ(message->ShownLines().size(), 3u);
  EXPECT_EQ(box->ClientWidth(), contentWidth + 2 * 18);
  EXPECT_EQ(box->ClientHeight(), 3 * 17 + 30 + 21 + 2 * 17);
  const auto yes = Button(*box, "Yes")->Bounds();
  EXPECT_EQ(yes, (os::tRect{(box->ClientWidth() - buttonsWidth) / 2, 3 * 17 + 17 + 21, 113, 30}));
  EXPECT_EQ(Button(*box, "No")->Left(), yes.left + 113 + 9);
  EXPECT_EQ(box->Left(), (1280 - box->Width()) / 2);
  EXPECT_EQ(box->Top(), (1024 - box->Height()) / 2);
  EXPECT_EQ(box->Width(), box->ClientWidth() + 2 * 3);
  EXPECT_EQ(box->Height(), box->ClientHeight() + 2 * 3 + 19);
}

TEST_F(MessageBox, LongTextsWrapAtHalfTheScreenAndShortOnesGetTheButtonsWidth) {
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "слово "_cp;
  auto wide = CreateMessageBox(longText, kMtCustom, kMbOk, 0, 0);
  const auto *message = dynamic_cast<toolkit::tLabel *>(wide->FindComponent("Message"));
  EXPECT_LE(message->Width(), 640);
  EXPECT_GT(message->Width(), 560);
  EXPECT_GT(message->ShownLines().size(), 2u);
  EXPECT_EQ(message->Height(), static_cast<int>(message->ShownLines().size()) * 17);

  // A short text: the box is as wide as its buttons, and the text without an icon stands at the
  // margin, the box's own width not counting.
  auto narrow = CreateMessageBox("Ok", kMtCustom, kMbYes | kMbNo | kMbCancel, 0, 0);
  EXPECT_EQ(narrow->ClientWidth(), 3 * 113 + 2 * 9 + 2 * 18);
  EXPECT_EQ(dynamic_cast<toolkit::tControl *>(narrow->FindComponent("Message"))->Left(), 18);
  EXPECT_EQ(narrow->ClientHeight(), 17 + 30 + 21 + 2 * 17);
}

TEST_F(MessageBox, SmallScreensScaleTheFontAndOtherResolutionsSwitchToArial) {
  os::SetScreenSize(800, 600);
  auto small = CreateMessageBox("?", kMtWarning, kMbOk, 0, 0);
  EXPECT_EQ(small->Font().spec.height, 12);  // round(11 x 800 / 1024) = 9 points
  EXPECT_EQ(small->Font().spec.name, "MS Sans Serif");
  os::ResetScreen();
  os::SetScreenDpi(120);
  auto dense = CreateMessageBox("?", kMtWarning, kMbOk, 0, 0);
  EXPECT_EQ(dense->Font().spec.name, "Arial");
  EXPECT_EQ(dense->Font().spec.height, 18);  // 11 points at 120 dpi, not reduced
  EXPECT_EQ(Button(*dense, "OK")->Font().spec.name, "Arial");
  EXPECT_EQ(Button(*dense, "OK")->Font().spec.height, 18);
}

TEST_F(MessageBox, PictureShowsCaptionTextAndButtonsWhereTheyStand) {
  auto box = CreateMessageBox("Архивировать бланк?"_cp, kMtWarning, kMbOkCancel, 2, 10);
  box->Show();
  const std::string svg = toolkit::PaintToSvg(*box);
  box->Hide();
  if (const char *dir = std::getenv("PP_SVG_OUT")) std::ofstream(std::string(dir) + "/message_box.svg") << svg;

  const std::regex root(R"re(<svg [^>]*width="(\d+)" height="(\d+)")re");
  std::smatch size;
  ASSERT_TRUE(std::regex_search(svg, size, root));
  EXPECT_EQ(std::stoi(size[1]), box->Width());
  EXPECT_EQ(std::stoi(size[2]), box->Height());

  // Each text with the x of its element; a control's texts are inside a group moved to the control.
  auto textX = [&svg](std::string_view utf8) {
    const std::regex element("<text x=\"(-?\\d+)\"[^>]*>" + std::string(utf8) + "</text>");
    std::smatch match;
    return std::regex_search(svg, match, element) ? std::stoi(match[1]) : -1;
  };
  EXPECT_GE(textX("ВНИМАНИЕ !"), 0);
  EXPECT_EQ(textX("Архивировать бланк\\?"), 0);
  EXPECT_GE(textX("OK"), 0);
  EXPECT_GE(textX("Отмена"), 0);
  const auto ok = Button(*box, "OK")->Bounds();
  const auto origin = box->ClientOrigin();
  const std::string okGroup =
      "translate(" + std::to_string(origin.x + ok.left) + "," + std::to_string(origin.y + ok.top) + ")";
  EXPECT_NE(svg.find(okGroup), std::string::npos);
  EXPECT_NE(svg.find("<ellipse"), std::string::npos);  // the icon
}

}  // namespace
}  // namespace pp::windows
