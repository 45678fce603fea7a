// The cloud transfer against a scripted saved-games service: the upload, the download, the
// marker and its offer, the faults that must lose nothing, and random answer sequences.
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <random>

#include "data/DataGlobals.h"
#include "engine/HostBridge.h"
#include "net/HttpGlobals.h"
#include "save/SaveFileOps.h"
#include "tests/save/SaveTestUtil.h"

namespace {

using engine::HostArgs;
using engine::HostValue;
using savetest::SaveTest;

// 2026-03-03 14:05:00 (the fake clock's local time is UTC).
constexpr time_t kMarch3 = 1772546700;
constexpr int kWrittenFiles[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11};

// The phone's service as the game sees it: requests are recorded and answered when the test
// says, so every order of answers can be played.
struct FakeCloud {
  struct Request {
    bool save;
    std::string name, text;
  };
  std::map<std::string, std::string> files;
  std::deque<Request> requests;
  int connects = 0, readyAnswer = 1;
  std::vector<std::string> toasts;
  // Called with each marker save as it arrives.
  std::function<void(const std::string&)> onMarker;

  void Install() {
    engine::HostBridge& b = engine::GetHostBridge();
    b.Reset();
    b.RegisterMethod("SaveGoogle", "([B[B)I", [this](HostArgs a) {
      requests.push_back({true, std::string(engine::ArgBytes(a, 0)), std::string(engine::ArgBytes(a, 1))});
      if (requests.back().name == "uploadInfo" && onMarker) onMarker(requests.back().text);
      return HostValue::Int(1);
    });
    b.RegisterMethod("LoadGoogle", "([B)V", [this](HostArgs a) {
      requests.push_back({false, std::string(engine::ArgBytes(a, 0)), {}});
      return HostValue();
    });
    b.RegisterMethod("googleConnect", "()V", [this](HostArgs) {
      ++connects;
      return HostValue();
    });
    b.RegisterMethod("ReadyGoogle", "()I", [this](HostArgs) { return HostValue::Int(readyAnswer); });
    b.RegisterMethod("ShowToast", "([B)V", [this](HostArgs a) {
      toasts.emplace_back(engine::ArgBytes(a, 0));
      return HostValue();
    });
  }
  // Answers the oldest request with `result` (1: stored, or found when the file exists).
  void Answer(CFileManager* fm, int result) {
    ASSERT_FALSE(requests.empty());
    const Request r = requests.front();
    requests.pop_front();
    if (r.save) {
      if (result == kCloudDone) files[r.name] = r.text;
      fm->SendSaveResult(result);
      return;
    }
    auto it = files.find(r.name);
    if (result == kCloudDone && it == files.end()) result = kCloudMissing;
    const std::string text = result == kCloudDone ? it->second : std::string();
    fm->SendLoadResult(result, text.data(), text.size());
  }
};

class SaveCloud : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    world->Clock().SetTime(kMarch3);
    cloud.Install();
    g_UploadDataState = 0;
    g_strUploadInfo[0] = '\0';
    g_ProcTimer = 1;
    // The saved day is today's, so loading the day file starts no new day.
    fm->m_SaveMonth = 2;
    fm->m_SaveDay = 3;
  }
  void TearDown() override {
    engine::GetHostBridge().Reset();
    SaveTest::TearDown();
  }
  // One frame of the frame loop's transfer step.
  void Frame() {
    fm->CheckWrites();
    if (fm->m_bError) return;
    if (fm->m_bCloud)
      fm->Process();
    else if (fm->m_JobCnt > 0)
      fm->FastProcess();
  }
  // Frames, answering every request with `result`, until the queue is empty or a job failed.
  void Serve(int result = kCloudDone) {
    for (int i = 0; i < 200 && fm->m_JobCnt > 0 && !fm->m_bError; ++i) {
      Frame();
      while (!cloud.requests.empty()) cloud.Answer(fm, result);
    }
    fm->Flush();
  }
  void WriteLocalFiles() {
    for (int file : kWrittenFiles) fm->Insert(kJobSave, file);
    fm->Flush();
    for (int file : kWrittenFiles) ASSERT_TRUE(Exists(GetSaveFileName(file))) << file;
  }
  std::map<int, std::string> LocalTexts() const {
    std::map<int, std::string> out;
    for (int file : kWrittenFiles)
      if (Exists(GetSaveFileName(file))) out[file] = Bytes(GetSaveFileName(file));
    return out;
  }

  FakeCloud cloud;
};

