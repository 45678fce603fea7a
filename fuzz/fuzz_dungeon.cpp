// Fuzzes the dungeon list and stage readers: the first byte picks the list (even) or a stage file
// (odd), the rest is the file. A list is read and, for every dungeon in it, its stage files are
// loaded from a package folder; a stage file is read from memory, then as the stage files of a
// dungeon of (first byte / 2) % 11 stages, loaded from the folder of type (first byte / 22) % 3.
// Counts must fit the file, every fixed text must end in its field and the stage and wave counts
// must stay in their ranges.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/CDungeonInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "fuzz/support/FuzzCheck.h"
#include "tests/support/LeBytes.h"

using fuzzsupport::Check;

namespace {

constexpr const char* kListFolder[kDungeonTypeCount] = {"dungeon/technical/", "dungeon/raid/",
                                                        "dungeon/event/"};

bool Terminated(const char* text, size_t size) {
  return std::memchr(text, '\0', size) != nullptr;
}

// A package folder of this process, removed at exit.
class Package {
 public:
  Package() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ev_fuzz_dungeon_XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr);
    m_root = pattern;
    for (const char* folder : kListFolder) std::filesystem::create_directories(m_root + "/" + folder);
    engine::Files::SetPackageRoot(m_root);
    g_Korean = 1;
  }
  ~Package() {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  void Write(const std::string& name, const uint8_t* bytes, size_t size) const {
    std::ofstream(m_root + "/" + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  }

 private:
  std::string m_root;
};

// A list of one dungeon whose `stages` stage files are named "s0".."s9".
std::vector<uint8_t> ListOfStages(int stages) {
  testsupport::LeBytes out;
  out.I32(1);
  out.Text("fuzz", kDunNameSize);
  out.I32(0);
  out.I32(stages);
  for (int i = 0; i < kDunStageMax; ++i) out.Text("s" + std::to_string(i), kStageFileNameSize);
  out.Text("", kDunTagBytes);
  return out.b;
}

void CheckStage(const _STAGEDATA& s) {
  Check(Terminated(s.stageName, kStageNameSize));
  Check(s.waveCount >= 0 && s.waveCount <= kWaveMax);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  static const Package package;
  const bool stage = size > 0 && (bytes[0] & 1) != 0;
  const uint8_t* file = size > 0 ? bytes + 1 : bytes;
  const size_t len = size > 0 ? size - 1 : 0;
  DataFileCtrl reader;
  reader.OpenMemory(file, len, false);

  if (stage) {
    _STAGEDATA s;
    const bool read = CDungeonInfo::ReadStage(reader, &s);
    Check(read == (len >= static_cast<size_t>(kStageRecordBytes)));
    CheckStage(s);
    // The same bytes as every stage file of a dungeon, read from the package.
    const int stages = (bytes[0] / 2) % (kDunStageMax + 1);
    const int type = (bytes[0] / 22) % kDungeonTypeCount;
    for (int i = 0; i < stages; ++i)
      package.Write(std::string(kListFolder[type]) + "s" + std::to_string(i) + ".btl", file, len);
    const std::vector<uint8_t> list = ListOfStages(stages);
    DataFileCtrl listReader;
    listReader.OpenMemory(list.data(), list.size(), false);
    CDungeonInfo info;
    Check(info.Read(listReader) == 1);
    const int loaded = info.LoadStage(0, type);
    Check(loaded == (read ? stages : 0));
    Check(info.GetStageCount() == stages);
    for (int i = 0; i < stages; ++i) CheckStage(*info.GetStage(i));
    return 0;
  }
  CDungeonInfo info;
  const int count = info.Read(reader);
  Check(count >= 0 && static_cast<size_t>(count) * kDungeonRecordBytes + 4 <= (len < 4 ? 4 : len));
  Check(info.GetDungeoinList(count) == nullptr);
  // The list's own stage names are looked up in the package (a name may meet a stage file an
  // earlier input left there).
  for (int i = 0; i < count; ++i) {
    const _DUNGEONDATA* d = info.GetDungeoinList(i);
    Check(d != nullptr && Terminated(d->dunName, kDunNameSize));
    Check(d->stageCount >= 0 && d->stageCount <= kDunStageMax);
    for (const char* name : d->stageFile) Check(Terminated(name, kStageFileNameSize));
    for (int type = 0; type < kDungeonTypeCount; ++type) {
      const int loaded = info.LoadStage(i, type);
      Check(loaded >= 0 && loaded <= d->stageCount);
      Check(info.GetStageCount() == d->stageCount);
    }
  }
  return 0;
}
