// Helpers of the data tests: a temporary package folder whose files are written byte for byte,
// and a capture of the platform log.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"

// Points the package root at a fresh folder for the life of the object.
class TempPackage {
 public:
  TempPackage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ev_data_XXXXXX").string();
    m_Root = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    m_OldRoot = engine::Files::GetPackageRoot();
    engine::Files::SetPackageRoot(m_Root);
  }
  ~TempPackage() {
    engine::Files::SetPackageRoot(m_OldRoot);
    std::error_code ec;
    if (!m_Root.empty()) std::filesystem::remove_all(m_Root, ec);
  }
  TempPackage(const TempPackage&) = delete;
  TempPackage& operator=(const TempPackage&) = delete;

  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::filesystem::path path = std::filesystem::path(m_Root) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Write(const std::string& name, std::string_view text) const {
    Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }

 private:
  std::string m_Root;
  std::string m_OldRoot;
};

// Collects every log line written while it lives.
class LogCapture {
 public:
  LogCapture() {
    m_Old = engine::SetLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { engine::SetLogSink(m_Old); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;

 private:
  engine::LogSink m_Old;
};
