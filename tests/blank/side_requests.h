// The sides' tarification as the host model saw it, in the order the plug-in asked: each opening (30),
// start (40), update (50) and close (60) of a side, and each transfer (73), as one short line ("open
// B", "update A 61", "close B 120", "transfer -49,00"), so a story can compare the whole course of a
// talk with one list.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/host_model.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/float_pattern.h"
#include "platform/rtl/little_endian.h"
#include "pt_pp/plugin_api.h"
#include "pt_pp/tar_records.h"

namespace pp::test {

inline std::vector<std::string> SideRequests(const host::tHostModel &host) {
  std::vector<std::string> lines;
  std::map<std::int32_t, char> sides;  // service id -> side letter
  const auto i32 = [](const std::vector<std::uint8_t> &r, std::size_t at) {
    return static_cast<std::int32_t>(rtl::LoadLE32(r.data() + at));
  };
  for (const auto &request : host.Requests()) {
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
        lines.push_back(std::string("open ") + letter);
        break;
      }
      case PT_TAR_SIDE_START:
        lines.push_back("start " + side(PT_TAR_SIDE_START_SERVICE_ID));
        break;
      case PT_TAR_SIDE_UPDATE:
        lines.push_back("update " + side(PT_TAR_SIDE_UPDATE_SERVICE_ID) + " " +
                        std::to_string(i32(sent, PT_TAR_SIDE_UPDATE_DURATION)) +
                        (sent[PT_TAR_SIDE_UPDATE_FINAL] != 0 ? " final" : ""));
        break;
      case PT_TAR_SIDE_CLOSE:
        lines.push_back("close " + side(PT_TAR_SIDE_CLOSE_SERVICE_ID) + " " +
                        std::to_string(i32(sent, PT_TAR_SIDE_CLOSE_DURATION)));
        break;
      case PT_TAR_TRANSFER:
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

}  // namespace pp::test
