// tBlankClass: the C++ form of the platform's class reference of a blank class. The descriptor holds one
// object of it, so class-level operations (payment type, short name ...) run without an instance and the
// plug-in creates blanks without naming their concrete class. The registration unit is the only place
// that names the concrete class.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "pt_pp/plugin_api.h"

namespace pp::blank {

class tRMTBlank;

// Class-level facts and operations of a blank class. The base answers are those of the base class
// object (blank/rmt_blank.h); a payment type's class object derives from it.
class tBlankClass {
 public:
  virtual ~tBlankClass() = default;
  virtual std::int32_t GetPaymentType() const = 0;
  // Zero-terminated code page 1251 text, valid while the library is loaded.
  virtual const char *GetShortName() const = 0;
  // The print template ids of the class: writes as many as `ids` holds, in order, sets `count` to the
  // number the class has, and answers true only when all of them were written.
  virtual bool GetTemplateIds(std::span<std::int32_t> ids, std::int32_t &count) const = 0;
  // The help text listing the class's macros; the template id is not used.
  virtual void GetMacroHelp(std::int32_t templateId, std::string &text) const = 0;
  // A one-line summary of a stored blank text, made without a registered blank.
  virtual void GetStoredTextSummary(std::string_view storedText, std::string &text) const = 0;
  virtual std::int32_t GetTypeValue() const = 0;
  // A new blank of the class: the host's handle of the blank (0 for a blank that only shows a stored
  // text), its session and the two halves of its tarification context (both -1: unknown).
  virtual std::unique_ptr<blank::tRMTBlank> Create(pt_handle hostHandle, pt_handle session, std::int32_t identityHigh,
                                                   std::int32_t identityLow) const = 0;
};

}  // namespace pp::blank
