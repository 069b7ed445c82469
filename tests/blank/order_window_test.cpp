// The order window bound to call-office blanks with the host model behind them: filling from the
// blank, committing the fields back without the setters, which fields stay open at each stage of the
// order, the payment display, duplicating a blank with money booked, and pictures of the window.
#include "windows/custom_mtf5_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blank/category_list.h"
#include "host/model/call_driver.h"
#include "hostlink/dial_address.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/mask_edit.h"
#include "platform/toolkit/menu.h"
#include "platform/os/device_context.h"
#include "platform/toolkit/svg_canvas.h"
#include "support/html_draw.h"
#include "tests/blank/call_office_calls.h"
#include "tests/blank/call_office_story.h"
#include "tests/common/modal_responder.h"
#include "windows/duration_text.h"
#include "windows/pp_mtf_window.h"

namespace pp::test {
namespace {

// A call-office blank with its own account and the order to Saint Petersburg 5551.
constexpr std::string_view kOrderKeys = "99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=120\r\n";

// Shared ground for the window tests. Most of them bind the lazily built window to a call-office
// blank, change the blank, the fields or the host's data, and compare what the controls show.
class OrderWindow : public CallOfficeStory {
 protected:
  // The base set-up runs first, and the call office's data is put into the host model after it,
  // under the same session that the blanks use.
  void SetUp() override {
    CallOfficeStory::SetUp();
    SetUpCallOffice(host.Data(), kSession);
  }
  // The window is destroyed here, ahead of the base tear-down. Left to the fixture's destructor it
  // would go after TearDown and outlive what the base takes down.
  void TearDown() override {
    window_.reset();
    CallOfficeStory::TearDown();
  }
  // Built on first use and then kept, so a test that makes its own window never creates this one.
  // Within a test each call returns the same window, and field contents carry over from one table
  // row to the next.
  windows::TfmCustomMTF5 &Window() {
    if (!window_) window_ = std::make_unique<windows::TfmCustomMTF5>(blank::PPMTFClass());
    return *window_;
  }
  // Controls hold CP1251 text while the expected strings in this source are UTF-8, so both helpers
  // convert before comparing.
  static std::string Text(const toolkit::tEdit &edit) { return Utf8(edit.Text()); }
  static std::string Caption(const toolkit::tControl &control) { return Utf8(control.Caption()); }

