// tHostModel: an in-process workstation host for driving pt_PP through its real exports. It answers
// the plug-in's requests (host codes 3, 4, 5, 12 and 0x50002, the directory and tarification records
// over 0x50001, and the session, call and connection requests) from a tHostStore and its tariff
// engine, records every request with the block bytes as sent and as answered, and can be told to
// answer false to a code, to fail inside the callback, or to refuse a request record with a chosen
// status word, so tests reach every fallback of the plug-in.
//
// The plug-in's host callback is a plain C function pointer, so the model reaches the plug-in through
// one static trampoline, Callback(), which forwards to the one active model (Activate; the destructor
// deactivates). With no active model the trampoline answers false with status 10, like a host that is
// gone. Nothing crosses the callback as a C++ exception: a failure inside becomes the answer false
// with status 1. Single-threaded, like the plug-in's host thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "host/store/host_store.h"
#include "host/model/tariff_engine.h"
#include "pt_pp/plugin_api.h"

namespace pp::host {

// One request as the model received it.
struct tRequest {
  std::int32_t paymentType = 0;
  pt_handle handle = 0;
  std::uint32_t code = 0;
  std::vector<std::uint8_t> sent;      // the block as the plug-in sent it (empty: no block)
  std::vector<std::uint8_t> answered;  // the block after the model wrote its answer
  bool answer = false;

  // The request record carried by a transport request (0x50001), as sent; empty for other codes.
  std::vector<std::uint8_t> SentRecord() const;
};

// How a code is answered instead of from the data.
enum class tFault {
  AnswerFalse,  // the host declines: false, nothing written
  FailInside,   // the host fails while answering: the output area is scribbled over, false, status 1
};

class tHostModel {
 public:
  // A custom answer for one code: gets the request and the block bytes (the stated size; empty without
  // a block) and answers the callback's result.
  using tResponder = std::function<bool(const tRequest &, std::span<std::uint8_t>)>;

  explicit tHostModel(std::unique_ptr<tHostStore> store = nullptr);
  // A model over a store it does not own: the store outlives the model, as a host's database outlives
  // a host that stops and starts again.
  explicit tHostModel(tHostStore &store);
  ~tHostModel();
  tHostModel(const tHostModel &) = delete;
  tHostModel &operator=(const tHostModel &) = delete;

  // The callback to give PT_Initialize; it reaches the active model.
  static std::int32_t PT_STDCALL Callback(std::int32_t paymentType, pt_handle handle, std::uint32_t code, void *block,
                                          std::int32_t *status);
  // Makes this model the one the callback reaches.
  void Activate();
  // The host is gone: from now on the callback answers as with no host (false, status 10) until a
  // model is activated again.
  static void Deactivate();
  static tHostModel *Active();

  tHostStore &Data() { return *store_; }
  const tHostStore &Data() const { return *store_; }
  // The plug-in the model prints through; without one a print is recorded with an empty text.
  void SetPlugIn(tProcessMessage processMessage) { plugIn_ = processMessage; }
  tProcessMessage PlugIn() const { return plugIn_; }
  tTariffEngine &Tariffs() { return tariffs_; }

  const std::vector<tRequest> &Requests() const { return requests_; }
  std::vector<tRequest> RequestsWithCode(std::uint32_t code) const;
  void ClearRequests() { requests_.clear(); }

  void SetFault(std::uint32_t code, tFault fault) { faults_[code] = fault; }
  void SetResponder(std::uint32_t code, tResponder responder) { responders_[code] = std::move(responder); }
  // Told of each request once it is answered (with its blocks as sent and answered), after the store
  // has kept what the request changed.
  using tObserver = std::function<void(const tRequest &)>;
  void SetObserver(tObserver observer) { observer_ = std::move(observer); }
  // Request records of `kind` (over 0x50001) are answered with this status word and result code,
  // and nothing else: the host answers, the request fails.
  void FailRequest(std::int32_t kind, std::uint32_t status, std::int32_t result = kTarRefused) {
    failures_[kind] = {status, result};
  }
  void ClearFault(std::uint32_t code) { faults_.erase(code); }
  void ClearFailure(std::int32_t kind) { failures_.erase(kind); }
  void ClearFaults() {
    faults_.clear();
    responders_.clear();
    failures_.clear();
  }

  // Whether requests are recorded (on at first). A long run that reads no record turns it off; an
  // observer then sees the first 4 KB of each block (a request record's header among them).
  void SetRecording(bool on) { recording_ = on; }

 private:
  bool Answer(tRequest &request, void *block, std::int32_t *status);

  std::unique_ptr<tHostStore> owned_;
  tHostStore *store_;
  tTariffEngine tariffs_;
  std::vector<tRequest> requests_;
  std::map<std::uint32_t, tFault> faults_;
  std::map<std::uint32_t, tResponder> responders_;
  tObserver observer_;
  tProcessMessage plugIn_ = nullptr;
  std::map<std::int32_t, tTarStatus> failures_;
  bool recording_ = true;
};

}  // namespace pp::host
