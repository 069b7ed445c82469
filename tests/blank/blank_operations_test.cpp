// The order blank's checks and closing steps and the call-office blank's deposits and receipt,
// in-process with the host model: which side may be dialled or attached, the completeness test
// without an account, the closing steps, a deposit through the add-cash
// dialog and the documents it prints, and the receipt's text and picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "dialogs/message_form.h"
#include "hostlink/object_manager.h"
#include "order_blank_fixture.h"
#include "platform/os/focus.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/toolkit/svg_canvas.h"
#include "plugin/entry_points.h"
#include "support/string_table.h"
#include "tests/blank/in_process_plugin.h"

namespace pp::test {
namespace {

using rtl::Currency;

// Drives order blanks in-process against the host model and compares both the blank's own state
// and the record the host keeps for it. SetUp connects the host back to the in-process plug-in, so
// that a print request from a blank can return to it as macro expansion. Tests load a blank from
// key lines, run a check or closing step, then read the host's events and printed texts. Dialogs
// take their answers from input queued before the call that opens them.
class BlankOperations : public OrderBlank {
 protected:
  void SetUp() override {
    OrderBlank::SetUp();
    support::LoadTableDefaults();
    host.SetPlugIn(&InProcessPlugIn);
  }
  void TearDown() override {
    os::ClearInput();
    // Messages still waiting are dispatched before the base fixture is taken down, so none of them
    // runs against objects that are gone or in the next test.
    while (os::DispatchNextMessage()) {
    }
    os::SetFocus(0);
    OrderBlank::TearDown();
  }
  // A host blank loaded from key lines (UTF-8) and registered, so the host can print it.
  blank::tPPMTF &Loaded(std::string_view keys) {
    auto created = HostBlank();
    const std::string text = Cp(keys);
    EXPECT_TRUE(created->SetStoredText(text.data(), static_cast<std::int32_t>(text.size()), nullptr));
    // The reference is taken before the move, because ownership then passes to the object manager
    // and created can no longer be used.
    auto &blank = *created;
    hostlink::ObjectManager()->RegisterBlank(std::move(created));
    return blank;
  }
  // Returns a copy: a change to it reaches the host only through PutBlank, and a copy taken
  // earlier does not show later events.
  host::tHostBlank Host() { return *host.Data().Blank(kHostBlank); }
  static bool HistoryEndsWith(blank::tRMTBlank &blank, std::string_view line) {
    std::string text;
    blank.ExpandMacro(0, "HISTORY", text, nullptr, {});
    return Utf8(text).ends_with(line);
  }
};

TEST_F(BlankOperations, SidesMayBeDialledAndAttachedOnlyBeforeAnythingIsBooked) {
  struct tCase {
    std::string_view keys;
    bool dialA, dialB, attachA, attachB;
  };
  // An amount other than zero under 24 closes side A and one under 25 closes side B, whatever its
  // sign: -1.00000 closes B too. A positive 22 stops dialling on both sides but leaves attaching
  // open, while -3 stops nothing.
  const tCase cases[] = {
      {"", true, true, true, true},
      {"24=0.01000\r\n", false, true, false, true},
      {"25=-1.00000\r\n", true, false, true, false},
      {"22=1\r\n", false, false, true, true},
      {"22=-3\r\n", true, true, true, true},
  };
  for (const auto &c : cases) {
    auto &blank = Loaded(c.keys);
    EXPECT_EQ(blank.CanDialSide('A'), c.dialA) << c.keys;
    EXPECT_EQ(blank.CanDialSide('B'), c.dialB) << c.keys;
    EXPECT_TRUE(blank.CanDialSide('C')) << c.keys;
    EXPECT_EQ(blank.CanAttachSide('A'), c.attachA) << c.keys;
    EXPECT_EQ(blank.CanAttachSide('B'), c.attachB) << c.keys;
    EXPECT_FALSE(blank.CanAttachSide('C')) << c.keys;
  }
  // A side that has its call already cannot take another.
  auto &blank = Loaded("");
  // The call enters the host's record after the blank was loaded, so the refusal has to come from
  // what the host holds when asked.
  auto record = Host();
  record.sideB = 0x2001;
  host.Data().PutBlank(record);
  EXPECT_FALSE(blank.CanAttachSide('B'));
}

TEST_F(BlankOperations, WithoutAnAccountNothingIsExecutedAndAnEarlierReasonStays) {
  auto &blank = Loaded("");
  EXPECT_FALSE(blank.CanExecute());
  EXPECT_EQ(Utf8(blank.LastError()), "Бланк не авторизован!");
  // A text the check itself would not produce shows that a second refusal keeps the reason it
  // finds.
  blank.SetLastError("earlier");
  EXPECT_FALSE(blank.CanExecute());
  EXPECT_EQ(blank.LastError(), "earlier");
  // The call-office blank wants an ordered duration (or a connection) before anything else.
  EXPECT_FALSE(blank.Execute());
  EXPECT_TRUE(Host().events.empty());
}

TEST_F(BlankOperations, AnAnnulmentNeedsANoteWhenTheDestinationOffersNotes) {
  // The check opens the call office's account for viewing; the notes offered come with it.
  host.Data().PutAccount({1, Cp("ПП-1"), 0, 643, Currency::FromUnits(100), {}, "", {}, false});
  // Group 16 is offered alone first, so the annulment passes without a note; adding N1 in group
  // 1000, the lowest that counts as a note, turns the same keys into a refusal.
  host.Data().AddTarService({4, 16, "S1", "", 0, 0, {}});
  std::string message;
  auto &serviced = Loaded("99.1=ПП-1\r\n");
  EXPECT_TRUE(serviced.CheckAnnul(message)) << "a service (group below 1000) is no note";
  host.Data().AddTarService({4, 1000, "N1", "", 0, 0, {}});
  auto &blank = Loaded("99.1=ПП-1\r\n");
  EXPECT_FALSE(blank.CheckAnnul(message));
  EXPECT_EQ(Utf8(message), "Нельзя аннулировать бланки без отметок!");
  auto &noted = Loaded("99.1=ПП-1\r\n15=N1\r\n");
  EXPECT_TRUE(noted.CheckAnnul(message));
}

TEST_F(BlankOperations, ClosingStepsStampTheTimesStatusHistoryAndTellTheHost) {
  // Taken once and compared for equality later, so the test relies on os::Now() giving the same
  // moment throughout.
  const auto now = os::Now();
  // Key 20 supplies the execution time, 2024-01-15 10:00:00; the second blank has no such key and
  // gets the present moment instead.
  auto &talked = Loaded("20=20240115100000\r\n");
  EXPECT_TRUE(talked.DoArchive(0));
  EXPECT_EQ(talked.GetExecTime(), At(2024, 1, 15, 10, 0, 0));
  EXPECT_EQ(talked.GetStatus(), blank::stArchived);
  EXPECT_EQ(talked.GetCloseTime(), now);
  EXPECT_EQ(talked.GetLastOperator(), 12);
  EXPECT_TRUE(HistoryEndsWith(talked, "Архивирован\r\n"));

  auto record = Host();
  record.closeAnswer = false;
  host.Data().PutBlank(record);
  auto &silent = Loaded("");
  // The host's refusal is the answer; what the steps changed stays changed.
  EXPECT_FALSE(silent.DoAnnul(0));
  EXPECT_EQ(silent.GetExecTime(), now);
  EXPECT_EQ(silent.GetStatus(), blank::stAnnulled);
  EXPECT_TRUE(HistoryEndsWith(silent, "Аннулирован\r\n"));
  // The record was copied after the archiving and put back with its events, so both steps appear,
  // the refused one included.
  EXPECT_EQ(Host().events, (std::vector<std::uint32_t>{PTH_BLANK_ARCHIVE, PTH_BLANK_ANNUL}));
}

TEST_F(BlankOperations, DepositsAddUpAndPrintTheFirstAndTheFurtherDocument) {
  host.Data().SetPrintTemplate(1401, Cp("Взнос {\\PP_LASTPAY} всего {\\PP_AVANCE}"));
  host.Data().SetPrintTemplate(1402, Cp("Доплата {\\PP_LASTPAY} всего {\\PP_AVANCE}"));
  auto &blank = Loaded("");
  // The key has to be queued first, since AddCash returns only after its dialog has closed.
  os::QueueInput(os::Key(os::kVkReturn));
  // Raw amounts count ten-thousandths: 1'255'000 is 125.50, and with the 74.50 typed next the
  // deposits reach 2'000'000, or 200.00.
  EXPECT_TRUE(blank.AddCash(Currency::FromRaw(1'255'000)));
  os::QueueInput(os::Key(os::kVkBack));  // the suggested amount is selected: typing replaces it
  os::QueueText("74.5");
  os::QueueInput(os::Key(os::kVkReturn));
  EXPECT_TRUE(blank.AddCash(Currency()));
  os::QueueInput(os::Key(os::kVkEscape));
  // Escape abandons the third deposit: the total and last payment stay as they were, and the host
  // sees neither a save nor a print for it.
  EXPECT_FALSE(blank.AddCash(Currency::FromRaw(10'000)));

  EXPECT_EQ(blank.GetUserAvance(), Currency::FromRaw(2'000'000));
  EXPECT_EQ(blank.GetLastPayment(), Currency::FromRaw(745'000));
  const auto record = Host();
  EXPECT_EQ(record.events, (std::vector<std::uint32_t>{PTH_BLANK_SAVE, PTH_BLANK_SAVE}));
  ASSERT_EQ(record.printed.size(), 2u);
  EXPECT_EQ(record.prints[0].second, 1401);
  EXPECT_EQ(record.prints[1].second, 1402);
  // Each value is padded to the width of its placeholder: {\PP_LASTPAY} has 13 characters, so
  // 125.50 gets seven blanks, and {\PP_AVANCE} has 12, so it gets six.
  EXPECT_EQ(Utf8(record.printed[0]), "Взнос 125.50        всего 125.50      ");
  EXPECT_EQ(Utf8(record.printed[1]), "Доплата 74.50         всего 200.00      ");
}

TEST_F(BlankOperations, TheReceiptShowsDepositDueAndChangeWithTwoDecimalsAndThePoint) {
  ASSERT_EQ(rtl::Settings().DecimalSeparator, ',');  // the workstation's own separator does not matter
  auto &blank = Loaded("PP.UserAvance=200.00000\r\n25=125.50000\r\n");
  EXPECT_EQ(blank.GetChange(), Currency::FromRaw(745'000));
  const std::string text = blank.ReceiptText(Cp("руб."));
  // Labels are right-aligned so that their colons line up in column 18, and the last line has no
  // line break.
  EXPECT_EQ(Utf8(text),
            "          Внесено: 200.00 (руб.)         \r\n"
            "         К оплате: 125.50 (руб.)         \r\n"
            "          Возврат: 74.50 (руб.)         ");
  // A deposit below the amount due gives a negative return, 100.00 - 125.50 = -25.50, which is not
  // cut off at zero.
  auto &short_ = Loaded("PP.UserAvance=100.00000\r\n24=125.50000\r\n");
  EXPECT_EQ(Utf8(short_.ReceiptText("RUB")),
            "          Внесено: 100.00 (RUB)         \r\n"
            "         К оплате: 125.50 (RUB)         \r\n"
            "          Возврат: -25.50 (RUB)         ");

  auto box = windows::CreateMessageBox(text, windows::kMtWarning, windows::kMbOkCancel, windows::kMrCancel, 10000);
  box->Show();
  const std::string svg = toolkit::PaintToSvg(*box);
  box->Hide();
  // With PP_SVG_OUT set, the picture is also saved in that folder for viewing; the checks do not
  // depend on it.
  if (const char *dir = std::getenv("PP_SVG_OUT")) std::ofstream(std::string(dir) + "/receipt.svg") << svg;
  // The lines are searched without their padding, but each must stand in the SVG as one unbroken
  // piece of text.
  for (const std::string_view line : {"Внесено: 200.00 (руб.)", "К оплате: 125.50 (руб.)", "Возврат: 74.50 (руб.)"})
    EXPECT_NE(svg.find(std::string(line)), std::string::npos) << line;
}

}  // namespace
}  // namespace pp::test
