// The order window's fields as the operator types into them: places, place codes and subscribers
// looked up in the host's directories and chosen from pop-up lists, the append-only phone lists, the
// ordered date and time with their fallbacks, the duration, the category, the service lists with the
// blank's money check, and each field stored whichever way it is left.
#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blank/category_list.h"
#include "blank/pp_mtf.h"
#include "host/store/host_store.h"
#include "hostlink/dial_address.h"
#include "platform/os/focus.h"
#include "platform/os/input.h"
#include "platform/os/modal_loop.h"
#include "platform/os/window_handles.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/mask_edit.h"
#include "tests/blank/call_office_story.h"
#include "windows/custom_mtf5_window.h"

namespace pp::windows {
namespace {

using test::Cp;
using test::Utf8;

// How the operator leaves a field.
enum class tLeave { kEnter, kTab, kClick };

// Drives one order window against the simulated host. A test binds a blank to the window, types
// into a field, leaves it, and then compares the field's text, the value stored in the blank and
// the messages in the host's record. Tests that loop over cases reuse the window, so they detach
// the blank at the end of each pass.
class FieldEntry : public test::CallOfficeStory {
 protected:
  void SetUp() override {
    CallOfficeStory::SetUp();
    auto &data = host.Data();
    test::AddCallOfficeTariffs(data, 100'000'000);
    data.AddTarService({4, 16, "S1", Cp("СРОЧНО"), 0, 0, test::Money(500'000)});
    data.AddTarService({4, 16, "S2", Cp("ВЫЗОВ"), 0, 0, test::Money(500'000)});
    // Places are kept under the code with an 8 in front, so 495 in the field finds 8495. A place
    // may have several names separated by commas. The names are chosen to overlap: МОСК matches
    // two places, МОСКОВ two names of one place, and ПЕТЕР just the later name of 8812.
    data.AddPlace({"8495", Cp("МОСКВА"), {"4951", "", "", ""}, 0, 495});
    data.AddPlace({"8496", Cp("МОСКОВСКИЙ,МОСКОВИЯ"), {}, 0, 496});
    data.AddPlace({"8812", Cp("САНКТ-ПЕТЕРБУРГ,ПЕТЕРБУРГ"), {"0812", "", "", ""}, 0, 812});
    // ПЕТРОВ is also the beginning of ПЕТРОВА, so typing it gives two matches and opens the list,
    // while ИВАНОВ has one match and needs none.
    data.AddSubscriber({Cp("ИВАНОВ"), "5551234", Cp("ЛЕНИНА"), "5", "12"});
    data.AddSubscriber({Cp("ПЕТРОВ"), "5550001", Cp("МИРА"), "1", ""});
    data.AddSubscriber({Cp("ПЕТРОВА"), "5550002", "", "", ""});
    window_ = std::make_unique<TfmCustomMTF5>(blank::PPMTFClass());
  }
  // The window goes first, while the host and the blanks it works with still exist.
  void TearDown() override {
    window_.reset();
    CallOfficeStory::TearDown();
  }

  // Opens a blank from lines of the form number=value, each ended by CR LF, and shows it in the
  // window. Without keys it is a new order. The caller gets a reference and must call
  // SetBlank(nullptr) before binding another blank in the same test.
  blank::tPPMTF &Bind(std::string_view keys = {}) {
    auto &blank = Opened(keys, !keys.empty());
    window_->SetBlank(&blank);
    return blank;
  }
  TfmCustomMTF5 &W() { return *window_; }

  // Handles the key at once, unlike os::QueueInput, which leaves it for a modal loop to fetch.
  // When the key opens a pop-up list, Press returns only after the list has closed, so the list's
  // own keys must be queued beforehand.
  static void Press(std::uint16_t key, std::uint32_t shift = 0) { os::DeliverInput(os::Key(key, shift)); }
  // Types a text (UTF-8) into the focused field, key by key (each on a letter key of its own).
  static void Type(std::string_view text) {
    // Cp turns the text into one byte per letter, so the loop sends whole letters and not halves
    // of UTF-8 sequences. The key code is the same throughout; the character carries the text.
    for (const char ch : Cp(text)) os::DeliverInput(os::KeyWithChar('A', ch));
  }
  // Leaves the focused field; a click goes to `elsewhere`.
  static void Leave(tLeave how, toolkit::tControl &elsewhere) {
    if (how == tLeave::kEnter) Press(os::kVkReturn);
    if (how == tLeave::kTab) Press(os::kVkTab);
    if (how == tLeave::kClick) os::DeliverInput(os::Click(elsewhere.Handle(), {3, 3}));
  }
  // A failed assertion leaves this helper only: the failure is recorded, but the calling test goes
  // on.
  static void Focus(toolkit::tControl &control) { ASSERT_TRUE(control.SetFocus()) << control.Name(); }
  // Host gives a copy of the blank's record. To forget earlier messages a test must therefore
  // clear them in its copy and store that with PutBlank.
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto &text : Host().messages) texts.push_back(Utf8(text));
    return texts;
  }
  // Text reads what the field shows and Stored what the blank holds. The two can differ until the
  // field is left, which is why many tests check both.
  static std::string Text(const toolkit::tEdit &edit) { return Utf8(edit.Text()); }
  template <class tGetter>
  static std::string Stored(blank::tPPMTF &blank, tGetter getter) {
    std::string text;
    (blank.*getter)(text);
    return Utf8(text);
  }

  std::unique_ptr<TfmCustomMTF5> window_;
};

// Notes the screen rectangle of the pop-up while it is open.
os::tInputEvent NotePopup(os::tRect &place) {
  // The event keeps a reference to place, so that variable must live until the queue has been
  // worked off. It has to be queued before the key that closes the pop-up, or there is no pop-up
  // left to measure.
  return os::Call([&place] { place = os::GetWindowBounds(os::ActiveModalWindow()); });
}

TEST_F(FieldEntry, APlaceIsLookedUpAndChosenFromTheListOrTypedAsItIs) {
  struct tCase {
    const char *what;
    const char *typed;
    tLeave leave;
    std::vector<os::tInputEvent> popup;
    const char *place;
    const char *code;
    bool focusStays;
    std::vector<std::string> messages;
  };
  // A line chosen from the list gives the place's first name: the second line for МОСКОВ is
  // МОСКОВИЯ, yet МОСКОВСКИЙ is entered. A single match keeps the name that matched, so ПЕТЕР
  // becomes ПЕТЕРБУРГ and not САНКТ-ПЕТЕРБУРГ. After a cancelled list the typed text and the old
  // code both stay.
  const std::vector<tCase> cases = {
      {"Enter, then the second line", "МОСК", tLeave::kEnter, {os::Key(os::kVkDown), os::Key(os::kVkReturn)},
       "МОСКОВСКИЙ", "496", false, {}},
      {"a place's later name chosen gives its first name", "МОСКОВ", tLeave::kEnter,
       {os::Key(os::kVkDown), os::Key(os::kVkReturn)}, "МОСКОВСКИЙ", "496", false, {}},
      {"one matching place needs no list", "ПЕТЕР", tLeave::kTab, {}, "ПЕТЕРБУРГ", "812", false, {}},
      {"Enter and a cancelled list keep the focus", "МОСК", tLeave::kEnter, {os::Key(os::kVkEscape)}, "МОСК",
       "777", true, {}},
      {"Tab and a cancelled list move on all the same", "МОСК", tLeave::kTab, {os::Key(os::kVkEscape)}, "МОСК",
       "777", false, {}},
      {"a click elsewhere offers no list", "МОСК", tLeave::kClick, {}, "МОСК", "777", false, {}},
      {"an unknown place empties the code", "ЖУК", tLeave::kEnter, {}, "ЖУК", "", false,
       {"Город не найден в базе данных!"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // 777 belongs to no place in the directory. Finding it again afterwards shows that the code
    // was left alone, as opposed to emptied or looked up.
    auto &blank = Bind("6=777\r\n");
    // Messages are cleared after the binding, so the check below sees just what leaving the field
    // produced.
    auto record = Host();
    record.messages.clear();
    host.Data().PutBlank(record);
    Focus(W().edDestPlace());
    Type(c.typed);
    os::tRect popup{};
    // The rectangle is noted first and the list's keys follow. Without a pop-up nothing is queued,
    // and a list opened by mistake would find no key to close it.
    if (!c.popup.empty()) {
      os::QueueInput(NotePopup(popup));
      for (const auto &event : c.popup) os::QueueInput(event);
    }
    Leave(c.leave, W().edDestName());
    EXPECT_EQ(os::QueuedInputCount(), 0u) << "the list took its keys";
    EXPECT_EQ(Text(W().edDestPlace()), c.place);
    EXPECT_EQ(Text(W().edDestCode()), c.code);
    EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestPlace), c.place);
    EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestCode), c.code);
    EXPECT_EQ(W().edDestPlace().Focused(), c.focusStays);
    if (c.focusStays) {
      // When the operator stays in the field, the caret stands behind the text, ready for more
      // letters.
      EXPECT_EQ(W().edDestPlace().SelStart(), static_cast<int>(W().edDestPlace().Text().size()));
    }
    EXPECT_EQ(Messages(), c.messages);
    if (!c.popup.empty()) {
      // Under the place field, as wide as the place and the code together.
      const auto corner = W().edDestPlace().ClientToScreen({0, W().edDestPlace().Height()});
      const auto codeEnd = W().edDestCode().ClientToScreen({W().edDestCode().Width(), 0});
      EXPECT_EQ(popup.left, corner.x);
      EXPECT_EQ(popup.top, corner.y);
      EXPECT_EQ(popup.left + popup.width, codeEnd.x);
    }
    window_->SetBlank(nullptr);
  }
}

TEST_F(FieldEntry, ACodeFillsThePlaceAndItsSpecialNumbers) {
  struct tCase {
    const char *code;
    const char *place;
    std::vector<std::string> messages;
    const char *special;
  };
  // 812 finds the record 8812 and brings its first name and its special number. 999 finds nothing:
  // the typed code is still stored, place and special number stay empty, and the message names the
  // code with its leading 8.
  const std::vector<tCase> cases = {
      {"812", "САНКТ-ПЕТЕРБУРГ", {}, "0812"},
      {"999", "", {"Код \"8999\"не найден в базе данных!"}, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    auto &blank = Bind();
    Focus(W().edDestCode());
    Type(c.code);
    Press(os::kVkReturn);
    EXPECT_EQ(Text(W().edDestPlace()), c.place);
    EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestPlace), c.place);
    EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestCode), c.code);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(blank.SpecialNumbers()[0], c.special);
    window_->SetBlank(nullptr);
    // The next case compares its messages with an exact list, so those of this case are removed
    // from the host's record.
    auto record = Host();
    record.messages.clear();
    host.Data().PutBlank(record);
  }
}

TEST_F(FieldEntry, ASubscriberIsFoundBySurname) {
  struct tCase {
    const char *typed;
    std::vector<os::tInputEvent> popup;
    const char *phones;
    const char *name;
    const char *address;
    std::vector<std::string> messages;
  };
  // The address is put together from street, house and flat: ЛЕНИНА, 5 and 12 become "ЛЕНИНА 5 КВ.
  // 12", and a subscriber without these parts gets an empty one. Down moves from ПЕТРОВ to
  // ПЕТРОВА. Cancelling the list keeps the typed surname without a message; an unknown surname is
  // kept too, but reported.
  const std::vector<tCase> cases = {
      {"ИВАНОВ", {}, "5551234", "ИВАНОВ", "ЛЕНИНА 5 КВ. 12", {}},
      {"ПЕТРОВ", {os::Key(os::kVkDown), os::Key(os::kVkReturn)}, "5550002", "ПЕТРОВА", "", {}},
      {"ПЕТРОВ", {os::Key(os::kVkEscape)}, "", "ПЕТРОВ", "", {}},
      {"СИДОРОВ", {}, "", "СИДОРОВ", "", {"Абонент не найден в базе данных!"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.popup.empty() ? "" : " with the list"));
    auto &blank = Bind();
    Focus(W().edDestName());
    Type(c.typed);
    for (const auto &event : c.popup) os::QueueInput(event);
    Press(os::kVkReturn);
    EXPECT_EQ(os::QueuedInputCount(), 0u);
    EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestPhones), c.phones);
    EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestName), c.name);
    EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestAddress), c.address);
    EXPECT_EQ(Text(W().edDestAddress()), c.address);
    EXPECT_EQ(Messages(), c.messages);
    window_->SetBlank(nullptr);
    auto record = Host();
    record.messages.clear();
    host.Data().PutBlank(record);
  }
}

