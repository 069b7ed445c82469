// What the order window's fields do while the operator types: the exit handlers that look places,
// place codes and subscribers up in the host's directories and store each field into the blank, the
// append-only phone lists, the ordered date, time and duration, the category pop-up, and the service
// and mark lists with their check-list.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blank/category_list.h"
#include "blank/custom_mtf5.h"
#include "hostlink/directory.h"
#include "hostlink/host_services.h"
#include "hostlink/rmt_call.h"
#include "platform/os/clock.h"
#include "platform/os/input.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/mask_edit.h"
#include "windows/custom_mtf5_window.h"
#include "windows/directory_choices.h"
#include "windows/duration_text.h"
#include "windows/order_time_text.h"
#include "windows/phone_list_entry.h"
#include "windows/show_list_form.h"
#include "windows/side_b_call.h"

namespace pp::windows {

using namespace pp::literals;

namespace {

using toolkit::tControl;
using toolkit::tEdit;

// Lists open under their field: the anchor offset is the field's bottom-left corner.
constexpr int kListAtOffset = 0;

std::string Trimmed(const tEdit &edit) { return rtl::Trim(edit.Text()); }

void CaretToEnd(tEdit &edit) { edit.SetSelection(static_cast<int>(edit.Text().size()), 0); }

// Runs `added` after whatever handler the event had.
void Chain(std::function<void(tControl &)> &event, std::function<void(tControl &)> added) {
  // The old handler is moved into the new one before the event is overwritten, so chaining several
  // times runs the handlers in the order they were added.
  event = [previous = std::move(event), added = std::move(added)](tControl &control) {
    if (previous) previous(control);
    added(control);
  };
}

// Channels of the station's own services, whose calls keep no dialled number of the order.
bool IsServiceChannel(std::int32_t channel) {
  // A channel whose kind cannot be read counts as an ordinary one, so its call can still be held.
  const auto kind = hostlink::GetChannelText(channel, hostlink::kChannelKind);
  if (!kind) return false;
  return *kind == "ПА"_cp || *kind == "МГЛ"_cp || *kind == "АДАСЭ(д)"_cp;
}

// Side B's call while it holds the number it was dialled to (not free, as the window's enabled state
// judges it), so that a new destination must release it first; null otherwise.
hostlink::tRMTCall *HeldSideBCall(blank::tCustomMTF5 &blank, bool needChannel) {
  auto *call = blank.GetSideCall('B');
  if (call == nullptr) return nullptr;
  const std::int32_t channel = call->GetChannel();
  if (needChannel && channel < 0) return nullptr;
  if (CallIsFree(call) || IsServiceChannel(channel)) return nullptr;
  return call;
}

// A new destination goes to side B's call: the first entry of the side's dial address list.
void RedirectSideBCall(blank::tCustomMTF5 &blank) {
  // Without a call, a list or a first entry there is nothing to redirect, and the call keeps its
  // address.
  auto *call = blank.GetSideCall('B');
  if (call == nullptr) return;
  auto *list = blank.GetDialAddressList('B');
  auto *entry = list != nullptr ? list->GetEntry(0) : nullptr;
  if (entry == nullptr) return;
  call->SetDialAddress(entry);
  call->SetValue18(0);
}

// The window's field entry: one instance per window, living as long as the handlers that hold it.
class tFieldEntry {
 public:
  // Keeps no state of its own beyond the window: the protected lengths of the phone lists belong
  // to the window and come in by reference.
  explicit tFieldEntry(TfmCustomMTF5 &window) : w_(window) {}

  void PlaceLeft(int mode, tControl *&next);
  void PlaceCodeLeft();
  void CalledSurnameLeft(int mode, tControl *&next);
  void PhonesEntered(tEdit &field, int &protectedLength);
  void PhonesKeyDown(tEdit &field, int protectedLength, std::uint16_t &key);
  void PhonesCharTyped(tEdit &field, int protectedLength, char &ch);
  void PhonesLeft(tEdit &field, int &protectedLength, bool calledSide);
  void OrderTimeLeft(tControl &field);
  void DurationLeft();
  void CategoryKeyDown(std::uint16_t &key);
  void CategoryLeft();
  void ListKeyDown(toolkit::tListBox &list, bool notes, std::uint16_t &key, std::uint32_t shift);

