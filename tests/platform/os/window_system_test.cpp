// The window system of libppos.so: handles and hit testing, focus, posting, input routing, timers
// in virtual time, modal loops and their responders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/focus.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/os/screen.h"
#include "platform/os/timers.h"
#include "platform/os/window_handles.h"
#include "tests/common/stepped_clock.h"

namespace {

using namespace pp::os;

// Windows that write every message they get into one journal, as "name:code:wParam".
class WindowSystem : public ::testing::Test {
 protected:
  // Time stands still at 1,000,000 ms until a test advances it, so due times can be checked
  // exactly.
  void SetUp() override { UseVirtualClock(1'000'000); }
  void TearDown() override {
    // The newest go first, so children are destroyed before their parents. All must go here
    // because their procedures hold a pointer to this fixture. A handle that a test destroyed
    // itself comes by a second time.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) DestroyWindowHandle(*it);
    ClearInput();
    // Input, queue and focus belong to the window system, not to the fixture, so whatever is left
    // in them would carry over into the next test.
    while (DispatchNextMessage()) {
    }
    SetFocus(0);
    UseRealClock();
  }

  // Bounds of a child are relative to its parent. The window gives the same answer to every
  // message; a nonzero one tells the input code that a key down was consumed.
  std::uint32_t Make(const std::string &name, std::uint32_t parent, tRect bounds, std::int64_t answer = 0) {
    const auto handle = parent == 0 ? CreateWindowHandle(0) : CreateChildWindow(parent);
    SetWindowBounds(handle, bounds);
    SetWindowVisible(handle, true);
    SetWindowProc(handle, [this, name, answer](const tMessage &m) {
      journal_.push_back(name + ":" + std::to_string(m.code) + ":" + std::to_string(m.wParam));
      return answer;
    });
    windows_.push_back(handle);
    return handle;
  }

