// The content check for sounds: every sound the game loads is in the pack under the file name the
// sound slots build, as an MP3 (or the one Ogg Vorbis file), and no two sounds are the same file.
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ContentTestUtil.h"

namespace {

using contenttest::ContentTest;

constexpr size_t kSoundNameMax = 39;  // "sound/%s.mp3" is built in a 50-byte buffer

std::vector<std::string> Mp3Sounds() {
  std::vector<std::string> names = {"EmberVeilLogin", "bglobby", "snd_1", "snd_5",
                                    "useitem",        "ready",   "click"};
  for (int i = 1; i <= 28; ++i) names.push_back("eff" + std::to_string(i));
  for (int i = 1; i <= 5; ++i) names.push_back("rune" + std::to_string(i));
  return names;
}

// An MP3 stream starts with a frame header: eleven set sync bits, MPEG audio layer III.
bool LooksLikeMp3(const std::vector<uint8_t>& b) {
  return b.size() > 4 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && ((b[1] >> 1) & 0x3) == 0x1;
}

bool LooksLikeOggVorbis(const std::vector<uint8_t>& b) {
  static const uint8_t kVorbisId[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
  if (b.size() < 64 || std::string(b.begin(), b.begin() + 4) != "OggS") return false;
  return std::search(b.begin(), b.begin() + 64, std::begin(kVorbisId), std::end(kVorbisId)) != b.begin() + 64;
}

TEST_F(ContentTest, EverySoundTheSlotsLoadIsInThePack) {
  std::set<std::vector<uint8_t>> seen;
  auto check = [&](const std::string& name, const char* ext,
                   bool (*looksRight)(const std::vector<uint8_t>&)) {
    SCOPED_TRACE(name);
    EXPECT_LE(name.size(), kSoundNameMax);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::Files::ReadPackageFile("sound/" + name + ext, &bytes));
    EXPECT_TRUE(looksRight(bytes));
    // Each sound is its own: a copied file would make two sounds impossible to tell apart.
    EXPECT_TRUE(seen.insert(bytes).second);
  };
  for (const std::string& name : Mp3Sounds()) check(name, ".mp3", LooksLikeMp3);
  check("rune6", ".ogg", LooksLikeOggVorbis);
}

}  // namespace