  std::unique_ptr<windows::TfmCustomMTF5> window_;
};

TEST_F(OrderWindow, FillingShowsTheOrderAndTheOrderedDuration) {
  auto &blank = Opened(kOrderKeys, true);
  blank.SetDestPlace(Cp("С-ПЕТЕРБУРГ"));
  blank.SetCnctToPhones("2123456");
  blank.SetProcTime(At(2024, 1, 20, 9, 5, 0));
  blank.SetMessage(Cp("позвонить\r\nвечером"));
  auto &window = Window();
  // Minutes and seconds are padded to fixed places: 330 seconds is 5 * 60 + 30 and shows as 5 and
  // 30. A duration of -1 leaves the places empty, which keeps it apart from an ordered 0.
  const struct {
    std::int32_t ordered;
    const char *shown;
  } durations[] = {{-1, "   м.  с."}, {330, "  5м.30с."}, {0, "  0м. 0с."}};
  for (const auto &d : durations) {
    // The qualified name calls the base class's setter directly and skips any override, so the
    // row's value is stored without the effects of a derived setter.
    blank.tRMTBlank::SetZakDur(d.ordered);
    window.SetBlank(&blank);
    EXPECT_EQ(Text(window.meZakDur()), d.shown) << d.ordered;
    // Unbinding after each row makes the next SetBlank start from a window without a blank.
    window.SetBlank(nullptr);
  }
  window.SetBlank(&blank);
  EXPECT_EQ(Text(window.edDestPlace()), "С-ПЕТЕРБУРГ");
  EXPECT_EQ(Text(window.edDestCode()), "812");
  EXPECT_EQ(Text(window.edDestPhones()), "5551");
  EXPECT_EQ(Text(window.edLocPhones()), "2123456");
  EXPECT_EQ(Text(window.meOrderDate()), "20.01.2024");
  EXPECT_EQ(Text(window.meOrderTime()), "09:05");
  EXPECT_EQ(window.mmNotes().Lines().size(), 2u);
  EXPECT_EQ(Caption(window.lblNOrder()), "345");
  EXPECT_EQ(Caption(window.lblCallingParty()), "--Вызывающая сторона----???" + std::string(60, '-'))
      << "no input zone";
  EXPECT_EQ(Caption(window.lblTalkInfo()), "") << "no talk yet";
  // Filling from the blank must not look like typing: the modified mark is kept for what the
  // operator enters.
  EXPECT_FALSE(window.edDestPlace().Modified());

  // Clearing on unbinding leaves today's date and an empty duration.
  window.SetBlank(nullptr);
  // The date and time expected below are those of the frozen clock, 15 January 2024 at 10:37:42,
  // shown without the seconds.
  EXPECT_EQ(Text(window.edDestPlace()), "");
  EXPECT_EQ(Text(window.meOrderDate()), "15.01.2024");
  EXPECT_EQ(Text(window.meOrderTime()), "10:37");
  EXPECT_EQ(windows::ParseDuration(window.meZakDur().Text()), 0) << "an empty duration reads as none ordered";
}

TEST_F(OrderWindow, CommittingStoresTheFieldsAsTypedWithoutTheSetters) {
  auto &blank = Opened(kOrderKeys, true);
  auto &window = Window();
  window.SetBlank(&blank);
  // One commit of the ordered duration: the seconds of talk already held, the text in the field,
  // and the duration the blank must have afterwards.
  struct tCase {
    std::int32_t talk;
    const char *typed;
    std::int32_t stored;
  };
  // The ordered duration never falls below a talk already held.
  const tCase cases[] = {{0, "  3м. 0с.", 180},  {0, "   м.  с.", 0},    {200, "  3м. 0с.", 120},
                         {200, "  4м. 0с.", 240}, {200, "   м.  с.", 120}};
  // With 200 seconds held, a typed 3 minutes is 180, less than the talk, so the commit leaves the
  // old 120 in place and does not raise it to 200. 4 minutes is 240 and is stored. An empty field
  // reads as 0: stored when no talk was held, refused after 200 seconds.
  for (const auto &c : cases) {
    // Each row starts again from 120, a value no row types, so a refused commit can be told from a
    // stored one.
    blank.tRMTBlank::SetZakDur(120);
    blank.SetTalkDuration(c.talk);
    window.meZakDur().SetText(Cp(c.typed));
    window.CommitEdits();
    EXPECT_EQ(blank.GetZakDur(), c.stored) << c.talk << " " << c.typed;
  }
  blank.SetTalkDuration(0);

  // Texts go in as they are: no normalised phone list, no redial number, no history line.
  const auto historyBefore = History(blank);
  window.edDestPhones().SetText(" 5551, 5552 ");
  window.edDestName().SetText(Cp("ИВАНОВ"));
  window.meOrderDate().SetText("21.01.2024");
  window.meOrderTime().SetText("18:30");
  window.lbxServices().SetItems({"12", "15"});
  window.CommitEdits();
  std::string phones, name, services;
  blank.GetDestPhones(phones);
  blank.GetDestName(name);
  blank.GetServices(services);
  // Only the blanks around the whole text are gone. The one after the comma stays, which shows
  // that the list was not rewritten.
  EXPECT_EQ(phones, "5551, 5552");
  EXPECT_EQ(blank.PendingSideBNumber(), "");
  EXPECT_EQ(Utf8(name), "ИВАНОВ");
  // The list box's lines become one text joined with commas.
  EXPECT_EQ(services, "12,15");
  // The two fields are joined into one value, and the seconds, which the time field does not show,
  // become zero.
  EXPECT_EQ(blank.GetProcTime(), At(2024, 1, 21, 18, 30, 0));
  EXPECT_EQ(History(blank), historyBefore);

  // Date and time that do not read fall back to today and the time of day now.
  window.meOrderDate().SetText("31.02.2024");
  window.meOrderTime().SetText("  :  ");
  window.CommitEdits();
  // The 42 seconds prove that the time came from the clock, since the field holds hours and
  // minutes only.
  EXPECT_EQ(blank.GetProcTime(), At(2024, 1, 15, 10, 37, 42));
}

TEST_F(OrderWindow, TheCalledSideClosesOnceItsCallIsHeldAndNotFree) {
  AddCallOfficeTariffs(host.Data(), 3'000'000);
  auto &blank = Opened(kOrderKeys, true);
  // The driver plays the telephone side of this one blank, found by the blank's handle and
  // registry key.
  host::tCallDriver calls(host, kHostBlank, blank.RegistryKey());
  auto &window = Window();
  window.SetBlank(&blank);
  EXPECT_TRUE(window.edDestPlace().Enabled()) << "no call yet";
  EXPECT_FALSE(window.edDestPhones().ReadOnly());

  // The called side has to exist, be attached as side B and have its dial address taken before the
  // rows below vary its state.
  calls.Arrive(CalledCall());
  calls.Attach('B', kCalled);
  ASSERT_TRUE(calls.TakeDialAddress('B', 0));
  struct tCase {
    const char *what;
    std::uint8_t held;  // the host's answer to 0x20004
    std::int32_t free;  // 0x20019
    std::optional<bool> special;  // the dial address entry's byte 45; none: no entry
    bool destinationOpen;
    bool phonesOpen;
  };
  // Place and code close when the call is held, is not reported free and has no special number.
  // The phones do not depend on the held flag: while this call exists they open for a special
  // number or a free report. A missing dial address entry counts as not special.
  const tCase cases[] = {
      {"held, dialling a phone", 1, 0, false, false, false},
      {"not held, dialling a phone", 0, 0, false, true, false},
      {"held, a special number", 1, 0, true, true, true},
      {"held, reported free", 1, 1, false, true, true},
      {"held, no dial address entry", 1, 0, std::nullopt, false, false},
  };
  for (const auto &c : cases) {
    // This is a copy of the host's call. The changes below reach the host model when PutCall
    // stores it back.
    auto call = *host.Data().Call(kCalled);
    call.flag04 = c.held;
    call.flag19 = c.free;
    if (c.special) {
      hostlink::tDialAddressEntry entry;
      entry.SetNumber("88125551");
      entry.SetSpecial(*c.special);
      // The optional array is created first, because the copy below needs existing storage to
      // write into.
      call.dialAddress.emplace();
      std::copy(entry.Bytes().begin(), entry.Bytes().end(), call.dialAddress->begin());
    } else {
      // Without the reset, the row for a missing entry would still carry the address stored by the
      // row before it.
      call.dialAddress.reset();
    }
    host.Data().PutCall(call);
    // The blank stays bound throughout, so this call has to work out the field states again from
    // the host's new answers.
    window.UpdateEnabledState();
    EXPECT_EQ(window.edDestPlace().Enabled(), c.destinationOpen) << c.what;
    EXPECT_EQ(window.edDestCode().Enabled(), c.destinationOpen) << c.what;
    EXPECT_EQ(window.edDestPhones().ReadOnly(), !c.phonesOpen) << c.what;
    // A read-only phone field turns its text grey, so the colour must change together with the
    // read-only state.
    EXPECT_EQ(window.edDestPhones().Font().colour, c.phonesOpen ? toolkit::kBlack : toolkit::kGray) << c.what;
    EXPECT_TRUE(window.edDestName().Enabled()) << c.what;
  }
}

TEST_F(OrderWindow, ATalkHeldClosesTheOrderAndShowsItsLine) {
  AddCallOfficeTariffs(host.Data(), 3'000'000);
  auto &blank = Opened(kOrderKeys, true);
  auto &window = Window();
  window.SetBlank(&blank);
  EXPECT_TRUE(window.meOrderDate().Enabled());
  EXPECT_TRUE(window.lbxServices().Enabled()) << "an account session is open";
  EXPECT_TRUE(window.meZakDur().Enabled());
  // 65 seconds of talk is what closes the order here; no call is running. The talk line shows it
  // as 1:05.
  blank.SetTalkDuration(65);
  blank.SetTalkTime(At(2024, 1, 15, 10, 30, 0));
  window.RefreshAll();
  EXPECT_FALSE(window.edCategType().Enabled());
  EXPECT_FALSE(window.edDestPlace().Enabled());
  // Both phone fields become read-only, while the place, category, date and time fields are
  // disabled. A check of Enabled() alone would miss the phones.
  EXPECT_TRUE(window.edDestPhones().ReadOnly());
  EXPECT_TRUE(window.edLocPhones().ReadOnly());
  EXPECT_FALSE(window.meOrderDate().Enabled());
  EXPECT_FALSE(window.meOrderTime().Enabled());
  EXPECT_TRUE(window.edLocName().Enabled());
  EXPECT_EQ(Caption(window.lblTalkInfo()), "  Разговор    1:05с.");
  EXPECT_EQ(Caption(window.lblTalkDate()), "15.01.2024 10:30");
}

// What the operator types while a talk runs stays: each second redraws the talk line and the sum,
// never the fields.
TEST_F(OrderWindow, TypingDuringATalkSurvivesItsTicks) {
  AddCallOfficeTariffs(host.Data(), 3'000'000);
  auto &blank = Opened(kOrderKeys, true);
  auto &window = Window();
  window.SetBlank(&blank);
  host::tCallDriver calls(host, kHostBlank, blank.RegistryKey());
  ASSERT_TRUE(BeginTalk(calls));
  ASSERT_TRUE(calls.Second());
  // Taken after the first second of talk, so the later comparison shows the line moving during the
  // talk and not just appearing.
  const std::string talkLine = Caption(window.lblTalkInfo());
  // The rows hold references to the window's own controls, so the loop after the ticks looks at
  // the same fields that were typed into.
  const struct {
    toolkit::tEdit &edit;
    const char *typed;
  } fields[] = {{window.edDestName(), "ИВАНО"},
                {window.edDestAddress(), "УЛ.САДО"},
                {window.edLocName(), "ПЕТР"},
                {window.mmNotes(), "перезвонить"}};
  for (const auto &f : fields) {
    f.edit.SetText(Cp(f.typed));
    // Setting text from code stands in for the keyboard here, so the modified mark is set by hand.
    // It must survive the ticks along with the text.
    f.edit.SetModified(true);
  }
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(calls.Second());
  EXPECT_NE(Caption(window.lblTalkInfo()), talkLine) << "the talk line follows the talk";
  for (const auto &f : fields) {
    EXPECT_EQ(Text(f.edit), f.typed) << f.edit.Name();
    EXPECT_TRUE(f.edit.Modified()) << f.edit.Name();
  }
  window.SetBlank(nullptr);
}

TEST_F(OrderWindow, PaymentShowsTheOrdersCostAndTheLongestTalk) {
  // Amounts count ten-thousandths: 1'255'000 is 125.50 and 100'000 is 10.00. The first tariff fits
  // the called number 88125551, the second the booth's own 2123456.
  host.Data().AddTariff({"8812", 60, Currency(), {{0, Money(1'255'000)}}});
  host.Data().AddTariff({"2", 60, Currency(), {{0, Money(100'000)}}});
  host.Data().AddZone({"", 1, ""});
  struct tCase {
    const char *what;
    std::int64_t balance;
    const char *longest;
    toolkit::tColour background;
    toolkit::tColour text;
  };
  // A balance of 300.00 covers two minutes, 271.00 with both sides counted. A third would cost
  // 376.50 for the called side alone, so the longest talk is 2:00. With no balance it is 0:00, and
  // the label turns white on red.
  const tCase cases[] = {
      {"money for two minutes", 3'000'000, " Макс.длит.:    2:00с.", 0xFFFFB0, toolkit::kBlack},
      {"no money", 0, " Макс.длит.:    0:00с.", toolkit::kRed, toolkit::kWhite},
  };
  for (const auto &c : cases) {
    // The account is stored before the blank is opened, so that the opening already finds this
    // row's balance.
    host.Data().PutAccount({kCallOfficeAccount, Cp("ЦЕНТР"), 0, 643, Money(c.balance), {}, "2123456", {}, false});
    auto &blank = Opened(kOrderKeys, true);
    blank.SetCnctToPhones("2123456");
    auto &window = Window();
    window.SetBlank(&blank);
    // Two minutes to 8812 at 125.50, and the booth's own two minutes at 10.00.
    EXPECT_EQ(Caption(window.lblOrderPayment()), " Стоим.заказа: 251.00/271.00 (РУБ). ") << c.what;
    EXPECT_EQ(Caption(window.lblMaxDuration()), c.longest) << c.what;
    EXPECT_EQ(window.lblMaxDuration().Colour(), c.background) << c.what;
    EXPECT_EQ(window.lblMaxDuration().Font().colour, c.text) << c.what;
    EXPECT_EQ(Text(window.edFullSumm()), "0.00") << c.what;
    EXPECT_EQ(window.edFullSumm().Font().colour, toolkit::kGreen) << c.what << ": the estimate of no talk";
    window.SetBlank(nullptr);
  }
}

// The host's tarification answers a day for money that sets no limit.
TEST_F(OrderWindow, FreeCallsCostNothingOnOneSideAndTalkForADay) {
  host.Data().AddTariff({"8812", 60, Currency(), {{0, Currency()}}});
  host.Data().AddTariff({"2", 60, Currency(), {{0, Currency()}}});
  host.Data().AddZone({"", 1, ""});
  host.Data().PutAccount({kCallOfficeAccount, Cp("ЦЕНТР"), 0, 643, Money(0), {}, "2123456", {}, false});
  auto &blank = Opened(kOrderKeys, true);
  auto &window = Window();
  window.SetBlank(&blank);
  EXPECT_EQ(Caption(window.lblOrderPayment()), " Стоим.заказа: 0.00 (РУБ). ");
  // A day is 86400 seconds, or 1440 minutes; the label does not turn minutes into hours.
  EXPECT_EQ(Caption(window.lblMaxDuration()), " Макс.длит.: 1440:00с.");
  // The balance is zero here too, yet the label keeps its ordinary background: red follows from
  // having no time to talk, not from an empty account.
  EXPECT_EQ(window.lblMaxDuration().Colour(), 0xFFFFB0u);
}

// A call-office blank with money booked whose duplicate operation is recorded.
class tBookedBlank : public blank::tPPMTF {
 public:
  // Uses the host's handle and a known identity, as a blank made by module message 2 does.
  tBookedBlank() : tPPMTF(kHostBlank, kSession, 0, 0) {}
  bool CanDuplicate() override { return true; }
  // 10000 units are 1.00, the booked sum that the window shows in red and that leads to the
  // archive question.
  Currency GetCurrentCost() override { return Money(10000); }
  // Notes the action and returns this same blank, so no second one is made. The pointer hands over
  // no ownership, as the blank lives on the test's stack.
  tRMTBlank *Duplicate(std::int32_t action) override {
    actions.push_back(action);
    return this;
  }
  std::vector<std::int32_t> actions;
};

TEST_F(OrderWindow, DuplicatingWithASumBookedCommitsAndAsksToArchive) {
  tBookedBlank blank;
  windows::TfmPPMTF window(blank::PPMTFClass());
  window.SetBlank(&blank);
  EXPECT_EQ(Utf8(window.edFullSumm().Text()), "1.00");
  EXPECT_EQ(window.edFullSumm().Font().colour, toolkit::kRed);
  window.edDestName().SetText(Cp("ПЕТРОВ"));
  // The question is modal and would hold DuplicateBlank until answered, so the responder must be
  // in place before the call. It presses Enter, which the test expects to arrive as action 1.
  tResponder archive("TMessageForm", [&] { os::QueueInput(os::Key(os::kVkReturn)); });
  window.DuplicateBlank();
  std::string name;
  blank.GetDestName(name);
  EXPECT_EQ(Utf8(name), "ПЕТРОВ") << "committed before the question";
  EXPECT_EQ(archive.Count(), 1);
  EXPECT_EQ(blank.actions, std::vector<std::int32_t>{1});
  window.SetBlank(nullptr);
}


// The call-office window's picture empty, filled, in the middle of a talk and closed (written under
// PP_SVG_OUT to look at).
// The information panel draws through the HTML library when one lies beside the plug-in, and writes
// the missing library's text when none does.
TEST_F(OrderWindow, TheInfoPanelDrawsThroughTheLibraryOrSaysItIsMissing) {
#ifndef PP_HTML_DRAW_FOLDER
  GTEST_SKIP() << "no HTML drawing library in this build";
#else
  auto &window = Window();
  // Collects the strings drawn on the panel's device context in drawing order and leaves out every
  // other kind of operation.
  const auto texts = [&] {
    std::vector<std::string> drawn;
    for (const auto &op : os::DeviceContextOps(window.imgAdditionalInfo().DeviceContext()))
      if (op.kind == os::tDrawOp::tKind::kText) drawn.push_back(Utf8(op.text));
    return drawn;
  };
  support::LoadHtmlDrawLibrary(PP_HTML_DRAW_FOLDER);
  ASSERT_NE(support::DrawHtmlEntry(), nullptr);
  window.ShowInfoPanel(Cp("Баланс\r\n10.00"));
  // The line break splits the text into two drawn strings, while the panel's stored text keeps it
  // as it was given.
  EXPECT_EQ(texts(), (std::vector<std::string>{"Баланс", "10.00"}));
  EXPECT_EQ(Utf8(window.GetInfoPanelText()), "Баланс\r\n10.00");

  // The library is loaded for the whole process, so freeing it gives the second half its
  // missing-library case and leaves none loaded for later tests.
  support::FreeHtmlDrawLibrary();
  window.ShowInfoPanel(Cp("Баланс"));
  EXPECT_EQ(texts(), (std::vector<std::string>{"Error:htmDraw.dll do not found!!!"}));
#endif
}

// Print commits what the operator typed before the blank prints, and is offered only with an operator.
TEST_F(OrderWindow, PrintCommitsTheFieldsThenPrintsTheBlank) {
  auto &blank = Opened(kOrderKeys, true);
  auto &window = Window();
  window.SetBlank(&blank);
  // A current operator is the precondition for the print item, so its absence stops the test here
  // and is not mistaken for a menu fault.
  ASSERT_GE(blank.GetCurrentOperator(), 0);
  EXPECT_TRUE(window.miPrint().Enabled());
  EXPECT_TRUE(window.miPrint().Visible());
  window.edDestName().SetText(Cp("СИДОРОВ"));
  // Drops the requests made while opening and binding, so the count below covers the click alone.
  host.ClearRequests();
  window.miPrint().Click();
  std::string name;
  blank.GetDestName(name);
  EXPECT_EQ(Utf8(name), "СИДОРОВ");
  int prints = 0;
  // The blank may print by the default form or by a template; either counts, but there must be
  // exactly one print.
  for (const auto &request : host.Requests())
    if (request.code == PTH_PRINT_DEFAULT || request.code == PTH_PRINT_TEMPLATE) ++prints;
  EXPECT_EQ(prints, 1);
}

// The host asks for a field: the calling phones, the called phones, or the ordered duration, which
// passes the focus on in tab order while it is closed.
TEST_F(OrderWindow, TheHostFocusesTheCallingOrCalledPhonesOrTheDuration) {
  auto &blank = Opened(kOrderKeys, true);
  auto &window = Window();
  window.SetBlank(&blank);
  window.Show();
  window.FocusField(2);
  EXPECT_TRUE(window.edDestPhones().Focused());
  window.FocusField(1);
  EXPECT_TRUE(window.edLocPhones().Focused());
  window.FocusField(7);
  EXPECT_TRUE(window.edLocPhones().Focused()) << "other kinds leave the focus";
  // Enabled by hand, so this step does not depend on whether the order's stage leaves the duration
  // open.
  window.meZakDur().SetEnabled(true);
  window.FocusField(3);
  EXPECT_TRUE(window.meZakDur().Focused());
  window.meZakDur().SetEnabled(false);
  // The focus is first moved to a known field. Otherwise the checks below could not tell a focus
  // that was passed on from one that never moved.
  window.edDestPhones().SetFocus();
  window.FocusField(3);
  EXPECT_FALSE(window.meZakDur().Focused());
  EXPECT_FALSE(window.edDestPhones().Focused()) << "the focus goes on past the closed duration";
  window.SetBlank(nullptr);
}

TEST_F(OrderWindow, PicturesOfTheWindowAtTheStagesOfAnOrder) {
  AddCallOfficeTariffs(host.Data(), 3'000'000);
  windows::TfmPPMTF window(blank::PPMTFClass());
  // Answers a deposit form with Escape should one open during the talk, so that it cannot hold the
  // test. Its appearance is not required.
  tResponder noDeposit("TfrmAddCash", [] { os::QueueInput(os::Key(os::kVkEscape)); });
  const char *dir = std::getenv("PP_SVG_OUT");
  // Paints the window and checks that each expected text is in the picture. The check runs in
  // every build; the file is written only when the environment variable names a folder.
  const auto picture = [&](const std::string &name, std::initializer_list<const char *> shown) {
    const std::string svg = toolkit::PaintToSvg(window);
    for (const char *text : shown) EXPECT_NE(svg.find(text), std::string::npos) << name << ": " << text;
    if (dir != nullptr) std::ofstream(std::string(dir) + "/order_window_" + name + ".svg") << svg;
  };
  window.SetBlank(nullptr);
  window.Show();
  // The missing-library text is part of the expected picture, so this test relies on no HTML
  // library being loaded.
  picture("empty", {"Вызываемая сторона", "1.Нас.пункт", "Осн.поля", "Error:htmDraw.dll do not found!!!"});

  auto &blank = Opened(kOrderKeys, true);
  blank.SetDestPlace(Cp("С-ПЕТЕРБУРГ"));
  blank.SetDestName(Cp("ИВАНОВ"));
  blank.SetCnctToName(Cp("ПЕТРОВ"));
  window.SetBlank(&blank);
  picture("filled", {"С-ПЕТЕРБУРГ", "ИВАНОВ", "5551", "Стоим.заказа"});

  host::tCallDriver calls(host, kHostBlank, blank.RegistryKey());
  ASSERT_TRUE(BeginTalk(calls));
  for (int i = 0; i < 65; ++i) calls.Second();
  // A full refresh brings the fields up to date with the talk before the picture is taken.
  window.RefreshAll();
  picture("talk", {"Разговор"});

  // Both sides hang up and one more second passes, so the talk is over before the blank is marked
  // archived.
  calls.HangUp('B', 0);
  calls.HangUp('A', 0);
  calls.Second();
  // Closed as the archive leaves it: the fields are shown read-only.
  blank.SetStatus(blank::stArchived);
  window.RefreshAll();
  picture("closed", {"С-ПЕТЕРБУРГ"});
  // The window is released from the blank before it is destroyed at the end of the test.
  window.SetBlank(nullptr);
}

}  // namespace
}  // namespace pp::test
