// The save manager's cloud branch: jobs sent to the host's saved-games service one per frame, the
// answers that complete them, the upload and the download, and the marker that says a save waits.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "data/CUtil.h"
#include "data/DataGlobals.h"
#include "engine/Clock.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "net/HttpGlobals.h"
#include "save/CFileManager.h"
#include "save/SaveFileIo.h"
#include "save/SaveLayouts.h"
#include "save/SaveWriter.h"

int g_UploadDataState = 0;

namespace {

using engine::HostValue;

// "ReadyGoogle" is asked on every 60th frame while a job waits for the services.
constexpr int kReadyCheckFrames = 60;
constexpr int kReadyAnswer = 1;
constexpr int kMarkerFields = 6;
constexpr int kCloudLoadWaitMs = 30000;

// FNV-1a: enough to tell the text read back from the one sent.
uint64_t TextHash(const char* text, size_t size) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < size; ++i) {
    h ^= static_cast<unsigned char>(text[i]);
    h *= 1099511628211ull;
  }
  return h;
}

int FileOf(const CFileManager& m) {
  return m.m_CurJob >= 0 && m.m_CurJob < m.m_JobCnt ? m.m_JobFile[m.m_CurJob] : kFileNone;
}

int64_t Now() {
  const uint32_t now = CUtil::_TimeGetTime();
  return now != 0 ? static_cast<int64_t>(now) : 1;  // 0 means "no job running"
}

void ShowToast(const char* text) {
  engine::GetHostBridge().Call("ShowToast", "([B)V", {HostValue::Bytes(text)});
}

void Connect() {
  engine::GetHostBridge().Call("googleConnect", "()V");
}

// The numbers of a marker text; the count read.
int ParseMarker(const char* text, int* out) {
  int count = 0;
  const char* p = text;
  while (count < kMarkerFields && *p != '\0') {
    char* end = nullptr;
    const long value = std::strtol(p, &end, 10);
    if (end == p || *end != ';') break;
    out[count++] = static_cast<int>(value);
    p = end + 1;
  }
  return count;
}

}  // namespace