TEST_F(SaveCloud, UploadSendsTheFilesThenTheMarkerAndDeletesTheLocalFilesOnlyAfterReadingItBack) {
  // Only the files 1 to 8 on the device.
  for (int file = 1; file <= 8; ++file) fm->Insert(kJobSave, file);
  fm->Flush();
  const std::map<int, std::string> before = LocalTexts();
  ASSERT_EQ(before.size(), 8u);
  fm->SaveUploadInfo();
  std::vector<std::string> names;
  std::vector<int> progress;
  for (int i = 0; i < 100 && fm->m_JobCnt > 0; ++i) {
    Frame();
    if (cloud.requests.empty()) continue;
    names.push_back((cloud.requests.front().save ? "save " : "load ") + cloud.requests.front().name);
    cloud.Answer(fm, kCloudDone);
    progress.push_back(fm->m_Progress);
    if (names.back() == "save uploadInfo") {
      // Stored but not yet read back: nothing is deleted.
      EXPECT_TRUE(LocalTexts() == before);
    }
  }
  const std::vector<std::string> expected = {
      "save stageopen_sav", "save dungeon_sav", "save level_sav",   "save inventory_sav", "save invencnt_sav",
      "save party_sav",     "save tuto_sav",    "save mission_sav", "save uploadInfo",    "load uploadInfo",
      "load stageopen_sav", "load dungeon_sav", "load level_sav",   "load inventory_sav", "load invencnt_sav",
      "load party_sav",     "load tuto_sav",    "load mission_sav"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(progress[7], 63);
  EXPECT_EQ(cloud.files["uploadInfo"], "1;2026;3;3;14;5;");
  for (const auto& [file, text] : before) EXPECT_TRUE(cloud.files[GetSaveFileName(file)] == text) << file;
  EXPECT_TRUE(LocalTexts().empty());
  EXPECT_EQ(g_UploadDataState, kUploadSent);
  EXPECT_EQ(fm->m_bCloud, 0);
  EXPECT_EQ(fm->m_JobCnt, 0);
}

TEST_F(SaveCloud, TheMarkerDecidesTheOffer) {
  const struct {
    const char* marker;  // null: no marker in the service
    int state;
    const char* offer;
  } cases[] = {
      {"1;2026;3;3;14;5;", kUploadWaiting, "2026-3-3   14:5"},
      {"0;2026;3;3;14;5;", 0, ""},
      {"1;2026;3;", 0, ""},
      {"garbage", 0, ""},
      {nullptr, 0, ""},
  };
  for (const auto& c : cases) {
    cloud.files.clear();
    if (c.marker != nullptr) cloud.files["uploadInfo"] = c.marker;
    g_UploadDataState = 0;
    std::strcpy(g_strUploadInfo, "stale");
    fm->m_bUploadChecked = 0;
    fm->LoadUploadInfo();
    Serve();
    EXPECT_EQ(g_UploadDataState, c.state) << (c.marker ? c.marker : "none");
    EXPECT_STREQ(g_strUploadInfo, c.offer);
    EXPECT_EQ(fm->m_bUploadChecked, 1);
    EXPECT_EQ(fm->m_bCloud, 0);
  }
}

TEST_F(SaveCloud, DownloadAppliesTheFilesWritesThemLocallyAndTakesTheMarker) {
  WriteLocalFiles();
  const std::map<int, std::string> uploaded = LocalTexts();
  for (const auto& [file, text] : uploaded) cloud.files[GetSaveFileName(file)] = text;
  cloud.files.erase(GetSaveFileName(kFileInvenCount));  // not in the service: defaults apply
  cloud.files["uploadInfo"] = "1;2026;3;1;9;0;";
  // A fresh device: other progress on disk, which the download replaces.
  for (int file : kWrittenFiles) Put(GetSaveFileName(file), "9;");
  Put("arenain_sav", "old");
  std::map<int, std::string> localAtMarker;
  cloud.onMarker = [&](const std::string&) { localAtMarker = LocalTexts(); };
  g_UploadDataState = kUploadTaking;
  fm->DownLoadUploadFile();
  std::vector<int> progress;
  for (int i = 0; i < 200 && fm->m_JobCnt > 0; ++i) {
    Frame();
    if (cloud.requests.empty()) continue;
    cloud.Answer(fm, kCloudDone);
    if (progress.empty() || progress.back() != fm->m_Progress) progress.push_back(fm->m_Progress);
  }
  EXPECT_EQ(progress, (std::vector<int>{0, 45, 54, 63}));
  EXPECT_EQ(g_UploadDataState, kUploadTaken);
  EXPECT_EQ(cloud.files["uploadInfo"], "0;2026;3;3;14;5;");
  // Every written file was on disk, complete, before the marker went out; the files that do not
  // follow the clock hold the cloud's text.
  EXPECT_TRUE(localAtMarker == LocalTexts());
  EXPECT_EQ(localAtMarker.size(), std::size(kWrittenFiles));
  for (int file = kFileStageOpen; file <= kFileTutorial; ++file) {
    if (file != kFileInvenCount) {
      EXPECT_TRUE(localAtMarker[file] == uploaded.at(file)) << file;
    }
  }
  EXPECT_NE(localAtMarker[kFileInvenCount], "9;");  // rewritten from its defaults
  EXPECT_FALSE(Exists("arenain_sav"));              // not rewritten, so deleted afterwards
  EXPECT_EQ(fm->m_bCloud, 0);
}

TEST_F(SaveCloud, AnUploadFailingAtTheMarkerKeepsTheLocalFilesAndCanBeRetried) {
  WriteLocalFiles();
  const std::map<int, std::string> before = LocalTexts();
  // The marker is refused, stored but read back missing, or read back as another upload's.
  for (int fault = 0; fault < 3; ++fault) {
    g_UploadDataState = kUploadSending;
    fm->SaveUploadInfo();
    for (int i = 0; i < 100 && fm->m_JobCnt > 0 && g_UploadDataState == kUploadSending; ++i) {
      Frame();
      if (cloud.requests.empty()) continue;
      const FakeCloud::Request& r = cloud.requests.front();
      if (r.name != "uploadInfo") {
        cloud.Answer(fm, kCloudDone);
      } else if (fault == 0) {
        cloud.Answer(fm, kCloudFailed);
      } else if (r.save) {
        cloud.requests.pop_front();
        fm->SendSaveResult(kCloudDone);  // said stored, never stored
      } else if (fault == 1) {
        cloud.Answer(fm, kCloudMissing);
      } else {
        cloud.requests.pop_front();
        const std::string other = "1;2026;3;3;14;4;";
        fm->SendLoadResult(kCloudDone, other.data(), other.size());
      }
    }
    EXPECT_EQ(g_UploadDataState, kUploadSendFailed) << fault;
    EXPECT_TRUE(LocalTexts() == before) << fault;
    EXPECT_EQ(fm->m_JobCnt, 0);
    EXPECT_EQ(fm->m_bCloud, 0);
  }
  // The retry really uploads again.
  fm->SaveUploadInfo();
  Serve();
  EXPECT_EQ(g_UploadDataState, kUploadSent);
  EXPECT_TRUE(LocalTexts().empty());
}

TEST_F(SaveCloud, AnInterruptedDownloadLeavesTheOfferAndNoFileMissing) {
  WriteLocalFiles();
  const std::map<int, std::string> device = LocalTexts();
  for (const auto& [file, text] : device) cloud.files[GetSaveFileName(file)] = text;
  cloud.files["uploadInfo"] = "1;2026;3;1;9;0;";
  // Stopped after some loads: the local files are untouched.
  fm->DownLoadUploadFile();
  for (int i = 0; i < 4; ++i) {
    Frame();
    cloud.Answer(fm, kCloudDone);
  }
  EXPECT_TRUE(LocalTexts() == device);
  EXPECT_EQ(cloud.files["uploadInfo"], "1;2026;3;1;9;0;");
  // The final marker refused: the local files are all rewritten, the offer comes back.
  fm->Init();
  cloud.requests.clear();
  fm->DownLoadUploadFile();
  for (int i = 0; i < 200 && fm->m_JobCnt > 0; ++i) {
    Frame();
    if (cloud.requests.empty()) continue;
    cloud.Answer(fm, cloud.requests.front().name == "uploadInfo" ? kCloudFailed : kCloudDone);
  }
  EXPECT_EQ(g_UploadDataState, kUploadTakeFailed);
  EXPECT_EQ(cloud.files["uploadInfo"], "1;2026;3;1;9;0;");
  // Every file rewritten with the cloud's text (the time file follows the clock).
  std::map<int, std::string> rewritten = LocalTexts(), expected = device;
  ASSERT_EQ(rewritten.size(), expected.size());
  rewritten.erase(kFileTimeInfo);
  expected.erase(kFileTimeInfo);
  EXPECT_TRUE(rewritten == expected);
  fm->LoadUploadInfo();
  Serve();
  EXPECT_EQ(g_UploadDataState, kUploadWaiting);
}

TEST_F(SaveCloud, AHostThatNeverAnswersTimesOutAndTheRetryIsSent) {
  WriteLocalFiles();
  fm->SaveUploadInfo();
  Frame();
  ASSERT_EQ(cloud.requests.size(), 1u);
  cloud.requests.clear();  // never answered
  world->Clock().AdvanceMillis(kCloudTimeoutMs);
  Frame();
  EXPECT_EQ(fm->m_bError, 0);
  world->Clock().AdvanceMillis(1);
  Frame();
  EXPECT_EQ(fm->m_bError, 1);
  EXPECT_EQ(fm->m_JobState[fm->m_CurJob], kJobFailed);
  EXPECT_EQ(cloud.toasts, std::vector<std::string>{"CONNECT TIME OVER"});
  EXPECT_TRUE(Logged("NETERROR_TIMER[1]"));
  // Long after the first start, the retry is sent and waits its own full time.
  world->Clock().AdvanceMillis(10 * kCloudTimeoutMs);
  fm->ReTry();
  Frame();
  ASSERT_EQ(cloud.requests.size(), 1u);
  EXPECT_EQ(cloud.requests.front().name, "stageopen_sav");
  world->Clock().AdvanceMillis(kCloudTimeoutMs / 2);
  Frame();
  EXPECT_EQ(fm->m_bError, 0);
  cloud.Answer(fm, kCloudDone);
  EXPECT_EQ(fm->m_CurJob, 1);
  // A failed job waits for the player and never times out.
  Frame();
  cloud.Answer(fm, kCloudFailed);
  world->Clock().AdvanceMillis(2 * kCloudTimeoutMs);
  Frame();
  EXPECT_EQ(cloud.toasts.size(), 1u);
}

TEST_F(SaveCloud, AnswersThatDoNotMatchTheJobAreIgnored) {
  // No job at all.
  fm->SendSaveResult(kCloudDone);
  fm->SendLoadResult(kCloudDone, "1;", 2);
  EXPECT_EQ(fm->m_JobCnt, 0);
  WriteLocalFiles();
  fm->SaveUploadInfo();
  // Before the request went out, a load answer for a save, and unknown results.
  fm->SendSaveResult(kCloudDone);
  Frame();
  fm->SendLoadResult(kCloudDone, "x", 1);
  fm->SendSaveResult(7);
  EXPECT_EQ(fm->m_CurJob, 0);
  EXPECT_EQ(fm->m_JobState[0], kJobRunning);
  cloud.Answer(fm, kCloudDone);
  fm->SendSaveResult(kCloudDone);  // the duplicate: job 1 has not been sent yet
  EXPECT_EQ(fm->m_CurJob, 1);
  EXPECT_EQ(fm->m_JobState[1], kJobPending);
}

TEST_F(SaveCloud, NotConnectedWaitsForReadyAndALoadTooLargeFails) {
  cloud.files["level_sav"] = "1;";
  fm->m_bCloud = 1;
  fm->Insert(kJobLoad, kFileLevel);
  Frame();
  cloud.Answer(fm, kCloudNotConnected);
  EXPECT_EQ(cloud.connects, 1);
  EXPECT_EQ(fm->m_JobState[0], kJobCloudWait);
  cloud.readyAnswer = 0;
  g_ProcTimer = 60;
  Frame();
  EXPECT_EQ(fm->m_JobState[0], kJobCloudWait);
  cloud.readyAnswer = 1;
  g_ProcTimer = 61;
  Frame();
  EXPECT_EQ(fm->m_JobState[0], kJobCloudWait);  // asked only every 60th frame
  g_ProcTimer = 120;
  Frame();
  EXPECT_EQ(fm->m_JobState[0], kJobPending);
  Frame();
  ASSERT_EQ(cloud.requests.size(), 1u);
  cloud.requests.clear();
  const std::string huge(kGoogleLoadBufferSize, '7');
  fm->SendLoadResult(kCloudDone, huge.data(), huge.size());
  EXPECT_EQ(fm->m_JobState[0], kJobFailed);
  EXPECT_EQ(fm->m_bError, 1);
  EXPECT_EQ(g_GoogleLoadBuffer[kCloudLoadMax], '\0');
}

// Random answers, duplicates, losses, late answers and clock jumps: whatever happens, no local
// file goes before the service holds the marker and every uploaded file, and the taken marker goes
// out only once the local files are written.
TEST_F(SaveCloud, RandomAnswerSequencesNeverLoseASave) {
  // The kill test proves the disk side; this one the logic, so it runs in memory where it can.
  SaveFileOps fast = SystemSaveFileOps();
  fast.Fsync = [](int) { return 0; };
  SetSaveFileOps(&fast);
  const std::string diskDir = dir;
  char memPattern[] = "/dev/shm/ev-cloudtest-XXXXXX";
  if (mkdtemp(memPattern) != nullptr) {
    dir = memPattern;
    engine::Files::SetWritableDir(dir);
  }
  std::mt19937 rng(2026);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  struct Late {
    int due;
    bool save;
    int result;
    std::string text;
  };
  int uploads = 0, downloads = 0, deleted = 0, taken = 0;
  for (int run = 0; run < 2000; ++run) {
    fm->Init();
    fm->m_bCloud = 0;
    world->Clock().SetTime(kMarch3);
    cloud.files.clear();
    cloud.requests.clear();
    g_UploadDataState = 0;
    WriteLocalFiles();
    const std::map<int, std::string> device = LocalTexts();
    const bool upload = pick(2) == 0;
    std::optional<std::map<int, std::string>> atMarker;
    if (upload) {
      ++uploads;
      fm->SaveUploadInfo();
    } else {
      ++downloads;
      for (const auto& [file, text] : device) cloud.files[GetSaveFileName(file)] = text;
      cloud.files["uploadInfo"] = "1;2026;3;1;9;0;";
      fm->DownLoadUploadFile();
      cloud.onMarker = [&](const std::string& text) {
        if (text[0] == '0') atMarker = LocalTexts();
      };
    }
    std::vector<Late> late;
    std::optional<Late> last;
    g_UploadDataState = upload ? kUploadSending : kUploadTaking;
    for (int frame = 0; frame < 1500; ++frame) {
      if (fm->m_JobCnt == 0) {
        // The player tries a failed transfer again, as the dialogs offer.
        if (g_UploadDataState == kUploadSendFailed) {
          fm->SaveUploadInfo();
        } else if (g_UploadDataState == kUploadTakeFailed) {
          g_UploadDataState = kUploadTaking;
          fm->DownLoadUploadFile();
        } else {
          break;
        }
      }
      g_ProcTimer = frame;
      cloud.readyAnswer = pick(3) == 0 ? 1 : 0;
      if (fm->m_bError && pick(4) == 0) fm->ReTry();
      if (pick(40) == 0) world->Clock().AdvanceMillis(kCloudTimeoutMs + 1);
      Frame();
      // The service answers each request later, or twice, or never.
      while (!cloud.requests.empty()) {
        const FakeCloud::Request r = cloud.requests.front();
        cloud.requests.pop_front();
        const int roll = pick(40);
        if (roll == 0) continue;  // lost
        const int result = roll < 35   ? kCloudDone
                           : roll < 37 ? kCloudFailed
                           : roll < 38 ? kCloudNotConnected
                                       : 9;
        std::string text;
        if (r.save && result == kCloudDone) cloud.files[r.name] = r.text;
        if (!r.save && result == kCloudDone && cloud.files.count(r.name) != 0) text = cloud.files[r.name];
        const int sent = !r.save && result == kCloudDone && text.empty() && cloud.files.count(r.name) == 0
                             ? kCloudMissing
                             : result;
        late.push_back({frame + 1 + pick(4), r.save, sent, text});
        if (pick(10) == 0) late.push_back({frame + 2 + pick(8), r.save, sent, text});
      }
      for (size_t i = 0; i < late.size();) {
        if (late[i].due > frame) {
          ++i;
          continue;
        }
        const Late l = late[i];
        late.erase(late.begin() + static_cast<long>(i));
        if (l.save)
          fm->SendSaveResult(l.result);
        else
          fm->SendLoadResult(l.result, l.text.data(), l.text.size());
        last = l;
      }
      // A stray repeat of the last answer, with or without a job.
      if (last && pick(30) == 0) {
        if (last->save)
          fm->SendSaveResult(last->result);
        else
          fm->SendLoadResult(last->result, last->text.data(), last->text.size());
      }
      ASSERT_GE(fm->m_JobCnt, 0);
      ASSERT_LE(fm->m_JobCnt, kFileJobMax);
      ASSERT_GE(fm->m_CurJob, 0);
      ASSERT_LE(fm->m_CurJob, fm->m_JobCnt);
      ASSERT_GE(fm->m_Progress, 0);
      ASSERT_LE(fm->m_Progress, 100);
      ASSERT_TRUE(g_UploadDataState >= 0 && g_UploadDataState <= kUploadTakeFailed);
      // A file once gone stays gone, so looking now and then (and at the end) sees every loss.
      if (frame % 25 != 0 && fm->m_JobCnt > 0) continue;
      size_t present = 0;
      for (int file : kWrittenFiles) present += Exists(GetSaveFileName(file)) ? 1 : 0;
      if (upload && present < device.size()) {
        ASSERT_EQ(cloud.files["uploadInfo"].rfind("1;2026;3;3;", 0), 0u) << "run " << run;
        // Every file is in the service; the time file follows the clock, the others are the device's.
        for (const auto& [file, text] : device) {
          const std::string& stored = cloud.files[GetSaveFileName(file)];
          ASSERT_TRUE(file == kFileTimeInfo ? !stored.empty() : stored == text) << run << " file " << file;
        }
      }
      if (!upload) {
        ASSERT_EQ(present, device.size()) << "run " << run;
      }
    }
    fm->Flush();
    // The local files were all written, completely, before the stored save was marked taken.
    if (atMarker) {
      ASSERT_EQ(atMarker->size(), device.size()) << "run " << run;
      ASSERT_TRUE(*atMarker == LocalTexts()) << "run " << run;
    }
    if (upload && LocalTexts().empty()) ++deleted;
    if (!upload && cloud.files["uploadInfo"][0] == '0') ++taken;
    cloud.onMarker = nullptr;
  }
  SetSaveFileOps(nullptr);
  if (dir != diskDir) {
    std::filesystem::remove_all(dir);
    dir = diskDir;
  }
  std::printf("cloud runs: %d uploads (%d completed), %d downloads (%d completed)\n", uploads, deleted,
              downloads, taken);
  // The runs reached the end of both transfers often enough to have tested them.
  EXPECT_GT(deleted, uploads / 20);
  EXPECT_GT(taken, downloads / 4);
}

}  // namespace
