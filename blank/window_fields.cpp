#include "blank/custom_mtf5.h"

namespace pp::blank {

void tCustomMTF5::StoreWindowFields(const tWindowFields &fields) {
  if (fields.categType) categType_ = *fields.categType;
  destPlace_ = fields.destPlace;
  destCode_ = fields.destCode;
  destPhones_ = fields.destPhones;
  destName_ = fields.destName;
  destAddress_ = fields.destAddress;
  cnctToPhones_ = fields.cnctToPhones;
  cnctToName_ = fields.cnctToName;
  // The base class's own stores: a derived blank's setters check money and tariffs.
  if (fields.zakDur) tRMTBlank::SetZakDur(*fields.zakDur);
  tRMTBlank::SetProcTime(fields.procTime);
  keptInfoText_ = fields.infoText;
  servNotes_ = fields.servNotes;
  services_ = fields.services;
  message_ = fields.message;
}

}  // namespace pp::blank
