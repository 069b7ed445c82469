#include "blank/tar_session.h"

#include "blank/custom_mtf5.h"
#include "hostlink/host_services.h"

namespace pp::blank {

tBlankTarSession::tBlankTarSession(tCustomMTF5 &blank) : blank_(blank) {
  // The record states its own size, as every record the host fills.
  account_[0] = static_cast<std::uint8_t>(kAccountRecordSize);
}

std::int32_t tBlankTarSession::GetKind() { return blank_.GetTarKind(); }

std::int32_t tBlankTarSession::GetZone() { return zone_ != -1 ? zone_ : blank_.GetDefaultZone(); }

std::string tBlankTarSession::GetCallingNumber() {
  if (!callingNumber_.empty()) return callingNumber_;
  std::string own;
  blank_.GetOwnNumber(own);
  return own;
}

std::string tBlankTarSession::GetLastErrorText() {
  return hostlink::GetHostErrorText(GetKind(), blank_.GetTarErrorCode());
}

}  // namespace pp::blank
