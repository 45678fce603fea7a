// The output folder of the content pack: files are built in memory and written only when their
// bytes differ from what is on disk, so a rebuild touches nothing that did not change; and a pack
// finished from the same inputs is not built again at all.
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
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Takes the folder's lock (creating the folder), waiting while another run holds it, so two
  // builds that share one pack never write it at the same time. Held until destruction.
  bool Lock(std::string* error);

  // True when the last finished run had inputs of this hash and every file it produced is still
  // there: generating again would write nothing.
  bool IsCurrent(const std::string& inputHash) const;
  // Drops the stored hash before anything is written, so a run stopped halfway is never taken
  // for a finished pack.
  bool ForgetInputHash();

  // Writes `bytes` to the relative path `name` unless the file already holds exactly them.
  // Returns false (and logs) when the file cannot be written, or when another part of the
  // description already produced that name in this run (two builders would fight over it).
  bool Write(const std::string& name, const std::vector<uint8_t>& bytes);
  bool Write(const std::string& name, const std::string& text);

  // Removes files that an earlier run produced and this one did not, using the list of produced
  // files kept in the output folder; then stores the new list and, last, the inputs' hash.
  bool Finish(const std::string& inputHash);

  int GetWritten() const { return m_written; }
  int GetUnchanged() const { return m_unchanged; }
  const std::string& GetRoot() const { return m_root; }

 private:
  std::string m_root;
  std::mutex m_mutex;
  std::set<std::string> m_produced;
  int m_written = 0;
  int m_unchanged = 0;
  int m_lockFd = -1;
};

}  // namespace content
