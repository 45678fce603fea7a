// Picture decoding for textures: every PNG colour type to straight RGBA, JPEG by its magic
// bytes, refusal of anything else or of absurd sizes, and the PNG round trip of screenshots.
// The PNG fixtures are written byte for byte here (stored deflate blocks, real CRCs).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// The register is inverted on entry and again on exit, so a previous result passed as crc
// continues the same checksum. Each of the eight steps per byte shifts right; 0u - (crc & 1u) is
// all ones when the low bit is set and zero otherwise, which applies the polynomial without a
// branch.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG lengths, sizes and CRCs, and the checksum closing a zlib stream, are stored high byte first.
// The block lengths inside deflate run the other way, so Zlib writes those itself.
void PutBe32(Bytes* out, uint32_t v) {
  out->insert(out->end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// The length counts the data alone, while the CRC covers the four type letters and the data; body
// joins the two for that reason.
void PutChunk(Bytes* png, const char* type, const Bytes& data) {
  PutBe32(png, static_cast<uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png->insert(png->end(), body.begin(), body.end());
  PutBe32(png, Crc32(body.data(), body.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes Zlib(const Bytes& raw) {
  // The two header bytes, read as one big-endian number, must divide by 31: 0x7801 is 30721, or 31
  // * 991.
  Bytes out = {0x78, 0x01};
  size_t pos = 0;
  // Testing at the end gives empty input one final block of length 0, which the picture of no
  // pixels relies on; a deflate stream without a final block is invalid.
  do {
    // A stored block keeps its length in 16 bits, so longer input is split.
    const size_t n = std::min<size_t>(raw.size() - pos, 65535);
    const bool last = pos + n == raw.size();
    // The final flag fills a whole byte, since stored data starts on a byte boundary. The length
    // follows low byte first, then its complement: a last block of 9 bytes begins 01 09 00 f6 ff.
    out.insert(out.end(),
               {uint8_t(last ? 1 : 0), uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
    out.insert(out.end(), raw.begin() + pos, raw.begin() + pos + n);
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;
  // Adler-32: b must add the a already updated for this byte, so the order of the two assignments
  // matters.
  for (uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
  PutBe32(&out, (b << 16) | a);
  return out;
}

// rows: the packed samples of each row, without the filter byte.
Bytes Png(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, const std::vector<Bytes>& rows,
          const Bytes& palette = {}, const Bytes& transparency = {}) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes header;
  PutBe32(&header, width);
  PutBe32(&header, height);
  // After depth and colour type come compression, filter method and interlacing, all 0. Neither
  // the sizes nor the rows are checked against each other, which lets the refusal test declare
  // huge pictures with hardly any data.
  header.insert(header.end(), {depth, colourType, 0, 0, 0});
  PutChunk(&png, "IHDR", header);
  // The format wants the palette before the transparency, and both before the image data.
  if (!palette.empty()) PutChunk(&png, "PLTE", palette);
  if (!transparency.empty()) PutChunk(&png, "tRNS", transparency);
  Bytes raw;
  for (const Bytes& row : rows) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), row.begin(), row.end());
  }
  PutChunk(&png, "IDAT", Zlib(raw));
  PutChunk(&png, "IEND", {});
  return png;
}

struct PngCase {
  const char* name;
  Bytes file;
  int width, height;
  Bytes want;  // straight RGBA, rows top to bottom
};

TEST(ImageTest, DecodesEveryPngColourTypeToStraightRgba) {
  // In the palette case index 2 has no transparency entry and so is opaque. 0xa5 is 10100101, read
  // from the high bit as the leftmost pixel. The 16-bit samples repeat their byte, so the 8-bit
  // result is the same whether low bytes are dropped or values are rounded.
  const PngCase cases[] = {
      {"RGBA", Png(2, 1, 8, 6, {{255, 0, 0, 255, 10, 20, 30, 0}}), 2, 1, {255, 0, 0, 255, 10, 20, 30, 0}},
      {"RGB", Png(1, 2, 8, 2, {{1, 2, 3}, {200, 100, 50}}), 1, 2, {1, 2, 3, 255, 200, 100, 50, 255}},
      {"grey", Png(2, 1, 8, 0, {{0, 77}}), 2, 1, {0, 0, 0, 255, 77, 77, 77, 255}},
      {"grey and alpha", Png(1, 1, 8, 4, {{90, 128}}), 1, 1, {90, 90, 90, 128}},
      {"palette with transparency",
       Png(3, 1, 8, 3, {{0, 1, 2}}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 128}),
       3,
       1,
       {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255}},
      {"one-bit grey", Png(8, 1, 1, 0, {{0xa5}}), 8, 1, {255, 255, 255, 255, 0,   0,   0,   255,
                                                         255, 255, 255, 255, 0,   0,   0,   255,
                                                         0,   0,   0,   255, 255, 255, 255, 255,
                                                         0,   0,   0,   255, 255, 255, 255, 255}},
      {"16-bit RGBA",
       Png(1, 1, 16, 6, {{0xc0, 0xc0, 0x80, 0x80, 0x00, 0x00, 0xff, 0xff}}),
       1,
       1,
       {0xc0, 0x80, 0x00, 0xff}},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(DecodeImage(c.file.data(), c.file.size(), &rgba, &w, &h));
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(rgba, c.want);
  }
}

TEST(ImageTest, DecodesJpegByItsMagicBytes) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
  // A memory stream cannot grow, so the buffer starts larger than the file and is cut to the
  // written length, which must be read before the stream is closed.
  Bytes buffer(64 * 1024);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  ASSERT_EQ(IMG_SaveJPG_RW(surface, rw, 0, 95), 0) << IMG_GetError();
  buffer.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(surface);
  ASSERT_EQ(buffer[0], 0xff);
  ASSERT_EQ(buffer[1], 0xd8);

  Bytes rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(DecodeImage(buffer.data(), buffer.size(), &rgba, &w, &h));
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  ASSERT_EQ(rgba.size(), 16u * 8 * 4);
  // JPEG is lossy, so the colours get a tolerance; it carries no alpha, so that must be exactly
  // 255.
  EXPECT_NEAR(rgba[0], 200, 6);
  EXPECT_NEAR(rgba[1], 100, 6);
  EXPECT_NEAR(rgba[2], 50, 6);
  EXPECT_EQ(rgba[3], 255);
}

Bytes Bmp() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  Bytes buffer(4096);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  SDL_SaveBMP_RW(surface, rw, 0);
  buffer.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(surface);
  return buffer;
}

TEST(ImageTest, RefusesWhatIsNotAUsablePicture) {
  const Bytes good = Png(4, 4, 8, 6, std::vector<Bytes>(4, Bytes(16, 7)));
  // The whole file is 136 bytes, so the cut at 68 leaves the header intact and ends 27 bytes into
  // the 79 of compressed data.
  const Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  const Bytes hugeRow(4, 0);
  const Bytes wide = Png(100000, 1, 8, 6, {hugeRow});
  const Bytes empty = Png(0, 0, 8, 6, {});
  // A few dozen bytes within the side limit that would decode to 256 MB.
  const Bytes square = Png(8192, 8192, 8, 6, {hugeRow});
  // The frame header holds height, then width: 0x1f40 is 8000.
  const Bytes jpegSquare = {0xff, 0xd8, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x1f, 0x40, 0x1f, 0x40, 0x03};
  // A scan marker (0xda) follows the first segment, so no size is ever given.
  const Bytes jpegWithoutFrame = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x04, 0x00, 0x00, 0xff, 0xda, 0x00, 0x02};
  const Bytes jpegHuge = {0xff, 0xd8, 0xff, 0xc0, 0x00, 0x11, 0x08, 0xea, 0x60, 0xea, 0x60, 0x03};
  // Only the first of the two length bytes is present.
  const Bytes jpegCut = {0xff, 0xd8, 0xff, 0xe0, 0x40};
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  Bytes pngJunk(good.begin(), good.begin() + 8);
  pngJunk.insert(pngJunk.end(), 40, 0x5a);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"nothing", {}},
      {"three bytes", {0x89, 'P', 'N'}},
      {"GIF", gif},
      {"BMP, which the decoder library could read", Bmp()},
      {"PNG signature and junk", pngJunk},
      {"truncated PNG", truncated},
      {"PNG 100000 pixels wide", wide},
      {"PNG of no pixels", empty},
      {"PNG of 8192x8192, over the pixel cap", square},
      {"JPEG of 8000x8000, over the pixel cap", jpegSquare},
      {"JPEG without a frame header", jpegWithoutFrame},
      {"JPEG of 60000x60000", jpegHuge},
      {"JPEG cut inside a marker", jpegCut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines;
    // The sink refers to this iteration's lines, so the previous one must be put back before they
    // go out of scope.
    LogSink previous = SetLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    // The outputs start non-empty and at -1, so the checks below prove that a failure resets them.
    Bytes rgba(5, 1);
    int w = -1, h = -1;
    const bool ok = DecodeImage(c.bytes.data(), c.bytes.size(), &rgba, &w, &h);
    SetLogSink(std::move(previous));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(rgba.empty());
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(lines.empty());
    // Over a limit is refused from the header, before the decoder allocates anything.
    if (std::string_view(c.name).find("over the pixel cap") != std::string_view::npos) {
      EXPECT_NE(lines.empty() ? std::string::npos : lines[0].find("refused"), std::string::npos);
    }
  }
}

TEST(ImageTest, ThePixelCapIsASetting) {
  const Bytes png = Png(4, 4, 8, 6, std::vector<Bytes>(4, Bytes(16, 7)));
  struct Case {
    long cap;
    bool decodes;
  };
  // The picture has 4 * 4 = 16 pixels: a cap of 15 refuses it and 16 still admits it. Zero comes
  // last because it brings back the default, checked after the loop, and so leaves the shared
  // setting unchanged for other tests.
  for (const Case& c : {Case{15, false}, Case{16, true}, Case{0, true}}) {
    SetMaxImagePixels(c.cap);
    Bytes rgba;
    int w = 0, h = 0;
    LogSink previous = SetLogSink([](std::string_view) {});
    EXPECT_EQ(DecodeImage(png.data(), png.size(), &rgba, &w, &h), c.decodes) << c.cap;
    SetLogSink(std::move(previous));
  }
  EXPECT_EQ(GetMaxImagePixels(), kDefaultMaxImagePixels);
}

TEST(ImageTest, WrittenPngLoadsBackExactly) {
  const int w = 7, h = 3;
  Bytes pixels(static_cast<size_t>(w) * h * 4);
  // 37 is odd, so the 84 bytes all differ modulo 256 and a swapped channel or row would show.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 11);
  pixels[3] = 0;  // colour under zero alpha survives: the file is straight RGBA
  const std::string path = testing::TempDir() + "ev_image_roundtrip.png";
  ASSERT_TRUE(WritePng(path.c_str(), pixels.data(), w, h));
  Bytes back;
  int bw = 0, bh = 0;
  ASSERT_TRUE(LoadPngFile(path.c_str(), &back, &bw, &bh));
  EXPECT_EQ(bw, w);
  EXPECT_EQ(bh, h);
  EXPECT_EQ(back, pixels);
  std::remove(path.c_str());

  // With the file gone, loading must also empty the buffer still holding the earlier pixels.
  EXPECT_FALSE(LoadPngFile(path.c_str(), &back, &bw, &bh));
  EXPECT_TRUE(back.empty());
  EXPECT_FALSE(WritePng(path.c_str(), pixels.data(), 0, h));
}

}  // namespace
}  // namespace engine
