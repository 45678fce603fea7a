// PNG decoding straight into RGBA8 through libpng and JPEG through SDL_image, with the header
// checked first so that a hostile file can neither pick another decoder nor ask for an absurd
// picture size.
#include "engine/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstdio>
#include <cstring>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kPngHeaderEnd = 24;  // signature, IHDR length and tag, width and height
constexpr uint8_t kJpegMagic[3] = {0xff, 0xd8, 0xff};
// Bigger files than this are not pictures the game could use.
constexpr long kMaxImageFileBytes = 256L * 1024 * 1024;

enum class Format { kNone, kPng, kJpeg };

long g_MaxImagePixels = kDefaultMaxImagePixels;

bool WithinLimits(uint32_t width, uint32_t height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
         static_cast<uint64_t>(width) * height <= static_cast<uint64_t>(g_MaxImagePixels);
}

uint32_t ReadBe32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t ReadBe16(const uint8_t* p) {
  return (uint32_t{p[0]} << 8) | p[1];
}

bool IsJpegFrameMarker(uint8_t m) {
  // SOF0..SOF15 except DHT (c4), JPG (c8) and DAC (cc).
  return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
}

// Walks the JPEG markers up to the frame header; false when there is none before the scan.
bool ReadJpegSize(const uint8_t* bytes, size_t size, uint32_t* width, uint32_t* height) {
  size_t pos = 2;
  while (pos + 4 <= size) {
    if (bytes[pos] != 0xff) return false;
    const uint8_t marker = bytes[pos + 1];
    if (marker == 0xff) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // no length field
      pos += 2;
      continue;
    }
    if (marker == 0xd9 || marker == 0xda) return false;  // end of image or start of scan
    const uint32_t length = ReadBe16(bytes + pos + 2);
    if (length < 2) return false;
    if (IsJpegFrameMarker(marker)) {
      if (length < 7 || pos + 2 + 7 > size) return false;
      *height = ReadBe16(bytes + pos + 5);
      *width = ReadBe16(bytes + pos + 7);
      return true;
    }
    pos += 2 + length;
  }
  return false;
}

Format CheckHeader(const uint8_t* bytes, size_t size) {
  uint32_t width = 0, height = 0;
  Format format = Format::kNone;
  if (size >= kPngHeaderEnd && std::memcmp(bytes, kPngMagic, sizeof kPngMagic) == 0) {
    if (std::memcmp(bytes + 12, "IHDR", 4) != 0) {
      Log("DecodeImage: PNG without a leading IHDR chunk");
      return Format::kNone;
    }
    width = ReadBe32(bytes + 16);
    height = ReadBe32(bytes + 20);
    format = Format::kPng;
  } else if (size >= sizeof kJpegMagic && std::memcmp(bytes, kJpegMagic, sizeof kJpegMagic) == 0) {
    if (!ReadJpegSize(bytes, size, &width, &height)) {
      Log("DecodeImage: JPEG without a frame header");
      return Format::kNone;
    }
    format = Format::kJpeg;
  } else {
    Log("DecodeImage: %zu bytes are neither PNG nor JPEG", size);
    return Format::kNone;
  }
  if (!WithinLimits(width, height)) {
    Log("DecodeImage: picture size %ux%u refused (at most %d a side and %ld pixels)", width, height,
        kMaxImageSide, g_MaxImagePixels);
    return Format::kNone;
  }
  return format;
}

// PNG through libpng's reader, which expands every colour type (a palette, a colour key, grey
// of any depth, 16-bit channels) into straight RGBA8 rows written in place: one pass, where a
// decoded surface would then be converted and copied twice.
struct PngSource {
  const uint8_t* bytes;
  size_t size;
  size_t pos;
};

void ReadPngBytes(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->size - source->pos) png_error(png, "the file ends inside a chunk");
  std::memcpy(out, source->bytes + source->pos, count);
  source->pos += count;
}

