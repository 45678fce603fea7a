// The save manager's job queue: jobs are served strictly in queue order; a save builds its text
// and replaces its file atomically, a load checks the whole text before any of it is applied.
#include "save/CFileManager.h"

#include <cstring>

#include "data/CMissionCtrl.h"
#include "data/CMissionCtrlTables.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "render/Font.h"
#include "save/SaveEntries.h"
#include "save/SaveFileIo.h"
#include "save/SaveLayouts.h"
#include "save/SaveWriter.h"

CFileManager* g_FileManager = nullptr;
char g_GoogleLoadBuffer[kGoogleLoadBufferSize];
int g_LoadX = kNoLoadPos;
int g_LoadY = kNoLoadPos;
int g_LoadScrollX = 0;
int g_LoadScrollY = 0;

namespace {

constexpr const char* kSaveFileName[kSaveFileCount] = {
    "NONE",         "stageopen_sav", "dungeon_sav", "level_sav",    "inventory_sav",
    "invencnt_sav", "party_sav",     "tuto_sav",    "mission_sav",  "arenain_sav",
    "timeinfo_sav", "day_sav",       "uploadInfo",  "end_download", "uploadInfo"};

constexpr int kDayFileEntries = 2;
// Each step of FastProcess makes one unit of progress (at most two per job); the day check may
// queue two more jobs while it runs.
constexpr int kFastProcessSteps = 8 * kFileJobMax;
constexpr int kFlushWaitMs = 50;
// A load waits at most this long for the writes before it (a stuck disk shows the error box).
constexpr int kLoadWaitMs = 30000;
constexpr int kFlushWaitsMax = 600;

// The entries of the text being loaded: one table, so a load never allocates.
SaveEntries g_Entries;

const char* LanguageText(int id) {
  return g_Font != nullptr ? g_Font->GetString(id) : nullptr;
}

tm Today() {
  const engine::Clock& clock = engine::GetClock();
  tm local{};
  clock.LocalTime(clock.Time(), &local);
  return local;
}

}  // namespace

const char* GetSaveFileName(int file) {
  return file >= 0 && file < kSaveFileCount ? kSaveFileName[file] : "NONE";
}

void CFileManager::Init() {
  m_JobCnt = 0;
  m_CurJob = 0;
  for (int i = 0; i < kFileJobMax; ++i) {
    m_JobFile[i] = kFileNone;
    m_JobState[i] = kJobFree;
    m_JobOp[i] = 0;
  }
  m_JobStart = 0;
  m_bError = 0;
  m_Awaiting = 0;
  m_bMarkerReadBack = 0;
  engine::Log("INIT FILE");
}

bool CFileManager::CompactQueue() {
  if (m_CurJob <= 0 || m_CurJob > m_JobCnt) return false;
  const int left = m_JobCnt - m_CurJob;
  for (int i = 0; i < kFileJobMax; ++i) {
    const bool kept = i < left;
    m_JobFile[i] = kept ? m_JobFile[m_CurJob + i] : kFileNone;
    m_JobState[i] = kept ? m_JobState[m_CurJob + i] : kJobFree;
    m_JobOp[i] = kept ? m_JobOp[m_CurJob + i] : 0;
  }
  m_JobCnt = left;
  m_CurJob = 0;
  return true;
}

int CFileManager::Insert(int op, int file) {
  if ((op != kJobSave && op != kJobLoad) || file <= kFileNone || file >= kSaveFileCount) {
    engine::Log("INSERT SAVE refused: op %d, file %d", op, file);
    return 0;
  }
  if (m_JobCnt >= kFileJobMax) CompactQueue();
  if (m_JobCnt >= kFileJobMax) {
    // A job writes (or reads) the state current when it runs, so a job that equals the last one
    // queued for its file, still pending, gives the same result when the two are served as one.
    for (int i = m_JobCnt - 1; i >= m_CurJob && i >= 0; --i) {
      if (m_JobFile[i] != file) continue;
      if (m_JobOp[i] == op && m_JobState[i] == kJobPending) {
        engine::Log("INSERT SAVE -> [%d] %d merged with job %d", op, file, i);
        return 1;
      }
      break;
    }
    engine::Log("INSERT SAVE refused: the queue of %d jobs is full (op %d, file %d)", kFileJobMax, op, file);
    return 0;
  }
  m_JobOp[m_JobCnt] = op;
  m_JobFile[m_JobCnt] = file;
  m_JobState[m_JobCnt] = kJobPending;
  ++m_JobCnt;
  engine::Log("INSERT SAVE -> [%d] %d total:%d [%d]", op, file, m_JobCnt, m_CurJob);
  return 1;
}

int CFileManager::SaveInventory() {
  if (g_LobbyScriptSet) return 0;
  return Insert(kJobSave, kFileInventory);
}

void CFileManager::CompleteJob() {
  if (m_CurJob < 0 || m_CurJob >= m_JobCnt) return;
  m_JobState[m_CurJob] = kJobDone;
  ++m_CurJob;
  if (m_CurJob >= m_JobCnt) Init();
}

