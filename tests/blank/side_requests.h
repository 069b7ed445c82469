// What the host model saw of a blank's calls and tarification. SideRequests: the sides' tarification
// in the order the plug-in asked, each opening (30), start (40), update (50) and close (60) of a side
// and each transfer (73) as one short line ("open B", "update A 61", "close B 120", "transfer
// -49,00"), so a story can compare the whole course of a talk with one list. LastSentRecord and
// SentValues: the last record of a kind, the values sent with a call command.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/model/host_model.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/float_pattern.h"
#include "platform/rtl/little_endian.h"
#include "pt_pp/plugin_api.h"
#include "pt_pp/tar_records.h"

namespace pp::test {

// `from`: the lines of the requests from that index of the record on (the sides are known from all).
inline std::vector<std::string> SideRequests(const host::tHostModel &host, std::size_t from = 0) {
  std::vector<std::string> lines;
  std::map<std::int32_t, char> sides;  // service id -> side letter
  const auto i32 = [](const std::vector<std::uint8_t> &r, std::size_t at) {
    return static_cast<std::int32_t>(rtl::LoadLE32(r.data() + at));
  };
  for (std::size_t index = 0; index < host.Requests().size(); ++index) {
    const auto &request = host.Requests()[index];
    const auto sent = request.SentRecord();
    if (sent.size() < PT_REQ_HEADER_SIZE) continue;
    const std::int32_t kind = i32(sent, PT_REQ_KIND);
    const auto side = [&](std::size_t at) { return std::string(1, sides[i32(sent, at)]); };
    switch (kind) {
      case PT_TAR_SIDE_OPEN: {
        if (!request.answer) break;
        const std::vector<std::uint8_t> answered(request.answered.begin() + PTH_TRANSPORT_RECORD_OFFSET,
                                                 request.answered.end());
        const char letter = i32(sent, PT_TAR_SIDE_OPEN_SIDE_KIND) == PT_TAR_SIDE_A ? 'A' : 'B';
        sides[i32(answered, PT_TAR_SIDE_OPEN_SERVICE_ID)] = letter;
        if (index >= from) lines.push_back(std::string("open ") + letter);
        break;
      }
      case PT_TAR_SIDE_START:
        if (index < from) break;
        lines.push_back("start " + side(PT_TAR_SIDE_START_SERVICE_ID));
        break;
      case PT_TAR_SIDE_UPDATE:
        if (index < from) break;
        lines.push_back("update " + side(PT_TAR_SIDE_UPDATE_SERVICE_ID) + " " +
                        std::to_string(i32(sent, PT_TAR_SIDE_UPDATE_DURATION)) +
                        (sent[PT_TAR_SIDE_UPDATE_FINAL] != 0 ? " final" : ""));
        break;
      case PT_TAR_SIDE_CLOSE:
        if (index < from) break;
        lines.push_back("close " + side(PT_TAR_SIDE_CLOSE_SERVICE_ID) + " " +
                        std::to_string(i32(sent, PT_TAR_SIDE_CLOSE_DURATION)));
        break;
      case PT_TAR_TRANSFER:
        if (index < from) break;
        lines.push_back("transfer " +
                        rtl::FormatCurr("0.00", rtl::Currency::FromRaw(static_cast<std::int64_t>(
                                                    rtl::LoadLE64(sent.data() + PT_TAR_TRANSFER_AMOUNT)))));
        break;
      default:
        break;
    }
  }
  return lines;
}

// The last request record of `kind` the plug-in sent over the transport, as sent; empty without one.
inline std::vector<std::uint8_t> LastSentRecord(const host::tHostModel &host, std::int32_t kind) {
  for (auto r = host.Requests().rbegin(); r != host.Requests().rend(); ++r) {
    auto record = r->SentRecord();
    if (record.size() >= PT_REQ_HEADER_SIZE &&
        static_cast<std::int32_t>(rtl::LoadLE32(record.data() + PT_REQ_KIND)) == kind)
      return record;
  }
  return {};
}

// The values the plug-in sent with `code` on `handle`, in order (the dword at 9 of each block).
inline std::vector<std::int32_t> SentValues(const host::tHostModel &host, std::uint32_t code, pt_handle handle) {
  std::vector<std::int32_t> values;
  for (const auto &request : host.RequestsWithCode(code))
    if (request.handle == handle && request.sent.size() >= PTM_VALUE_BLOCK_SIZE)
      values.push_back(static_cast<std::int32_t>(rtl::LoadLE32(request.sent.data() + PTM_VALUE_OFFSET)));
  return values;
}

}  // namespace pp::test
