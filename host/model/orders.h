// The orders the host keeps: each time the host takes a blank's stored text (when the blank asks to be
// saved, when it is closed, or when the program wants it), the order's row gets the text, and what the
// customer handed over since the previous text is journalled as a deposit in the same change. Printed
// documents are kept with their order; the closing documents also give the amount due and the change.
#pragma once

#include <cstdint>
#include <string>

#include "host/model/host_model.h"

namespace pp::host {

// Asks the plug-in for the stored text of the host's blank (blank message 0x30001 to the blank's
// plug-in handle) and writes its order; a blank without an order number is given the next one. False
// when the blank is unknown, has no plug-in handle, there is no plug-in, or the plug-in declines.
bool TakeStoredText(tHostModel &model, pt_handle hostBlank);

// Whether the order of the host's blank has its closing document (1403 or 1404) already. The host
// prints an order's closing document once: a host stopped between that document and the order's save
// is asked for it again when the order is closed again, and the customer has it already.
bool HasClosingDocument(const tHostStore &store, pt_handle hostBlank);

// After a print of the host's blank: keeps the printed text with its order; for a closing document
// asks the plug-in's blank for the amount due (ALLSUMM) and the change (PP_PAYDIFF), keeps them on
// the order and journals the change handed back as a refund.
void KeepPrint(tHostModel &model, pt_handle hostBlank, pt_handle plugInBlank, std::int32_t templateId,
               std::string text);

}  // namespace pp::host
