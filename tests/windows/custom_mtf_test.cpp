// The base blank window: binding and unbinding, the keyboard scheme with exit handlers, the menu of
// blank operations with its confirmations, the read-only view, the history page, the pages and the
// picture of the window.
#include "windows/custom_mtf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "blank/pp_mtf.h"
#include "platform/os/focus.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/rtl/cp1251.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/svg_canvas.h"
#include "platform/toolkit/tabs.h"
#include "tests/blank/order_blank_fixture.h"

namespace pp::windows {
namespace {

using namespace pp::literals;
using test::Cp;

// A call-office blank whose checks and operations the test decides and records.
class tScriptedBlank : public blank::tPPMTF {
 public:
  // Both handles default to the fixture's blank and session, so an operation left to the base
  // class reaches a real host record. Passing 0, 0 gives a blank with no session behind it.
  explicit tScriptedBlank(pt_handle hostHandle = test::kHostBlank, pt_handle session = test::kSession)
      : tPPMTF(hostHandle, session, 0, 0) {}
  // The checks share one answer, so clearing allow turns down whichever operation a test tries.
  bool CanArchive() override { return Check(); }
  bool CanAnnul() override { return Check(); }
  bool CanPostpone() override { return Check(); }
  bool CanExecute() override { return Check(); }
  bool CanDuplicate() override { return Check(); }
  // The operations note their name and report success without calling the base, so nothing goes to
  // the host and the order of the notes is the order of the calls. The action number passed in is
  // dropped.
  bool Archive(std::int32_t) override { return Note("archive"); }
  bool Annul(std::int32_t) override { return Note("annul"); }
  bool Postpone() override { return Note("postpone"); }
  bool Execute() override { return Note("execute"); }
  // No second blank is made. The null result means a test has to look at done to learn that the
  // call came through.
  tRMTBlank *Duplicate(std::int32_t) override {
    Note("duplicate");
    return nullptr;
  }
  // A refusal lands in the same list as the operations, so one comparison of done shows both what
  // was reported and that nothing was carried out besides.
  void ShowLastError() override { done.push_back("refused: " + LastError()); }
  // The check is scripted but the attaching itself is not overridden, so a permitted attach runs
  // the base code and its request can be counted at the host.
  bool CanAttachSide(char) override { return Check(); }
  // Answers from the field and not from the host's record, which lets a test present an archived
  // blank that has no record at all.
  std::int32_t GetStatus() override { return status; }

  bool allow = true;
  std::int32_t status = blank::stInService;
  std::vector<std::string> done;

 private:
  // The error text is set on refusal alone. It gives ShowLastError something to report, and a
  // permitted check leaves the previous text as it was.
  bool Check() {
    if (!allow) SetLastError("no");
    return allow;
  }
  bool Note(std::string what) {
    done.push_back(std::move(what));
    return true;
  }
};

// The base window with its activation hook counted.
class tCountingWindow : public TfmCustomMTF {
 public:
  using TfmCustomMTF::TfmCustomMTF;
  // Replaces the base hook without calling it, so a test sees how often the window decided that it
  // had been activated and nothing else follows from it.
  void Activated() override { ++activations; }
  int activations = 0;
};

// Puts three edit fields and a label on the first page of a real window. Their shared exit handler
// writes "name:mode" to exits_, which the tests compare with the path of the focus.
class BlankWindow : public test::OrderBlank {
 protected:
  void SetUp() override {
    test::OrderBlank::SetUp();
    window_ = std::make_unique<tCountingWindow>(blank::PPMTFClass());
    auto &page = *window_->pcPages().Pages()[0];
    for (const char *name : {"edFirst", "edSecond", "edThird"}) {
      auto &edit = toolkit::AddControl<toolkit::tEdit>(page, name);
      // The size is read before the field is added to the list, so the tops come out as 10, 40 and
      // 70.
      edit.SetBounds({100, 10 + 30 * static_cast<int>(edits_.size()), 150, 22});
      edit.SetTabStop(true);
      edits_.push_back(&edit);
      // The handler captures the fixture and reads edits_ when it runs, not when it is set, so
      // comparing with edits_[1] is valid even though the second field does not exist when the
      // first handler is installed. Mode 0 is seen when a key moves the focus, mode 1 when the
      // stay ends by a click or by unbinding.
      window_->SetExitHandler(edit, [this](toolkit::tControl &control, int mode, toolkit::tControl *&next) {
        exits_.push_back(control.Name() + ":" + std::to_string(mode));
        if (&control == edits_[1]) next = &control;  // the second field wants to be filled before leaving
      });
    }
    auto &label = toolkit::AddControl<toolkit::tLabel>(page, "lblThird");
    // The ampersand marks the letter that Alt reaches. A label takes no focus itself, so it passes
    // the focus to the third field, which stands beside it.
    label.SetCaption(std::string("&Город"_cp));
    label.SetFocusControl(edits_[2]);
    label.SetBounds({10, 70, 80, 20});
  }
  void TearDown() override {
    // The window goes first, while the fixture members its handlers write to still exist. Input
    // and messages it left behind are then drained and the focus is cleared, so that the next test
    // does not start with them. The base fixture comes down last.
    window_.reset();
    os::ClearInput();
    while (os::DispatchNextMessage()) {
    }
    os::SetFocus(0);
    test::OrderBlank::TearDown();
  }