void CFileManager::FailJob() {
  if (m_CurJob < 0 || m_CurJob >= m_JobCnt) return;
  m_JobState[m_CurJob] = kJobFailed;
  m_bError = 1;
}

bool CFileManager::WritesFile(int file) const {
  return file >= kFileStageOpen && file <= kLastLocalFile && file != kFileArenaIn &&
         !(file == kFileInventory && g_LobbyScriptSet);
}

void CFileManager::QueueFailedWrites(uint32_t files) {
  files |= m_FailedWrites;
  m_FailedWrites = 0;
  for (int file = kFileStageOpen; file <= kLastLocalFile; ++file) {
    if ((files & (1u << file)) == 0) continue;
    if (m_JobCnt >= kFileJobMax) CompactQueue();
    if (m_JobCnt >= kFileJobMax) {
      m_FailedWrites |= 1u << file;  // queued as soon as a job makes room
      continue;
    }
    for (int i = m_JobCnt; i > m_CurJob; --i) {
      m_JobFile[i] = m_JobFile[i - 1];
      m_JobState[i] = m_JobState[i - 1];
      m_JobOp[i] = m_JobOp[i - 1];
    }
    ++m_JobCnt;
    m_JobFile[m_CurJob] = file;
    m_JobOp[m_CurJob] = kJobSave;
    m_JobState[m_CurJob] = kJobFailed;
  }
  if (files != 0) m_bError = 1;
}

void CFileManager::CheckWrites() {
  SaveCommitError error;
  const uint32_t failed = GetSaveWriter().TakeFailures(&error);
  if (failed == 0 && m_FailedWrites == 0) return;
  for (int file = kFileStageOpen; file <= kLastLocalFile; ++file)
    if ((failed & (1u << file)) != 0)
      engine::Log("save: cannot %s %s: %s", error.stage, GetSaveFileName(file), std::strerror(error.error));
  QueueFailedWrites(failed);
}

int CFileManager::Process() {
  if (m_JobCnt <= 0) return 0;
  if (m_CurJob < 0 || m_CurJob >= m_JobCnt) {
    Init();
    return 0;
  }
  if (m_bCloud) return ProcessCloud();
  const int state = m_JobState[m_CurJob];
  // A failed job waits for the player's retry; a job waiting for the cloud service for it.
  if (state == kJobFailed || state == kJobCloudWait) return 1;
  const int file = m_JobFile[m_CurJob];
  if (m_JobOp[m_CurJob] == kJobLoad) {
    // A load reads what the writes handed over before it left on disk.
    if (!GetSaveWriter().WaitIdle(kLoadWaitMs)) {
      engine::Log("save: the writes before %s do not finish", GetSaveFileName(file));
      FailJob();
      return 1;
    }
    CheckWrites();
    if (m_bError) return 1;
  }
  if (m_JobState[m_CurJob] == kJobPending) {
    m_JobState[m_CurJob] = kJobRunning;
    m_JobStart = static_cast<int64_t>(CUtil::_TimeGetTime());
    engine::Log("-->SAVECTRL : %s ", GetSaveFileName(file));
  }
  if (m_JobOp[m_CurJob] == kJobLoad)
    LoadGoogle(GetSaveFileName(file));
  else
    RunSaveJob(file);
  return m_JobCnt > 0 ? 1 : 0;
}

void CFileManager::FastProcess() {
  for (int step = 0; step < kFastProcessSteps && !m_bError && Process() != 0; ++step) {
  }
}

void CFileManager::Flush() {
  SaveWriter& writer = GetSaveWriter();
  for (int wait = 0; wait < kFlushWaitsMax; ++wait) {
    CheckWrites();
    if (!m_bError) FastProcess();
    if (m_bError) return;
    if (!writer.Busy()) {
      CheckWrites();
      if (m_JobCnt == 0 || m_bError) return;
    }
    writer.WaitIdle(kFlushWaitMs);
  }
  engine::Log("save: the writer did not finish in time");
}

void CFileManager::ReTry() {
  if (m_CurJob >= 0 && m_CurJob < m_JobCnt) m_JobState[m_CurJob] = kJobPending;
  m_bError = 0;
}

void CFileManager::RunSaveJob(int file) {
  if (m_bCloud || file > kLastLocalFile) {
    RunCloudSaveJob(file);
    return;
  }
  SendSaveText(file);
}

void CFileManager::SendSaveText(int file) {
  if (!WritesFile(file)) {
    CompleteJob();
    return;
  }
  g_GoogleLoadBuffer[0] = '\0';
  const int size = BuildSaveText(file, *this, g_GoogleLoadBuffer, kGoogleLoadBufferSize);
  if (size < 0) {
    CompleteJob();  // nothing to write (logged): the file on disk stays as it is
    return;
  }
  SaveGoogle(GetSaveFileName(file), g_GoogleLoadBuffer, static_cast<size_t>(size));
}