TEST_F(FieldEntry, ASurnameIsNotLookedUpOnceThePlaceHasACode) {
  // ИВАНОВ is in the directory with the phone 5551234, so the empty phone list below shows that no
  // lookup took place.
  auto &blank = Bind("6=812\r\n");
  Focus(W().edDestName());
  Type("ИВАНОВ");
  Press(os::kVkReturn);
  EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestName), "ИВАНОВ");
  EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestPhones), "");
}

TEST_F(FieldEntry, DuringATalkAPhoneIsAppendedButNoNumberReplaced) {
  auto &blank = Bind("6=812\r\n7=123\r\n22=60\r\n");
  ASSERT_TRUE(W().edDestPhones().ReadOnly()) << "a talk took place";
  Focus(W().edDestPhones());
  // Entering the field adds a comma behind the last number and puts the caret after it, at
  // position 4.
  EXPECT_EQ(Text(W().edDestPhones()), "123,");
  EXPECT_EQ(W().edDestPhones().SelStart(), 4);
  // Step by step: 45 gives "123,45", Backspace "123,4", 67 "123,467". Left does not move the
  // caret, so the 8 is added at the end and not before the 7.
  Type("45");
  Press(os::kVkBack);
  Type("67");
  Press(os::kVkLeft);  // the caret stays behind the last digit
  Type("8");
  EXPECT_EQ(Text(W().edDestPhones()), "123,4678");
  Press(os::kVkReturn);
  EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestPhones), "123,4678");

  // Backspace removes the new digits but neither the comma nor the number that was there.
  Focus(W().edDestPhones());
  EXPECT_EQ(Text(W().edDestPhones()), "123,4678,");
  // Twelve presses are more than the nine characters of "123,4678,", so the text survives because
  // the keys are refused and not because there were too few of them.
  for (int k = 0; k < 12; ++k) Press(os::kVkBack);
  EXPECT_EQ(Text(W().edDestPhones()), "123,4678,");
  // Typing or Backspace over the whole list is refused (Del is the window's annulment key and
  // never reaches the field).
  W().edDestPhones().SelectAll();
  Type("9");
  Press(os::kVkBack);
  EXPECT_EQ(Text(W().edDestPhones()), "123,4678,");
  // Refused keys must not mark the field as changed.
  EXPECT_FALSE(W().edDestPhones().Modified());
  Press(os::kVkTab);
  // The comma added on entering is taken off again when no number follows it.
  EXPECT_EQ(Text(W().edDestPhones()), "123,4678");
  EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestPhones), "123,4678");
}

