#include "plugin/create_blank.h"

#include "blank/rmt_blank.h"
#include "plugin/descriptor.h"

namespace pp::plugin {

blank::tRMTBlank *CreateBlank(hostlink::tObjectManager &registry, pt_handle hostHandle, pt_handle session,
                              std::int32_t identityHigh, std::int32_t identityLow, const char *storedText,
                              std::int32_t length) {
  const auto *blankClass = Descriptor().blankClass;
  if (blankClass == nullptr) return nullptr;
  auto blank = blankClass->Create(hostHandle, session, identityHigh, identityLow);
  // A blank without any tarification identity is not one the host may open.
  if (blank == nullptr || (identityLow == -1 && identityHigh == -1)) return nullptr;
  if (!blank->SetStoredText(storedText, length, nullptr)) return nullptr;
  auto *created = blank.get();
  const pt_handle handle = registry.RegisterBlank(std::move(blank));
  try {
    created->AfterCreate(storedText != nullptr);
    created->SetIdentity(-1, -1);
  } catch (...) {
    // The host never learns the handle of a blank that failed here, so it must not stay registered.
    registry.FreeObject(handle);
    throw;
  }
  return created;
}

}  // namespace pp::plugin
