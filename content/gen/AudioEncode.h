// Encoding synthesised clips: MP3 through LAME (constant bit rate, no tag frames) and Ogg Vorbis
// through libvorbisenc (a fixed stream serial number), both deterministic.
#pragma once

#include <cstdint>
#include <vector>

#include "content/gen/Synth.h"

namespace content {

std::vector<uint8_t> EncodeMp3(const AudioClip& clip, int kbps);
std::vector<uint8_t> EncodeOgg(const AudioClip& clip, float quality);

}  // namespace content
