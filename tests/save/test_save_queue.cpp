// The job queue: strict order, the merging of a repeated job when all 40 places are taken, the
// refusal that never writes past the tables, and writes that fail through the file-system seam.
#include <fcntl.h>

#include <cerrno>

#include "SaveRichState.h"
#include "SaveTestUtil.h"
#include "save/SaveFileOps.h"

namespace savetest {
namespace {

using SaveQueue = SaveTest;

TEST_F(SaveQueue, AFullQueueMergesARepeatedJobAndRefusesAnyOther) {
  for (int i = 0; i < kFileJobMax; ++i) ASSERT_EQ(fm->Insert(kJobSave, i % 2 ? kFileLevel : kFileMission), 1);
  // The last job for the level file is a pending save: the same save again is that job.
  EXPECT_EQ(fm->Insert(kJobSave, kFileLevel), 1);
  EXPECT_EQ(fm->m_JobCnt, kFileJobMax);
  // A load of the level file after its save would not be the same, nor is a job for a new file.
  EXPECT_EQ(fm->Insert(kJobLoad, kFileLevel), 0);
  EXPECT_EQ(fm->Insert(kJobSave, kFileParty), 0);
  // Jobs for other files after the last one for this file do not matter.
  EXPECT_EQ(fm->Insert(kJobSave, kFileMission), 1);
  EXPECT_EQ(fm->m_JobCnt, kFileJobMax);
  EXPECT_TRUE(Logged("queue of 40 jobs is full"));
  fm->Flush();
  EXPECT_EQ(fm->m_JobCnt, 0);
  EXPECT_TRUE(Exists("level_sav"));
  EXPECT_TRUE(Exists("mission_sav"));
}

TEST_F(SaveQueue, ServedJobsMakeRoomForNewOnes) {
  fm->m_bCloud = 1;  // one job a frame, each answered by the service
  for (int i = 0; i < kFileJobMax; ++i) fm->Insert(kJobLoad, kFileStageOpen);
  for (int served = 0; served < 2; ++served) {
    fm->Process();
    fm->SendLoadResult(kCloudMissing, nullptr, 0);
  }
  EXPECT_EQ(fm->Insert(kJobSave, kFileParty), 1);
  EXPECT_EQ(fm->m_JobCnt, kFileJobMax - 1);
  EXPECT_EQ(fm->m_JobFile[fm->m_JobCnt - 1], kFileParty);
}

TEST_F(SaveQueue, JobsRunInQueueOrder) {
  Put("level_sav", "7;70;");
  fm->Insert(kJobLoad, kFileLevel);
  fm->Insert(kJobSave, kFileLevel);
  g_UnitSlot->accountLevel = 3;
  fm->Insert(kJobLoad, kFileLevel);
  fm->Flush();
  EXPECT_EQ(Bytes("level_sav"), "7;70;");
  EXPECT_EQ(g_UnitSlot->accountLevel, 7);
  // A load waits for the write queued before it, which the writer thread commits.
  g_UnitSlot->accountLevel = 3;
  fm->Insert(kJobSave, kFileLevel);
  fm->Insert(kJobLoad, kFileLevel);
  g_UnitSlot->accountLevel = 4;  // the save writes the state current when it runs
  g_UnitSlot->accountExp = 80;
  fm->FastProcess();
  EXPECT_EQ(fm->m_JobCnt, 0);
  EXPECT_EQ(g_UnitSlot->accountLevel, 4);
  EXPECT_EQ(g_UnitSlot->accountExp, 80);
  EXPECT_EQ(Bytes("level_sav"), "4;80;");
  EXPECT_TRUE(Logged("-->SAVECTRL : level_sav "));
}

// The seam's calls, each of which can be told to fail.
struct FailingOps {
  static inline int failWrite = 0;
  static inline bool shortWrite = false;
  static inline bool failSync = false;
  static inline bool failRename = false;
  static inline bool failOpen = false;
  static int Open(const char* path, int flags, mode_t mode) {
    // The folder itself is opened to be synced; only the temporary file is refused.
    if (failOpen && (flags & O_DIRECTORY) == 0) {
      errno = EACCES;
      return -1;
    }
    return SystemSaveFileOps().Open(path, flags, mode);
  }
  static ssize_t Write(int fd, const void* data, size_t size) {
    if (failWrite != 0) {
      if (shortWrite && size > 1) return SystemSaveFileOps().Write(fd, data, size / 2);
      errno = failWrite;
      return -1;
    }
    return SystemSaveFileOps().Write(fd, data, size);
  }
  static int Fsync(int fd) {
    if (failSync) {
      errno = EIO;
      return -1;
    }
    return SystemSaveFileOps().Fsync(fd);
  }
  static int Rename(const char* from, const char* to) {
    if (failRename) {
      errno = EACCES;
      return -1;
    }
    return SystemSaveFileOps().Rename(from, to);
  }
  static SaveFileOps Ops() {
    SaveFileOps ops = SystemSaveFileOps();
    ops.Open = &Open;
    ops.Write = &Write;
    ops.Fsync = &Fsync;
    ops.Rename = &Rename;
    return ops;
  }
};

class SaveWriteFailure : public SaveTest {
 protected:
  void TearDown() override {
    SetSaveFileOps(nullptr);
    FailingOps::failWrite = 0;
    FailingOps::shortWrite = false;
    FailingOps::failSync = false;
    FailingOps::failRename = false;
    FailingOps::failOpen = false;
    SaveTest::TearDown();
  }
};

TEST_F(SaveWriteFailure, AFailedWriteKeepsTheOldFileAndWaitsForARetry) {
  struct Case {
    const char* what;
    int writeErrno;
    bool shortWrite;
    bool sync;
    bool rename;
    bool open;
  } cases[] = {
      {"no space", ENOSPC, false, false, false, false},
      {"no space half way", ENOSPC, true, false, false, false},
      {"failing fsync", 0, false, true, false, false},
      {"failing rename", 0, false, false, true, false},
      {"no permission", 0, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillRichState(5);
    Run(kJobSave, kFileInventory);
    const std::string old = Bytes("inventory_sav");
    FillRichState(6);
    static const SaveFileOps ops = FailingOps::Ops();
    FailingOps::failWrite = c.writeErrno;
    FailingOps::shortWrite = c.shortWrite;
    FailingOps::failSync = c.sync;
    FailingOps::failRename = c.rename;
    FailingOps::failOpen = c.open;
    SetSaveFileOps(&ops);
    Run(kJobSave, kFileInventory);
    EXPECT_EQ(Bytes("inventory_sav"), old);
    EXPECT_FALSE(Exists("inventory_sav.tmp"));
    EXPECT_EQ(fm->m_bError, 1);
    ASSERT_EQ(fm->m_JobCnt, 1);
    EXPECT_EQ(fm->m_JobState[0], kJobFailed);
    // Nothing more is served until the player asks again.
    fm->FastProcess();
    EXPECT_EQ(fm->m_JobState[0], kJobFailed);
    SetSaveFileOps(nullptr);
    fm->ReTry();
    fm->Flush();
    EXPECT_EQ(fm->m_JobCnt, 0);
    EXPECT_EQ(fm->m_bError, 0);
    EXPECT_NE(Bytes("inventory_sav"), old);
  }
}

}  // namespace
}  // namespace savetest
