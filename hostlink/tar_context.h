// TarContext: the 64-bit tarification context a blank sends with every request record, as its two
// 32-bit halves (the low half goes first on the wire). The low 4 bits of the high half carry the
// tarification kind. Used by the transport, the directory lookups, the blanks and the tarification.
#pragma once

#include <cstdint>

namespace pp::hostlink {

struct tTarContext {
  std::int32_t low = -1;
  std::int32_t high = -1;

  // Both halves -1: no tarification.
  bool IsNone() const { return low == -1 && high == -1; }
  // The kind in the low 4 bits of the high half; 15 there reads as -1.
  std::int32_t GetTarKind() const { return (high & 0xF) == 0xF ? -1 : high & 0xF; }

  // A context with an unknown low half and only `kind` (its low 4 bits) in the high half.
  static tTarContext ForKind(std::int32_t kind) { return {-1, kind & 0xF}; }

  friend bool operator==(const tTarContext &, const tTarContext &) = default;
};

}  // namespace pp::hostlink
