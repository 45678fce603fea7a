// Recorded touches: one event per line, "FRAME down|move|up ID X Y" in game coordinates
// (origin top-left, y down), whitespace-separated; "#" starts a comment. "FRAME text ID WORD"
// types WORD (UTF-8, no whitespace) into the open edit box, as a keyboard would.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct ReplayEvent {
  enum class Kind : uint8_t { Down, Move, Up, Text };
  long frame;
  Kind kind;
  int id;
  int x, y;
  std::string text;  // what a Text event types
};

// Parses a whole replay text. Events come back ordered by frame (lines of one frame keep their
// order). A bad line gives false and "line N: what is wrong" in *error.
bool ParseReplay(std::string_view text, std::vector<ReplayEvent>* events, std::string* error);

// Writes events as they happen, flushing each line so a closed window loses nothing.
class ReplayRecorder {
 public:
  ~ReplayRecorder();
  bool Open(const std::string& path);
  void Write(const ReplayEvent& event);
  bool IsOpen() const { return m_file != nullptr; }

 private:
  std::FILE* m_file = nullptr;
};

}  // namespace desktop
