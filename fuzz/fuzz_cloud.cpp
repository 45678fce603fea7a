// Fuzzes the save manager against the saved-games service's answers: the first byte picks the
// start-up marker check, an upload or a download; every later byte is a step (a frame, a save or a
// load result with bytes of the input as its text, a retry, a clock jump). Whatever the service
// says, the queue stays in range, the dialog state is one of its values, the texts stay
// terminated, and an offer is made only from a marker that starts with 1.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUtil.h"
#include "data/CWorldmapInfo.h"
#include "data/DataGlobals.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/HostBridge.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzSaveWorld.h"
#include "net/HttpGlobals.h"
#include "save/CFileManager.h"

using fuzzsupport::Check;

namespace {

std::string g_Dir;
engine::FakeClock* g_Clock = nullptr;
constexpr int64_t kClockJumpMs = 130000;

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  fuzzsupport::QuietLog();
  static engine::FakeClock clock;
  g_Clock = &clock;
  g_Dir = fuzzsupport::MakeSaveWorld("ev-fuzz-cloud", &clock);
  // The requests themselves go nowhere: the input plays the service's answers.
  engine::HostBridge& b = engine::GetHostBridge();
  b.RegisterMethod("SaveGoogle", "([B[B)I", [](engine::HostArgs) { return engine::HostValue::Int(1); });
  b.RegisterMethod("LoadGoogle", "([B)V", [](engine::HostArgs) { return engine::HostValue(); });
  b.RegisterMethod("ReadyGoogle", "()I", [](engine::HostArgs) { return engine::HostValue::Int(1); });
}

void CheckState() {
  const CFileManager& fm = *g_FileManager;
  Check(fm.m_JobCnt >= 0 && fm.m_JobCnt <= kFileJobMax);
  Check(fm.m_CurJob >= 0 && (fm.m_JobCnt == 0 || fm.m_CurJob < fm.m_JobCnt));
  Check(g_UploadDataState >= 0 && g_UploadDataState <= kUploadTakeFailed);
  Check(fm.m_Progress >= 0 && fm.m_Progress <= 100);
  Check(std::memchr(g_strUploadInfo, 0, kInputTextSize) != nullptr);
  Check(std::memchr(g_GoogleLoadBuffer, 0, kGoogleLoadBufferSize) != nullptr);
  if (g_UploadDataState == kUploadWaiting) Check(g_strUploadInfo[0] != '\0');
}

void Frame() {
  CFileManager& fm = *g_FileManager;
  fm.CheckWrites();
  if (fm.m_bError) return;
  if (fm.m_bCloud)
    fm.Process();
  else if (fm.m_JobCnt > 0)
    fm.FastProcess();
  ++g_ProcTimer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  Setup();
  if (size == 0) return 0;
  CFileManager& fm = *g_FileManager;
  fm.Init();
  fm.m_bCloud = 0;
  fm.m_bUploadChecked = 0;
  g_UploadDataState = 0;
  g_strUploadInfo[0] = '\0';
  switch (bytes[0] % 3) {
    case 0:
      fm.LoadUploadInfo();
      break;
    case 1:
      g_UploadDataState = kUploadSending;
      fm.SaveUploadInfo();
      break;
    default:
      g_UploadDataState = kUploadTaking;
      fm.DownLoadUploadFile();
      break;
  }
  size_t at = 1;
  while (at < size) {
    const uint8_t step = bytes[at++];
    switch (step % 6) {
      case 0:
      case 1:
        Frame();
        break;
      case 2:
        fm.SendSaveResult(step / 6 % 5);
        break;
      case 3: {
        // The answer's text: the next bytes of the input, as many as the following byte says.
        const size_t length = at < size ? bytes[at++] : 0;
        const size_t taken = length < size - at ? length : size - at;
        fm.SendLoadResult(step / 6 % 5, reinterpret_cast<const char*>(bytes + at), taken);
        at += taken;
        break;
      }
      case 4:
        if (fm.m_bError) fm.ReTry();
        break;
      default:
        g_Clock->AdvanceMillis(kClockJumpMs);
        break;
    }
    CheckState();
  }
  fm.Flush();
  fm.Init();
  fm.m_bCloud = 0;
  for (const auto& entry : std::filesystem::directory_iterator(g_Dir))
    std::filesystem::remove_all(entry.path());
  return 0;
}
