// Picture files in and out: PNG and JPEG decoded to straight RGBA8 (the format is told by the
// first bytes, never by a name), and PNG written from RGBA8 for screenshots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Larger pictures are refused before decoding: a hostile header could ask for gigabytes.
constexpr int kMaxImageSide = 8192;

// Decodes a PNG (any colour type) or a JPEG into straight RGBA8, rows top to bottom. Anything
// else, a broken file or a side above kMaxImageSide gives false, an empty *rgba and a log line.
bool DecodeImage(const uint8_t* bytes, size_t size, std::vector<uint8_t>* rgba, int* width, int* height);

// Reads a whole picture file and decodes it as DecodeImage does.
bool LoadPngFile(const char* path, std::vector<uint8_t>* rgba, int* width, int* height);

// Writes straight RGBA8 (rows top to bottom) as a PNG file.
bool WritePng(const char* path, const uint8_t* rgba, int width, int height);

}  // namespace engine
