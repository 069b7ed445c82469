// Dial addresses: the numbers the operator may dial for a side of a blank, with the texts the host
// shows for them. tDialAddressEntry is the 401-byte entry and tRMTDialAddressList the list of at most
// ten entries in a 4,415-byte record; both cross the interface byte for byte, so they keep their bytes
// and read the fields through the block reader. Used by the call proxy, the blank and its window.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "hostlink/param_block.h"
#include "pt_pp/plugin_api.h"

namespace pp::hostlink {

class tDialAddressEntry {
 public:
  static constexpr std::size_t kSize = PT_DIAL_ENTRY_SIZE;

  // The empty entry: channel -1, the two values -2, every other byte zero.
  tDialAddressEntry();

  std::int32_t Channel() const;
  void SetChannel(std::int32_t channel);
  std::int32_t Value1() const;
  void SetValue1(std::int32_t value);
  std::int32_t Value2() const;
  void SetValue2(std::int32_t value);
  // The texts are short strings; a longer text is cut to the field.
  std::string Number() const;  // at most 32 characters
  void SetNumber(std::string_view text);
  bool Special() const;  // a special service number rather than a phone
  void SetSpecial(bool special);
  std::string DisplayText() const;  // at most 100
  void SetDisplayText(std::string_view text);
  std::string Place() const;  // at most 50
  void SetPlace(std::string_view text);
  std::string ShortText() const;  // at most 50
  void SetShortText(std::string_view text);
  std::string Name() const;  // at most 50
  void SetName(std::string_view text);

  std::span<const std::uint8_t, kSize> Bytes() const { return bytes_; }
  std::span<std::uint8_t, kSize> Bytes() { return bytes_; }

  friend bool operator==(const tDialAddressEntry &, const tDialAddressEntry &) = default;

 private:
  tBlock View() const;

  // Mutable only so that a const entry can be read through the block reader.
  mutable std::array<std::uint8_t, kSize> bytes_;
};

class tRMTDialAddressList {
 public:
  static constexpr std::size_t kSize = PT_DIAL_LIST_SIZE;
  static constexpr std::int32_t kMaxEntries = PT_DIAL_LIST_MAX;

  // Count 0, every slot zero.
  tRMTDialAddressList();

  // Count 0; the slots keep their bytes.
  void Clear() { count_ = 0; }
  std::int32_t Count() const { return count_; }
  // The entry in slot `index` when 0 <= index < Count(), else null. The entry stays in the list.
  tDialAddressEntry *GetEntry(std::int32_t index);
  const tDialAddressEntry *GetEntry(std::int32_t index) const;
  // Copies the entry into the next slot; a full list drops it without notice.
  void AddEntry(const tDialAddressEntry &entry);

  // The 4,415-byte record (count, then the eleven slots) written at `offset` of a block.
  void WriteTo(tBlock &block, std::size_t offset) const;

 private:
  std::int32_t count_ = 0;
  std::array<tDialAddressEntry, PT_DIAL_LIST_SLOTS> slots_;
};

}  // namespace pp::hostlink
