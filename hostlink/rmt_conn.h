// tRMTConn: the plug-in's proxy of a connection of the host (two calls being connected). Each
// operation is one host request on the connection's handle. Created by the registry
// (GetConnectionProxy); used by the blanks.
#pragma once

#include <cstdint>

#include "hostlink/internal_class.h"

namespace pp::hostlink {

class tRMTConn : public tInternalClass {
 public:
  using tInternalClass::tInternalClass;

  // The connection's state; callers compare it with 1. Default -1.
  std::int32_t GetState() const;
  // The talk-time warning, on or off.
  void SendTalkWarning(bool on);
  // Breaks the connection; the host's answer.
  bool Break();
};

}  // namespace pp::hostlink
