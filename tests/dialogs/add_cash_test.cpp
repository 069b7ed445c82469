// The add-cash dialog: the amounts it shows, the entries OK accepts, the rewriting of an entry that
// is no amount, cancel, small screens, and its picture.
#include "dialogs/add_cash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/os/clock.h"
#include "platform/os/focus.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/os/screen.h"
#include "platform/rtl/cp1251.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/svg_canvas.h"
#include "tests/dialogs/dialog_fixture.h"

namespace pp::windows {
namespace {

using namespace pp::literals;

// Tests in this fixture queue the whole script of operator actions first and then run the dialog,
// whose modal loop takes them in order.
class AddCash : public DialogTest {
 protected:
  // Replaces the cash field's text as the operator would: select all, type.
  static void QueueCash(TfrmAddCash &dialog, std::string_view text) {
    // The selection is made when the queue reaches this call, not now, so the dialog must outlive
    // the queued input. Backspace then deletes the suggested amount, which also makes an empty
    // text a usable case.
    os::QueueInput(os::Call([&dialog] { dialog.edAddCash().SelectAll(); }));
    os::QueueInput(os::Key(os::kVkBack));
    os::QueueText(text);
  }
};

TEST_F(AddCash, ShowsTheAmountAskedForInBothFieldsAndTheCurrency) {
  auto dialog = CreateAddCashDialog(12.5, "руб."_cp);
  EXPECT_EQ(dialog->Caption(), "Доплатить"_cp);
  EXPECT_EQ(dialog->edSummToPay().Text(), "12.50");
  EXPECT_EQ(dialog->edAddCash().Text(), "12.50");
  EXPECT_FALSE(dialog->edSummToPay().Enabled());
  EXPECT_EQ(dialog->lblCurr().Caption(), "Суммы указаны в <руб.>"_cp);
  EXPECT_EQ(dialog->lblCurr().Width(), dialog->ClientWidth());
  EXPECT_EQ(dialog->SummToPay(), 12.5);
  EXPECT_EQ(dialog->CurrencyName(), "руб."_cp);
  EXPECT_EQ(dialog->ClientWidth(), 274);
  EXPECT_EQ(dialog->ClientHeight(), 131);
  EXPECT_TRUE(dialog->KeyPreview());
  EXPECT_TRUE(dialog->btnOK().Default());
  EXPECT_TRUE(dialog->btnCancel().Cancel());
  // The default screen is 1280 pixels wide, and the dialog stands centred on it.
  EXPECT_EQ(dialog->Left(), (1280 - dialog->Width()) / 2);
}

TEST_F(AddCash, EnterAcceptsTheSuggestedAmountAndEscapeLeavesTheAmountAlone) {
  double amount = 125.5;
  os::QueueInput(os::Key(os::kVkReturn));
  EXPECT_TRUE(RunAddCashDialog(amount, "RUB"));
  EXPECT_EQ(amount, 125.5);

  os::QueueInput(os::Key(os::kVkEscape));
  // A value other than the one accepted above, so a cancelled dialog that wrote its result back
  // would show.
  amount = 7;
  EXPECT_FALSE(RunAddCashDialog(amount, "RUB"));
  EXPECT_EQ(amount, 7);
}

TEST_F(AddCash, OkTakesOnlyAValidNonNegativeAmountWithAPoint) {
  struct tCase {
    std::string_view typed;
    bool accepted;
    double amount;
  };
  // Outer spaces and an exponent are accepted; a decimal comma, an empty text, a sign, trailing
  // letters and a huge number are refused. The amount of a refused case is not compared.
  const tCase cases[] = {
      {"200", true, 200}, {" 80.25 ", true, 80.25}, {"1e2", true, 100}, {"15,00", false, 0},
      {"", false, 0},     {"-5", false, 0},         {"12a", false, 0},  {"1e300", false, 0},
  };
  for (const auto &c : cases) {
    auto dialog = CreateAddCashDialog(50, "RUB");
    bool openAfterEnter = false;
    QueueCash(*dialog, c.typed);
    os::QueueInput(os::Key(os::kVkReturn));
    // Queued behind Enter, this looks at what Enter did: the dialog is still the active modal
    // window only if the entry was refused. The flag stays false when OK has closed it.
    os::QueueInput(os::Call([&] {
      openAfterEnter = os::ActiveModalWindow() == dialog->Handle();
      // A refused entry keeps the focus in the cash field, as typed.
      if (openAfterEnter) {
        EXPECT_EQ(os::GetFocus(), dialog->edAddCash().Handle()) << c.typed;
        EXPECT_EQ(dialog->edAddCash().Text(), c.typed) << c.typed;
        // A refused entry leaves the modal loop running, so the dialog is closed here to let
        // ShowModal return.
        dialog->Close();
      }
    }));
    const auto result = dialog->ShowModal();
    EXPECT_EQ(result == toolkit::kMrOk, c.accepted) << c.typed;
    EXPECT_EQ(openAfterEnter, !c.accepted) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(ReadCashAmount(dialog->edAddCash().Text()), c.amount) << c.typed;
    }
    // Drops input that an accepted case may have left unused; the queued calls refer to this
    // pass's dialog and flag, which are about to go.
    os::ClearInput();
  }
}

TEST_F(AddCash, LeavingTheCashFieldRewritesAnEntryThatIsNoAmount) {
  struct tCase {
    std::string_view typed;
    std::string_view shown;
  };
  // The number at the start of the entry is kept and shown with two decimals: "7.5x" gives 7.50
  // and "15,70" gives 15.00. With no such number, or a negative one, 0.00 appears. The valid
  // "42.125" keeps its third decimal.
  const tCase cases[] = {
      {"15,70", "15.00"}, {"abc", "0.00"}, {"7.5x", "7.50"}, {"-3", "0.00"}, {"42.125", "42.125"},
  };
  for (const auto &c : cases) {
    auto dialog = CreateAddCashDialog(50, "RUB");
    QueueCash(*dialog, c.typed);
    os::QueueInput(os::Key(os::kVkTab));
    os::QueueInput(os::Call([&] {
      EXPECT_EQ(dialog->edAddCash().Text(), c.shown) << c.typed;
      // A rewritten entry takes the focus back to the cash field, while a valid one lets Tab move
      // on.
      const bool rewritten = c.typed != c.shown;
      EXPECT_EQ(os::GetFocus() == dialog->edAddCash().Handle(), rewritten) << c.typed;
    }));
    os::QueueInput(os::Key(os::kVkEscape));
    EXPECT_EQ(dialog->ShowModal(), toolkit::kMrCancel) << c.typed;
  }
}

TEST_F(AddCash, TheCancelButtonAndTheCloseBoxCancel) {
  auto dialog = CreateAddCashDialog(10, "RUB");
  os::QueueInput(os::Call([&dialog] { dialog->btnCancel().Click(); }));
  EXPECT_EQ(dialog->ShowModal(), toolkit::kMrCancel);
  double amount = 10;
  // RunAddCashDialog makes its dialog itself, so the test reaches it as the active modal window
  // once the loop runs.
  os::QueueInput(os::Call([] { os::PostMessage(os::ActiveModalWindow(), os::kWmClose, 0, 0); }));
  EXPECT_FALSE(RunAddCashDialog(amount, "RUB"));
  EXPECT_EQ(amount, 10);
}

TEST_F(AddCash, NarrowScreensScaleTheDialogDown) {
  // Set before the dialog is made, because the sizes are read without showing it.
  os::SetScreenSize(800, 600);
  auto dialog = CreateAddCashDialog(1, "RUB");
  // 274 x 800 / 1024 is 214 and 146 x 800 / 1024 is 114 in whole numbers; the tolerance of 1
  // allows for rounding.
  EXPECT_NEAR(dialog->ClientWidth(), 274 * 800 / 1024, 1);
  EXPECT_NEAR(dialog->edAddCash().Width(), 146 * 800 / 1024, 1);
}

TEST_F(AddCash, PictureShowsBothAmountsTheCurrencyAndTheButtons) {
  auto dialog = CreateAddCashDialog(125.5, "руб."_cp);
  dialog->Show();
  const std::string svg = toolkit::PaintToSvg(*dialog);
  dialog->Hide();
  // The picture is kept for viewing only when PP_SVG_OUT names a folder; the checks below do not
  // depend on it.
  if (const char *dir = std::getenv("PP_SVG_OUT")) std::ofstream(std::string(dir) + "/add_cash.svg") << svg;
  // The picture holds UTF-8 text, so these literals go without _cp, and the angle brackets around
  // the currency appear escaped. Matching from ">" to "<" requires each text to fill its element.
  for (const std::string_view text :
       {"Доплатить", "Наличные", "125.50", "Суммы указаны в &lt;руб.&gt;", "OK", "Отмена"})
    EXPECT_NE(svg.find(">" + std::string(text) + "<"), std::string::npos) << text;
}

}  // namespace
}  // namespace pp::windows
