// Sound synthesis from the description: effects are layers of swept oscillators and filtered
// noise with envelopes; music is a short loop of chords, bass, arpeggio, melody and drums that
// wraps its tail onto its start so it repeats without a click.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <vector>

namespace content {

constexpr int kAudioRate = 22050;

struct AudioClip {
  int rate = kAudioRate;
  std::vector<float> samples;  // mono, -1..1
};

AudioClip RenderEffect(const Json::Value& desc, uint32_t seed);
AudioClip RenderMusic(const Json::Value& desc, uint32_t seed);

// Scales the clip so its loudest sample reaches `peak`.
void Normalize(AudioClip& clip, float peak);

}  // namespace content
