// The stand-in saved-games service's line of requests: answered a few frames later, in order, with
// the planned faults and the test's hook applied when a request falls due.
#include "host/desktop/HostCloudStoreQueue.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/Log.h"

namespace desktop {

namespace {

// Holds cloud requests in a line and answers them from Tick, at most one per frame and in the
// order they came. Save and Load only queue; the folder is touched when a request falls due, so a
// load queued after a save of the same name sees its result. On falling due, a forced result wins,
// then a planned fault, then the hook, and only then does the store run. Due times and Tick share
// one frame counter, so nothing is answered unless Tick is called.
constexpr int kMaxFaultNumber = 1000000;

// The whole text must be a number from 1 to kMaxFaultNumber: "", "0" and "2x" all fail and leave
// `out` as it was.
bool ParseNumber(std::string_view text, int* out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxFaultNumber)
    return false;
  *out = value;
  return true;
}

}  // namespace

// At least one frame of delay, so an answer never comes from the Tick count the request was made
// on.
HostCloudStoreQueue::HostCloudStoreQueue(std::string dir, int answerFrames)
    : m_store(std::move(dir)), m_answerFrames(std::max(1, answerFrames)) {}

bool HostCloudStoreQueue::ParseFaults(std::string_view text, std::vector<Fault>* out, std::string* error) {
  out->clear();
  while (!text.empty()) {
    const size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    // A comma at the very end is accepted, since the rest is then empty and the loop stops. An
    // empty item between two commas is refused.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    Fault fault;
    const size_t colon = item.find(':');
    const std::string_view kind = item.substr(0, colon);
    if (colon == std::string_view::npos || (kind != "save" && kind != "load")) {
      *error = "bad cloud fault (save:NAME[:N] or load:NAME[:N]): " + std::string(item);
      return false;
    }
    fault.save = kind == "save";
    std::string_view rest = item.substr(colon + 1);
    const size_t second = rest.find(':');
    // "load:slot1:2" gives the name "slot1" and nth 2; without the second colon the whole rest is
    // the name and nth stays 1.
    fault.name.assign(rest.substr(0, second));
    if (!HostCloudStore::IsPlainName(fault.name) ||
        (second != std::string_view::npos && !ParseNumber(rest.substr(second + 1), &fault.nth))) {
      *error = "bad cloud fault (save:NAME[:N] or load:NAME[:N]): " + std::string(item);
      return false;
    }
    out->push_back(std::move(fault));
  }
  return true;
}

void HostCloudStoreQueue::Save(std::string_view name, std::string_view text, std::optional<int> forced) {
  Queue(true, name, text, forced);
}

void HostCloudStoreQueue::Load(std::string_view name, std::optional<int> forced) {
  Queue(false, name, {}, forced);
}

void HostCloudStoreQueue::Queue(bool save, std::string_view name, std::string_view text,
                                std::optional<int> forced) {
  // One request at a time: an answer never overtakes the one before it.
  const long after = m_pending.empty() ? m_frame : m_pending.back().due;
  // With a delay of 5, two requests made on frame 10 are due on frames 15 and 16.
  const long due = std::max(m_frame + m_answerFrames, after + 1);
  m_pending.push_back({save, std::string(name), std::string(text), forced, due});
}

// Counts the request before looking for a fault, so those answered by a fault or the hook still
// use up a number. Forced requests return from Run earlier and are not counted. The hook is asked
// only when no planned fault matches.
std::optional<int> HostCloudStoreQueue::PlannedFault(bool save, const std::string& name) {
  std::vector<std::pair<std::string, int>>& seen = m_seen[save ? 1 : 0];
  auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& e) { return e.first == name; });
  if (it == seen.end()) it = seen.insert(seen.end(), {name, 0});
  const int nth = ++it->second;
  for (const Fault& f : m_faults)
    if (f.save == save && f.name == name && f.nth == nth) return f.result;
  if (m_hook) return m_hook(save, name);
  return std::nullopt;
}

void HostCloudStoreQueue::Run(const Request& r, const AnswerSink& sink) {
  if (r.forced) {
    sink(r.save, *r.forced, {});
    return;
  }
  if (const std::optional<int> fault = PlannedFault(r.save, r.name)) {
    engine::Log("host: cloud %s %s fails as planned (%d)", r.save ? "save" : "load", r.name.c_str(), *fault);
    sink(r.save, *fault, {});
    return;
  }
  if (r.save) {
    const int result = m_store.Save(r.name, r.text);
    engine::Log("host: SaveGoogle %s (%zu bytes) -> %d", r.name.c_str(), r.text.size(), result);
    sink(true, result, {});
    return;
  }
  std::string text;
  const int result = m_store.Load(r.name, &text);
  engine::Log("host: LoadGoogle %s -> %d (%zu bytes)", r.name.c_str(), result, text.size());
  // The data view points into the local `text`, so the sink must copy what it wants to keep. After
  // a failed load it is empty.
  sink(false, result, text);
}

void HostCloudStoreQueue::Tick(const AnswerSink& sink) {
  ++m_frame;
  while (!m_pending.empty() && m_pending.front().due <= m_frame) {
    // Taken off the line before the sink runs, so the sink may queue new requests. Those fall due
    // on a later frame, which keeps this loop from running on.
    const Request r = std::move(m_pending.front());
    m_pending.pop_front();
    Run(r, sink);
  }
}

}  // namespace desktop
