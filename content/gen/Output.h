// The output folder of the content pack: files are built in memory and written only when their
// bytes differ from what is on disk, so a rebuild touches nothing that did not change.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace content {

class Output {
 public:
  explicit Output(std::string root) : m_root(std::move(root)) {}

  // Writes `bytes` to the relative path `name` unless the file already holds exactly them.
  // Returns false (and logs) when the file cannot be written, or when another part of the
  // description already produced that name in this run (two builders would fight over it).
  bool Write(const std::string& name, const std::vector<uint8_t>& bytes);
  bool Write(const std::string& name, const std::string& text);

  // Removes files that an earlier run produced and this one did not, using the list of produced
  // files kept in the output folder; then stores the new list.
  bool Finish();

  int GetWritten() const { return m_written; }
  int GetUnchanged() const { return m_unchanged; }
  const std::string& GetRoot() const { return m_root; }

 private:
  std::string m_root;
  std::mutex m_mutex;
  std::set<std::string> m_produced;
  int m_written = 0;
  int m_unchanged = 0;
};

}  // namespace content