 private:
  // The pop-up of `lines` under `field`, nothing preselected; on cancel the focus stays in the field
  // (after Enter) with the caret at the end. Answers the chosen index or -1.
  int OfferUnder(tEdit &field, const std::vector<std::string> &lines, int width, tControl *&next);
  // The steps the place and the code share before their lookups: side B's dialled call released,
  // an emptied field emptying the destination, an unchanged one kept. Answers the trimmed text to look
  // up (the special numbers then stale), or none when nothing is to be looked up.
  std::optional<std::string> DestinationToLookUp(blank::tCustomMTF5 &blank, tEdit &field, bool isCode);
  void EmptyDestination(blank::tCustomMTF5 &blank);
  void StoreDestination(blank::tCustomMTF5 &blank);

  TfmCustomMTF5 &w_;
};

// The index answered is the position in `lines`, so callers build one line per row in the order of
// the rows.
int tFieldEntry::OfferUnder(tEdit &field, const std::vector<std::string> &lines, int width, tControl *&next) {
  const int chosen = PopupSelect(&field, field.Height(), 0, nullptr, -1, lines, kListAtOffset, width);
  if (chosen < 0) {
    next = &field;
    CaretToEnd(field);
  }
  return chosen;
}

// Both stored values are emptied before the window is refreshed, since the refresh fills the
// controls from the blank and would bring the old destination back.
void tFieldEntry::EmptyDestination(blank::tCustomMTF5 &blank) {
  w_.edDestPlace().SetText("");
  w_.edDestCode().SetText("");
  w_.edDestPlace().SetModified(false);
  w_.edDestCode().SetModified(false);
  blank.SetDestPlace("");
  blank.SetDestCode("");
  blank.ClearSpecialNumbers();
  blank.UpdateWindow();
}

// Stores whatever the two fields hold at this moment, so callers write the chosen texts into them
// first. Place and code go to the blank as a pair, and side B's call is redirected only after the
// new destination is stored.
void tFieldEntry::StoreDestination(blank::tCustomMTF5 &blank) {
  w_.edDestPlace().SetModified(false);
  w_.edDestCode().SetModified(false);
  blank.SetDestPlace(Trimmed(w_.edDestPlace()));
  blank.SetDestCode(Trimmed(w_.edDestCode()));
  blank.UpdateWindow();
  RedirectSideBCall(blank);
}

std::optional<std::string> tFieldEntry::DestinationToLookUp(blank::tCustomMTF5 &blank, tEdit &field, bool isCode) {
  const tEdit &other = isCode ? w_.edDestPlace() : w_.edDestCode();
  const auto stored = [&] {
    std::string text;
    if (isCode)
      blank.GetDestCode(text);
    else
      blank.GetDestPlace(text);
    return text;
  };
  if (!field.Modified() && !Trimmed(other).empty()) return std::nullopt;
  field.SetModified(false);
  std::string typed = Trimmed(field);
  // The code's own channel may not be live yet; the place asks for one.
  if (auto *call = HeldSideBCall(blank, !isCode)) {
    call->Release();
    if (typed.empty()) {
      typed = stored();
      field.SetText(typed);
      blank.UpdateWindow();
    }
  }
  field.SetModified(false);
  if (typed.empty()) {
    EmptyDestination(blank);
    return std::nullopt;
  }
  if (typed == stored() && !Trimmed(other).empty()) return std::nullopt;
  blank.SetSpecialNumbersStale(true);
  return typed;
}

// Looks the typed name up and acts on the number of rows: none empties the code, one is taken
// without asking, several open a list. In each case the fields are stored afterwards, so an
// unknown name is kept as typed.
void tFieldEntry::PlaceLeft(int mode, tControl *&next) {
  auto &place = w_.edDestPlace();
  auto &code = w_.edDestCode();
  auto *blank = w_.OrderBlank();
  const auto typed = blank != nullptr ? DestinationToLookUp(*blank, place, false) : std::nullopt;
  if (typed) {
    std::vector<std::string> rows;
    hostlink::LookupPlacesByName(blank->GetTarKind(), *typed, rows);
    const std::string *chosen = nullptr;
    if (rows.empty()) {
      code.SetText("");
      blank->ShowHostMessage("Город не найден в базе данных!"_cp);
    } else if (rows.size() == 1) {
      chosen = &rows.front();
    } else if (mode == kExitByKey) {
      // The list opens only when the field was left by key. Left in another way, several matches
      // choose nothing and the fields are stored as they stand.
      std::vector<std::string> lines;
      for (const auto &row : rows) lines.push_back(PlaceChoiceLine(row));
      // The list reaches from the left edge of the place to the right edge of the code. With the
      // place at screen x 100 and the code at 300, 60 wide, that is 360 - 100 = 260.
      const int width = code.ClientToScreen({code.Width(), 0}).x - place.ClientToScreen({0, 0}).x;
      const int index = OfferUnder(place, lines, width, next);
      // Points into `rows`, which must stay unchanged until the choice has been read.
      if (index >= 0) chosen = &rows[static_cast<std::size_t>(index)];
    }
    if (chosen != nullptr) {
      const auto choice = ChosenPlace(*chosen);
      place.SetText(choice.place);
      code.SetText(choice.code);
    }
    // Runs after a cancelled list too: the focus stays in the field, but the typed name is already
    // in the blank.
    StoreDestination(*blank);
  }
  place.SetModified(false);
}

// The counterpart of PlaceLeft for the code. It asks through the blank and takes the first name
// without offering a list, even when there are several.
void tFieldEntry::PlaceCodeLeft() {
  auto &code = w_.edDestCode();
  auto *blank = w_.OrderBlank();
  const auto typed = blank != nullptr ? DestinationToLookUp(*blank, code, true) : std::nullopt;
  if (typed) {
    std::vector<std::string> names;
    blank->LookupPlaceCode(*typed, names);
    if (names.empty()) {
      // An unknown code leaves both fields as they are, and they are still stored below.
      blank->ClearSpecialNumbers();
      blank->ShowHostMessage(rtl::Format("Код \"8%s\"не найден в базе данных!"_cp, {*typed}));
    } else {
      // Takes back the mark set by DestinationToLookUp, now that the code is known.
      blank->SetSpecialNumbersStale(false);
      w_.edDestPlace().SetText(names.front());
      code.SetText(*typed);
    }
    StoreDestination(*blank);
  }
  code.SetModified(false);
}

// Stores the surname first, so it is kept even when no lookup follows, and then may fill phones,
// surname and address from the subscriber directory.
void tFieldEntry::CalledSurnameLeft(int mode, tControl *&next) {
  auto &name = w_.edDestName();
  auto *blank = w_.OrderBlank();
  if (blank != nullptr && name.Modified()) {
    blank->SetDestName(name.Text());
    name.SetModified(false);
    const std::string typed = Trimmed(name);
    std::string callerName;
    blank->GetCnctToName(callerName);
    // The directory is asked only when the order has no place code, the surname is not blank and
    // it differs from the calling party's stored name.
    if (Trimmed(w_.edDestCode()).empty() && !typed.empty() && typed != callerName) {
      std::vector<std::string> rows;
      hostlink::LookupSubscribers(blank->GetTarKind(), typed, rows);
      const std::string *chosen = nullptr;
      if (rows.empty()) {
        blank->ShowHostMessage("Абонент не найден в базе данных!"_cp);
      } else if (rows.size() == 1) {
        chosen = &rows.front();
      } else if (mode == kExitByKey) {
        std::vector<std::string> lines;
        for (const auto &row : rows) lines.push_back(SubscriberChoiceLine(row));
        const int index = OfferUnder(name, lines, kListWidthOfItems, next);
        if (index >= 0) chosen = &rows[static_cast<std::size_t>(index)];
      }
      if (chosen != nullptr) {
        const auto choice = ChosenSubscriber(*chosen);
        w_.edDestPhones().SetText(choice.phones);
        name.SetText(choice.name);
        w_.edDestAddress().SetText(choice.address);
      }
      // The fields are stored below whether or not a row was chosen, so phones or address typed
      // but not yet stored go into the blank as well.
      for (tEdit *edit : {&w_.edDestPhones(), &name, &w_.edDestAddress()}) edit->SetModified(false);
      blank->SetDestPhones(Trimmed(w_.edDestPhones()));
      blank->SetDestName(Trimmed(name));
      blank->SetDestAddress(Trimmed(w_.edDestAddress()));
      blank->UpdateWindow();
    }
  }
  name.SetModified(false);
}

// The text and the caret come from the phone list rules, and the caret is set after the text
// because it is a position in the new text.
void tFieldEntry::PhonesEntered(tEdit &field, int &protectedLength) {
  const auto entered = EnterPhoneList(field.Text(), protectedLength);
  field.SetText(entered.text);
  field.SetSelection(entered.caret, 0);
}

// The phone list rules apply while the field is read-only: the control then does no editing
// itself, and changes are written through SetText. A field that is not read-only is left to the
// control.
void tFieldEntry::PhonesKeyDown(tEdit &field, int protectedLength, std::uint16_t &key) {
  if (!field.ReadOnly()) return;
  // Keys that make a character go on to the typed-character rules; the others do nothing here.
  if (key != os::kVkBack && key != os::kVkLeft && key != os::kVkRight && key != os::kVkUp && key != os::kVkDown &&
      key != os::kVkHome && key != os::kVkEnd && key != os::kVkDelete)
    return;
  if (key == os::kVkBack) {
    if (auto erased = PhoneListBackspace(field.Text(), field.SelStart(), protectedLength)) {
      // Compared before the text is replaced. Blanks at the ends do not count, so going from "123
      // " to "123" would not mark the field as modified.
      const bool changed = rtl::Trim(erased->text) != Trimmed(field);
      field.SetText(erased->text);
      field.SetSelection(erased->caret, 0);
      if (changed) field.SetModified(true);
    }
  }
  // The listed keys are swallowed even when nothing was erased, which keeps the arrows, Home and
  // End from moving the caret.
  key = 0;
}

void tFieldEntry::PhonesCharTyped(tEdit &field, int protectedLength, char &ch) {
  if (!field.ReadOnly()) return;
  // The character is put in by SetText and not by the control's own typing, so the upper case is
  // applied here.
  const char typed = field.CharCase() == toolkit::tCharCase::kUpper ? rtl::AnsiUpperChar(ch) : ch;
  if (auto result = PhoneListTyped(field.Text(), field.SelStart(), field.SelLength(), typed, protectedLength)) {
    field.SetText(result->text);
    field.SetSelection(result->caret, 0);
    field.SetModified(true);
  }
  // Swallowed whether the rules took the character or refused it.
  ch = 0;
}

// Brings the list into its resting form, protects it and stores it if it differs from the blank.
// The flag `calledSide` picks the called or the calling party's phones.
void tFieldEntry::PhonesLeft(tEdit &field, int &protectedLength, bool calledSide) {
  const std::string left = LeavePhoneList(field.Text());
  if (left != field.Text()) field.SetText(left);
  // Everything present on leaving becomes protected: a field left with "123456" gets the length 6,
  // and later typing can only add behind it. The length is taken after the text was tidied.
  protectedLength = static_cast<int>(field.Text().size());
  CaretToEnd(field);
  auto *blank = w_.OrderBlank();
  if (field.Modified() && blank != nullptr) {
    field.SetModified(false);
    std::string stored;
    if (calledSide)
      blank->GetDestPhones(stored);
    else
      blank->GetCnctToPhones(stored);
    // Equal text calls neither the setter nor the refresh.
    if (field.Text() != stored) {
      const std::string phones = rtl::Trim(LeavePhoneList(field.Text()));
      if (calledSide)
        blank->SetDestPhones(phones);
      else
        blank->SetCnctToPhones(phones);
      blank->UpdateWindow();
    }
  }
  field.SetModified(false);
}

// Serves the date and the time field alike, reading both whichever was left, since the blank
// stores them as one value.
void tFieldEntry::OrderTimeLeft(tControl &control) {
  auto *field = dynamic_cast<tEdit *>(&control);
  auto *blank = w_.OrderBlank();
  if (field == nullptr || !field->Modified() || blank == nullptr) return;
  field->SetModified(false);
  const rtl::tDateTime now = os::Now();
  // An unreadable date becomes today and an unreadable time the present time of day. A blank date
  // with 18:30 thus means today at 18:30.
  const rtl::tDateTime day = ReadDateField(w_.meOrderDate().Text()).value_or(rtl::DateOf(now));
  const rtl::tDateTime time = ReadTimeField(w_.meOrderTime().Text()).value_or(now - rtl::DateOf(now));
  rtl::tDateTime ordered = rtl::DateOf(day) + time;
  // The ordered time cannot lie before the blank's order time: 13:00 typed on an order of 14:00
  // the same day becomes 14:00.
  if (blank->GetOrderTime() > ordered) ordered = blank->GetOrderTime();
  if (ordered != blank->GetProcTime()) {
    blank->SetProcTime(ordered);
    blank->UpdateWindow();
  }
}

void tFieldEntry::DurationLeft() {
  auto &field = w_.meZakDur();
  auto *blank = w_.OrderBlank();
  if (!field.Modified() || blank == nullptr) return;
  field.SetModified(false);
  const std::int32_t seconds = ParseDuration(field.Text());
  // "   5м.30с." stores 330 and blank numbers store 0. A text that cannot be read stores nothing,
  // and the refresh below shows the blank's duration again.
  if (seconds >= 0) blank->SetZakDur(seconds);
  blank->UpdateWindow();
}

// Space opens the category list with the present category preselected. The choice changes only the
// field and marks it modified; CategoryLeft hands it to the blank.
void tFieldEntry::CategoryKeyDown(std::uint16_t &key) {
  if (key != os::kVkSpace) return;
  key = 0;
  // Called before the names are read; the list may still be null, which leaves the pop-up without
  // lines.
  w_.PrepareCategoryNames();
  auto &field = w_.edCategType();
  std::vector<std::string> names;
  if (const auto *list = blank::CategoryNames())
    for (const auto &name : *list) names.push_back(name.text);
  // Stays -1, with nothing preselected, when the field's text is not among the names.
  int current = -1;
  for (std::size_t k = 0; k < names.size(); ++k)
    if (names[k] == field.Text()) {
      current = static_cast<int>(k);
      break;
    }
  const int chosen = PopupSelect(&field, 0, 0, nullptr, current, names, kListAtOffset, kListWidthOfAnchor);
  if (chosen < 0) return;
  field.SetText(names[static_cast<std::size_t>(chosen)]);
  field.SetModified(true);
}

void tFieldEntry::CategoryLeft() {
  auto &field = w_.edCategType();
  auto *blank = w_.OrderBlank();
  if (field.Modified() && blank != nullptr) {
    const auto *names = blank::CategoryNames();
    // The blank stores the category as its position in the name list, so the order of that list
    // matters. Without a list the value is -1.
    blank->SetCategType(names != nullptr ? static_cast<std::int32_t>(names->IndexOf(field.Text())) : -1);
  }
  field.SetModified(false);
}

// Space or Alt+Down adds entries from the allowed ones, Backspace removes the selected one. Either
// way the whole list is then sent as comma text through the window's virtual setter, so a derived
// window can step in.
void tFieldEntry::ListKeyDown(toolkit::tListBox &list, bool notes, std::uint16_t &key, std::uint32_t shift) {
  auto *blank = w_.OrderBlank();
  if (blank == nullptr) return;
  const auto store = [&] {
    const std::string text = rtl::JoinCommaText(list.Items());
    if (notes)
      w_.SetNotesText(text);
    else
      w_.SetServicesText(text);
  };
  if (key == os::kVkSpace || (key == os::kVkDown && shift == os::kShiftAlt)) {
    key = 0;
    rtl::tStringList allowed;
    if (notes)
      blank->GetAllowedNotes(allowed);
    else
      blank->GetAllowedServices(allowed);
    std::vector<tMarkedItem> items;
    for (const auto &item : allowed) items.push_back({item.text, 0});
    // A cancelled check-list returns before the commit, leaving blank and list untouched.
    if (!CheckListSelect(&list, 0, 0, nullptr, items, kListAboveAnchor, kListWidthOfAnchor)) return;
    // The setter called by `store` refreshes the window, so text typed in other fields must reach
    // the blank first or it would be overwritten.
    blank->CommitWindowEdits();
    for (const auto &item : items)
      if (item.mark == 1) list.AddItem(item.text);
    store();
  } else if (key == os::kVkBack && list.ItemIndex() >= 0) {
    key = 0;
    blank->CommitWindowEdits();
    const int index = list.ItemIndex();
    list.DeleteItem(index);
    // The selection stays at the same position or moves to the new last item. Deleting index 2 of
    // three items selects 1; deleting the only item gives -1.
    list.SetItemIndex(index < list.Count() ? index : list.Count() - 1);
    store();
  }
}

}  // namespace

void TfmCustomMTF5::InstallFieldEntry() {
  // The handlers share this object through their copies of the pointer, and it goes away with the
  // last of them.
  auto entry = std::make_shared<tFieldEntry>(*this);

  SetExitHandler(edDestPlace(), [entry](tControl &, int mode, tControl *&next) { entry->PlaceLeft(mode, next); });
  SetExitHandler(edDestCode(), [entry](tControl &, int, tControl *&) { entry->PlaceCodeLeft(); });
  SetExitHandler(edDestName(),
                 [entry](tControl &, int mode, tControl *&next) { entry->CalledSurnameLeft(mode, next); });

  // The inner handlers refer to the control and the length themselves and not to these parameters,
  // so the length accessors must answer references that live as long as the window.
  const auto phoneList = [this, entry](tEdit &field, int &protectedLength, bool calledSide) {
    // Entering is chained to keep the earlier handler, whereas the key handlers below replace
    // theirs.
    Chain(field.OnEnter, [entry, &field, &protectedLength](tControl &) { entry->PhonesEntered(field, protectedLength); });
    field.OnKeyDown = [entry, &field, &protectedLength](tControl &, std::uint16_t &key, std::uint32_t) {
      entry->PhonesKeyDown(field, protectedLength, key);
    };
    field.OnKeyPress = [entry, &field, &protectedLength](tControl &, char &ch) {
      entry->PhonesCharTyped(field, protectedLength, ch);
    };
    SetExitHandler(field, [entry, &field, &protectedLength, calledSide](tControl &, int, tControl *&) {
      entry->PhonesLeft(field, protectedLength, calledSide);
    });
  };
  phoneList(edDestPhones(), DestPhonesProtected(), true);
  phoneList(edLocPhones(), CnctPhonesProtected(), false);
  // The window may be shown with the focus already in the called phones, which then see no entering.
  OnShow = [entry, previous = std::move(OnShow), this](toolkit::tForm &form) {
    // The earlier handler runs first, so the test sees the focus where that handler left it.
    if (previous) previous(form);
    if (edDestPhones().Focused()) entry->PhonesEntered(edDestPhones(), DestPhonesProtected());
  };

  const auto orderTime = [entry](tControl &field, int, tControl *&) { entry->OrderTimeLeft(field); };
  SetExitHandler(meOrderDate(), orderTime);
  SetExitHandler(meOrderTime(), orderTime);

  // The whole duration is selected on entry, so typing replaces it.
  Chain(meZakDur().OnEnter, [this](tControl &) { meZakDur().SelectAll(); });
  // Tab is taken by the window's dialog keys before the field sees it; the shortcut check comes first.
  OnShortCut = [previous = std::move(OnShortCut), this](std::uint16_t key, std::uint32_t shift) {
    if (key == os::kVkTab && meZakDur().Focused()) meZakDur().SetSelection(0, 0);
    // Tab only loses the selection here; whether a key counts as handled is left to the earlier
    // check, or is false without one.
    return previous && previous(key, shift);
  };
  SetExitHandler(meZakDur(), [entry](tControl &, int, tControl *&) { entry->DurationLeft(); });

  edCategType().OnKeyDown = [entry](tControl &, std::uint16_t &key, std::uint32_t) { entry->CategoryKeyDown(key); };
  SetExitHandler(edCategType(), [entry](tControl &, int, tControl *&) { entry->CategoryLeft(); });

  // Builds an exit handler for fields that need no lookup: the text goes to the given setter as
  // typed, without trimming or a refresh.
  const auto store = [this](tEdit &field, void (blank::tCustomMTF5::*setter)(std::string_view)) {
    return [this, &field, setter](tControl &, int, tControl *&) {
      if (field.Modified() && OrderBlank() != nullptr) (OrderBlank()->*setter)(field.Text());
      field.SetModified(false);
    };
  };
  SetExitHandler(edLocName(), store(edLocName(), &blank::tCustomMTF5::SetCnctToName));
  SetExitHandler(edDestAddress(), store(edDestAddress(), &blank::tCustomMTF5::SetDestAddress));
  Chain(mmNotes().OnExit, [this](tControl &) {
    if (mmNotes().Modified() && OrderBlank() != nullptr) OrderBlank()->SetMessage(mmNotes().Text());
    mmNotes().SetModified(false);
  });

  for (auto *list : {&lbxServices(), &lbxSLNotes()}) {
    Chain(list->OnEnter, [list](tControl &) {
      // Selecting the first item lets Backspace work at once, as it needs a selected item. Leaving
      // the list clears the selection again.
      if (list->Count() > 0) list->SetItemIndex(0);
    });
    Chain(list->OnExit, [list](tControl &) { list->SetItemIndex(-1); });
    list->OnKeyDown = [entry, list, notes = list == &lbxSLNotes()](tControl &, std::uint16_t &key, std::uint32_t shift) {
      entry->ListKeyDown(*list, notes, key, shift);
    };
  }
}

}  // namespace pp::windows