TEST_F(FieldEntry, AnEditablePhoneListIsEditedFreely) {
  auto &blank = Bind("7=123\r\n");
  ASSERT_FALSE(W().edDestPhones().ReadOnly());
  // Going through another field first makes sure that the phone field is entered anew, which is
  // when the comma is added.
  Focus(W().edLocPhones());
  Focus(W().edDestPhones());
  EXPECT_EQ(Text(W().edDestPhones()), "123,");
  // Here the old number and its separator can be replaced together, which the append-only list
  // refuses. The comma typed behind 777 is dropped on leaving.
  W().edDestPhones().SelectAll();
  Type("777,");
  Press(os::kVkReturn);
  EXPECT_EQ(Text(W().edDestPhones()), "777");
  EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestPhones), "777");
}

// An empty list has no number to separate from: the first number typed is the first of the list,
// in an editable list and in one only appended to.
TEST_F(FieldEntry, TheFirstNumberOfAnEmptyListIsStoredWithoutASeparator) {
  const struct {
    const char *what;
    const char *keys;
    bool readOnly;
  } cases[] = {{"a new order", "", false}, {"after a talk", "6=812\r\n22=60\r\n", true}};
  // The check after focusing is the essential one: a comma added to an empty list would end up in
  // front of the first number.
  for (const auto &c : cases) {
    auto &blank = Bind(c.keys);
    ASSERT_EQ(W().edDestPhones().ReadOnly(), c.readOnly) << c.what;
    Focus(W().edDestPhones());
    EXPECT_EQ(Text(W().edDestPhones()), "") << c.what;
    Type("5551234");
    Press(os::kVkTab);
    EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestPhones), "5551234") << c.what;
    window_->SetBlank(nullptr);
  }
}

