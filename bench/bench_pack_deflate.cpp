// The zlib level of the pack's pictures: every PNG of the content pack has its filtered rows
// packed again at each level, and the bytes it would take are reported beside the time, so the
// generator's level is picked from the trade of the real pack rather than a guess.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
         static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// The filtered rows of one PNG (its IDAT chunks inflated), or nothing for a file it cannot read.
std::vector<uint8_t> FilteredRows(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> packed;
  uint32_t width = 0, height = 0;
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = BigEndian32(file, at);
    if (length > file.size() - at - 12) return {};
    const std::string type(file.begin() + static_cast<long>(at) + 4,
                           file.begin() + static_cast<long>(at) + 8);
    const size_t data = at + 8;
    if (type == "IHDR" && length >= 8) {
      width = BigEndian32(file, data);
      height = BigEndian32(file, data + 4);
    } else if (type == "IDAT") {
      packed.insert(packed.end(), file.begin() + static_cast<long>(data),
                    file.begin() + static_cast<long>(data + length));
    }
    at = data + length + 4;
  }
  // The generator writes 8-bit RGBA: a filter byte and four bytes a pixel on every row.
  uLongf size = (static_cast<uLongf>(width) * 4 + 1) * height;
  std::vector<uint8_t> rows(size);
  if (size == 0 || uncompress(rows.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK)
    return {};
  rows.resize(size);
  return rows;
}

const std::vector<std::vector<uint8_t>>& PackRows() {
  static const std::vector<std::vector<uint8_t>> rows = [] {
    const char* dir = std::getenv("EV_CONTENT_DIR");
    std::vector<std::vector<uint8_t>> all;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir != nullptr ? dir : "build/content", ec), end;
         !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".png")
        if (std::vector<uint8_t> r = FilteredRows(it->path()); !r.empty()) all.push_back(std::move(r));
    return all;
  }();
  return rows;
}

void BM_DeflatePackPictures(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const auto& pictures = PackRows();
  if (pictures.empty()) {
    state.SkipWithError("no content pack (set EV_CONTENT_DIR)");
    return;
  }
  std::vector<uint8_t> out;
  double packedBytes = 0, rawBytes = 0;
  for (auto _ : state) {
    packedBytes = rawBytes = 0;
    for (const std::vector<uint8_t>& rows : pictures) {
      uLongf size = compressBound(static_cast<uLong>(rows.size()));
      out.resize(size);
      compress2(out.data(), &size, rows.data(), static_cast<uLong>(rows.size()), level);
      packedBytes += static_cast<double>(size);
      rawBytes += static_cast<double>(rows.size());
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["pictures"] = static_cast<double>(pictures.size());
  state.counters["packed_MB"] = packedBytes / 1e6;
  state.counters["raw_MB"] = rawBytes / 1e6;
}
BENCHMARK(BM_DeflatePackPictures)
    ->DenseRange(1, 9)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