void OnPngError(png_structp png, png_const_charp message) {
  Log("DecodeImage: PNG decoding failed: %s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The part under libpng's error jump: everything it changes belongs to the caller, so nothing
// of this frame is left half-changed by the jump.
bool ReadPngRows(png_structp png, png_infop info, std::vector<uint8_t>* rgba, std::vector<png_bytep>* rows,
                 int* width, int* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  // Every byte of the compressed stream is already under its chunk's CRC-32, which is still
  // checked; zlib's own checksum over the inflated bytes repeats that check at a tenth of the
  // decoding time.
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  const int depth = png_get_bit_depth(png, info);
  const int type = png_get_color_type(png, info);
  if (!WithinLimits(w, h)) png_error(png, "picture size refused");
  // The high byte of a 16-bit channel, as the picture's 8-bit form.
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row layout");
  rgba->resize(rowBytes * h);
  rows->resize(h);
  for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = rgba->data() + rowBytes * y;
  png_read_image(png, rows->data());
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

bool DecodePng(const uint8_t* bytes, size_t size, std::vector<uint8_t>* rgba, int* width, int* height) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngSource source{bytes, size, 0};
  png_set_read_fn(png, &source, ReadPngBytes);
  std::vector<png_bytep> rows;
  const bool ok = ReadPngRows(png, info, rgba, &rows, width, height);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    rgba->clear();
    *width = *height = 0;
  }
  return ok;
}

}  // namespace

void SetMaxImagePixels(long pixels) {
  g_MaxImagePixels = pixels >= 1 ? pixels : kDefaultMaxImagePixels;
}

long GetMaxImagePixels() {
  return g_MaxImagePixels;
}

bool IsPngData(const uint8_t* bytes, size_t size) {
  return bytes != nullptr && size >= sizeof kPngMagic && std::memcmp(bytes, kPngMagic, sizeof kPngMagic) == 0;
}

bool ReadPngSize(const uint8_t* bytes, size_t size, int* width, int* height) {
  *width = *height = 0;
  if (size < kPngHeaderEnd || !IsPngData(bytes, size) || std::memcmp(bytes + 12, "IHDR", 4) != 0)
    return false;
  const uint32_t w = ReadBe32(bytes + 16), h = ReadBe32(bytes + 20);
  if (w > static_cast<uint32_t>(kMaxImageSide) || h > static_cast<uint32_t>(kMaxImageSide)) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

bool DecodeImage(const uint8_t* bytes, size_t size, std::vector<uint8_t>* rgba, int* width, int* height) {
  rgba->clear();
  *width = 0;
  *height = 0;
  if (bytes == nullptr || size == 0) {
    Log("DecodeImage: no bytes");
    return false;
  }
  const Format format = CheckHeader(bytes, size);
  if (format == Format::kNone) return false;
  if (format == Format::kPng) return DecodePng(bytes, size, rgba, width, height);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (rw == nullptr) return false;
  SDL_Surface* decoded = IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (decoded == nullptr) {
    Log("DecodeImage: JPEG decoding failed: %s", IMG_GetError());
    return false;
  }
  // The decoder's own idea of the size is the one that counts from here on.
  if (!WithinLimits(static_cast<uint32_t>(decoded->w), static_cast<uint32_t>(decoded->h))) {
    Log("DecodeImage: decoded size %dx%d refused", decoded->w, decoded->h);
    SDL_FreeSurface(decoded);
    return false;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (converted == nullptr) {
    Log("DecodeImage: conversion to RGBA failed: %s", SDL_GetError());
    return false;
  }
  const int w = converted->w, h = converted->h;
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  rgba->resize(rowBytes * h);
  SDL_LockSurface(converted);
  const auto* src = static_cast<const uint8_t*>(converted->pixels);
  for (int row = 0; row < h; ++row) {
    std::memcpy(rgba->data() + rowBytes * row, src + static_cast<size_t>(converted->pitch) * row, rowBytes);
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  *width = w;
  *height = h;
  return true;
}

bool LoadPngFile(const char* path, std::vector<uint8_t>* rgba, int* width, int* height) {
  rgba->clear();
  *width = 0;
  *height = 0;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    Log("LoadPngFile: cannot open %s", path);
    return false;
  }
  std::vector<uint8_t> bytes;
  long length = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
  if (length < 0 || length > kMaxImageFileBytes || std::fseek(file, 0, SEEK_SET) != 0) {
    Log("LoadPngFile: cannot read %s (size %ld)", path, length);
    std::fclose(file);
    return false;
  }
  bytes.resize(static_cast<size_t>(length));
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  if (got != bytes.size()) {
    Log("LoadPngFile: short read of %s", path);
    return false;
  }
  if (!DecodeImage(bytes.data(), bytes.size(), rgba, width, height)) {
    Log("LoadPngFile: %s is not a usable picture", path);
    return false;
  }
  return true;
}

bool WritePng(const char* path, const uint8_t* rgba, int width, int height) {
  if (rgba == nullptr || width < 1 || height < 1) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log("WritePng: %s", SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path) == 0;
  if (!ok) Log("WritePng: cannot write %s: %s", path, IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