int CFileManager::FormatUploadMarker(int state, char* out, size_t capacity) {
  const engine::Clock& clock = engine::GetClock();
  tm local{};
  clock.LocalTime(clock.Time(), &local);
  const int n = std::snprintf(out, capacity, "%d;%d;%d;%d;%d;%d;", state, local.tm_year + 1900,
                              local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
  return n < 0 ? 0 : n;
}

void CFileManager::SaveUploadInfo() {
  m_bCloud = 1;
  m_Progress = 0;
  m_SentFiles = 0;
  for (int file = kFileStageOpen; file <= kLastLocalFile; ++file)
    if (SaveFileExists(GetSaveFileName(file))) Insert(kJobSave, file);
  Insert(kJobSave, kFileUploadInfo);
}

void CFileManager::DownLoadUploadFile() {
  m_bCloud = 1;
  m_Progress = 0;
  for (int file = kFileStageOpen; file <= kLastLocalFile; ++file) Insert(kJobLoad, file);
  Insert(kJobSave, kFileEndDownload);
}

int CFileManager::ProcessCloud() {
  const int state = m_JobState[m_CurJob];
  const int file = m_JobFile[m_CurJob];
  if (state == kJobCloudWait) {
    if (g_ProcTimer % kReadyCheckFrames == 0) {
      const std::optional<HostValue> ready = engine::GetHostBridge().Call("ReadyGoogle", "()I");
      if (ready && ready->AsInt() == kReadyAnswer) m_JobState[m_CurJob] = kJobPending;
    }
    return 1;
  }
  // Only a job that waits for an answer can time out: a failed one waits for the player.
  if (state == kJobRunning && m_JobStart != 0 &&
      CUtil::TimeElapsed(static_cast<uint32_t>(m_JobStart)) > static_cast<uint32_t>(kCloudTimeoutMs)) {
    m_JobState[m_CurJob] = kJobFailed;
    m_bError = 1;
    m_Awaiting = 0;
    m_bMarkerReadBack = 0;
    engine::Log("NETERROR_TIMER[%d]", file);
    m_JobStart = 0;
    ShowToast("CONNECT TIME OVER");
    return 1;
  }
  if (state != kJobPending) return 1;
  // Every (re)start of a job starts its time-out again.
  m_JobState[m_CurJob] = kJobRunning;
  m_JobStart = Now();
  engine::Log("-->SAVECTRL : %s ", GetSaveFileName(file));
  if (m_JobOp[m_CurJob] == kJobLoad)
    LoadGoogle(GetSaveFileName(file));
  else
    RunSaveJob(file);
  return m_JobCnt > 0 ? 1 : 0;
}

void CFileManager::RunCloudSaveJob(int file) {
  if (file == kFileEndDownload) {
    // Nothing is sent: the loaded state becomes the local files, then the marker is taken.
    WriteLocal();
    CompleteJob();
    return;
  }
  if (file == kFileUploadInfo || file == kFileUploadAfterDownload) {
    if (file == kFileUploadAfterDownload && !LocalFilesWritten()) return;
    m_bCloud = 1;
    const int size = FormatUploadMarker(file == kFileUploadInfo ? 1 : 0, m_Marker, sizeof m_Marker);
    m_bMarkerReadBack = 0;
    SaveGoogle(GetSaveFileName(file), m_Marker, static_cast<size_t>(size));
    return;
  }
  SendSaveText(file);
}

bool CFileManager::LocalFilesWritten() {
  if (!GetSaveWriter().WaitIdle(kCloudLoadWaitMs)) {
    engine::Log("save: the local files of the download do not finish");
    FailJob();
    return false;
  }
  // A write that failed comes back ahead of this job and is retried first.
  CheckWrites();
  if (m_bError) return false;
  for (int file = kFileStageOpen; file <= kLastLocalFile; ++file) {
    if ((m_Rewritten & (1u << file)) != 0) continue;
    const char* name = GetSaveFileName(file);
    if (SaveFileExists(name) && !RemoveSaveFile(name)) engine::Log("save: cannot delete %s", name);
  }
  return true;
}

int CFileManager::CloudSave(const char* name, const char* text, size_t size) {
  const std::optional<HostValue> answer = engine::GetHostBridge().Call(
      "SaveGoogle", "([B[B)I", {HostValue::Bytes(name), HostValue::Bytes(std::string_view(text, size))});
  // A host without the method never answers: the time-out fails the job.
  m_Awaiting = kJobSave;
  const int file = FileOf(*this);
  if (file >= kFileStageOpen && file <= kLastLocalFile) {
    m_SentHash[file] = TextHash(text, size);
    m_SentFiles |= 1u << file;
  }
  if (answer) engine::Log("SAVE GOOGLE");
  return 1;
}

void CFileManager::CloudLoad(const char* name) {
  engine::HostBridge& bridge = engine::GetHostBridge();
  if (!m_bUploadChecked && !m_bMarkerReadBack && FileOf(*this) == kFileUploadInfo &&
      !bridge.HasMethod("LoadGoogle", "([B)V")) {
    // A host without the saved-games service holds no marker: the start goes on at once
    // instead of waiting out the time-out behind an error box.
    engine::Log("LOAD GOOGLE: no saved-games service, no upload waits");
    AnalyzeLoadData(0, true);
    return;
  }
  engine::Log("LOAD GOOGLE");
  m_Awaiting = kJobLoad;
  bridge.Call("LoadGoogle", "([B)V", {HostValue::Bytes(name)});
}

bool CFileManager::AwaitsAnswer(int op) const {
  return m_JobCnt > 0 && m_CurJob >= 0 && m_CurJob < m_JobCnt && m_JobState[m_CurJob] == kJobRunning &&
         m_Awaiting == op;
}

void CFileManager::FailMarker(int dialogState) {
  Init();
  g_UploadDataState = dialogState;
  m_bCloud = 0;
}

void CFileManager::SendSaveResult(int result) {
  const int file = FileOf(*this);
  engine::Log("SAVE_RESULT_[%d]_%d", file, result);
  if (result != kCloudFailed && result != kCloudDone && result != kCloudNotConnected) return;
  if (!AwaitsAnswer(kJobSave)) {
    engine::Log("cloud: a save result with no save waiting, ignored");
    return;
  }
  m_Awaiting = 0;
  if (result == kCloudNotConnected) {
    Connect();
    m_JobState[m_CurJob] = kJobCloudWait;
    return;
  }
  if (result == kCloudFailed) {
    m_JobState[m_CurJob] = kJobFailed;
    engine::Log("NETERROR_1[%d]", file);
    if (file == kFileUploadInfo)
      FailMarker(kUploadSendFailed);
    else if (file == kFileUploadAfterDownload)
      FailMarker(kUploadTakeFailed);
    else
      m_bError = 1;
    return;
  }
  if (file == kFileUploadInfo) {
    // The local files go only once the service gives back the very marker just stored, and
    // every file as it was last sent: an answer carries no request, so a late "stored" meant
    // for another file must not count.
    m_bMarkerReadBack = 1;
    m_ReadBackFile = 0;
    CloudLoad(GetSaveFileName(kFileUploadInfo));
    return;
  }
  if (file == kFileUploadAfterDownload) {
    engine::Log("SUCC+++++++++DOWNLOADSUCCESS");
    g_UploadDataState = kUploadTaken;
    m_bCloud = 0;
  } else if (file >= kFileStageOpen && file <= kLastLocalFile) {
    m_Progress = (file - 1) * 100 / 11;
  }
  CompleteJob();
}

void CFileManager::FinishUploadCheck(int result, size_t size) {
  m_bMarkerReadBack = 0;
  if (result == kCloudNotConnected) {
    Connect();
    m_JobState[m_CurJob] = kJobCloudWait;
    return;
  }
  const bool same =
      m_ReadBackFile == 0
          ? size == std::strlen(m_Marker) && std::strcmp(g_GoogleLoadBuffer, m_Marker) == 0
          : size <= kCloudLoadMax && TextHash(g_GoogleLoadBuffer, size) == m_SentHash[m_ReadBackFile];
  if (result != kCloudDone || !same) {
    engine::Log("NETERROR_1[%d] %s read back is not the one sent", kFileUploadInfo,
                GetSaveFileName(m_ReadBackFile == 0 ? kFileUploadInfo : m_ReadBackFile));
    FailMarker(kUploadSendFailed);
    return;
  }
  if (ReadBackNext()) return;
  engine::Log("SUCC+++++++++SAVE_UPLOADINFO");
  DeleteSaveFile();
  g_UploadDataState = kUploadSent;
  m_bCloud = 0;
  CompleteJob();
}

bool CFileManager::ReadBackNext() {
  for (int file = m_ReadBackFile + 1; file <= kLastLocalFile; ++file) {
    if ((m_SentFiles & (1u << file)) == 0) continue;
    m_ReadBackFile = file;
    m_bMarkerReadBack = 1;
    CloudLoad(GetSaveFileName(file));
    return true;
  }
  return false;
}

void CFileManager::SendLoadResult(int result, const char* data, size_t size) {
  const size_t copied = size < kCloudLoadMax ? size : kCloudLoadMax;
  if (data != nullptr && copied > 0) std::memcpy(g_GoogleLoadBuffer, data, copied);
  g_GoogleLoadBuffer[data != nullptr ? copied : 0] = '\0';
  const int file = FileOf(*this);
  engine::Log("LOAD_RESULT_[%d]_%d", file, result);
  if (result < kCloudFailed || result > kCloudNotConnected) return;
  if (!AwaitsAnswer(kJobLoad)) {
    engine::Log("cloud: a load result with no load waiting, ignored");
    return;
  }
  m_Awaiting = 0;
  if (m_bMarkerReadBack) {
    FinishUploadCheck(result, size);
    return;
  }
  if (result == kCloudDone && size > kCloudLoadMax) {
    // Never applied cut: the player retries, and the service may answer whole the next time.
    engine::Log("cloud: %s is %zu bytes, more than the load buffer", GetSaveFileName(file), size);
    result = kCloudFailed;
  }
  switch (result) {
    case kCloudDone:
      if (file >= kFileParty && file <= kFileMission) m_Progress = (file - 1) * 100 / 11;
      AnalyzeLoadData(static_cast<int>(copied), false);
      break;
    case kCloudMissing:
      AnalyzeLoadData(static_cast<int>(copied), true);
      break;
    case kCloudFailed:
      m_JobState[m_CurJob] = kJobFailed;
      m_bError = 1;
      engine::Log("NETERROR_2[%d]", file);
      break;
    default:
      Connect();
      m_JobState[m_CurJob] = kJobCloudWait;
      break;
  }
}

void CFileManager::ApplyUploadInfo(bool found, size_t size) {
  g_strUploadInfo[0] = '\0';
  if (found) {
    engine::Log("LOAD_UPLOADINFO");
    engine::Log("%.*s", static_cast<int>(size < 64 ? size : 64), g_GoogleLoadBuffer);
    int v[kMarkerFields] = {};
    if (ParseMarker(g_GoogleLoadBuffer, v) == kMarkerFields && v[0] == 1) {
      std::snprintf(g_strUploadInfo, kInputTextSize, "%d-%d-%d   %d:%d", v[1], v[2], v[3], v[4], v[5]);
      g_UploadDataState = kUploadWaiting;
    }
  }
  m_bCloud = 0;
  m_bUploadChecked = 1;
}
