// Sound building: the noise seed of a sound comes from its name, so adding a sound never changes
// the others.
#include "content/gen/Sounds.h"

#include <set>

#include "content/gen/AudioEncode.h"
#include "content/gen/Synth.h"
#include "render/Sound.h"

namespace content {

namespace {

// Fallback bitrates for MP3, used when a sound gives no "kbps" of its own; Ogg ignores both and
// takes kOggQuality.
constexpr int kEffectKbps = 48;
constexpr int kMusicKbps = 64;
constexpr float kOggQuality = 0.2f;

// 32-bit FNV-1a over the name's bytes, wrapping modulo 2^32. The cast to uint8_t keeps bytes above
// 127 from being sign-extended, so the seed is the same whether char is signed or not.
uint32_t SeedOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

}  // namespace

// Stops at the first bad entry and describes it in *error.
bool CheckSounds(const Json::Value& root, std::string* error) {
  std::set<std::string> names;
  for (const Json::Value& s : root["sounds"]) {
    std::string name = s["name"].asString();
    std::string format = s.get("format", "mp3").asString();
    // insert() runs last, so only a name that passed the length tests is recorded; its false
    // result marks a duplicate.
    if (name.empty() || name.size() > kSoundNameMax || !names.insert(name).second) {
      *error = "sound \"" + name + "\": empty, longer than 39 characters or listed twice";
      return false;
    }
    if (format != "mp3" && format != "ogg") {
      *error = "sound " + name + ": unknown format " + format;
      return false;
    }
    if (!s.isMember("music") && !s["layers"].isArray()) {
      *error = "sound " + name + ": needs layers or music";
      return false;
    }
    if (!s["purpose"].isString()) {
      *error = "sound " + name + ": says nothing about its use";
      return false;
    }
  }
  return true;
}

bool BuildSound(const Json::Value& root, int index, Output& out, std::string* error) {
  const Json::Value& s = root["sounds"][index];
  std::string name = s["name"].asString();
  bool music = s.isMember("music");
  AudioClip clip = music ? RenderMusic(s, SeedOf(name)) : RenderEffect(s, SeedOf(name));
  // A "seconds" of 0 or music without chords ends up here.
  if (clip.samples.empty()) {
    *error = "sound " + name + ": renders no samples";
    return false;
  }
  std::string format = s.get("format", "mp3").asString();
  // Whatever is not "ogg" is encoded as MP3, so unknown formats must have been rejected by
  // CheckSounds first.
  std::vector<uint8_t> bytes = format == "ogg"
                                   ? EncodeOgg(clip, kOggQuality)
                                   : EncodeMp3(clip, s.get("kbps", music ? kMusicKbps : kEffectKbps).asInt());
  if (bytes.empty()) {
    *error = "sound " + name + ": the encoder failed";
    return false;
  }
  return out.Write("sound/" + name + "." + format, bytes);
}

}  // namespace content
