// A small PNG encoder for the generator's pictures: 8-bit RGBA, adaptive row filters, zlib at a
// fixed level, no ancillary chunks, so the same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace content {

// `rgba` holds width x height pixels, four bytes each, rows top to bottom.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace content
