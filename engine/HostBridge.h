// The bridge between the game and its host application: the host's methods, looked up by name and
// signature when the game calls them, and the game's entry points, which the host posts from any
// thread and the frame loop delivers on the frame thread between frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// One argument or result crossing the bridge: an int, or a byte array (a text without a
// terminating zero). A default value is "no value", the result of a method returning nothing.
class HostValue {
 public:
  HostValue() = default;
  static HostValue Int(int value) {
    HostValue v;
    v.m_value = value;
    return v;
  }
  static HostValue Bytes(std::string_view bytes) {
    HostValue v;
    v.m_value = std::string(bytes);
    return v;
  }

  bool IsVoid() const { return std::holds_alternative<std::monostate>(m_value); }
  bool IsInt() const { return std::holds_alternative<int>(m_value); }
  bool IsBytes() const { return std::holds_alternative<std::string>(m_value); }
  // The other kinds read as 0 and as no bytes, so a host that answers with the wrong kind gives
  // the empty result instead of a fault.
  int AsInt() const { return IsInt() ? std::get<int>(m_value) : 0; }
  std::string_view AsBytes() const {
    return IsBytes() ? std::string_view(std::get<std::string>(m_value)) : std::string_view();
  }

  bool operator==(const HostValue&) const = default;

 private:
  std::variant<std::monostate, int, std::string> m_value;
};

using HostArgs = std::span<const HostValue>;

// Argument readers for methods and entry points: a missing or mistyped argument reads as 0 or
// as no bytes.
inline int ArgInt(HostArgs args, size_t index) {
  return index < args.size() ? args[index].AsInt() : 0;
}
inline std::string_view ArgBytes(HostArgs args, size_t index) {
  return index < args.size() ? args[index].AsBytes() : std::string_view();
}

using HostMethod = std::function<HostValue(HostArgs args)>;
using EntryPoint = std::function<HostValue(HostArgs args)>;

// One crossing of the bridge as the call log keeps it.
struct HostCallRecord {
  enum class Direction : uint8_t { ToHost, ToLibrary };
  Direction direction = Direction::ToHost;
  std::string name;
  std::string signature;        // empty for entry points
  std::vector<HostValue> args;  // byte arguments are kept up to kCallLogBytesMax bytes
  bool found = false;           // the method or entry point was registered
};

class HostBridge {
 public:
  // The call log keeps the latest calls only, and long byte arguments (whole cloud files) only
  // by their start, so a long run neither grows it nor copies save texts into it.
  static constexpr size_t kCallLogCapacity = 256;
  static constexpr size_t kCallLogBytesMax = 128;

  HostBridge();
  HostBridge(const HostBridge&) = delete;
  HostBridge& operator=(const HostBridge&) = delete;

  // Library -> host. Frame thread only; registrations must not change from inside a call.
  void RegisterMethod(std::string_view name, std::string_view signature, HostMethod method);
  void UnregisterMethod(std::string_view name, std::string_view signature);
  bool HasMethod(std::string_view name, std::string_view signature) const;
  // Looks the method up by name and signature now. Not registered: nothing happens and the
  // result is empty (the caller goes on as if the call had been made). Texts pass as they are.
  std::optional<HostValue> Call(std::string_view name, std::string_view signature, HostArgs args);
  std::optional<HostValue> Call(std::string_view name, std::string_view signature,
                                std::initializer_list<HostValue> args = {}) {
    return Call(name, signature, HostArgs(args.begin(), args.size()));
  }

  // Host -> library. The game registers its entry points by name (an empty function removes one).
  void SetEntryPoint(std::string_view name, EntryPoint entry);
  bool HasEntryPoint(std::string_view name) const;
  // Any thread: queues a call of an entry point for the next Deliver. Once the queue has held
  // as many calls, posting allocates nothing but the copies of long byte arguments.
  void Post(std::string_view name, HostArgs args);
  void Post(std::string_view name, std::initializer_list<HostValue> args = {}) {
    Post(name, HostArgs(args.begin(), args.size()));
  }
  void Post(std::string_view name, const std::vector<HostValue>& args) { Post(name, HostArgs(args)); }
  // Any thread: queues host-side work that must run on the frame thread, in order with the calls.
  void PostTask(std::function<void()> task);
  // Frame thread, between frames: calls an entry point at once (for calls whose answer the host
  // waits for, such as the back key). Not registered: logged, empty result.
  std::optional<HostValue> CallEntryPoint(std::string_view name, HostArgs args);
  std::optional<HostValue> CallEntryPoint(std::string_view name, std::initializer_list<HostValue> args = {}) {
    return CallEntryPoint(name, HostArgs(args.begin(), args.size()));
  }

  // Frame thread, between frames: runs the calls and tasks queued so far, in the order they were
  // posted. Work posted while delivering waits for the next Deliver. An entry point that is not
  // registered is logged and its call dropped. No allocation when nothing is queued.
  void Deliver();
  size_t GetPendingCount() const;

  // The call log, oldest first.
  std::vector<HostCallRecord> GetCallLog() const;
  void ClearCallLog();

  // Back to an empty bridge (tests): no methods, no entry points, nothing queued, empty log.
  void Reset();

 private:
  struct Queued {
    std::string name;  // empty for a task
    std::vector<HostValue> args;
    std::function<void()> task;
  };
  using MethodKey = std::pair<std::string, std::string>;
  // Orders (name, signature) keys and lets a lookup use views, so a call copies no strings.
  struct MethodKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const std::string_view an = a.first, as = a.second, bn = b.first, bs = b.second;
      return an < bn || (an == bn && as < bs);
    }
  };

  Queued& NextQueueSlot();  // m_queueMutex held
  std::optional<HostValue> RunEntry(std::string_view name, HostArgs args);
  void Record(HostCallRecord::Direction direction, std::string_view name, std::string_view signature,
              HostArgs args, bool found);

  std::map<MethodKey, HostMethod, MethodKeyLess> m_methods;
  std::map<std::string, EntryPoint, std::less<>> m_entries;

  mutable std::mutex m_queueMutex;
  std::vector<Queued> m_queue;       // guarded by m_queueMutex; the first m_queueCount are queued
  size_t m_queueCount = 0;           // guarded by m_queueMutex
  std::vector<Queued> m_delivering;  // frame thread only; the first m_deliveringCount are due
  size_t m_deliveringCount = 0;
  bool m_inDeliver = false;  // an entry point that delivers again must not re-enter

  std::vector<HostCallRecord> m_log;  // a ring of kCallLogCapacity records
  size_t m_logNext = 0;
  size_t m_logSize = 0;
};

// The process's one bridge.
HostBridge& GetHostBridge();

}  // namespace engine
