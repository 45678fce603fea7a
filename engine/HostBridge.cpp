// The host bridge: method table, entry points, the queue that hands host calls to the frame
// thread, and the bounded call log.
#include "engine/HostBridge.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {
// Room for the host calls of a few frames; the queue only grows past it in a burst.
constexpr size_t kQueueReserve = 32;
// Room in every queued call and log record for the usual name, signature and arguments, so that
// posting and recording a call allocate nothing from the first call on.
constexpr size_t kLogNameReserve = 48;
constexpr size_t kLogSignatureReserve = 32;
constexpr size_t kLogArgsReserve = 4;
}  // namespace

HostBridge::HostBridge() {
  for (std::vector<Queued>* queue : {&m_queue, &m_delivering}) {
    queue->resize(kQueueReserve);
    for (Queued& item : *queue) {
      item.name.reserve(kLogNameReserve);
      item.args.reserve(kLogArgsReserve);
    }
  }
  m_log.resize(kCallLogCapacity);
  for (HostCallRecord& record : m_log) {
    record.name.reserve(kLogNameReserve);
    record.signature.reserve(kLogSignatureReserve);
    record.args.reserve(kLogArgsReserve);
  }
}

void HostBridge::RegisterMethod(std::string_view name, std::string_view signature, HostMethod method) {
  if (!method) {
    UnregisterMethod(name, signature);
    return;
  }
  auto it = m_methods.find(std::pair(name, signature));
  if (it != m_methods.end()) {
    it->second = std::move(method);
  } else {
    m_methods.emplace(MethodKey(std::string(name), std::string(signature)), std::move(method));
  }
}

void HostBridge::UnregisterMethod(std::string_view name, std::string_view signature) {
  auto it = m_methods.find(std::pair(name, signature));
  if (it != m_methods.end()) m_methods.erase(it);
}

bool HostBridge::HasMethod(std::string_view name, std::string_view signature) const {
  return m_methods.find(std::pair(name, signature)) != m_methods.end();
}

std::optional<HostValue> HostBridge::Call(std::string_view name, std::string_view signature, HostArgs args) {
  auto it = m_methods.find(std::pair(name, signature));
  const bool found = it != m_methods.end();
  Record(HostCallRecord::Direction::ToHost, name, signature, args, found);
  if (!found) return std::nullopt;
  return it->second(args);
}

void HostBridge::SetEntryPoint(std::string_view name, EntryPoint entry) {
  auto it = m_entries.find(name);
  if (!entry) {
    if (it != m_entries.end()) m_entries.erase(it);
  } else if (it != m_entries.end()) {
    it->second = std::move(entry);
  } else {
    m_entries.emplace(std::string(name), std::move(entry));
  }
}

bool HostBridge::HasEntryPoint(std::string_view name) const {
  return m_entries.find(name) != m_entries.end();
}

HostBridge::Queued& HostBridge::NextQueueSlot() {
  // Slots past the count are earlier calls' records, kept for their storage.
  if (m_queueCount == m_queue.size()) m_queue.emplace_back();
  return m_queue[m_queueCount++];
}

void HostBridge::Post(std::string_view name, HostArgs args) {
  std::lock_guard lock(m_queueMutex);
  Queued& item = NextQueueSlot();
  item.name.assign(name);
  item.args.assign(args.begin(), args.end());
  item.task = nullptr;
}

void HostBridge::PostTask(std::function<void()> task) {
  if (!task) return;
  std::lock_guard lock(m_queueMutex);
  Queued& item = NextQueueSlot();
  item.name.clear();
  item.args.clear();
  item.task = std::move(task);
}

std::optional<HostValue> HostBridge::CallEntryPoint(std::string_view name, HostArgs args) {
  return RunEntry(name, args);
}

std::optional<HostValue> HostBridge::RunEntry(std::string_view name, HostArgs args) {
  auto it = m_entries.find(name);
  const bool found = it != m_entries.end();
  Record(HostCallRecord::Direction::ToLibrary, name, {}, args, found);
  if (!found) {
    Log("host bridge: no entry point \"%.*s\", call dropped", static_cast<int>(name.size()), name.data());
    return std::nullopt;
  }
  return it->second(args);
}

void HostBridge::Deliver() {
  if (m_inDeliver) return;
  {
    std::lock_guard lock(m_queueMutex);
    if (m_queueCount == 0) return;
    m_delivering.swap(m_queue);
    m_deliveringCount = m_queueCount;
    m_queueCount = 0;
  }
  m_inDeliver = true;
  for (size_t i = 0; i < m_deliveringCount; ++i) {
    Queued& item = m_delivering[i];
    if (item.task) {
      item.task();
      item.task = nullptr;  // a finished task lets go of what it captured
    } else {
      RunEntry(item.name, item.args);
    }
  }
  m_deliveringCount = 0;
  m_inDeliver = false;
}

size_t HostBridge::GetPendingCount() const {
  std::lock_guard lock(m_queueMutex);
  return m_queueCount;
}

void HostBridge::Record(HostCallRecord::Direction direction, std::string_view name,
                        std::string_view signature, HostArgs args, bool found) {
  // The slot's strings keep their storage from earlier calls, so a warmed-up log records
  // without allocating.
  HostCallRecord& record = m_log[m_logNext];
  record.direction = direction;
  record.name.assign(name);
  record.signature.assign(signature);
  record.args.resize(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].IsBytes() && args[i].AsBytes().size() > kCallLogBytesMax) {
      record.args[i] = HostValue::Bytes(args[i].AsBytes().substr(0, kCallLogBytesMax));
    } else {
      record.args[i] = args[i];
    }
  }
  record.found = found;
  m_logNext = (m_logNext + 1) % kCallLogCapacity;
  m_logSize = std::min(m_logSize + 1, kCallLogCapacity);
}

std::vector<HostCallRecord> HostBridge::GetCallLog() const {
  std::vector<HostCallRecord> out;
  out.reserve(m_logSize);
  const size_t first = (m_logNext + kCallLogCapacity - m_logSize) % kCallLogCapacity;
  for (size_t i = 0; i < m_logSize; ++i) out.push_back(m_log[(first + i) % kCallLogCapacity]);
  return out;
}

void HostBridge::ClearCallLog() {
  m_logNext = 0;
  m_logSize = 0;
}

void HostBridge::Reset() {
  m_methods.clear();
  m_entries.clear();
  {
    std::lock_guard lock(m_queueMutex);
    for (Queued& item : m_queue) item.task = nullptr;
    m_queueCount = 0;
  }
  // A reset from inside a delivered call leaves the batch being delivered to finish.
  if (!m_inDeliver) {
    for (Queued& item : m_delivering) item.task = nullptr;
    m_deliveringCount = 0;
  }
  ClearCallLog();
}

HostBridge& GetHostBridge() {
  static HostBridge bridge;
  return bridge;
}

}  // namespace engine
