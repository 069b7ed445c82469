/*
 * Holds the behaviour all blanks share: stored fields, values asked from the host, property
 * blocks, the window link, printing and the notices that close an order. Host requests pass a
 * function that fills the block and one that reads the answer into a local, which keeps its preset
 * value when nothing is read. Sessions, calls and connections are looked up by handle in the
 * object registry and may come back null. Many virtual methods are neutral defaults that derived
 * blanks replace. Several events and queries commit the window's pending edits, so an override
 * that leaves out the base call leaves out that commit too.
 */
#include "blank/rmt_blank.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "blank/window_link.h"
#include "hostlink/host_link.h"
#include "hostlink/host_request.h"
#include "hostlink/host_services.h"
#include "hostlink/object_manager.h"
#include "hostlink/rmt_call.h"
#include "hostlink/rmt_conn.h"
#include "hostlink/rmt_session.h"
#include "platform/os/clock.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integers.h"
#include "platform/rtl/key_list.h"
#include "support/codecs.h"

namespace pp::blank {
namespace {

using namespace pp::literals;
using hostlink::AskHost;
using hostlink::tBlock;

constexpr std::int32_t kSettingOperator = 1;
constexpr std::int32_t kSetting3 = 3;
constexpr std::int32_t kSettingTalkWarning = 101;

// Property ids and the size of the per-side value (a dword and the side byte).
constexpr std::size_t kPropertyId = PTM_PROPERTY_ID;
constexpr std::size_t kPropertyCapacity = PTM_PROPERTY_CAPACITY;
constexpr std::size_t kPropertyOffset = PTM_PROPERTY_OFFSET;
constexpr std::uint32_t kPropertyBlockSize = PTM_PROPERTY_BLOCK_SIZE;
constexpr std::size_t kSideValueSize = PTM_SIDE_VALUE_SIZE;
constexpr std::size_t kSideValueSide = PTM_SIDE_VALUE_SIDE;

// May be null; the lookups of sessions, calls, connections and duplicated blanks test it before
// use.
hostlink::tObjectManager *Registry() { return hostlink::ObjectManager(); }

// The fallback is what the caller gets when the host gives no answer, so a failed request cannot
// be told from an answer that equals the fallback.
double AskHostDouble(pt_handle handle, std::uint32_t code, double fallback) {
  double value = fallback;
  AskHost(handle, code, PTH_TIME_BLOCK_SIZE, hostlink::NoInput,
          [&](tBlock &b) { value = b.GetDouble(PTH_VALUE_OFFSET); });
  return value;
}

// The value a property read answers: a dword, a double or a text.
struct tPropertyValue {
  // Says which of the members below holds the answer. Text also serves for raw bytes, as the side
  // values use it, so the string may contain zeros.
  enum class tForm { None, Dword, Double, Text } form = tForm::None;
  std::int32_t dword = 0;
  double real = 0;
  std::string text;
};

std::string StoredInt(std::int32_t value) { return rtl::IntToStr(value); }

}  // namespace

tRMTBlank::tRMTBlank(pt_handle hostHandle, pt_handle session, std::int32_t identityHigh, std::int32_t identityLow)
    : tInternalClass(hostHandle), session_(session), identityLow_(identityLow), identityHigh_(identityHigh) {
  // A new blank belongs to the operator working now; -1 stands in when the host has no such
  // setting. The last operator stays -1 until a closing or postponing records one.
  firstOperator_ = hostlink::GetHostSetting(kSettingOperator, -1);
  lastOperator_ = -1;
  closeTime_ = 0;
  zakDur_ = -1;
  orderNumber_ = -1;
  // Kept in whole milliseconds because the integer division below cuts off the part of a minute:
  // 3661500 gives 61 minutes, so 3660000, and dividing by the milliseconds of a day turns that
  // into a date value.
  const std::int64_t nowMs = os::NowMs();
  orderTime_ = os::Now();
  // The ordered time starts at the current minute.
  procTime_ = static_cast<double>(nowMs / 60000 * 60000) / os::kMsPerDay;
  execTime_ = 0;
  priority_ = 0;
  status_ = stNotActivated;
  hostValue_ = -2;
}

tRMTBlank::~tRMTBlank() {
  // An exception that left a destructor would end the program, so whatever the window throws is
  // caught here.
  try {
    // The window lets go of the blank without committing its pending edit: the derived parts of a
    // blank being freed are gone already, so an edit would reach only what is left of it. A window
    // that still holds this blank while hidden must not keep a pointer to a freed blank either.
    auto *window = ExchangeWindow(nullptr);
    // The window may have gone on to another blank since; comparing with this one keeps that other
    // blank in place.
    if (window != nullptr && window->CurrentBlank() == this) window->SetBlank(nullptr);
  } catch (...) {
    // A window that fails to let go must not keep the blank alive.
  }
}

// --- Storage, window link and information text

void tRMTBlank::SaveToText(std::string &text) {
  // Values go through the virtual getters, so a derived blank's override is what gets stored, and
  // order number and order time come from the host when there is a handle. The keys must stay the
  // same as in LoadFromText.
  rtl::tKeyList keys;
  keys.Set("0", StoredInt(GetPriority()));
  keys.Set("1", StoredInt(GetOrderNumber()));
  keys.Set("2", support::DateTimeToStamp(GetOrderTime()));
  keys.Set("3", support::DateTimeToStamp(GetProcTime()));
  keys.Set("50", support::DateTimeToStamp(GetExecTime()));
  keys.Set("99.-1", StoredInt(GetStatus()));
  keys.Set("99.-10", StoredInt(GetFirstOperator()));
  keys.Set("99.-11", StoredInt(GetLastOperator()));
  keys.Set("99.-12", support::DateTimeToStamp(GetCloseTime()));
  keys.Set("14", StoredInt(GetZakDur()));
  history_.SaveToKeys(keys);
  text = keys.Text();
}

// Fields are assigned directly and not through the setters: a setter may have effects, as
// SetZakDur of the call-office blank moves money, and reading a stored order must not repeat them.
void tRMTBlank::LoadFromText(std::string_view text) {
  const rtl::tKeyList keys(text);
  const double now = os::Now();
  priority_ = rtl::StrToIntDef(keys.Get("0"), 0);
  orderNumber_ = rtl::StrToIntDef(keys.Get("1"), -1);
  // A missing order time or ordered talk time reads as the current moment, while a missing
  // execution or closing time reads as 0.
  orderTime_ = support::StampToDateTime(keys.Get("2"), now);
  procTime_ = support::StampToDateTime(keys.Get("3"), now);
  // Two key names are accepted for reading, with "50" preferred when both are there; SaveToText
  // writes that one.
  execTime_ = support::StampToDateTime(keys.Contains("50") ? keys.Get("50") : keys.Get("ExecTime"), 0);
  // A text without a status reads as in service, unlike a newly constructed blank, which starts as
  // not activated.
  status_ = rtl::StrToIntDef(keys.Get("99.-1"), stInService);
  firstOperator_ = rtl::StrToIntDef(keys.Get("99.-10"), -1);
  lastOperator_ = rtl::StrToIntDef(keys.Get("99.-11"), -1);
  closeTime_ = support::StampToDateTime(keys.Get("99.-12"), 0);
  zakDur_ = rtl::StrToIntDef(keys.Get("14"), -1);
  history_.LoadFromKeys(keys);
}

void tRMTBlank::SetWindow(tBlankWindowLink *window) {
  // Hiding must come before the assignment, because IsShown and Hide both work through the old
  // pointer. Replacing one window by another hides nothing here.
  if (window == nullptr && window_ != nullptr && IsShown()) window_->Hide();
  window_ = window;
}

// The lock is above zero while the window is being updated; the call-office blank uses this to
// hold back its credit check until the fields are filled.
bool tRMTBlank::IsWindowUpdating() { return window_ != nullptr && window_->UpdateLock() > 0; }

void tRMTBlank::GetInfoText(std::string &text) { text = infoText_; }

void tRMTBlank::SetInfoText(std::string_view text) { infoText_ = text; }

// --- Values asked from the host

hostlink::tTarContext tRMTBlank::GetTarContext() {
  hostlink::tTarContext context{identityLow_, identityHigh_};
  // The identity given to the constructor wins, and the host is asked only for a blank created
  // without one.
  if (!context.IsNone()) return context;
  hostlink::tTarContext answered;
  AskHost(
      HostHandle(), PTH_BLANK_TAR_CONTEXT, PTH_BLANK_TAR_CONTEXT_BLOCK_SIZE,
      [](tBlock &b) {
        b.SetInt32(PTH_VALUE_OFFSET, 8);
        // Both halves are preset to -1, so a host that accepts the request without writing them is
        // read as -1 and not as leftover data.
        b.SetInt32(PTH_BLANK_TAR_CONTEXT_LOW, -1);
        b.SetInt32(PTH_BLANK_TAR_CONTEXT_HIGH, -1);
      },
      [&](tBlock &b) {
        const std::int32_t low = b.GetInt32(PTH_BLANK_TAR_CONTEXT_LOW);
        answered = {low, b.GetInt32(PTH_BLANK_TAR_CONTEXT_HIGH)};
      });
  // Still a default context when the request failed.
  return answered;
}

std::int32_t tRMTBlank::GetTarKind() { return GetTarContext().GetTarKind(); }

std::int32_t tRMTBlank::GetTarErrorCode() { return hostlink::AskHostInt32(HostHandle(), PTH_BLANK_TAR_ERROR_CODE, 0); }

std::int32_t tRMTBlank::GetDefaultZone() { return hostlink::AskHostInt32(HostHandle(), PTH_BLANK_DEFAULT_ZONE, -1); }

void tRMTBlank::GetOwnNumber(std::string &text) {
  // The answer is collected separately and moved out at the end, so a failed request gives an
  // empty text instead of leaving the caller's old one.
  std::string answered;
  AskHost(
      HostHandle(), PTH_BLANK_OWN_NUMBER, PTH_BLANK_OWN_NUMBER_BLOCK_SIZE,
      [](tBlock &b) { b.SetInt32(PTH_VALUE_OFFSET, 64); },
      [&](tBlock &b) {
        // The dword after the text area is cleared, so at most 65 characters are taken.
        b.SetInt32(PTH_BLANK_OWN_NUMBER_BLOCK_SIZE - 4, 0);
        answered =
            b.GetZText(PTH_BLANK_OWN_NUMBER_OFFSET, PTH_BLANK_OWN_NUMBER_BLOCK_SIZE - 4 - PTH_BLANK_OWN_NUMBER_OFFSET);
      });
  text = std::move(answered);
}

tRMTSession *tRMTBlank::GetSession() {
  auto *registry = Registry();
  // The blank keeps a handle and looks the proxy up on each call, so callers should test the
  // result and not store it.
  return registry != nullptr ? registry->GetSessionProxy(session_) : nullptr;
}

std::int32_t tRMTBlank::GetOrderNumber() {
  // The stored number counts only while the blank has no host handle. Afterwards the host is asked
  // each time, and -1 is the answer when it gives none.
  if (HostHandle() == 0) return orderNumber_;
  return hostlink::AskHostInt32(HostHandle(), PTH_BLANK_ORDER_NUMBER, -1);
}

tDateTime tRMTBlank::GetOrderTime() {
  // The answer is kept in the field, so unlike the order number the time last read is what a blank
  // without a handle returns. With no answer from the host the current time is kept instead.
  if (HostHandle() != 0) orderTime_ = AskHostDouble(HostHandle(), PTH_BLANK_ORDER_TIME, os::Now());
  return orderTime_;
}

// --- Fields and derived values

tDateTime tRMTBlank::GetProcTime() { return procTime_; }
void tRMTBlank::SetProcTime(tDateTime value) { procTime_ = value; }
tDateTime tRMTBlank::GetExecTime() { return execTime_; }
void tRMTBlank::SetExecTime(tDateTime value) { execTime_ = value; }
std::int32_t tRMTBlank::GetPriority() { return priority_; }
void tRMTBlank::SetPriority(std::int32_t value) { priority_ = value; }
std::int32_t tRMTBlank::GetZakDur() { return zakDur_; }
void tRMTBlank::SetZakDur(std::int32_t value) { zakDur_ = value; }
std::int32_t tRMTBlank::GetStatus() { return status_; }
void tRMTBlank::SetStatus(std::int32_t value) { status_ = value; }
std::int32_t tRMTBlank::GetFirstOperator() { return firstOperator_; }
std::int32_t tRMTBlank::GetLastOperator() { return lastOperator_; }
tDateTime tRMTBlank::GetCloseTime() { return closeTime_; }

tDateTime tRMTBlank::GetHostTime() {
  if (HostHandle() != 0) hostTime_ = AskHostDouble(HostHandle(), PTH_BLANK_HOST_TIME, os::Now());
  return hostTime_;
}

std::int32_t tRMTBlank::GetCurrentOperator() { return hostlink::GetHostSetting(kSettingOperator, -1); }
std::int32_t tRMTBlank::GetHostSetting3() { return hostlink::GetHostSetting(kSetting3, -1); }

tRMTCall *tRMTBlank::GetSessionCall() {
  auto *session = GetSession();
  return session != nullptr ? session->GetCall() : nullptr;
}

tRMTCall *tRMTBlank::GetSideCall(char side) {
  // Stays 0 when the host gives no answer, and the registry is then asked for handle 0.
  pt_handle call = 0;
  AskHost(
      HostHandle(), PTH_BLANK_SIDE_CALL, PTH_BLANK_SIDE_CALL_BLOCK_SIZE,
      [&](tBlock &b) { b.SetByte(PTH_VALUE_OFFSET, static_cast<std::uint8_t>(side)); },
      [&](tBlock &b) { call = b.GetUInt32(PTH_BLANK_SIDE_CALL_HANDLE_OFFSET); });
  auto *registry = Registry();
  return registry != nullptr ? registry->GetCallProxy(call) : nullptr;
}

tRMTConn *tRMTBlank::GetConnection() {
  pt_handle connection = 0;
  AskHost(HostHandle(), PTH_BLANK_CONNECTION, PTH_VALUE_BLOCK_SIZE, hostlink::NoInput,
          [&](tBlock &b) { connection = b.GetUInt32(PTH_VALUE_OFFSET); });
  auto *registry = Registry();
  return registry != nullptr ? registry->GetConnectionProxy(connection) : nullptr;
}

// A true answer also proves that window_ is not null, which is why UpdateWindow, RefreshWindow,
// HideWindow and CommitWindowEdits use the pointer with no test of their own. A visible window
// that holds another blank does not count.
bool tRMTBlank::IsShown() { return window_ != nullptr && window_->CurrentBlank() == this && window_->IsVisible(); }

void tRMTBlank::GetSides(std::string &text) { text = "AB"; }
std::int32_t tRMTBlank::GetTalkDuration() { return 0; }
// The base blank drops the value, yet SetProperty still reports success for it; a derived blank
// that keeps talk times has to override the getter together with the setter.
void tRMTBlank::SetTalkDuration(std::int32_t) {}
std::int32_t tRMTBlank::GetSideValue(char) { return 0; }
void tRMTBlank::SetSideValue(char, std::int32_t) {}
std::int32_t tRMTBlank::GetMaxTalkDuration() { return 0; }
std::int32_t tRMTBlank::GetSideValue2(char) { return 0; }
std::int32_t tRMTBlank::GetHostTagA() { return hostTagA_; }
void tRMTBlank::SetHostTagA(std::int32_t value) { hostTagA_ = value; }
std::int32_t tRMTBlank::GetHostTagB() { return hostTagB_; }
void tRMTBlank::SetHostTagB(std::int32_t value) { hostTagB_ = value; }
void tRMTBlank::GetDestNumber(std::string &text) { text.clear(); }
void tRMTBlank::GetCallerNumber(std::string &text) { text.clear(); }
rtl::Currency tRMTBlank::GetCurrentCost() { return rtl::Currency::FromRaw(0); }

// --- Texts and data for host messages, storage in buffers, properties, templates

hostlink::tRMTDialAddressList *tRMTBlank::GetDialAddressList(char side) {
  // The list for a side is made on the first request and then reused, for whatever letter is
  // asked. Each list is a separate heap object owned by the blank, so a pointer returned earlier
  // stays good when another side is added.
  for (auto &[letter, list] : dialLists_)
    if (letter == side) return list.get();
  dialLists_.emplace_back(side, std::make_unique<hostlink::tRMTDialAddressList>());
  return dialLists_.back().second.get();
}

void tRMTBlank::GetDescriptionText(std::int32_t kind, std::string &text) {
  if (kind == 0) {
    text = BlankClass().GetShortName();
  } else if (kind == 1) {
    text.clear();
  } else {
    // Three zero bytes: the size is 3, although a reader that stops at the first zero sees an
    // empty text.
    text.assign(3, '\0');
  }
}

std::int32_t tRMTBlank::GetBlankFlags() { return 0; }
std::int32_t tRMTBlank::GetHostValue() { return hostValue_; }
void tRMTBlank::GetSideText(char, std::int32_t, std::string &text) { text.clear(); }

void tRMTBlank::ReloadFromHost() {
  std::string text;
  const bool answered = AskHost(
      HostHandle(), PTH_BLANK_RELOAD, PTH_BLANK_RELOAD_BLOCK_SIZE, [](tBlock &b) { b.SetInt32(PTH_VALUE_OFFSET, 2); },
      [&](tBlock &b) {
        const std::int32_t length = b.GetInt32(PTH_VALUE_OFFSET);
        // A length past the data area is not an answer the blank can read.
        if (length < 0 || length > PTH_BLANK_RELOAD_AREA) throw hostlink::tBlockOutOfRange("stored text length");
        // The bytes are copied here, because the block is in reach only while the answer is being
        // read; SetStoredText runs after the request has ended.
        const auto bytes = b.Bytes(PTH_BLANK_RELOAD_TEXT_OFFSET, static_cast<std::size_t>(length));
        text.assign(bytes.begin(), bytes.end());
      });
  // The flag and not the length decides, so an empty stored text is still handed over while a
  // failed request changes nothing.
  if (answered) SetStoredText(text.data(), static_cast<std::int32_t>(text.size()), nullptr);
}

void tRMTBlank::SaveToHost() { hostlink::TellHost(HostHandle(), PTH_BLANK_SAVE); }

bool tRMTBlank::GetStoredText(std::uint8_t *, std::int32_t &capacity, std::int32_t *status) {
  // The base blank has no stored text of its own: it reports a length of 0 and success, without
  // touching the buffer.
  capacity = 0;
  hostlink::StoreStatus(status, PTS_OK);
  return true;
}

bool tRMTBlank::SetStoredText(const char *, std::int32_t, std::int32_t *status) {
  hostlink::StoreStatus(status, PTS_OK);
  return true;
}

// Works in two steps: the switch fetches the value and notes its form, then the form decides how
// it is written. The capacity field comes back holding the value's size even when it did not fit,
// and with an offset of 0 nothing is copied, so a caller can learn the size first and ask again
// with room for it.
bool tRMTBlank::GetProperty(tBlock *block, std::int32_t *status) {
  if (!hostlink::CheckBlockSize(block != nullptr ? block->Data() : nullptr, kPropertyBlockSize, status)) return false;
  const std::int32_t id = block->GetInt32(kPropertyId);
  const std::int32_t capacity = block->GetInt32(kPropertyCapacity);
  const std::int32_t offset = block->GetInt32(kPropertyOffset);
  // The value area, when given, is the capacity's bytes at the offset; it must lie in the block.
  if (offset > 0) block->Bytes(static_cast<std::size_t>(offset), static_cast<std::size_t>(std::max(capacity, 0)));
  // Stored in advance for an id the switch does not know, which leaves through the default branch;
  // the paths for known ids overwrite it at the end.
  hostlink::StoreStatus(status, PTS_BAD_PROPERTY);

  tPropertyValue value;
  using tForm = tPropertyValue::tForm;
  const auto dword = [&](std::int32_t v) {
    value.form = tForm::Dword;
    value.dword = v;
  };
  const auto real = [&](double v) {
    value.form = tForm::Double;
    value.real = v;
  };
  // The side letter has to be taken from the value area before the answer overwrites it. Because
  // the result travels as Text, the capacity must exceed kSideValueSize by at least one for the
  // closing zero: with exactly that size the side is read, but the answer is PTS_BLOCK_TOO_SMALL.
  const auto sideValue = [&](auto get) {
    // The side is a byte of the value area after the dword; the answer is the dword and that side byte.
    const char side = offset > 0 && capacity >= static_cast<std::int32_t>(kSideValueSize)
                          ? static_cast<char>(block->GetByte(static_cast<std::size_t>(offset) + kSideValueSide))
                          : '\0';
    std::array<std::uint8_t, kSideValueSize> bytes{};
    auto record = tBlock::OfRecord(bytes);
    record.SetInt32(0, get(side));
    record.SetByte(kSideValueSide, static_cast<std::uint8_t>(side));
    value.form = tForm::Text;
    value.text.assign(bytes.begin(), bytes.end());
  };
  switch (id) {
    case PTP_PROC_TIME:
      real(GetProcTime());
      break;
    case PTP_PRIORITY:
      dword(GetPriority());
      break;
    case PTP_TALK_DURATION:
      dword(GetTalkDuration());
      break;
    case PTP_MAX_TALK_DURATION:
      dword(GetMaxTalkDuration());
      break;
    case PTP_IS_SHOWN:
      dword(IsShown() ? 1 : 0);
      break;
    case PTP_SIDES:
      value.form = tForm::Text;
      GetSides(value.text);
      break;
    case PTP_HOST_TAG_A:
      dword(GetHostTagA());
      break;
    case PTP_HOST_TAG_B:
      dword(GetHostTagB());
      break;
    case PTP_DEST_NUMBER:
      value.form = tForm::Text;
      GetDestNumber(value.text);
      break;
    case PTP_CALLER_NUMBER:
      value.form = tForm::Text;
      GetCallerNumber(value.text);
      break;
    case PTP_CURRENT_COST:
      real(GetCurrentCost().ToDouble());
      break;
    case PTP_STATUS:
      dword(GetStatus());
      break;
    case PTP_ZAK_DUR:
      dword(GetZakDur());
      break;
    case PTP_EXEC_TIME:
      real(GetExecTime());
      break;
    case PTP_SIDE_VALUE:
      sideValue([&](char side) { return GetSideValue(side); });
      break;
    case PTP_SIDE_VALUE2:
      sideValue([&](char side) { return GetSideValue2(side); });
      break;
    default:
      return false;
  }

  if (value.form == tForm::Text) {
    const auto length = static_cast<std::int32_t>(value.text.size());
    // Strictly less, since the closing zero needs a byte too. The sides text "AB" has length 2 and
    // fits a capacity of 3; with a capacity of 2 nothing is written. The reported length is 2 in
    // both cases, so a caller adds one when it makes room.
    const bool fits = length < capacity;
    // The text and its terminating zero, only into a given area.
    if (fits && offset > 0) block->SetZText(static_cast<std::size_t>(offset), value.text.size(), value.text);
    block->SetInt32(kPropertyCapacity, length);
    hostlink::StoreStatus(status, fits ? PTS_OK : PTS_BLOCK_TOO_SMALL);
    return fits;
  }
  const std::int32_t size = value.form == tForm::Double ? 8 : 4;
  // Numbers have no closing zero, so an exact fit is enough: a double needs 8 and a dword 4, and a
  // larger capacity is accepted.
  const bool fits = capacity >= size;
  if (fits && offset > 0) {
    if (value.form == tForm::Double) {
      block->SetDouble(static_cast<std::size_t>(offset), value.real);
    } else {
      block->SetInt32(static_cast<std::size_t>(offset), value.dword);
    }
  }
  block->SetInt32(kPropertyCapacity, size);
  hostlink::StoreStatus(status, fits ? PTS_OK : PTS_BLOCK_TOO_SMALL);
  return fits;
}

bool tRMTBlank::SetProperty(tBlock *block, std::int32_t *status) {
  if (!hostlink::CheckBlockSize(block != nullptr ? block->Data() : nullptr, kPropertyBlockSize, status)) return false;
  const std::int32_t id = block->GetInt32(kPropertyId);
  const std::int32_t offset = block->GetInt32(kPropertyOffset);
  // Writing needs a value to read, so an offset of 0, which GetProperty accepts as a question for
  // the size, is an error here.
  if (offset <= 0) {
    hostlink::StoreStatus(status, PTS_ERROR);
    return false;
  }
  const auto at = static_cast<std::size_t>(offset);
  // The result is not used: the call is there for its check that the offset lies in the block,
  // before any setter runs.
  block->Bytes(at, 1);
  hostlink::StoreStatus(status, PTS_BAD_PROPERTY);
  switch (id) {
    case PTP_TALK_DURATION:
      SetTalkDuration(block->GetInt32(at));
      break;
    case PTP_HOST_TAG_A:
      SetHostTagA(block->GetInt32(at));
      break;
    case PTP_HOST_TAG_B:
      SetHostTagB(block->GetInt32(at));
      break;
    case PTP_SESSION:
      SetSessionHandle(block->GetUInt32(at));
      break;
    case PTP_SIDE_VALUE: {
      // The layout is the one GetProperty answers with, the dword and then the side byte, so a
      // side value can be written back in the form it was read.
      const std::int32_t v = block->GetInt32(at);
      SetSideValue(static_cast<char>(block->GetByte(at + kSideValueSide)), v);
      break;
    }
    default:
      return false;
  }
  hostlink::StoreStatus(status, PTS_OK);
  return true;
}

void tRMTBlank::GetDefaultTemplate(std::string &text) {
  text =
      "  Заказ № {\\Norder   }  от {\\OrderTime,\"DD.MM.YYYY HH:NN\"}\r\n"
      "\r\n"
      "  История: \r\n"
      "          {\\History                                      }"_cp;
}

// ExpandMacro: blank/macros.cpp, with the macros of the derived blanks.

// --- Window, timer and call events

void tRMTBlank::UpdateWindow() {
  if (IsShown()) window_->RefreshAll();
}

void tRMTBlank::AfterCreate(bool) {}
void tRMTBlank::Tick() {}

void tRMTBlank::RefreshWindow() {
  if (!IsShown()) return;
  // Refreshes just the source glyph and the enabled state, whereas UpdateWindow has the window
  // refresh everything.
  window_->ShowSourceGlyph();
  window_->UpdateEnabledState();
}

// Attaching, detaching or changing a call first commits what the operator has typed, so code that
// runs after it works with the values seen in the window.
void tRMTBlank::CallAttached(tRMTCall *) { CommitWindowEdits(); }
void tRMTBlank::CallDetached(tRMTCall *) { CommitWindowEdits(); }
void tRMTBlank::CallChanged(tRMTCall *, std::int32_t) { CommitWindowEdits(); }
void tRMTBlank::CallTariffData(tRMTCall *) {}
void tRMTBlank::CallStateChanged(tRMTCall *) {}
std::int32_t tRMTBlank::CallCheck(tRMTCall *call) { return call != nullptr ? call->GetState() : 0; }

bool tRMTBlank::CallQuery(tRMTCall *) {
  CommitWindowEdits();
  return true;
}

bool tRMTBlank::ConnectionQuery() {
  CommitWindowEdits();
  return true;
}

void tRMTBlank::ConnectionEvent() {}

bool tRMTBlank::CheckTalkTimeLeft() {
  const std::int32_t threshold = hostlink::GetHostSetting(kSettingTalkWarning, 30);
  const std::int32_t maximum = GetMaxTalkDuration();
  // With a maximum of 300 and the default threshold of 30 the warning starts at 271, as 270 is not
  // yet greater than 270. A negative maximum gives no warning at all.
  const bool warn = maximum >= 0 && GetTalkDuration() > maximum - threshold;
  // The connection is told in both cases, so a warning is taken back when the maximum grows during
  // the talk.
  if (auto *connection = GetConnection()) connection->SendTalkWarning(warn);
  return true;
}

void tRMTBlank::TalkStarted() {}
void tRMTBlank::TalkStopped() {}

bool tRMTBlank::TalkQuery() {
  CommitWindowEdits();
  return true;
}

void tRMTBlank::TalkFinished() {}
void tRMTBlank::TalkEvent(std::uint8_t) {}
void tRMTBlank::TalkTimes(std::int32_t, std::uint8_t) {}
void tRMTBlank::HostNotify(std::int32_t) {}
void tRMTBlank::CallInfoChanged(tRMTCall *) {}
void tRMTBlank::SetValueArray(std::int32_t, std::span<const std::int32_t>, std::uint8_t) {}
bool tRMTBlank::CallAcceptable(tRMTCall *) { return true; }

// --- Display, window binding and printing

void tRMTBlank::ShowHostMessage(std::string_view text) {
  if (text.empty()) return;
  const std::size_t sent = std::min<std::size_t>(text.size(), PTH_BLANK_MESSAGE_MAX);
  // The length counts the closing zero as long as the text fits: 5 characters give 6, and exactly
  // PTH_BLANK_MESSAGE_MAX characters give one more than that. A longer text is cut, and the
  // maximum itself is sent as its length.
  const auto lengthField =
      static_cast<std::int32_t>(text.size() > PTH_BLANK_MESSAGE_MAX ? PTH_BLANK_MESSAGE_MAX : text.size() + 1);
  AskHost(
      HostHandle(), PTH_BLANK_SHOW_MESSAGE, PTH_BLANK_MESSAGE_BLOCK_SIZE,
      [&](tBlock &b) {
        b.SetInt32(PTH_VALUE_OFFSET, lengthField);
        b.SetZText(PTH_BLANK_MESSAGE_TEXT_OFFSET, sent, text.substr(0, sent));
      },
      hostlink::NoInput);
}

void tRMTBlank::ShowWindow(std::int32_t kind) {
  auto *window = WindowLinkOf(pp::hostlink::HostLink().window.get());
  if (window == nullptr) return;
  // A visible window is hidden before it changes blanks, so the switch from one order to the other
  // does not happen on screen.
  if (window->IsVisible()) window->Hide();
  window->SetBlank(this);
  // Asked again and not assumed: the focus moves only when the window now holds this blank and is
  // visible.
  if (IsShown()) window->FocusField(kind);
}

void tRMTBlank::HideWindow() {
  // The window lets go of the blank while window_ still leads to it; the next step clears the
  // pointer, also when the blank was not on show.
  if (IsShown()) window_->SetBlank(nullptr);
  SetWindow(nullptr);
}

void tRMTBlank::CommitWindowEdits() {
  if (IsShown()) window_->CommitEdits();
}

bool tRMTBlank::Print(std::uint32_t code, std::int32_t templateId) {
  auto *session = GetSession();
  // The session is fetched once, so the bracket is opened and closed on the same object. The
  // host's answer is kept until the bracket is closed, because a refused print must close it too;
  // a blank with no session prints without one.
  if (session != nullptr) session->BeginBracket();
  const bool printed = AskHost(
      HostHandle(), code, PTH_PRINT_BLOCK_SIZE,
      [&](tBlock &b) {
        b.SetUInt32(PTH_VALUE_OFFSET, RegistryKey());
        b.SetInt32(PTH_PRINT_TEMPLATE_OFFSET, templateId);
      },
      hostlink::NoInput);
  if (session != nullptr) session->EndBracket();
  return printed;
}

// The default document number follows from the payment type: type 4 gives 4 * 100 + 1000 = 1400.
// The host's answer is dropped here, while PrintDocument returns it, and the call-office blank
// lets it decide whether a closing goes on.
void tRMTBlank::PrintBlank() { Print(PTH_PRINT_DEFAULT, BlankClass().GetPaymentType() * 100 + 1000); }

bool tRMTBlank::PrintDocument(std::int32_t templateId) { return Print(PTH_PRINT_TEMPLATE, templateId); }

// --- Operations and their checks

bool tRMTBlank::CanAttachSide(char side) {
  if (side != 'A' && side != 'B') return false;
  // A side is free when no call proxy is found for it; letters other than A and B were refused
  // above without asking the host.
  return GetSideCall(side) == nullptr;
}

bool tRMTBlank::CanArchive() { return true; }
bool tRMTBlank::CanAnnul() { return true; }
bool tRMTBlank::CanPostpone() { return true; }
bool tRMTBlank::CanExecute() { return true; }
bool tRMTBlank::CanDuplicate() { return GetConnection() == nullptr; }

bool tRMTBlank::Close(std::uint32_t code) {
  // Operator and time are set before the host is told, so a text saved while it handles the notice
  // already carries them. They stay set when the host declines, and a repeated notice replaces
  // them with newer values. The status is not changed here.
  lastOperator_ = GetCurrentOperator();
  closeTime_ = os::Now();
  return hostlink::TellHost(HostHandle(), code);
}

bool tRMTBlank::Archive(std::int32_t) { return Close(PTH_BLANK_ARCHIVE); }
bool tRMTBlank::Annul(std::int32_t) { return Close(PTH_BLANK_ANNUL); }

bool tRMTBlank::Postpone() {
  // Records the operator but no closing time, since a postponed order is not closed.
  lastOperator_ = GetCurrentOperator();
  return hostlink::TellHost(HostHandle(), PTH_BLANK_POSTPONE);
}

bool tRMTBlank::Execute() { return hostlink::TellHost(HostHandle(), PTH_BLANK_EXECUTE); }

tRMTBlank *tRMTBlank::Duplicate(std::int32_t) {
  // The host makes the copy and answers with its handle, under which the registry must then hold
  // the new blank. The registry entry keeps ownership, so the caller must not delete the result;
  // null means the host refused or no such blank was found.
  pt_handle handle = 0;
  if (!AskHost(HostHandle(), PTH_BLANK_DUPLICATE, PTH_VALUE_BLOCK_SIZE, hostlink::NoInput,
               [&](tBlock &b) { handle = b.GetUInt32(PTH_VALUE_OFFSET); }))
    return nullptr;
  auto *registry = Registry();
  const auto *entry = registry != nullptr ? registry->FindEntry(handle, hostlink::tObjectKind::Blank) : nullptr;
  // The cast relies on the lookup above, which asked for entries of the Blank kind.
  return entry != nullptr ? static_cast<tRMTBlank *>(entry->object.get()) : nullptr;
}

bool tRMTBlank::CanDialSide(char) { return true; }
bool tRMTBlank::HasSideCall(char side) { return GetSideCall(side) != nullptr; }
bool tRMTBlank::CanConnect() { return true; }

hostlink::tNumberFormsResult tRMTBlank::ResolveNumber(std::string_view number) {
  // The base blank applies no numbering rules, so the three forms are all the number as given:
  // "123" comes back as "123" three times.
  return {std::string(number), std::string(number), std::string(number)};
}

std::optional<std::int32_t> tRMTBlank::GetNumberInfo(std::string_view) { return 0; }

void tRMTBlank::ShowLastError() {
  if (!lastError_.empty()) ShowHostMessage(lastError_);
}

void tRMTBlank::AttachCall(tRMTCall *call) {
  if (call == nullptr) return;
  const std::int32_t channel = call->GetChannel();
  const std::string caller = call->GetCallerNumber();
  const std::string info = call->GetInfoText();
  history_.Add(info.empty() ? rtl::Format("Присоединен вызов [Канал=%d,АОН=%s]"_cp, {channel, caller})
                            : rtl::Format("Присоединен вызов [Канал=%d,АОН=%s,Инф.=%s]"_cp, {channel, caller, info}),
               os::Now());
  // Called after the history entry is added, so whatever a derived blank notes about the call
  // follows that entry.
  CallAttached(call);
}

void tRMTBlank::DetachCall(tRMTCall *call) {
  if (call == nullptr) return;
  // The channel and number are read into locals before the blank reacts to the detachment, so the
  // history entry describes the call as it was.
  const std::int32_t channel = call->GetChannel();
  const std::string caller = call->GetCallerNumber();
  history_.Add(rtl::Format("Отсоединен вызов [Канал=%d,АОН=%s]"_cp, {channel, caller}), os::Now());
  CallDetached(call);
}

// --- The base class object

bool tRMTBlankClass::WriteTemplateIds(std::span<std::int32_t> ids, std::int32_t &count, std::int32_t first,
                                      std::int32_t total) {
  // Writes as many ids as fit but reports the full number. With first 1400, total 5 and room for
  // 3, it writes 1400 to 1402, sets count to 5 and answers false; an empty span writes nothing and
  // still reports 5, so a caller can ask for the count first.
  const auto written = std::min<std::size_t>(ids.size(), static_cast<std::size_t>(total));
  for (std::size_t i = 0; i < written; ++i) ids[i] = first + static_cast<std::int32_t>(i);
  count = total;
  return ids.data() != nullptr && written == static_cast<std::size_t>(total);
}

bool tRMTBlankClass::GetTemplateIds(std::span<std::int32_t> ids, std::int32_t &count) const {
  // One document unless a derived class overrides this, with the same number PrintBlank uses.
  return WriteTemplateIds(ids, count, GetPaymentType() * 100 + 1000, 1);
}

void tRMTBlankClass::GetMacroHelp(std::int32_t, std::string &text) const {
  // Assigns and does not append, so a derived class has to call this before it adds its own lines,
  // or they would be lost.
  text =
      "%NORDER      Номер заказа\r\n"
      "%PAYMTYPE    Тип бланка\r\n"
      "%NOW         Текущие дата и время\r\n"
      "%ORDERTIME   Время создания бланка\r\n"
      "%PROCTIME    Заказанное время разговора\r\n"
      "%CLOSETIME   Время закрытия бланка\r\n"
      "%STATUS      Статус заказа\r\n"
      "%CUROPER     ID оператора, работающего с бланком\r\n"
      "%FIRSTOPER   ID оператора, создавшего бланк\r\n"
      "%LASTOPER    ID последнего оператора, работавшего с бланком\r\n"
      "%HISTORY     История исполнения заказа"_cp;
}

void tRMTBlankClass::GetStoredTextSummary(std::string_view, std::string &) const {
  // A class that can be asked for a summary has to override this; the exception makes a forgotten
  // override show at once instead of passing as an empty summary.
  throw tAbstractError("the blank class gives no summary of a stored text");
}

}  // namespace pp::blank
