// What a script file holds once read: its events (a trigger and a range of commands), its
// commands and its texts, within fixed capacities, and the reader that fills them.
#pragma once

#include <cstdint>

class DataFileCtrl;

inline constexpr int kScriptEventMax = 44;
inline constexpr int kScriptCommandMax = 1000;
// Texts are numbered from 1; number 0 stands for no text, so 199 texts fit the 200 entries.
inline constexpr int kScriptTextMax = 200;
inline constexpr int kScriptTextBytes = 200;  // with the terminating zero
inline constexpr int kScriptTextKeep = kScriptTextBytes - 1;

struct _SCRIPTEVENT {
  uint8_t evKind = 0;
  int16_t evA = 0, evB = 0, evC = 0;
  int16_t evFirst = 0, evEnd = 0;  // commands evFirst..evEnd - 1
  uint8_t evDone = 0;              // a one-shot event has fired, or the event cannot run
};

struct _SCRIPTCMD {
  uint8_t op = 0;
  int16_t p1 = 0, p2 = 0, p3 = 0;
  uint8_t chain = 0;  // 0 alone; 1 runs with the next; 2 ends a group
  uint8_t textIndex = 0;
  uint8_t started = 0, done = 0;
};

struct ScriptData {
  int eventCount = 0;
  _SCRIPTEVENT events[kScriptEventMax];
  int commandCount = 0;
  _SCRIPTCMD commands[kScriptCommandMax];
  int nextText = 1;
  char texts[kScriptTextMax][kScriptTextBytes] = {};

  // The text of a command, "" for none.
  const char* Text(int index) const { return index > 0 && index < kScriptTextMax ? texts[index] : texts[0]; }
};

// Reads a script file into `out` (cleared first). Every count and length is kept within the
// capacities; what does not fit is read and dropped so the rest of the file stays in step; an
// event whose command range does not lie within the commands read is marked done. Problems are
// logged with `name`. Returns the number of events read.
int ReadScript(DataFileCtrl& file, ScriptData* out, const char* name);

// The longest prefix of `text` (of `len` bytes) of at most `cap` bytes that ends on a whole
// UTF-8 character; only the first `cap` bytes are looked at.
int CutOnCharacter(const char* text, int len, int cap);