TEST_F(FieldEntry, AWrongDateOrTimeFallsBackAndTheOrderTimeNeverPrecedesTheBlanksCreation) {
  // The clock reads 15.01.2024 10:37:42; the blank was created at 09:00 that day.
  struct tCase {
    const char *what;
    bool dateField;
    const char *typed;
    rtl::tDateTime expected;
  };
  // Changing the date keeps the hour and minute and sets the seconds to zero, 10:37:00, also when
  // the date falls back to today. A wrong time falls back to the full clock reading, 10:37:42.
  // 08:30 is a valid time but lies before the creation at 09:00, so 09:00 is stored.
  const std::vector<tCase> cases = {
      {"a later day", true, "20012024", test::At(2024, 1, 20, 10, 37, 0)},
      {"a date that does not exist falls back to today", true, "31022024", test::At(2024, 1, 15, 10, 37, 0)},
      {"a later time", false, "1205", test::At(2024, 1, 15, 12, 5, 0)},
      {"a time that does not exist falls back to the time of day", false, "2599",
       test::At(2024, 1, 15, 10, 37, 42)},
      {"a time before the creation is the creation", false, "0830", test::At(2024, 1, 15, 9, 0, 0)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    auto &blank = Bind();
    toolkit::tMaskEdit &field = c.dateField ? W().meOrderDate() : W().meOrderTime();
    Focus(field);
    field.SetSelection(0, 0);  // Home is the window's postpone key
    Type(c.typed);
    Press(os::kVkTab);
    // Date-times count in days, so the tolerance of 0.5 / 86400 is half a second: enough for
    // rounding, yet small enough to tell 10:37:00 from 10:37:42.
    EXPECT_NEAR(blank.GetProcTime(), c.expected, 0.5 / 86400);
    window_->SetBlank(nullptr);
  }
}

TEST_F(FieldEntry, TheDurationIsSelectedOnEnteringAndTabLeavesTheCaretAtItsStart) {
  // The duration is open to entry once an account and a called number are there.
  host.Data().PutAccount({test::kCallOfficeAccount, Cp("ЦЕНТР"), 0, 643, test::Money(100'000'000), {}, "2123456", {}, false});
  auto &blank = Bind("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=120\r\n");
  Focus(W().meZakDur());
  EXPECT_EQ(W().meZakDur().SelStart(), 0);
  // The whole text is selected, including the unit letters of the mask.
  EXPECT_EQ(W().meZakDur().SelLength(), static_cast<int>(W().meZakDur().Text().size()));
  Press(os::kVkTab);
  EXPECT_FALSE(W().meZakDur().Focused());
  EXPECT_EQ(W().meZakDur().SelLength(), 0);
  EXPECT_EQ(W().meZakDur().SelStart(), 0);

  Focus(W().meZakDur());
  W().meZakDur().SetSelection(0, 0);  // Home is the window's postpone key
  Type("005");  // digit positions take digits only
  Type("30");
  // The unit letters belong to the mask and are stepped over: the third digit completes the
  // minutes and the next one goes to the seconds.
  EXPECT_EQ(Text(W().meZakDur()), "005м.30с.");
  Press(os::kVkReturn);
  // The blank holds seconds: 5 * 60 + 30 = 330.
  EXPECT_EQ(blank.GetZakDur(), 330);
}

TEST_F(FieldEntry, SpaceOffersTheCategoriesAndTheChoiceIsStoredOnLeaving) {
  // The names come from a list outside the window, so the test replaces its content to have known
  // positions.
  auto *names = blank::CategoryNames();
  ASSERT_NE(names, nullptr);
  names->Clear();
  for (const char *name : {"ОБЫЧНЫЙ", "СРОЧНЫЙ", "ЛЮКС"}) names->Add(Cp(name));
  // Categories are numbered from 0, so 1 shows СРОЧНЫЙ and the next line, ЛЮКС, is stored as 2.
  auto &blank = Bind("4=1\r\n");
  ASSERT_EQ(Text(W().edCategType()), "СРОЧНЫЙ");
  Focus(W().edCategType());
  os::tRect popup{};
  os::QueueInput(NotePopup(popup));
  os::QueueInput(os::Key(os::kVkDown));  // from the current category to the next
  os::QueueInput(os::Key(os::kVkReturn));
  // Opens the list and returns once the three queued events have measured it, moved down and
  // confirmed.
  Press(os::kVkSpace);
  EXPECT_EQ(Text(W().edCategType()), "ЛЮКС");
  const auto corner = W().edCategType().ClientToScreen({0, 0});
  // Unlike the list of places, which opens below its field, this one starts at the field's own
  // corner and covers it.
  EXPECT_EQ(popup.left, corner.x);
  EXPECT_EQ(popup.top, corner.y);
  EXPECT_EQ(popup.width, W().edCategType().Width());
  // The choice has so far been checked in the field alone; leaving the field is what must bring it
  // into the blank.
  os::DeliverInput(os::Click(W().edLocName().Handle(), {3, 3}));
  EXPECT_EQ(blank.GetCategType(), 2);
}

TEST_F(FieldEntry, EachFieldIsStoredWhicheverWayItIsLeft) {
  for (const auto how : {tLeave::kEnter, tLeave::kTab, tLeave::kClick}) {
    SCOPED_TRACE(static_cast<int>(how));
    auto &blank = Bind();
    Focus(W().edDestAddress());
    Type("МИРА 1");
    Leave(how, W().edLocName());
    EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestAddress), "МИРА 1");
    // The focus is set explicitly because Enter and Tab move on in the window's own order, and not
    // to the control that a click would hit.
    Focus(W().edLocName());
    Type("СИДОРОВ");
    Leave(how, W().edDestAddress());
    EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetCnctToName), "СИДОРОВ");
    Focus(W().edDestCode());
    Type("812");
    Leave(how, W().edDestName());
    // A code is looked up even when the field is left by a click, whereas a click away from the
    // place field offers no list and keeps the old code.
    EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestPlace), "САНКТ-ПЕТЕРБУРГ");
    window_->SetBlank(nullptr);
  }
}

