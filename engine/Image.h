// Picture files in and out: PNG and JPEG decoded to straight RGBA8 (the format is told by the
// first bytes, never by a name), and PNG written from RGBA8 for screenshots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Larger pictures are refused before decoding: a hostile header of a few bytes could ask for
// gigabytes. A side may not pass kMaxImageSide, nor the whole picture the pixel cap.
constexpr int kMaxImageSide = 8192;
// 16 Mpixel (64 MB decoded): four times the largest sheet of the content pack.
constexpr long kDefaultMaxImagePixels = 16L * 1024 * 1024;
// The pixel cap of one picture; values below 1 restore the default.
void SetMaxImagePixels(long pixels);
long GetMaxImagePixels();

// Decodes a PNG (any colour type) or a JPEG into straight RGBA8, rows top to bottom. Anything
// else, a broken file or a picture over the limits above gives false, an empty *rgba and a log
// line.
bool DecodeImage(const uint8_t* bytes, size_t size, std::vector<uint8_t>* rgba, int* width, int* height);

// Whether the bytes start as a PNG file does. Decoding a PNG touches no shared state (beyond
// reading the pixel cap), so any thread may do it; a JPEG goes through SDL and stays on one.
bool IsPngData(const uint8_t* bytes, size_t size);

// The size a PNG's header declares (not checked against the limits); false for anything else.
bool ReadPngSize(const uint8_t* bytes, size_t size, int* width, int* height);

// Reads a whole picture file and decodes it as DecodeImage does.
bool LoadPngFile(const char* path, std::vector<uint8_t>* rgba, int* width, int* height);

// Writes straight RGBA8 (rows top to bottom) as a PNG file.
bool WritePng(const char* path, const uint8_t* rgba, int width, int height);

}  // namespace engine
