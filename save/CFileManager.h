// The save manager (g_FileManager): a queue of save and load jobs for the progress files, served
// by the frame loop, the semicolon texts of those files, and the small progress files read and
// written directly. Every write replaces its file atomically, so no file is ever left cut.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kFileJobMax = 40;

// Job operations and states.
inline constexpr int kJobSave = 1;
inline constexpr int kJobLoad = 2;
inline constexpr int kJobFree = 0;
inline constexpr int kJobPending = 1;
inline constexpr int kJobRunning = 2;
inline constexpr int kJobDone = 3;
inline constexpr int kJobFailed = 4;
inline constexpr int kJobCloudWait = 5;

// Progress file numbers.
inline constexpr int kFileNone = 0;
inline constexpr int kFileStageOpen = 1;
inline constexpr int kFileDungeon = 2;
inline constexpr int kFileLevel = 3;
inline constexpr int kFileInventory = 4;
inline constexpr int kFileInvenCount = 5;
inline constexpr int kFileParty = 6;
inline constexpr int kFileTutorial = 7;
inline constexpr int kFileMission = 8;
inline constexpr int kFileArenaIn = 9;
inline constexpr int kFileTimeInfo = 10;
inline constexpr int kFileDay = 11;
inline constexpr int kFileUploadInfo = 12;
inline constexpr int kFileEndDownload = 13;
inline constexpr int kFileUploadAfterDownload = 14;
inline constexpr int kSaveFileCount = 15;
inline constexpr int kLastLocalFile = kFileDay;

// The load position that means "start at the map's entry point".
inline constexpr int kNoLoadPos = -100;

// The one buffer every job's text passes through, in both directions.
inline constexpr size_t kGoogleLoadBufferSize = 1024000;
extern char g_GoogleLoadBuffer[kGoogleLoadBufferSize];

// The stored name of a progress file ("NONE" for numbers outside the table).
const char* GetSaveFileName(int file);

// The transfer dialogs' state: 1 to 4 the lobby's upload, 5 to 8 the title's download, 0 none.
extern int g_UploadDataState;
inline constexpr int kUploadAsk = 1;
inline constexpr int kUploadSending = 2;
inline constexpr int kUploadSent = 3;
inline constexpr int kUploadSendFailed = 4;
inline constexpr int kUploadWaiting = 5;
inline constexpr int kUploadTaking = 6;
inline constexpr int kUploadTaken = 7;
inline constexpr int kUploadTakeFailed = 8;

// The saved-games service's answers.
inline constexpr int kCloudFailed = 0;
inline constexpr int kCloudDone = 1;
inline constexpr int kCloudMissing = 2;
inline constexpr int kCloudNotConnected = 3;
// A cloud job with no answer this long fails (milliseconds).
inline constexpr int64_t kCloudTimeoutMs = 120000;
// The largest load result the buffer takes with its terminating zero.
inline constexpr size_t kCloudLoadMax = kGoogleLoadBufferSize - 1;

class CFileManager {
 public:
  // Clears the job queue, the job start time and the error flag.
  void Init();

  // Appends a job; 1 when it was queued (or merged with the same job still pending), 0 when the
  // queue is full.
  int Insert(int op, int file);
  // Serves one step of the current job; 1 while jobs are queued, else 0.
  int Process();
  // Serves every queued job: a save hands its text to the writer thread, a load first waits for
  // the writes handed over before it. Stops at a failed job, which waits for ReTry.
  void FastProcess();
  // Called every frame: a write that failed on the writer thread puts its save back at the head
  // of the queue as a failed job and raises m_bError, so the retry path writes it again.
  void CheckWrites();
  // Serves the queue and waits until every write is on disk (or a job failed). For the end of
  // the program and for tests.
  void Flush();
  // The current job goes back to pending and the error flag is cleared.
  void ReTry();
  // The box shown while a job has failed.
  void DrawBox();

  // In local mode hands `size` bytes of `text` for the file `name` to the writer thread and
  // completes the current job; a write that fails later comes back through CheckWrites.
  int SaveGoogle(const char* name, const char* text, size_t size);
  // In local mode reads the file `name` into g_GoogleLoadBuffer and applies it.
  void LoadGoogle(const char* name);
  // Applies the first `size` bytes of g_GoogleLoadBuffer to the current job's file, or that
  // file's defaults when `missing`; completes the job.
  void AnalyzeLoadData(int size, bool missing);
  // Local mode, the local files 1 to 11 deleted, and the saving of 1 to 11 and 14 queued.
  void WriteLocal();
  void DeleteSaveFile();
  // Puts the daily missions back to today's set.
  void InitTodayMission();

