// The stand-in saved-games service as a phone's answers: each request waits in line and is
// answered a few frames after it came, one at a time in the order sent, and a request can be made
// to fail (a setting of the run, or a test's own hook).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/desktop/HostCloudStore.h"

namespace desktop {

class HostCloudStoreQueue {
 public:
  // One planned fault: the `nth` request (1 the first) of its kind for `name` answers `result`
  // (0 failed, 3 not connected) instead of reaching the folder.
  struct Fault {
    bool save = true;
    std::string name;
    int nth = 1;
    int result = HostCloudStore::kFailed;
  };
  // A test's hook, asked for every request as it falls due: a result replaces the folder's.
  using FaultHook = std::function<std::optional<int>(bool save, std::string_view name)>;
  // The service's answer of one request, handed to the caller when it falls due.
  using AnswerSink = std::function<void(bool save, int result, std::string_view data)>;

  HostCloudStoreQueue(std::string dir, int answerFrames);

  // "save:NAME[:N]" or "load:NAME[:N]" items separated by commas (N the request's number, 1
  // when left out). False with a one-line message when the text is not such a list.
  static bool ParseFaults(std::string_view text, std::vector<Fault>* out, std::string* error);
  void AddFault(Fault fault) { m_faults.push_back(std::move(fault)); }
  void SetFaultHook(FaultHook hook) { m_hook = std::move(hook); }

  // Queues a request. `forced` answers it with that result without touching the folder (the
  // host's own refusals: a bad name, a service set to fail or not connected).
  void Save(std::string_view name, std::string_view text, std::optional<int> forced);
  void Load(std::string_view name, std::optional<int> forced);
  // One frame: the requests that fall due run against the folder, in order, and their answers go
  // to `sink`.
  void Tick(const AnswerSink& sink);

  size_t GetPendingCount() const { return m_pending.size(); }
  int GetAnswerFrames() const { return m_answerFrames; }
  const HostCloudStore& GetStore() const { return m_store; }

 private:
  struct Request {
    bool save;
    std::string name, text;
    std::optional<int> forced;
    long due;  // the frame it is answered on
  };
  void Queue(bool save, std::string_view name, std::string_view text, std::optional<int> forced);
  std::optional<int> PlannedFault(bool save, const std::string& name);
  void Run(const Request& r, const AnswerSink& sink);

  HostCloudStore m_store;
  int m_answerFrames;
  long m_frame = 0;
  std::deque<Request> m_pending;
  std::vector<Fault> m_faults;
  // Requests seen so far by kind and name, for the faults' numbers.
  std::vector<std::pair<std::string, int>> m_seen[2];
  FaultHook m_hook;
};

}  // namespace desktop