int CFileManager::SaveGoogle(const char* name, const char* text, size_t size) {
  if (m_bCloud) return CloudSave(name, text, size);
  static SavePathBuf path;  // 4 KB, kept off the frame thread's stack
  if (!SavePath(name, "", &path)) {
    FailJob();
    return 0;
  }
  const int file = m_CurJob >= 0 && m_CurJob < m_JobCnt ? m_JobFile[m_CurJob] : kFileNone;
  GetSaveWriter().Commit(file, path.text, text, size);
  if (file >= kFileStageOpen && file <= kLastLocalFile) m_Rewritten |= 1u << file;
  CompleteJob();
  return 1;
}

void CFileManager::LoadGoogle(const char* name) {
  if (m_bCloud) {
    CloudLoad(name);
    return;
  }
  const int file = m_CurJob >= 0 && m_CurJob < m_JobCnt ? m_JobFile[m_CurJob] : kFileNone;
  if (file == kFileArenaIn || file > kLastLocalFile) {
    AnalyzeLoadData(0, true);
    return;
  }
  size_t size = 0;
  switch (ReadSaveFile(name, g_GoogleLoadBuffer, kGoogleLoadBufferSize, &size)) {
    case SaveReadResult::kOk:
      AnalyzeLoadData(static_cast<int>(size), false);
      break;
    case SaveReadResult::kMissing:
      AnalyzeLoadData(0, true);
      break;
    case SaveReadResult::kTooLarge:
      KeepBadSaveFile(name, "larger than the load buffer");
      AnalyzeLoadData(0, true);
      break;
    case SaveReadResult::kError:
      // Unreadable is not missing: the defaults would be saved over the player's file.
      engine::Log("save: cannot read %s, waiting for a retry", name);
      FailJob();
      break;
  }
}

void CFileManager::AnalyzeLoadData(int size, bool missing) {
  if (m_CurJob < 0 || m_CurJob >= m_JobCnt) return;
  const int file = m_JobFile[m_CurJob];
  if (file == kFileUploadInfo) {
    ApplyUploadInfo(!missing, size < 0 ? 0 : static_cast<size_t>(size));
  } else if (file >= kFileStageOpen && file <= kLastLocalFile && file != kFileArenaIn) {
    const char* reason = nullptr;
    if (!missing) {
      const size_t length = size < 0 ? 0 : static_cast<size_t>(size);
      ParseSaveEntries(g_GoogleLoadBuffer, length < kGoogleLoadBufferSize ? length : kGoogleLoadBufferSize,
                       &g_Entries);
      reason = file == kFileDay ? (g_Entries.count < kDayFileEntries ? "too few entries" : nullptr)
                                : CheckSaveEntries(file, g_Entries);
      if (reason != nullptr && m_bCloud) {
        // A damaged text from the service says nothing about the local file, which stays; the
        // job fails and the player's retry asks the service again.
        engine::Log("cloud: %s does not load: %s", GetSaveFileName(file), reason);
        FailJob();
        return;
      }
      if (reason != nullptr) KeepBadSaveFile(GetSaveFileName(file), reason);
    }
    const bool usable = !missing && reason == nullptr;
    if (file == kFileDay)
      ApplyDayFile(usable, g_Entries.Int(0), g_Entries.Int(1));
    else if (usable)
      ApplySaveEntries(file, g_Entries, this);
    else
      ApplySaveDefaults(file, this);
  }
  CompleteJob();
}

void CFileManager::ApplyDayFile(bool present, int month, int day) {
  const tm today = Today();
  if (present && month == today.tm_mon && day == today.tm_mday) {
    m_bDayChecked = 1;
    return;
  }
  m_SaveMonth = today.tm_mon;
  m_SaveDay = today.tm_mday;
  Insert(kJobSave, kFileDay);
  InitTodayMission();
  if (g_Mission != nullptr) g_Mission->CheckLobbyMission(kLobbyEventGameLoaded, 0, 0);
  Insert(kJobSave, kFileMission);
  m_bDayChecked = 1;
}

void CFileManager::InitTodayMission() {
  FillDayMissions(&LanguageText);
}

void CFileManager::WriteLocal() {
  m_bCloud = 0;
  m_Rewritten = 0;
  // Every local file is replaced atomically by its save, so the old ones are not deleted first:
  // a stop between a delete and the rewrite would lose them all.
  for (int file = kFileStageOpen; file <= kLastLocalFile; ++file) Insert(kJobSave, file);
  Insert(kJobSave, kFileUploadAfterDownload);
}

void CFileManager::DeleteSaveFile() {
  for (int file = kFileStageOpen; file <= kLastLocalFile; ++file) {
    const char* name = GetSaveFileName(file);
    engine::Log("DELETE check");
    if (!SaveFileExists(name)) continue;
    engine::Log(RemoveSaveFile(name) ? "DELETE ok" : "DELETE fail");
  }
}

void CFileManager::LoadUploadInfo() {
  m_bCloud = 1;
  Insert(kJobLoad, kFileUploadInfo);
}
