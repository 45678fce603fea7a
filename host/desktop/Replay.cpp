// Reading and writing recorded touch sessions.
#include "host/desktop/Replay.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace desktop {

namespace {

// Turns replay text into events and writes touches back out as lines of the same form. ParseReplay
// cuts the text into lines, splits each with NextToken and range-checks its numbers with ToLong,
// stopping at the first bad line. The finished list is then sorted by frame. ReplayRecorder owns
// one stdio file from Open until it is reopened or destroyed.
constexpr int kMaxTouchId = 1000;
constexpr int kCoordinateLimit = 100000;
constexpr long kMaxFrame = 100000000;
constexpr size_t kMaxTextBytes = 256;

// The token is a view into the line, so it lives only as long as the text behind it. Carriage
// return counts as a blank, which lets files with CRLF line ends parse.
bool NextToken(std::string_view line, size_t* pos, std::string_view* token) {
  while (*pos < line.size() && (line[*pos] == ' ' || line[*pos] == '\t' || line[*pos] == '\r')) ++*pos;
  if (*pos >= line.size()) return false;
  size_t start = *pos;
  while (*pos < line.size() && line[*pos] != ' ' && line[*pos] != '\t' && line[*pos] != '\r') ++*pos;
  *token = line.substr(start, *pos - start);
  return true;
}

bool ToLong(std::string_view token, long min, long max, long* out) {
  if (token.empty() || token.size() > 20) return false;
  std::string text(token);
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12x" leaves end on the x and fails;
  // overflow shows in errno, which is why it is cleared first.
  if (errno != 0 || *end != '\0' || value < min || value > max) return false;
  *out = value;
  return true;
}

}  // namespace

bool ParseReplay(std::string_view text, std::vector<ReplayEvent>* events, std::string* error) {
  events->clear();
  size_t lineStart = 0;
  int lineNumber = 0;
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    ++lineNumber;
    // Past the last line this exceeds text.size() and ends the loop: for "a\nb" the starts are 0,
    // 2 and then 4.
    lineStart = lineEnd + 1;
    // The cut comes before the split, so a '#' inside a text event's word ends that word too.
    size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);

    constexpr int kFields = 5;  // FRAME ACTION ID X Y
    std::string_view tokens[kFields];
    size_t pos = 0;
    int count = 0;
    std::string_view token;
    while (NextToken(line, &pos, &token)) {
      // Tested before storing, so a sixth field cannot be written past the array.
      if (count == kFields) {
        *error = "line " + std::to_string(lineNumber) + ": too many fields";
        return false;
      }
      tokens[count++] = token;
    }
    if (count == 0) {
      if (lineEnd == text.size()) break;
      continue;
    }
    auto fail = [&](const char* what) {
      *error = "line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    ReplayEvent e{};
    long id = 0, x = 0, y = 0;
    if (count >= 2 && tokens[1] == "text") {
      if (count != 4) return fail("expected FRAME text ID WORD");
      if (!ToLong(tokens[0], 0, kMaxFrame, &e.frame)) return fail("bad frame number");
      if (!ToLong(tokens[2], 0, kMaxTouchId, &id)) return fail("bad touch id");
      // The limit counts bytes: 256 leaves room for 85 Korean syllables of three UTF-8 bytes each.
      if (tokens[3].size() > kMaxTextBytes) return fail("text too long");
      e.kind = ReplayEvent::Kind::Text;
      e.id = static_cast<int>(id);
      e.text.assign(tokens[3]);
      events->push_back(std::move(e));
      if (lineEnd == text.size()) break;
      continue;
    }
    if (count != kFields) return fail("expected FRAME down|move|up ID X Y");
    if (!ToLong(tokens[0], 0, kMaxFrame, &e.frame)) return fail("bad frame number");
    if (tokens[1] == "down") {
      e.kind = ReplayEvent::Kind::Down;
    } else if (tokens[1] == "move") {
      e.kind = ReplayEvent::Kind::Move;
    } else if (tokens[1] == "up") {
      e.kind = ReplayEvent::Kind::Up;
    } else {
      return fail("the action must be down, move or up");
    }
    if (!ToLong(tokens[2], 0, kMaxTouchId, &id)) return fail("bad touch id");
    if (!ToLong(tokens[3], -kCoordinateLimit, kCoordinateLimit, &x) ||
        !ToLong(tokens[4], -kCoordinateLimit, kCoordinateLimit, &y))
      return fail("bad coordinate");
    e.id = static_cast<int>(id);
    e.x = static_cast<int>(x);
    e.y = static_cast<int>(y);
    events->push_back(e);
    if (lineEnd == text.size()) break;
  }
  // An unstable sort could put a touch's up before its down when both fall in one frame.
  std::stable_sort(events->begin(), events->end(),
                   [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
  return true;
}

ReplayRecorder::~ReplayRecorder() {
  if (m_file) std::fclose(m_file);
}

bool ReplayRecorder::Open(const std::string& path) {
  if (m_file) std::fclose(m_file);
  // Mode "w" empties an existing file. If opening fails, m_file is null and Write does nothing.
  m_file = std::fopen(path.c_str(), "w");
  if (m_file) std::fputs("# FRAME down|move|up ID X Y (game coordinates)\n", m_file);
  return m_file != nullptr;
}

void ReplayRecorder::Write(const ReplayEvent& e) {
  if (!m_file) return;
  const char* kind = e.kind == ReplayEvent::Kind::Down   ? "down"
                     : e.kind == ReplayEvent::Kind::Move ? "move"
                                                         : "up";
  std::fprintf(m_file, "%ld %s %d %d %d\n", e.frame, kind, e.id, e.x, e.y);
  std::fflush(m_file);
}

}  // namespace desktop