  // The key is handled before this returns. Input meant for a dialog that the key opens must
  // therefore be queued beforehand, with QueueInput.
  static void Press(std::uint16_t key, std::uint32_t shift = 0) { os::DeliverInput(os::Key(key, shift)); }
  // Counts from the start of the test, binding included, unless the test calls ClearRequests in
  // between.
  std::size_t HostCalls(std::uint32_t code) const { return host.RequestsWithCode(code).size(); }

  std::unique_ptr<tCountingWindow> window_;
  std::vector<toolkit::tEdit *> edits_;
  std::vector<std::string> exits_;
};

TEST_F(BlankWindow, BindingShowsTheBlankAndEscUnbindsAndHidesIt) {
  auto blank = HostBlank();
  window_->SetBlank(blank.get());
  EXPECT_TRUE(window_->Visible());
  EXPECT_EQ(blank->Window(), window_.get());
  EXPECT_TRUE(blank->IsShown());
  // Whatever binding locked has been unlocked again. A lock left above zero here would mean an
  // unbalanced pair inside SetBlank.
  EXPECT_EQ(window_->UpdateLock(), 0);
  EXPECT_EQ(blank->ShowCount(), 1);
  EXPECT_EQ(window_->lblNOrder().Caption(), "345");
  EXPECT_EQ(window_->lblDate().Caption(), "15.01.2024 09:00");
  EXPECT_EQ(window_->lblPaymType().Caption(), "ПП"_cp);
  EXPECT_EQ(window_->Caption(), "ПП"_cp);
  EXPECT_EQ(window_->lblSource().Caption(), "\xF7");  // a session, no call
  EXPECT_EQ(window_->PopupMenu(), &window_->BlankMenu());
  EXPECT_EQ(HostCalls(PTH_WINDOW_SHOWN), 1u);
  // Binding also places the focus. It goes to the first of the fixture's fields, which is why
  // closing below ends the stay of edFirst.
  EXPECT_EQ(os::GetFocus(), edits_[0]->Handle());

  Press(os::kVkEscape);
  EXPECT_FALSE(window_->Visible());
  EXPECT_EQ(window_->CurrentBlank(), nullptr);
  EXPECT_EQ(blank->Window(), nullptr);
  EXPECT_EQ(HostCalls(PTH_WINDOW_HIDDEN), 1u);
  // The field left by closing had its stay ended once.
  EXPECT_EQ(exits_, std::vector<std::string>{"edFirst:1"});

  // The lock count has a floor of zero: a negative value is not stored, so surplus unlocking
  // cannot leave a debt that would swallow a later lock.
  window_->SetUpdateLock(-5);
  EXPECT_EQ(window_->UpdateLock(), 0);

  // Shown again, the window starts at the first field, wherever the operator left it.
  window_->SetBlank(blank.get());
  edits_[2]->SetFocus();
  Press(os::kVkEscape);
  window_->SetBlank(blank.get());
  EXPECT_TRUE(edits_[0]->Focused());
}

TEST_F(BlankWindow, BindingASecondBlankCommitsTheFirstOnesEditBeforeItLosesTheWindow) {
  auto first = HostBlank();
  auto second = HostBlank();
  window_->SetBlank(first.get());
  bool firstHadWindow = false;
  // This replaces the fixture's handler for the field, which is why the list below holds
  // "commit:1" and no "edFirst:1". It captures locals by reference, so it must not run after the
  // test body ends.
  window_->SetExitHandler(*edits_[0], [&](toolkit::tControl &, int mode, toolkit::tControl *&) {
    exits_.push_back("commit:" + std::to_string(mode));
    // Asks at the moment of the commit, not afterwards: the value typed belongs to the first
    // blank, and it can be stored there only while that blank still holds the window.
    firstHadWindow = first->Window() == window_.get();
  });
  window_->SetBlank(second.get());
  EXPECT_EQ(exits_, std::vector<std::string>{"commit:1"});
  EXPECT_TRUE(firstHadWindow);
  EXPECT_EQ(first->Window(), nullptr);
  EXPECT_EQ(second->Window(), window_.get());
  // The first blank hid the window as it let go of it; the second showed it again.
  EXPECT_EQ(HostCalls(PTH_WINDOW_HIDDEN), 1u);
  EXPECT_EQ(HostCalls(PTH_WINDOW_SHOWN), 2u);
  EXPECT_TRUE(window_->Visible());
  window_->SetBlank(nullptr);  // while the handler's variables live
}

TEST_F(BlankWindow, FreeingTheShownBlankHidesTheWindowWithoutCommittingIntoIt) {
  auto blank = HostBlank();
  window_->SetBlank(blank.get());
  // Here the blank itself lets go of the window from its destruction. No exit handler may run on
  // this path, since a handler would store a field into an object that is going away.
  blank.reset();
  EXPECT_FALSE(window_->Visible());
  EXPECT_EQ(window_->CurrentBlank(), nullptr);
  EXPECT_TRUE(exits_.empty());
  EXPECT_EQ(HostCalls(PTH_WINDOW_HIDDEN), 1u);
}

TEST_F(BlankWindow, TabEnterAndAltLetterRunEachFieldsExitHandlerOnce) {
  auto blank = HostBlank();
  window_->SetBlank(blank.get());
  // The question mark stands for no field having the focus, so a lost focus shows up as a readable
  // mismatch.
  auto focused = [this] {
    for (auto *edit : edits_)
      if (edit->Focused()) return edit->Name();
    return std::string("?");
  };
  Press(os::kVkTab);
  EXPECT_EQ(focused(), "edSecond");
  Press(os::kVkReturn);  // the handler keeps the focus: Enter honours it
  EXPECT_EQ(focused(), "edSecond");
  Press(os::kVkTab);  // Tab does not
  EXPECT_EQ(focused(), "edThird");
  Press(os::kVkTab, os::kShiftShift);
  EXPECT_EQ(focused(), "edSecond");
  // One entry per key: Tab leaves edFirst, Enter asks edSecond and stays, Tab asks it again and
  // goes on, Shift+Tab leaves edThird. The repeated edSecond is two attempts, not one attempt
  // handled twice.
  EXPECT_EQ(exits_, (std::vector<std::string>{"edFirst:0", "edSecond:0", "edSecond:0", "edThird:0"}));

  // A click elsewhere: the field's stay ends once, after the focus moved.
  exits_.clear();
  os::DeliverInput(os::Click(edits_[0]->Handle(), {5, 5}));
  EXPECT_EQ(focused(), "edFirst");
  // The handler of edSecond asks to keep the focus here too, but with mode 1 the focus is already
  // in edFirst and the wish has no effect.
  EXPECT_EQ(exits_, std::vector<std::string>{"edSecond:1"});

  // Alt+letter reaches the label's field after the handler of the field left.
  exits_.clear();
  // The key code is a Latin U, so the match is made on the character delivered with it. A small
  // letter matches the capital in the caption.
  os::DeliverInput(os::KeyWithChar('U', "г"_cp[0], os::kShiftAlt));  // the key of "г" on the Russian layout
  EXPECT_EQ(focused(), "edThird");
  EXPECT_EQ(exits_, std::vector<std::string>{"edFirst:0"});

  // With the label's field disabled nothing moves and no handler runs.
  exits_.clear();
  // Brings the focus back from edThird to edSecond. That move runs a handler of its own, hence the
  // second clearing of the list before the real check.
  Press(os::kVkTab, os::kShiftShift);
  exits_.clear();
  edits_[2]->SetEnabled(false);
  os::DeliverInput(os::KeyWithChar('U', "Г"_cp[0], os::kShiftAlt | os::kShiftShift));
  EXPECT_EQ(focused(), "edSecond");
  EXPECT_TRUE(exits_.empty());
}

TEST_F(BlankWindow, AFailingExitHandlerDoesNotStopTheFocus) {
  auto blank = HostBlank();
  window_->SetBlank(blank.get());
  // An empty handler is turned down with false. The next call installs one that throws.
  EXPECT_FALSE(window_->SetExitHandler(*edits_[0], nullptr));
  window_->SetExitHandler(
      *edits_[0], [](toolkit::tControl &, int, toolkit::tControl *&) { throw std::runtime_error("bad field"); });
  // The exception must stay inside the window: it may neither escape from the key press nor leave
  // the focus half moved. LastFocused has to follow as well, or the next exit would be charged to
  // the wrong field.
  Press(os::kVkTab);
  EXPECT_TRUE(edits_[1]->Focused());
  EXPECT_EQ(window_->LastFocused(), edits_[1]);
}

TEST_F(BlankWindow, MenuShortcutsAskAndCarryOutTheOperations) {
  // One row is one key press on a fresh blank: what the blank permits, what the operator answers,
  // and what the blank must have been told by the end.
  struct tCase {
    const char *what;
    std::uint16_t key;
    bool allow;
    std::vector<os::tInputEvent> answer;  // queued for the confirmation
    std::vector<std::string> done;
  };
  const std::vector<tCase> cases = {
      {"End, OK archives", os::kVkEnd, true, {os::Key(os::kVkReturn)}, {"archive"}},
      {"Del, Esc leaves the blank", os::kVkDelete, true, {os::Key(os::kVkEscape)}, {}},
      {"Home, left alone ten seconds", os::kVkHome, true, {os::AdvanceBy(10'000)}, {}},
      {"Home, OK postpones", os::kVkHome, true, {os::Key(os::kVkReturn)}, {"postpone"}},
      {"Ins, OK duplicates", os::kVkInsert, true, {os::Key(os::kVkReturn)}, {"duplicate"}},
      {"PgUp executes without asking", os::kVkPrior, true, {}, {"execute"}},
      {"a refusal is reported, nothing asked", os::kVkDelete, false, {}, {"refused: no"}},
  };
  for (const auto &c : cases) {
    tScriptedBlank blank;
    blank.allow = c.allow;
    window_->SetBlank(&blank);
    edits_[0]->SetFocus();
    // The answer is queued before the key because the press does not return until the confirmation
    // is closed. The dialog's own loop takes the events from the queue.
    for (const auto &event : c.answer) os::QueueInput(event);
    Press(c.key);  // in an edit field too
    EXPECT_EQ(blank.done, c.done) << c.what;
    // An empty queue shows that the question was really asked and took its answer. Had no dialog
    // opened, the queued key would still be there.
    EXPECT_EQ(os::QueuedInputCount(), 0u) << c.what;
    os::ClearInput();
    // The window lets go of the blank at a chosen point, before the blank leaves its scope at the
    // end of the round.
    window_->SetBlank(nullptr);
  }
}

// Ctrl+PgUp / Ctrl+PgDn attach the call the operator selected in the host's current session.
TEST_F(BlankWindow, AttachingTakesTheCurrentCallOfTheCurrentSession) {
  host::tSession session;
  session.handle = test::kSession;
  host.Data().PutSession(session);
  // The session starts with no call selected, so the first key press finds the right session but
  // nothing in it to attach.
  host.Data().SetCurrentSession(test::kSession);
  host::tCall call;
  call.handle = 0x2001;
  host.Data().PutCall(call);

  tScriptedBlank blank;
  window_->SetBlank(&blank);
  os::DeliverInput(os::Key(os::kVkPrior, os::kShiftCtrl));  // no call selected
  // The complaint goes to the blank's message list at the host. The scripted blank would have
  // permitted the attach, so the missing call alone stops it.
  EXPECT_EQ(host.Data().Blank(test::kHostBlank)->messages,
            std::vector<std::string>{std::string("Не указан вызов для привязки!"_cp)});

  session.currentCall = 0x2001;
  host.Data().PutSession(session);
  // Now a call is selected and the blank refuses. The refusal must come before the host is asked,
  // so the call's side is still a space.
  blank.allow = false;
  os::DeliverInput(os::Key(os::kVkNext, os::kShiftCtrl));
  EXPECT_EQ(blank.done, std::vector<std::string>{"refused: no"});
  EXPECT_EQ(host.Data().Call(0x2001)->side, ' ');
  blank.allow = true;
  os::DeliverInput(os::Key(os::kVkNext, os::kShiftCtrl));
  EXPECT_EQ(host.Data().Call(0x2001)->side, 'B');
  // Three key presses lead to a single request: the first stopped for want of a call, the second
  // at the blank's refusal.
  EXPECT_EQ(host.RequestsWithCode(PTH_SESSION_ATTACH_CALL).size(), 1u);
}

TEST_F(BlankWindow, ReadOnlyViewHasNoMenuAndDisabledFields) {
  auto source = HostBlank();
  const std::string text = Saved(*source);
  window_->ShowBlankText(text);
  EXPECT_TRUE(window_->Visible());
  // The text is loaded into a blank the window owns. The source blank is not bound and serves only
  // to produce the saved text.
  EXPECT_EQ(window_->CurrentBlank(), &window_->ViewBlank());
  EXPECT_TRUE(window_->ViewBlank().ReadOnlyView());
  EXPECT_EQ(window_->PopupMenu(), nullptr);
  EXPECT_FALSE(window_->pnlHeader().Enabled());
  const auto pages = window_->pcPages().Pages();
  EXPECT_FALSE(pages[0]->Enabled());
  EXPECT_FALSE(pages[1]->Enabled());
  // The first two pages are closed to entry, while the third page and the tab strip stay enabled
  // so that the operator can still leaf through the view.
  EXPECT_TRUE(pages[2]->Enabled());
  EXPECT_TRUE(window_->tbsPages().Enabled());
  window_->ArchiveBlank();  // operations leave a view alone
  Press(os::kVkEnd);
  EXPECT_TRUE(window_->Visible());
  // Esc has to work although the fields are disabled, or a view could not be closed from the
  // keyboard.
  Press(os::kVkEscape);
  EXPECT_FALSE(window_->Visible());
}

TEST_F(BlankWindow, ArchivedBlankWithoutSessionShowsTheBlueFourAndAnEmptyMenu) {
  // With both handles zero the blank has no session, and the scripted status makes it archived.
  // Together they select the caption and colour checked below.
  tScriptedBlank blank(0, 0);
  blank.status = blank::stArchived;
  window_->SetBlank(&blank);
  EXPECT_EQ(window_->lblSource().Caption(), "4");
  EXPECT_EQ(window_->lblSource().Font().colour, toolkit::kBlue);
  EXPECT_FALSE(window_->pcPages().Pages()[0]->Enabled());
  // Being hidden is not enough: an item that stayed enabled could still answer to its shortcut, so
  // both states are checked for the whole menu.
  for (auto *item : window_->BlankMenu().Items()) {
    EXPECT_FALSE(item->Visible()) << item->Name();
    EXPECT_FALSE(item->Enabled()) << item->Name();
  }
  Press(os::kVkEnd);
  // The blank itself would permit archiving, since allow is still true. The empty list therefore
  // comes from the menu and not from a refusal, which would have been noted.
  EXPECT_TRUE(blank.done.empty());
}

TEST_F(BlankWindow, HistoryPageHasADayHeadingPerDay) {
  auto blank = HostBlank();
  // The entries are added before binding, so the window builds its list from them when the blank
  // is shown.
  blank->History().Add("first", test::At(2024, 1, 15, 10, 0, 0));
  blank->History().Add("second", test::At(2024, 1, 15, 11, 30, 5));
  blank->History().Add("third", test::At(2024, 1, 16, 8, 0, 0));
  window_->SetBlank(blank.get());
  const auto &lines = window_->edHistory().Lines();
  // Three entries on two days give two headings and three entry lines. The headings stand at
  // indexes 0 and 3, and the second entry of the 15th adds no heading of its own.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines,
            (std::vector<std::string>{std::string("15 Январь 2024"_cp), "    10:00:00 first", "    11:30:05 second",
                                      std::string("16 Январь 2024"_cp), "    08:00:00 third"}));
  EXPECT_EQ(lines.front(), "15 Январь 2024"_cp);
  EXPECT_TRUE(window_->edHistory().StyleOfLine(0).bold);
  EXPECT_TRUE(window_->edHistory().StyleOfLine(3).bold);
  EXPECT_FALSE(window_->edHistory().StyleOfLine(4).bold);
}

// The focus coming into the window from elsewhere activates it, unless the host says to ignore it.
TEST_F(BlankWindow, ActivationAsksTheHostFirst) {
  toolkit::tForm other(nullptr, "fmHostWindow");
  other.SetBounds({0, 0, 100, 100});
  // The other form is shown first, so that binding the blank brings the focus in from outside and
  // counts as an activation.
  other.Show();
  auto blank = HostBlank();
  window_->SetBlank(blank.get());
  EXPECT_EQ(window_->activations, 1);
  EXPECT_EQ(HostCalls(PTH_CAN_ACTIVATE), 1u);
  Press(os::kVkTab);  // inside the window: no activation
  EXPECT_EQ(window_->activations, 1);

  os::SetFocus(other.Handle());
  edits_[0]->SetFocus();
  EXPECT_EQ(window_->activations, 2);

  // The host answers through the request block: a non-zero byte 9 tells the window to ignore the
  // activation.
  host.SetResponder(PTH_CAN_ACTIVATE, [](const host::tRequest &, std::span<std::uint8_t> block) {
    block[9] = 1;
    return true;
  });
  os::SetFocus(other.Handle());
  edits_[0]->SetFocus();
  EXPECT_EQ(window_->activations, 2);
  // The host was asked on the ignored occasion too. The third request with only two activations
  // shows that its answer decided.
  EXPECT_EQ(HostCalls(PTH_CAN_ACTIVATE), 3u);
  window_->SetBlank(nullptr);
}

TEST_F(BlankWindow, PageMessageMovesBetweenTabsAndPages) {
  auto blank = HostBlank();
  window_->SetBlank(blank.get());
  EXPECT_EQ(window_->tbsPages().TabIndex(), 0);
  // A first parameter of 0 moves one tab forward and 1 moves one back. The message is posted, so
  // nothing changes until the queue is processed.
  os::PostMessage(window_->Handle(), PT_WM_PAGE, 0, 0);
  os::ProcessMessages();
  EXPECT_EQ(window_->tbsPages().TabIndex(), 1);
  EXPECT_EQ(window_->pcPages().ActivePageIndex(), 1);
  os::PostMessage(window_->Handle(), PT_WM_PAGE, 1, 0);
  os::PostMessage(window_->Handle(), PT_WM_PAGE, 1, 0);
  os::ProcessMessages();
  // Two steps back from tab 1 go to 0 and then wrap round to 2. The page must follow the tab at
  // each stop.
  EXPECT_EQ(window_->tbsPages().TabIndex(), 2);
  EXPECT_EQ(window_->pcPages().ActivePageIndex(), 2);
}

TEST_F(BlankWindow, AFunctionKeyTheHostDeclinesIsOfferedTwice) {
  auto blank = HostBlank();
  window_->SetBlank(blank.get());
  // Drops the requests made by binding, so that the count below covers the one key press.
  host.ClearRequests();
  Press(os::kVkF1 + 4);
  EXPECT_EQ(HostCalls(PTH_KEY_PRESS), 2u);
  host.ClearRequests();
  host.SetResponder(PTH_KEY_PRESS, [](const host::tRequest &, std::span<std::uint8_t> block) {
    // A non-zero byte 15 means that the host took the key, and the second offer is then left out.
    block[15] = 1;
    return true;
  });
  Press(os::kVkF1 + 4);
  EXPECT_EQ(HostCalls(PTH_KEY_PRESS), 1u);
}

// The window's picture for each page and with the menu open (written under PP_SVG_OUT to look at).
TEST_F(BlankWindow, PicturesOfThePagesAndTheMenu) {
  auto blank = HostBlank();
  blank->History().Add(Cp("Создан оператором 12"), test::At(2024, 1, 15, 10, 0, 0));
  window_->SetBlank(blank.get());
  const char *dir = std::getenv("PP_SVG_OUT");
  for (int page = 0; page < 3; ++page) {
    // For pages 1 and 2 one step forward is enough. For page 0 the window steps back to the last
    // page and forward again, so that the first picture too is taken after a page change.
    os::PostMessage(window_->Handle(), PT_WM_PAGE, page == 0 ? 1 : 0, 0);
    os::ProcessMessages();
    if (page == 0) {
      os::PostMessage(window_->Handle(), PT_WM_PAGE, 0, 0);
      os::ProcessMessages();
    }
    const std::string svg = toolkit::PaintToSvg(*window_);
    // The literal is UTF-8 and is found as it stands, so the picture is in UTF-8 although the
    // captions are kept in the single-byte code page.
    EXPECT_NE(svg.find("Осн.поля"), std::string::npos);
    if (dir != nullptr) std::ofstream(std::string(dir) + "/blank_window_page" + std::to_string(page) + ".svg") << svg;
  }
  // The menu opened by the menu key, painted over the window where it stands.
  std::string menuSvg;
  os::tRect menuBounds;
  // Runs inside the menu's own loop, since the key press below returns only when the menu has
  // closed. The assertion leaves just this lambda; a missing menu then shows as an empty picture
  // in the checks that follow.
  os::QueueInput(os::Call([&] {
    const auto *menu = window_->BlankMenu().OpenWindow();
    ASSERT_NE(menu, nullptr);
    menuSvg = toolkit::PaintToSvg(*menu);
    menuBounds = menu->Bounds();
  }));
  // Queued after the picture is taken. It closes the menu, without which the press of the menu key
  // would not come back.
  os::QueueInput(os::Key(os::kVkEscape));
  Press(os::kVkApps);
  EXPECT_NE(menuSvg.find("В архив"), std::string::npos);
  EXPECT_NE(menuSvg.find("End"), std::string::npos);
  // Below the header's bottom-left corner.
  EXPECT_EQ(menuBounds.left, window_->pnlHeader().ClientToScreen({0, 0}).x);
  EXPECT_EQ(menuBounds.top, window_->pnlHeader().ClientToScreen({0, window_->pnlHeader().Height()}).y);
  if (dir != nullptr) {
    auto inner = [](const std::string &svg, int x, int y) {
      const auto start = svg.find("<svg ");
      // Drops whatever precedes the root tag, which may not stand in the middle of a document, and
      // puts a position into the tag itself: "<svg width=..." becomes "<svg x=... y=...
      // width=...".
      return "<svg x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"" + svg.substr(start + 4);
    };
    const std::string windowSvg = toolkit::PaintToSvg(*window_);
    // Menu bounds are in screen coordinates, so the window's corner is subtracted first. The
    // larger extent wins, so a menu reaching past the window's edge is not cut off.
    const auto width = std::to_string(std::max(window_->Width(), menuBounds.Right() - window_->Left()));
    const auto height = std::to_string(std::max(window_->Height(), menuBounds.Bottom() - window_->Top()));
    std::ofstream(std::string(dir) + "/blank_window_menu.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height << "\">\n"
        << inner(windowSvg, 0, 0) << inner(menuSvg, menuBounds.left - window_->Left(), menuBounds.top - window_->Top())
        << "</svg>\n";
  }
}

}  // namespace
}  // namespace pp::windows