  // --- The queued files ---
  int SaveStageOpenInfo() { return Insert(kJobSave, kFileStageOpen); }
  int LoadStageOpenInfo() { return Insert(kJobLoad, kFileStageOpen); }
  int SaveDungeonStageInfo() { return Insert(kJobSave, kFileDungeon); }
  int LoadDungeonStageInfo() { return Insert(kJobLoad, kFileDungeon); }
  int SaveLevel() { return Insert(kJobSave, kFileLevel); }
  int LoadLevel() { return Insert(kJobLoad, kFileLevel); }
  // Nothing is queued while the lobby tutorial script runs.
  int SaveInventory();
  int LoadInventory() { return Insert(kJobLoad, kFileInventory); }
  int SaveInventoryCount() { return Insert(kJobSave, kFileInvenCount); }
  int LoadInventoryCount() { return Insert(kJobLoad, kFileInvenCount); }
  int SaveParty() { return Insert(kJobSave, kFileParty); }
  int LoadParty() { return Insert(kJobLoad, kFileParty); }
  int SaveTutorial() { return Insert(kJobSave, kFileTutorial); }
  int LoadTutorial() { return Insert(kJobLoad, kFileTutorial); }
  int SaveMission() { return Insert(kJobSave, kFileMission); }
  int LoadMission() { return Insert(kJobLoad, kFileMission); }
  int SaveTimerInfo() { return Insert(kJobSave, kFileTimeInfo); }
  int LoadTimerInfo() { return Insert(kJobLoad, kFileTimeInfo); }
  // The cloud marker: jobs go to the cloud until it has been handled.
  void LoadUploadInfo();

  // --- The cloud transfer ---
  // Copies the local files 1 to 11 that exist and then the marker (state 1) to the service; the
  // local files are deleted only once the marker has been stored and read back.
  void SaveUploadInfo();
  // Loads the files 1 to 11 from the service, writes them as local files and marks the stored
  // save as taken (marker state 0).
  void DownLoadUploadFile();
  // The host's answers to the last "SaveGoogle" and "LoadGoogle". Accepted only while the current
  // job waits for that kind of answer; anything else is logged and ignored.
  void SendSaveResult(int result);
  void SendLoadResult(int result, const char* data, size_t size);
  // The marker text for `state` at the current local time ("1;2026;3;3;14;5;"); its length.
  static int FormatUploadMarker(int state, char* out, size_t capacity);

  // --- Small progress files, read and written at once; 1 when written ---
  // "stage%d" of the current world: its cell, the field position the field left in g_LoadX,
  // g_LoadY, g_LoadScrollX and g_LoadScrollY, and the active field missions.
  int SaveStage();
  void LoadStage();
  int SaveStageProgress(int world);
  void LoadStageProgress(int world);
  int SaveMaskEvent();
  void LoadMaskEvent();
  int SaveScriptIdx(const char* name, int value);
  int LoadScriptIdx(const char* name);
  int SaveOption();
  void LoadOption();
  int SaveFirstStory();
  void LoadFirstStory();
  int SaveFirstArean();
  // 1 while the first-arena reward has not been given.
  int LoadFirstArean();
  int SaveLoginInfo();
  void LoadLoginInfo();
  int SaveSmsCount();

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
  // True when the save job of `file` writes a file (file 9 and the cloud markers do not).
  bool WritesFile(int file) const;
  void RunSaveJob(int file);
  // The save text of one game file, to the local folder or the cloud as the mode says; a file
  // with nothing to write completes its job.
  void SendSaveText(int file);
  void CompleteJob();
  void FailJob();
  // Takes the completed jobs off the front of the queue; true when room was made.
  bool CompactQueue();
  void ApplyDayFile(bool present, int month, int day);

  // Puts the failed saves of these files (bit n for file n) at the head of the queue.
  void QueueFailedWrites(uint32_t files);

  // The cloud branches of SaveGoogle and LoadGoogle: the request goes to the host.
  int CloudSave(const char* name, const char* text, size_t size);
  void CloudLoad(const char* name);
  // The cloud branch of Process: one step of the current job per frame.
  int ProcessCloud();
  // The save jobs of the cloud files, and of every file while in cloud mode.
  void RunCloudSaveJob(int file);
  // The current job waits in state 2 for an answer of this operation.
  bool AwaitsAnswer(int op) const;
  void FailMarker(int dialogState);
  void FinishUploadCheck(int result, size_t size);
  // Asks the service for the next file of the upload's read-back; false when all were read.
  bool ReadBackNext();
  void ApplyUploadInfo(bool found, size_t size);
  // Before the final marker of a download: every local file rewritten and on disk, and the
  // files 1 to 11 that were not rewritten deleted. False while the writes are not done.
  bool LocalFilesWritten();

  // Failed writes that found no room in the queue yet.
  uint32_t m_FailedWrites;
  // The operation of the request in flight (0 none), and whether the upload's marker is being
  // read back.
  int m_Awaiting;
  uint8_t m_bMarkerReadBack;
  // The marker the upload stored, compared with what is read back.
  char m_Marker[64];
  // The upload's read-back: the hash of the last text sent of each file (bit n of m_SentFiles
  // for file n), and the file being read back (0 the marker).
  uint64_t m_SentHash[kLastLocalFile + 1];
  uint32_t m_SentFiles;
  int m_ReadBackFile;
  // The local files (bit n for file n) written since WriteLocal.
  uint32_t m_Rewritten;
};

extern CFileManager* g_FileManager;

// The field position restored by LoadStage, and the one SaveStage writes.
extern int g_LoadX, g_LoadY;
extern int g_LoadScrollX, g_LoadScrollY;
