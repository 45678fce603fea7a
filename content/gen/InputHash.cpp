// A BLAKE2b digest over the description folder, the generator program and the font files.
#include "content/gen/InputHash.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace content {

namespace fs = std::filesystem;

namespace {

class Digest {
 public:
  Digest() { crypto_generichash_init(&m_state, nullptr, 0, kBytes); }

  void Add(const void* data, size_t size) {
    crypto_generichash_update(&m_state, static_cast<const unsigned char*>(data), size);
  }
  // Each text is followed by its terminator, so "ab" + "c" never hashes like "a" + "bc".
  void AddText(const std::string& text) { Add(text.c_str(), text.size() + 1); }
  void AddNumber(uint64_t n) { Add(&n, sizeof(n)); }

  bool AddFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::array<char, 1 << 16> buf;
    uint64_t total = 0;
    while (in) {
      in.read(buf.data(), buf.size());
      const auto got = static_cast<size_t>(in.gcount());
      Add(buf.data(), got);
      total += got;
    }
    if (in.bad()) return false;
    AddNumber(total);
    return true;
  }

  std::string Hex() {
    std::array<unsigned char, kBytes> out;
    crypto_generichash_final(&m_state, out.data(), out.size());
    std::array<char, kBytes * 2 + 1> hex;
    sodium_bin2hex(hex.data(), hex.size(), out.data(), out.size());
    return hex.data();
  }

 private:
  static constexpr size_t kBytes = crypto_generichash_BYTES;
  crypto_generichash_state m_state;
};

// The regular files under `root`, by relative path, so the digest does not follow the order
// the file system lists them in.
std::vector<fs::path> SortedFiles(const fs::path& root, bool recursive, std::error_code& ec) {
  std::vector<fs::path> files;
  auto take = [&](const fs::directory_entry& entry) {
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  };
  if (recursive) {
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  } else {
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

bool HashInputs(const std::string& descriptionDir, const std::string& fontDir, std::string* hex,
                std::string* error) {
  if (sodium_init() < 0) {
    *error = "cannot start the hash library";
    return false;
  }
  Digest digest;
  std::error_code ec;
  const fs::path root(descriptionDir);
  std::vector<fs::path> files = SortedFiles(root, true, ec);
  if (ec) {
    *error = "cannot list " + descriptionDir + ": " + ec.message();
    return false;
  }
  for (const fs::path& file : files) {
    digest.AddText(fs::relative(file, root).generic_string());
    if (!digest.AddFile(file)) {
      *error = "cannot read " + file.string();
      return false;
    }
  }
  // The program itself: a changed painter or encoder changes the bytes it writes.
  digest.AddText("program");
  if (!digest.AddFile("/proc/self/exe")) {
    *error = "cannot read the generator's own program";
    return false;
  }
  // Fonts are large and change only with their package, so their size and time stand for them.
  digest.AddText("fonts");
  std::error_code fontError;
  for (const fs::path& font : SortedFiles(fontDir, false, fontError)) {
    digest.AddText(font.filename().string());
    digest.AddNumber(fs::file_size(font, ec));
    digest.AddNumber(static_cast<uint64_t>(fs::last_write_time(font, ec).time_since_epoch().count()));
  }
  *hex = digest.Hex();
  return true;
}

}  // namespace content