// The money for the added services is credited to the call office's account first; when the account
// takes no money (here: blocked once the blank was opened) the list stays as it was.
TEST_F(FieldEntry, TickedServicesAreAppendedWhenTheMoneyForThemIsCredited) {
  struct tCase {
    const char *what;
    bool accountBlocked;
    std::uint16_t opener;
    std::uint32_t shift;
    const char *services;
    bool refused;
  };
  // The services ticked are added behind those already there, and a service may occur twice: S1
  // plus S1 and S2 gives "S1,S1,S2". When the money is refused nothing is added, not even a part
  // of the choice.
  const std::vector<tCase> cases = {
      {"Space, money credited", false, os::kVkSpace, 0, "S1,S1,S2", false},
      {"Alt+Down, money credited", false, os::kVkDown, os::kShiftAlt, "S1,S1,S2", false},
      {"the account takes no money", true, os::kVkSpace, 0, "S1", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    host::tAccount account{test::kCallOfficeAccount, Cp("ЦЕНТР"), 0, 643, test::Money(100'000'000), {}, "2123456", {}, false};
    host.Data().PutAccount(account);
    auto &blank = Bind("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n13=ИВАНОВ\r\n14=60\r\n16=S1\r\n");
    // Both conditions are needed for the case to mean anything: the blank must have an account,
    // and no money may have been credited yet.
    ASSERT_NE(blank.GetAccountMode(), 0);
    ASSERT_EQ(blank.GetAccountCredit(), rtl::Currency()) << "the services' money is still to be credited";
    // The account is blocked only now, because the blank has to be opened while the account is
    // still usable. Messages from the opening are then cleared, so that one found below comes from
    // the refused credit.
    account.blocked = c.accountBlocked;
    host.Data().PutAccount(account);
    auto record = Host();
    record.messages.clear();
    host.Data().PutBlank(record);
    Focus(W().lbxServices());
    EXPECT_EQ(W().lbxServices().ItemIndex(), 0);
    // The operator's unsaved surname goes into the blank before the list changes.
    W().edLocName().SetText(Cp("ПЕТРОВ"));
    // These keys go to the pop-up list: tick the first service, move down, tick the second,
    // confirm. They are queued before the opening key, since Press does not return until the list
    // is closed.
    os::QueueInput(os::Key(os::kVkSpace));
    os::QueueInput(os::Key(os::kVkDown));
    os::QueueInput(os::Key(os::kVkSpace));
    os::QueueInput(os::Key(os::kVkReturn));
    Press(c.opener, c.shift);
    EXPECT_EQ(os::QueuedInputCount(), 0u);
    std::string services;
    blank.GetServices(services);
    EXPECT_EQ(services, c.services);
    // The list box and the blank must agree, also after a refusal.
    EXPECT_EQ(rtl::JoinCommaText(W().lbxServices().Items()), c.services);
    EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetCnctToName), "ПЕТРОВ");
    EXPECT_EQ(Messages().empty(), !c.refused);
    Press(os::kVkTab);
    // The selection made on entering the list is taken away on leaving it.
    EXPECT_EQ(W().lbxServices().ItemIndex(), -1);
    window_->SetBlank(nullptr);
  }
}

