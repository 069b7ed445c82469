/*
 * Keeps dial entries as the raw bytes that cross the interface, with no second copy of a field in
 * memory. Each getter and setter of an entry opens a view on those bytes and goes to the field at
 * its fixed offset. The list stores entries by value in fixed slots and writes its count and all
 * slots into a block.
 */
#include "hostlink/dial_address.h"

#include <algorithm>

namespace pp::hostlink {
namespace {

// Character limits of the short strings. The getter and setter of a field share one limit, so both
// see the same field width.
constexpr std::size_t kNumberMax = 32;
constexpr std::size_t kDisplayMax = 100;
constexpr std::size_t kTextMax = 50;

}  // namespace

// The array is zeroed before the three numbers are set, since comparing entries covers every byte,
// including those no text fills.
tDialAddressEntry::tDialAddressEntry() : bytes_{} {
  auto view = View();
  view.SetInt32(PT_DIAL_CHANNEL, -1);
  view.SetInt32(PT_DIAL_VALUE1, -2);
  view.SetInt32(PT_DIAL_VALUE2, -2);
}

// The view is made anew on each call, so a copied entry holds no reference to the array of its
// source.
tBlock tDialAddressEntry::View() const { return tBlock::OfRecord(bytes_); }

std::int32_t tDialAddressEntry::Channel() const { return View().GetInt32(PT_DIAL_CHANNEL); }
void tDialAddressEntry::SetChannel(std::int32_t channel) { View().SetInt32(PT_DIAL_CHANNEL, channel); }
std::int32_t tDialAddressEntry::Value1() const { return View().GetInt32(PT_DIAL_VALUE1); }
void tDialAddressEntry::SetValue1(std::int32_t value) { View().SetInt32(PT_DIAL_VALUE1, value); }
std::int32_t tDialAddressEntry::Value2() const { return View().GetInt32(PT_DIAL_VALUE2); }
void tDialAddressEntry::SetValue2(std::int32_t value) { View().SetInt32(PT_DIAL_VALUE2, value); }
std::string tDialAddressEntry::Number() const { return View().GetShortString(PT_DIAL_NUMBER, kNumberMax); }
void tDialAddressEntry::SetNumber(std::string_view text) { View().SetShortString(PT_DIAL_NUMBER, kNumberMax, text); }
bool tDialAddressEntry::Special() const { return View().GetByte(PT_DIAL_SPECIAL) != 0; }
void tDialAddressEntry::SetSpecial(bool special) { View().SetByte(PT_DIAL_SPECIAL, special ? 1 : 0); }
std::string tDialAddressEntry::DisplayText() const { return View().GetShortString(PT_DIAL_DISPLAY, kDisplayMax); }
void tDialAddressEntry::SetDisplayText(std::string_view text) {
  View().SetShortString(PT_DIAL_DISPLAY, kDisplayMax, text);
}
std::string tDialAddressEntry::Place() const { return View().GetShortString(PT_DIAL_PLACE, kTextMax); }
void tDialAddressEntry::SetPlace(std::string_view text) { View().SetShortString(PT_DIAL_PLACE, kTextMax, text); }
std::string tDialAddressEntry::ShortText() const { return View().GetShortString(PT_DIAL_SHORT_TEXT, kTextMax); }
void tDialAddressEntry::SetShortText(std::string_view text) {
  View().SetShortString(PT_DIAL_SHORT_TEXT, kTextMax, text);
}
std::string tDialAddressEntry::Name() const { return View().GetShortString(PT_DIAL_NAME, kTextMax); }
void tDialAddressEntry::SetName(std::string_view text) { View().SetShortString(PT_DIAL_NAME, kTextMax, text); }

tRMTDialAddressList::tRMTDialAddressList() {
  // Each slot was constructed with -1 and -2 in its numbers. This wipes them, so an unused slot
  // differs from a default entry.
  for (auto &slot : slots_) std::ranges::fill(slot.Bytes(), std::uint8_t{0});
}

tDialAddressEntry *tRMTDialAddressList::GetEntry(std::int32_t index) {
  return index >= 0 && index < count_ ? &slots_[static_cast<std::size_t>(index)] : nullptr;
}

const tDialAddressEntry *tRMTDialAddressList::GetEntry(std::int32_t index) const {
  return index >= 0 && index < count_ ? &slots_[static_cast<std::size_t>(index)] : nullptr;
}

void tRMTDialAddressList::AddEntry(const tDialAddressEntry &entry) {
  // The limit is ten while there are eleven slots, so the last slot is never filled here.
  if (count_ >= kMaxEntries) return;
  slots_[static_cast<std::size_t>(count_++)] = entry;
}

void tRMTDialAddressList::WriteTo(tBlock &block, std::size_t offset) const {
  block.SetInt32(offset, count_);
  // All slots are written whatever the count, because the record has a fixed size. Slot k starts
  // at 4 + k * 401: slot 1 at 405, and slot 10 at 4014, which ends at 4415.
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    const auto bytes = slots_[k].Bytes();
    block.CopyIn(offset + 4 + k * tDialAddressEntry::kSize,
                 std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
  }
}

}  // namespace pp::hostlink
