// The script file reader: events with their commands in file order, each command with an
// optional text. Script files are outside input, so every count is checked against what the
// tables hold and what the file still has.
#include <algorithm>

#include "data/DataFileCtrl.h"
#include "engine/Log.h"
#include "field/ScriptData.h"

namespace {

// op, p1, p2, p3, chain and the text length.
constexpr uint32_t kCommandBytes = 1 + 2 * 3 + 1 + 2;
constexpr uint32_t kEventBytes = 1 + 2 * 5;
constexpr int kDiscardChunk = 256;

bool Left(const DataFileCtrl& file, uint32_t bytes) {
  return file.GetSize() >= file.GetPosition() && file.GetSize() - file.GetPosition() >= bytes;
}

// Reads a text of `len` bytes: what fits is kept, cut on a character boundary, the rest is read
// past. False when the file ends first.
bool ReadText(DataFileCtrl& file, int len, char* keep, int* kept) {
  if (!Left(file, static_cast<uint32_t>(len))) return false;
  char buffer[kDiscardChunk];
  const int first = std::min(len, kScriptTextKeep);
  file.Read(buffer, first);
  *kept = keep != nullptr ? CutOnCharacter(buffer, len, kScriptTextKeep) : 0;
  if (keep != nullptr) {
    std::copy(buffer, buffer + *kept, keep);
    keep[*kept] = '\0';
  }
  for (int rest = len - first; rest > 0;) {
    const int n = std::min(rest, kDiscardChunk);
    file.Read(buffer, n);
    rest -= n;
  }
  return true;
}

}  // namespace

int CutOnCharacter(const char* text, int len, int cap) {
  if (len <= cap) return len;
  if (cap <= 0) return 0;
  // The last character that starts before the cut: kept only when all its bytes lie before it.
  int lead = cap - 1;
  while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
  const unsigned char b = static_cast<unsigned char>(text[lead]);
  const int need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  return lead + need > cap ? lead : cap;
}

int ReadScript(DataFileCtrl& file, ScriptData* out, const char* name) {
  *out = ScriptData{};
  const char* what = name != nullptr ? name : "(memory)";
  int count = file.ReadShort();
  if (count < 0 || count > kScriptEventMax) {
    engine::Log("script %s: %d events, kept %d", what, count, std::clamp(count, 0, kScriptEventMax));
    count = std::clamp(count, 0, kScriptEventMax);
  }
  bool textsFull = false, commandsFull = false, ended = false;
  for (int e = 0; e < count && !ended; ++e) {
    if (!Left(file, kEventBytes)) {
      engine::Log("script %s: the file ends in event %d", what, e);
      break;
    }
    _SCRIPTEVENT& ev = out->events[out->eventCount++];
    ev.evKind = static_cast<uint8_t>(file.ReadByte());
    ev.evA = static_cast<int16_t>(file.ReadShort());
    ev.evB = static_cast<int16_t>(file.ReadShort());
    ev.evC = static_cast<int16_t>(file.ReadShort());
    ev.evFirst = static_cast<int16_t>(file.ReadShort());
    ev.evEnd = static_cast<int16_t>(file.ReadShort());
    const int n = std::max(ev.evEnd - ev.evFirst, 0);
    for (int c = 0; c < n; ++c) {
      if (!Left(file, kCommandBytes)) {
        engine::Log("script %s: the file ends in the commands of event %d", what, e);
        ended = true;
        break;
      }
      _SCRIPTCMD cmd;
      cmd.op = static_cast<uint8_t>(file.ReadByte());
      cmd.p1 = static_cast<int16_t>(file.ReadShort());
      cmd.p2 = static_cast<int16_t>(file.ReadShort());
      cmd.p3 = static_cast<int16_t>(file.ReadShort());
      cmd.chain = static_cast<uint8_t>(file.ReadByte());
      const int len = file.ReadShort();
      const bool store = out->commandCount < kScriptCommandMax;
      if (!store && !commandsFull) {
        commandsFull = true;
        engine::Log("script %s: more than %d commands, the rest are dropped", what, kScriptCommandMax);
      }
      if (len > 0) {
        const bool keepText = store && out->nextText < kScriptTextMax;
        if (store && !keepText && !textsFull) {
          textsFull = true;
          engine::Log("script %s: more than %d texts, the rest are dropped", what, kScriptTextMax - 1);
        }
        if (len > kScriptTextKeep) engine::Log("script %s: a text of %d bytes is cut", what, len);
        int kept = 0;
        if (!ReadText(file, len, keepText ? out->texts[out->nextText] : nullptr, &kept)) {
          engine::Log("script %s: the file ends in a text of event %d", what, e);
          ended = true;
          break;
        }
        if (keepText) cmd.textIndex = static_cast<uint8_t>(out->nextText++);
      }
      if (store) out->commands[out->commandCount++] = cmd;
    }
  }
  for (int e = 0; e < out->eventCount; ++e) {
    _SCRIPTEVENT& ev = out->events[e];
    if (ev.evFirst < 0 || ev.evFirst > ev.evEnd || ev.evEnd > out->commandCount) {
      ev.evDone = 1;
      engine::Log("script %s: event %d has commands %d..%d of %d, it never runs", what, e, ev.evFirst,
                  ev.evEnd, out->commandCount);
    }
  }
  return out->eventCount;
}