  std::vector<std::string> journal_;
  std::vector<std::uint32_t> windows_;
};

TEST_F(WindowSystem, ClicksReachTheDeepestShowingEnabledWindowUnderThePoint) {
  const auto form = Make("form", 0, {100, 100, 200, 200});
  const auto panel = Make("panel", form, {10, 10, 100, 100});
  const auto edit = Make("edit", panel, {5, 5, 50, 20});
  // The offsets of the whole chain add up: x is 100 + 10 + 5 + 1 = 116 and y is 100 + 10 + 5 + 2 =
  // 117.
  EXPECT_EQ(ClientToScreen(edit, {1, 2}), (tPoint{116, 117}));
  EXPECT_EQ(WindowFromPoint({116, 117}), edit);
  EXPECT_EQ(WindowFromPoint({250, 250}), form);
  EXPECT_EQ(WindowFromPoint({50, 50}), 0u);

  // The point is in the panel's coordinates. (6, 7) is (1, 2) inside the edit, so the edit gets
  // the click although the panel was named.
  DeliverInput(Click(panel, {6, 7}));
  SetWindowEnabled(panel, false);
  DeliverInput(Click(panel, {6, 7}));  // the edit lies inside a disabled panel
  SetWindowVisible(edit, false);
  SetWindowEnabled(panel, true);
  DeliverInput(Click(panel, {6, 7}));  // now the panel itself is under the point
  // Three clicks leave two entries: the one on the disabled panel is lost and does not fall
  // through to the form behind it.
  EXPECT_EQ(journal_, (std::vector<std::string>{"edit:513:8", "panel:513:8"}));
  // 70000 does not fit into 16 bits and -3 needs its sign, so packing into two 16-bit halves would
  // fail here.
  EXPECT_EQ(UnpackPoint(PackPoint({-3, 70000})), (tPoint{-3, 70000}));
}

TEST_F(WindowSystem, FocusTellsTheLoserFirstAndKeysGoToTheFocusedWindow) {
  const auto form = Make("form", 0, {0, 0, 100, 100});
  const auto a = Make("a", form, {0, 0, 10, 10});
  const auto b = Make("b", form, {20, 0, 10, 10});
  SetFocus(a);
  // The loser gets code 8 with the new holder's handle in wParam, then the winner gets code 7 with
  // the old holder's. In the first SetFocus nobody had the focus, hence the 0.
  SetFocus(b);
  EXPECT_EQ(GetFocus(), b);
  DeliverInput(Key('Q', kShiftShift));
  // The form is activated once, when the focus first comes into it.
  EXPECT_EQ(journal_, (std::vector<std::string>{"a:7:0", "form:6:0", "a:8:" + std::to_string(b),
                                                "b:7:" + std::to_string(a), "b:256:81", "b:258:81"}));
  DestroyWindowHandle(b);
  // Destroying the focused window leaves the focus nowhere; it does not move to the parent form.
  EXPECT_EQ(GetFocus(), 0u);
}

TEST_F(WindowSystem, ConsumedKeyDownMakesNoCharacterAndAltMakesSystemMessages) {
  // The answer 1 consumes each key down, so 256 and 260 appear in the journal with no 258 or 262
  // after them.
  const auto eater = Make("eater", 0, {0, 0, 10, 10}, 1);
  SetFocus(eater);
  DeliverInput(Key(kVkReturn));
  DeliverInput(KeyWithChar('F', static_cast<char>(0xE0), kShiftAlt));
  const auto plain = Make("plain", 0, {0, 0, 10, 10});
  SetFocus(plain);
  // The character byte 0xE0 must arrive as 224. Where char is signed, widening it carelessly would
  // give -32.
  DeliverInput(KeyWithChar('F', static_cast<char>(0xE0), kShiftAlt));
  // Neither F1 nor Ctrl+C yields a character message: the journal ends with their key downs, 112
  // and 67.
  DeliverInput(Key(kVkF1));
  DeliverInput(Key('C', kShiftCtrl));
  EXPECT_EQ(journal_, (std::vector<std::string>{"eater:7:0", "eater:6:0", "eater:256:13", "eater:260:70",
                                                "eater:8:" + std::to_string(plain), "plain:7:" + std::to_string(eater),
                                                "plain:6:" + std::to_string(eater), "plain:260:70", "plain:262:224",
                                                "plain:256:112", "plain:256:67"}));
}

TEST_F(WindowSystem, ShiftStateIsKnownOnlyWhileItsInputIsDelivered) {
  const auto form = CreateWindowHandle(0);
  windows_.push_back(form);
  // 99 is a marker: if it were still there at the end, the procedure would never have run.
  std::uint32_t seen = 99;
  SetWindowProc(form, [&seen](const tMessage &) {
    seen = GetShiftState();
    return 1;
  });
  SetFocus(form);
  DeliverInput(Key(kVkTab, kShiftShift));
  EXPECT_EQ(seen, kShiftShift);
  EXPECT_EQ(GetShiftState(), 0u);
}

TEST_F(WindowSystem, PostedMessagesWaitForDispatchInOrderAndDieWithTheirWindow) {
  const auto a = Make("a", 0, {});
  const auto b = Make("b", 0, {});
  EXPECT_TRUE(PostMessage(a, 2024, 0, 0));
  EXPECT_TRUE(PostMessage(b, 2024, 1, 0));
  EXPECT_TRUE(PostMessage(a, 2024, 2, 0));
  // No window has this handle, so the post is refused at once instead of being queued.
  EXPECT_FALSE(PostMessage(0x7FFFFFFF, 2024, 0, 0));
  EXPECT_TRUE(journal_.empty());
  DestroyWindowHandle(b);
  // Three messages were queued, but b's went away with b, so two are dispatched, in the order they
  // were posted.
  EXPECT_EQ(ProcessMessages(), 2);
  EXPECT_EQ(journal_, (std::vector<std::string>{"a:2024:0", "a:2024:2"}));
}

TEST_F(WindowSystem, TimersTickOncePerElapsedIntervalOfVirtualTime) {
  const auto w = Make("w", 0, {});
  ASSERT_TRUE(SetTimer(w, 5, 1000));
  EXPECT_FALSE(SetTimer(w, 6, 0));
  AdvanceClock(999);
  EXPECT_EQ(PendingMessageCount(), 0u);
  // With the 999 ms before, this makes 10,000 ms. The ten ticks are queued one by one, not merged
  // into one, and the eleventh falls due at 1,011,000.
  AdvanceClock(9001);
  EXPECT_EQ(PendingMessageCount(), 10u);
  EXPECT_EQ(NextTimerDue(), 1'011'000);
  ProcessMessages();
  EXPECT_EQ(journal_.size(), 10u);
  EXPECT_EQ(journal_.front(), "w:275:5");

  journal_.clear();
  AdvanceClock(3000);
  KillTimer(w, 5);  // ticks already waiting in the queue go with the timer
  // Setting the same id again makes the check strict: old ticks that were still queued would now
  // find a live timer 5 and be delivered.
  SetTimer(w, 5, 1000);
  ProcessMessages();
  EXPECT_TRUE(journal_.empty());
}

// Under the real clock a timer counts ticks, not wall time: setting the wall clock an hour ahead
// posts no burst of ticks, and setting it back does not stop them for an hour.
TEST_F(WindowSystem, RealClockTimersFollowTheTickCountWhateverTheWallClockDoes) {
  for (const std::int64_t jump : {3'600'000LL, -3'600'000LL}) {
    // The wall time of 1,000,000 and the tick count of 50 lie far apart, so a due time of 1050
    // shows which of them the timer follows.
    pp::test::tSteppedRealClock clock(1'000'000, 50);
    journal_.clear();
    const auto w = Make("w", 0, {});
    ASSERT_TRUE(SetTimer(w, 5, 1000));
    EXPECT_EQ(NextTimerDue(), 1050);
    clock.StepWall(jump);
    ProcessMessages();
    EXPECT_TRUE(journal_.empty()) << jump;
    // The tick count moves from 50 to 2050, which passes the due times 1050 and 2050: two ticks.
    clock.Pass(2000);
    ProcessMessages();
    EXPECT_EQ(journal_.size(), 2u) << jump;

    // A modal loop waits for the next tick by the tick count too, however the wall clock moves.
    clock.OnWait([&clock, jump](int) { clock.StepWall(jump); });
    int ticks = 0;
    SetWindowProc(w, [&ticks, w](const tMessage &m) {
      if (m.code == kWmTimer && ++ticks == 3) EndModal(w, 1);
      return 0;
    });
    const auto start = clock.TickMs();
    // The loop starts at tick count 2050 and gets its ticks at 3050, 4050 and 5050. That is 3000
    // ms in three waits, so it sleeps once per tick and does not poll.
    EXPECT_EQ(RunModalLoop(w), 1);
    EXPECT_EQ(clock.TickMs() - start, 3000) << jump;
    EXPECT_EQ(clock.Waits(), 3) << jump;
    // The procedure refers to ticks, a local of this pass, while the window lives until TearDown,
    // so no tick may come after this point.
    KillTimer(w, 5);
  }
}

TEST_F(WindowSystem, ModalLoopsNestAndEachEndsWithItsOwnResult) {
  const auto outer = Make("outer", 0, {});
  const auto inner = Make("inner", 0, {});
  std::int32_t innerResult = 0;
  // This call runs inside the outer loop and starts the inner one from there. The call it queues
  // first is picked up by the inner loop.
  QueueInput(Call([&] {
    QueueInput(Call([&] {
      EXPECT_EQ(ActiveModalWindow(), inner);
      EndModal(outer, 1);  // the outer loop notes it, but returns only after the inner one
      EndModal(inner, 7);
    }));
    innerResult = RunModalLoop(inner);
    // The outer loop already has its result but has not returned yet, so it still counts as
    // running.
    EXPECT_TRUE(IsInModalLoop(outer));
  }));
  EXPECT_EQ(RunModalLoop(outer), 1);
  EXPECT_EQ(innerResult, 7);
  EXPECT_EQ(ActiveModalWindow(), 0u);
  EXPECT_FALSE(EndModal(outer, 1));
}

TEST_F(WindowSystem, ModalLoopDropsInputForWindowsOutsideIt) {
  const auto main = Make("main", 0, {0, 0, 300, 300});
  const auto dialog = Make("dialog", 0, {500, 500, 50, 50});
  const auto button = Make("button", dialog, {0, 0, 10, 10});
  SetFocus(main);
  journal_.clear();
  QueueInput(Key('X'));               // focus is still outside the dialog: dropped
  QueueInput(Click(main, {5, 5}));    // dropped
  QueueInput(Click(dialog, {5, 5}));  // reaches the button
  // Input is taken in order, so the three events above are handled before this call ends the loop.
  QueueInput(Call([&] { EndModal(dialog, 3); }));
  EXPECT_EQ(RunModalLoop(dialog), 3);
  EXPECT_EQ(journal_, (std::vector<std::string>{"button:513:8"}));
  (void)button;
}

TEST_F(WindowSystem, VirtualTimeDrivesTimersInsideAModalLoop) {
  const auto dialog = Make("dialog", 0, {});
  SetWindowProc(dialog, [dialog](const tMessage &m) {
    if (m.code == kWmTimer) EndModal(dialog, static_cast<std::int32_t>(NowMs() - 1'000'000));
    return 0;
  });
  SetTimer(dialog, 1, 2500);
  // The jump makes four ticks due, at 2500, 5000, 7500 and 10,000 ms. The clock already stands at
  // the end when the first is dispatched, so the result is 10,000 and not 2500.
  QueueInput(AdvanceBy(10'000));
  EXPECT_EQ(RunModalLoop(dialog), 10'000);  // the first tick ends it; the rest are left in the queue
}

TEST_F(WindowSystem, StalledModalLoopInVirtualTimeThrowsInsteadOfHanging) {
  const auto dialog = Make("dialog", 0, {});
  SetTimer(dialog, 1, 1000);  // a timer alone cannot help: virtual time does not pass by itself
  EXPECT_THROW(RunModalLoop(dialog), tModalLoopStalled);
  // The throw must also take the dialog off the list of modal windows, or it would stay the active
  // one.
  EXPECT_EQ(ActiveModalWindow(), 0u);
}

// A host whose input comes from elsewhere waits for it in its idle handler: under virtual time the
// loop asks it before giving up, and what the handler brings (the clock moved on, so the timer ticks;
// then input) keeps the loop going until a handler with nothing left lets it stall.
TEST_F(WindowSystem, AnIdleHandlerFeedsAModalLoopUnderVirtualTime) {
  const auto dialog = Make("dialog", 0, {});
  int ticks = 0;
  SetWindowProc(dialog, [&](const tMessage &m) {
    if (m.code == kWmTimer) ++ticks;
    return 0;
  });
  SetTimer(dialog, 1, 1000);
  int asked = 0;
  SetIdleHandler([&] {
    switch (++asked) {
      case 1:
        AdvanceClock(1000);
        return true;
      case 2:
        QueueInput(Call([dialog] { EndModal(dialog, 4); }));
        return true;
      default:
        return false;
    }
  });
  EXPECT_EQ(RunModalLoop(dialog), 4);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(asked, 2);
  asked = 2;
  EXPECT_THROW(RunModalLoop(dialog), tModalLoopStalled);
  SetIdleHandler({});
}

// What a screen shows: the showing top-level windows, bottom first, a raised one on top.
TEST_F(WindowSystem, ShowingTopLevelWindowsFollowTheStackingOrder) {
  const auto below = Make("below", 0, {0, 0, 10, 10});
  const auto hidden = Make("hidden", 0, {0, 0, 10, 10});
  const auto above = Make("above", 0, {0, 0, 10, 10});
  Make("child", above, {0, 0, 5, 5});
  SetWindowVisible(hidden, false);
  EXPECT_EQ(ShowingTopLevelWindows(), (std::vector<std::uint32_t>{below, above}));
  BringWindowToTop(below);
  EXPECT_EQ(ShowingTopLevelWindows(), (std::vector<std::uint32_t>{above, below}));
}

TEST_F(WindowSystem, DestroyingTheWindowEndsItsLoopAsCancelled) {
  const auto dialog = Make("dialog", 0, {});
  QueueInput(Call([dialog] { DestroyWindowHandle(dialog); }));
  // Nobody called EndModal; 2 is the result the loop gives when its window disappears.
  EXPECT_EQ(RunModalLoop(dialog), 2);
}

TEST_F(WindowSystem, RespondersAnswerDialogsByClass) {
  const auto dialog = Make("dialog", 0, {});
  SetWindowClassName(dialog, "TAskForm");
  int other = 0;
  // No input is queued, so only the responder matching the window's class name can end this loop.
  const int id = AddModalResponder("TAskForm", [](std::uint32_t handle) { EndModal(handle, 6); });
  const int otherId = AddModalResponder("TSomethingElse", [&other](std::uint32_t) { ++other; });
  EXPECT_EQ(RunModalLoop(dialog), 6);
  RemoveModalResponder(id);
  RemoveModalResponder(otherId);
  EXPECT_EQ(other, 0);
  // The same dialog now stalls, which shows that the responder is really gone.
  EXPECT_THROW(RunModalLoop(dialog), tModalLoopStalled);
}

TEST(Screen, DefaultsAndChanges) {
  EXPECT_EQ(ScreenWidth(), 1280);
  EXPECT_EQ(ScreenHeight(), 1024);
  EXPECT_EQ(ScreenDpi(), 96);
  SetScreenSize(800, 600);
  SetScreenDpi(120);
  EXPECT_EQ(ScreenWidth(), 800);
  EXPECT_EQ(ScreenDpi(), 120);
  // The screen settings are global, so the defaults must be put back for whatever test runs next.
  ResetScreen();
  EXPECT_EQ(ScreenWidth(), 1280);
}

}  // namespace
