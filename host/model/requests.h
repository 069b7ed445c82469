// The model's answers by code group; each reads the block, answers from the store and returns whether
// the host answered. Internal to host/; tHostModel calls them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "host/store/host_store.h"
#include "host/model/tariff_engine.h"
#include "host/model/wire.h"

namespace pp::host {

// Host codes 3, 4, 5, 12 and 0x50002.
bool AnswerStationRequest(tHostStore &store, std::uint32_t code, tWire *block);
// Session 0x1xxxx, call 0x2xxxx and connection 0x4xxxx requests.
bool AnswerObjectRequest(tHostStore &store, pt_handle handle, std::uint32_t code, tWire *block);
// Blank requests 0x3xxxx and the print requests 8 and 11, on the blank's host handle.
bool AnswerBlankRequest(tHostStore &store, pt_handle handle, std::uint32_t code, tWire *block);
// After a print request (8, 11) was recorded: fills the template for the plug-in's blank (module
// message 3 per field), keeps the text with the host's blank and answers it; an empty text without a
// template.
std::string PrintForBlank(tHostStore &store, tProcessMessage plugIn, pt_handle hostBlank, pt_handle plugInBlank,
                   std::int32_t templateId);
// The money value of a macro of the plug-in's blank (module message 3); none when it answers none.
std::optional<rtl::Currency> AskMoney(tProcessMessage plugIn, pt_handle plugInBlank, std::string_view macro,
                                      std::int32_t number);
// The request records carried by 0x50001, directory and tarification records. A kind in `failures`
// is answered with its status word and result code instead; a failure with a status word is noted as
// the last tarification error of the blank with the record's context.
bool AnswerTransport(tHostStore &store, tTariffEngine &tariffs, const std::map<std::int32_t, tTarStatus> &failures,
                     tWire &block);
// The directory records: the result code; none when the kind is not a directory's.
std::optional<std::int32_t> AnswerDirectoryRequest(const tHostStore &store, tWire &record);
// The tarification records: the status word and result code; none when the kind is not one of them.
std::optional<tTarStatus> AnswerTariffRequest(tTariffEngine &engine, tWire &record);

}  // namespace pp::host
