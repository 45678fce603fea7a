// The save manager's job queue and the calls of the start-up and the loaders. Jobs are served in
// queue order; until the file formats are in, serving a job touches no file.
#include "save/CFileManager.h"

#include "data/CMissionCtrlGlobals.h"
#include "engine/Log.h"

CFileManager* g_FileManager = nullptr;
int g_LoadX = kNoLoadPos;
int g_LoadY = kNoLoadPos;
int g_LoadScrollX = 0;
int g_LoadScrollY = 0;

namespace {

constexpr const char* kSaveFileName[] = {"NONE",          "stageopen_sav", "dungeon_sav",  "level_sav",
                                         "inventory_sav", "invencnt_sav",  "party_sav",    "tuto_sav",
                                         "mission_sav",   "arenain_sav",   "timeinfo_sav", "day_sav",
                                         "uploadInfo",    "end_download",  "uploadInfo"};
constexpr int kSaveFileCount = static_cast<int>(sizeof(kSaveFileName) / sizeof(kSaveFileName[0]));

const char* FileName(int file) {
  return file >= 0 && file < kSaveFileCount ? kSaveFileName[file] : "NONE";
}

}  // namespace

void CFileManager::Init() {
  m_JobCnt = 0;
  m_CurJob = 0;
  for (int i = 0; i < kFileJobMax; ++i) {
    m_JobFile[i] = 0;
    m_JobState[i] = kJobFree;
    m_JobOp[i] = 0;
  }
  m_JobStart = 0;
  m_bError = 0;
  engine::Log("INIT FILE");
}

int CFileManager::Insert(int op, int file) {
  if (m_JobCnt < 0 || m_JobCnt >= kFileJobMax) {
    engine::Log("INSERT SAVE dropped: the queue of %d jobs is full (op %d, file %d)", kFileJobMax, op, file);
    return 0;
  }
  m_JobOp[m_JobCnt] = op;
  m_JobFile[m_JobCnt] = file;
  m_JobState[m_JobCnt] = kJobPending;
  ++m_JobCnt;
  engine::Log("INSERT SAVE -> [%d] %d total:%d [%d]", op, file, m_JobCnt, m_CurJob);
  return 1;
}

void CFileManager::CompleteJob() {
  const int file = m_JobFile[m_CurJob];
  // No file is read yet: a load leaves the state as a missing file would, so the flags that
  // say "this file has been handled" are still raised.
  if (m_JobOp[m_CurJob] == kJobLoad) {
    if (file == kFileTimeInfo) m_bTimeLoaded = 1;
    if (file == kFileDay) m_bDayChecked = 1;
    if (file == kFileUploadInfo) {
      m_bCloud = 0;
      m_bUploadChecked = 1;
    }
  }
  m_JobState[m_CurJob] = kJobDone;
  ++m_CurJob;
  if (m_CurJob >= m_JobCnt) Init();
}

int CFileManager::Process() {
  if (m_JobCnt <= 0 || m_CurJob < 0 || m_CurJob >= m_JobCnt) {
    if (m_JobCnt != 0) Init();
    return 0;
  }
  if (m_JobState[m_CurJob] == kJobPending) {
    m_JobState[m_CurJob] = kJobRunning;
    engine::Log("-->SAVECTRL : %s ", FileName(m_JobFile[m_CurJob]));
  }
  CompleteJob();
  return m_JobCnt > 0 ? 1 : 0;
}

void CFileManager::FastProcess() {
  // Every step completes one job, so the queue empties within its length.
  for (int guard = 0; guard <= kFileJobMax && Process() != 0; ++guard) {
  }
}

void CFileManager::ReTry() {
  if (m_CurJob >= 0 && m_CurJob < kFileJobMax) m_JobState[m_CurJob] = kJobPending;
  m_bError = 0;
}

void CFileManager::DrawBox() {
  // Served jobs never fail while no file is touched, so the error box is never up.
}

void CFileManager::LoadUploadInfo() {
  m_bCloud = 1;
  Insert(kJobLoad, kFileUploadInfo);
}

void CFileManager::LoadStageProgress(int world) {
  if (world < 0 || world >= kStageProgressCount) {
    engine::Log("LoadStageProgress: no world %d", world);
    return;
  }
  g_StageProgress[world] = 0;  // a missing "stageprogress%d"
}

void CFileManager::LoadStage() {
  g_LoadX = kNoLoadPos;  // a missing "stage%d": the field starts at the map's entry point
  g_LoadY = kNoLoadPos;
}

void CFileManager::LoadMaskEvent() {}

int CFileManager::LoadScriptIdx(const char*) {
  return 0;  // a missing ".sif": the map's first script
}

void CFileManager::LoadOption() {}

void CFileManager::LoadFirstStory() {}

void CFileManager::LoadLoginInfo() {}
