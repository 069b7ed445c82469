// A canned tarification for blank tests: it takes over the host model's transport (0x50001), keeps
// every request record as the plug-in sent it, and answers each request code from what the test set:
// fields written into the record with result 0, or a failure with a result code and a status word.
// Codes the test did not set fail with result 2. The tests of the tariff engine itself use the host
// model's own answers; these tests pin the records the plug-in builds and its reactions to answers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "host/model/host_model.h"
#include "hostlink/param_block.h"
#include "pt_pp/plugin_api.h"
#include "pt_pp/tar_records.h"

namespace pp::test {

class tFakeTarification {
 public:
  using tFill = std::function<void(hostlink::tBlock &record)>;
  struct tSent {
    std::int32_t kind = 0;
    std::vector<std::uint8_t> record;
  };

  explicit tFakeTarification(host::tHostModel &host) {
    host.SetResponder(PTH_SEND_REQUEST,
                      [this](const host::tRequest &, std::span<std::uint8_t> block) { return Respond(block); });
  }

  // Answers `kind` with result 0 and status `status` after `fill` wrote its fields.
  void Answer(std::int32_t kind, tFill fill = nullptr, std::uint32_t status = 0) {
    answers_[kind] = {std::move(fill), 0, status};
  }
  // Answers `kind` with a failure.
  void Fail(std::int32_t kind, std::int32_t result, std::uint32_t status) {
    answers_[kind] = {nullptr, result, status};
  }

  const std::vector<tSent> &Sent() const { return sent_; }
  std::vector<std::vector<std::uint8_t>> Sent(std::int32_t kind) const {
    std::vector<std::vector<std::uint8_t>> records;
    for (const auto &s : sent_)
      if (s.kind == kind) records.push_back(s.record);
    return records;
  }
  std::size_t Count(std::int32_t kind) const { return Sent(kind).size(); }
  std::vector<std::int32_t> Kinds() const {
    std::vector<std::int32_t> kinds;
    for (const auto &s : sent_) kinds.push_back(s.kind);
    return kinds;
  }
  void ClearSent() { sent_.clear(); }

 private:
  struct tCanned {
    tFill fill;
    std::int32_t result = 2;
    std::uint32_t status = 0;
  };

  bool Respond(std::span<std::uint8_t> block) {
    auto envelope = hostlink::tBlock(block);
    const std::uint32_t length = envelope.GetUInt32(PTH_TRANSPORT_LENGTH_OFFSET);
    auto record = hostlink::tBlock::OfRecord(envelope.Bytes(PTH_TRANSPORT_RECORD_OFFSET, length));
    const std::int32_t kind = record.GetInt32(PT_REQ_KIND);
    const auto bytes = record.Bytes(0, length);
    sent_.push_back({kind, {bytes.begin(), bytes.end()}});
    tCanned canned;
    if (const auto found = answers_.find(kind); found != answers_.end()) canned = found->second;
    if (canned.fill) canned.fill(record);
    record.SetInt32(PT_REQ_RESULT, canned.result);
    record.SetUInt32(PT_REQ_STATUS, canned.status);
    return true;
  }

  std::map<std::int32_t, tCanned> answers_;
  std::vector<tSent> sent_;
};

}  // namespace pp::test
