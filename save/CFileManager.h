// The save manager (g_FileManager): a queue of save and load jobs for the progress files, served
// by the frame loop, plus the small progress files read directly. This is its queue and the calls
// the start-up, the frame loop and the loading scene make; no file is read or written yet, so a
// served job completes with the state left as it is.
#pragma once

#include <cstdint>

inline constexpr int kFileJobMax = 40;

// Job operations and states.
inline constexpr int kJobSave = 1;
inline constexpr int kJobLoad = 2;
inline constexpr int kJobFree = 0;
inline constexpr int kJobPending = 1;
inline constexpr int kJobRunning = 2;
inline constexpr int kJobDone = 3;

// Progress file numbers used by the start-up and the loaders.
inline constexpr int kFileStageOpen = 1;
inline constexpr int kFileDungeon = 2;
inline constexpr int kFileLevel = 3;
inline constexpr int kFileInventory = 4;
inline constexpr int kFileInvenCount = 5;
inline constexpr int kFileParty = 6;
inline constexpr int kFileTutorial = 7;
inline constexpr int kFileMission = 8;
inline constexpr int kFileTimeInfo = 10;
inline constexpr int kFileDay = 11;
inline constexpr int kFileUploadInfo = 12;

// The load position that means "start at the map's entry point".
inline constexpr int kNoLoadPos = -100;

class CFileManager {
 public:
  // Clears the job queue, the job start time and the error flag.
  void Init();

  // Appends a job; 1 when it was queued, 0 when the queue is full.
  int Insert(int op, int file);
  // Serves one step of the current job; 1 while jobs are queued, else 0.
  int Process();
  // Serves every queued job.
  void FastProcess();
  // The current job goes back to pending and the error flag is cleared.
  void ReTry();
  // The transfer error box.
  void DrawBox();

  int LoadStageOpenInfo() { return Insert(kJobLoad, kFileStageOpen); }
  int LoadDungeonStageInfo() { return Insert(kJobLoad, kFileDungeon); }
  int LoadLevel() { return Insert(kJobLoad, kFileLevel); }
  int LoadInventory() { return Insert(kJobLoad, kFileInventory); }
  int SaveInventory() { return Insert(kJobSave, kFileInventory); }
  int LoadInventoryCount() { return Insert(kJobLoad, kFileInvenCount); }
  int LoadParty() { return Insert(kJobLoad, kFileParty); }
  int LoadTutorial() { return Insert(kJobLoad, kFileTutorial); }
  int LoadMission() { return Insert(kJobLoad, kFileMission); }
  int SaveMission() { return Insert(kJobSave, kFileMission); }
  int LoadTimerInfo() { return Insert(kJobLoad, kFileTimeInfo); }
  int SaveTimerInfo() { return Insert(kJobSave, kFileTimeInfo); }
  // The cloud marker: jobs go to the cloud until it has been handled.
  void LoadUploadInfo();

  // Direct progress files. With no file read yet each gives its missing-file result.
  void LoadStageProgress(int world);
  void LoadStage();
  void LoadMaskEvent();
  int LoadScriptIdx(const char* name);
  void LoadOption();
  void LoadFirstStory();
  void LoadLoginInfo();

  uint8_t m_bError;
  int m_JobCnt;
  int m_JobFile[kFileJobMax];
  int m_JobState[kFileJobMax];
  int m_JobOp[kFileJobMax];
  int m_CurJob;
  uint8_t m_bTimeLoaded;
  int m_SaveMonth, m_SaveDay;
  uint8_t m_bDayChecked;
  int64_t m_JobStart;
  uint8_t m_bCloud;
  uint8_t m_bUploadChecked;
  int m_Progress;

 private:
  void CompleteJob();
};

extern CFileManager* g_FileManager;

// The field position restored by LoadStage.
extern int g_LoadX, g_LoadY;
extern int g_LoadScrollX, g_LoadScrollY;
