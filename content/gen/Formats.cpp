// Byte-exact writers of the game's content formats.
#include "content/gen/Formats.h"

#include "render/Graphics.h"

namespace content {

namespace {

// Serialises frame tables, text tables and entry lists into the bytes the game loads. Two helpers
// build the numbers by shifting, so the result does not depend on the byte order of the host.
// Values are narrowed to the width of their field, so callers must pass ones that fit.
void PutBe16(std::vector<uint8_t>& out, int v) {
  uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
  out.push_back(static_cast<uint8_t>(u >> 8));
  out.push_back(static_cast<uint8_t>(u));
}

void PutLe32(std::vector<uint8_t>& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> EncodeAni(const std::vector<AniFrame>& frames) {
  std::vector<uint8_t> out;
  PutBe16(out, static_cast<int>(frames.size()));
  for (const AniFrame& f : frames) {
    // The flag tells a reader the length of the record: 1 + 6 * 2 = 13 bytes without the rotation
    // group, 21 with its four extra shorts.
    out.push_back(f.hasRotate ? static_cast<uint8_t>(kFlagRotateGroup) : uint8_t{0});
    for (int v : {f.x, f.y, f.width, f.height, f.centerX, f.centerY}) PutBe16(out, v);
    if (f.hasRotate) {
      for (int v : {f.rotateX, f.rotateY, 0, 0}) PutBe16(out, v);
    }
  }
  return out;
}

std::vector<uint8_t> EncodeLan(const std::vector<std::string>& texts) {
  std::vector<uint8_t> out;
  PutLe32(out, static_cast<int32_t>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) {
    PutLe32(out, static_cast<int32_t>(i + 1));
    PutLe32(out, static_cast<int32_t>(texts[i].size()));
    out.insert(out.end(), texts[i].begin(), texts[i].end());
  }
  return out;
}

// The last entry gets its semicolon too: "a" and "b" give "a;b;", and no entries give an empty
// text.
std::string EncodeList(const std::vector<std::string>& entries) {
  std::string out;
  for (const std::string& e : entries) out += e + ";";
  return out;
}

}  // namespace content