TEST_F(FieldEntry, BackspaceRemovesTheSelectedServiceAndSelectsItsSuccessor) {
  host.Data().PutAccount({test::kCallOfficeAccount, Cp("ЦЕНТР"), 0, 643, test::Money(100'000'000), {}, "2123456", {}, false});
  auto &blank = Bind("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=60\r\n16=S1,S2\r\n");
  Focus(W().lbxServices());
  // Removing S1 moves S2 up to index 0, which stays selected, so a second Backspace removes S2
  // without another key. With the list empty there is nothing to select and the index becomes -1.
  Press(os::kVkBack);
  std::string services;
  blank.GetServices(services);
  EXPECT_EQ(services, "S2");
  EXPECT_EQ(W().lbxServices().ItemIndex(), 0);
  Press(os::kVkBack);
  blank.GetServices(services);
  EXPECT_EQ(services, "");
  EXPECT_EQ(W().lbxServices().ItemIndex(), -1);
}

TEST_F(FieldEntry, ANewDestinationReleasesSideBsDialledCallAndRedirectsIt) {
  struct tCase {
    const char *what;
    std::optional<bool> specialEntry;  // none: the host delivers no entry
    const char *channelKind;
    std::int32_t flag19;
    bool released;
  };
  // The first case is the one that releases the call; the next three each change a single property
  // of it, the entry's special mark, flag19 or the channel's text, and each change alone is enough
  // to keep the call. A missing entry counts like an ordinary number.
  const std::vector<tCase> cases = {
      {"a call dialled to an ordinary number", false, "СЛ", 0, true},
      {"a call on a special number", true, "СЛ", 0, false},
      {"a call the host reports free", false, "СЛ", 1, false},
      {"a call on a trunk of the station's services", false, "МГЛ", 0, false},
      {"a call without a dial address entry is taken as dialled", std::nullopt, "СЛ", 0, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    host.Data().SetChannelText(21, 2, Cp(c.channelKind));
    host::tCall call;
    call.handle = 0x2002;
    call.channel = 21;
    call.flag19 = c.flag19;
    // The host keeps the entry as plain bytes, so it is built as a typed entry and copied over. In
    // the last case the call is stored without any entry.
    if (c.specialEntry) {
      hostlink::tDialAddressEntry entry;
      entry.SetNumber("84951111");
      entry.SetSpecial(*c.specialEntry);
      call.dialAddress.emplace();
      std::copy(entry.Bytes().begin(), entry.Bytes().end(), call.dialAddress->begin());
    }
    host.Data().PutCall(call);
    auto &blank = Bind("7=5551\r\n");
    // The blank is bound first and then given the call as its side B, so the call is in place
    // before the destination is typed.
    auto record = Host();
    record.sideB = call.handle;
    host.Data().PutBlank(record);
    Focus(W().edDestPlace());
    // One place matches, so Enter fills in the code 812 without opening a list, and that change of
    // destination is what acts on the call.
    Type("ПЕТЕР");
    Press(os::kVkReturn);
    EXPECT_EQ(Stored(blank, &blank::tPPMTF::GetDestCode), "812");
    // Read anew from the host, because the local call still has the values from before.
    const auto after = *host.Data().Call(call.handle);
    EXPECT_EQ(after.released, c.released);
    // Whatever the call held, it is given the first number of the new destination.
    ASSERT_TRUE(after.dialAddress.has_value());
    hostlink::tDialAddressEntry given;
    std::copy(after.dialAddress->begin(), after.dialAddress->end(), given.Bytes().begin());
    // The expected number is taken from the blank's own list for side B, so the test does not
    // depend on how that number is composed.
    EXPECT_EQ(given.Number(), blank.GetDialAddressList('B')->GetEntry(0)->Number());
    EXPECT_EQ(after.value18, 0);
    window_->SetBlank(nullptr);
  }
}

}  // namespace
}  // namespace pp::windows
