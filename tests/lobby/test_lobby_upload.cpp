// The lobby's cloud upload dialog: control 5 opens it, its touches in every state, a whole upload
// against a scripted saved-games service that answers a few frames later, and the dialog drawn
// through GLES2 in both languages (EV_SCREENSHOT_DIR set: written there as PNGs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/HostBridge.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyTestUtil.h"
#include "save/CFileManager.h"
#include "save/SaveFileIo.h"

namespace lobbytest {
namespace {

using engine::HostArgs;
using engine::HostValue;

constexpr int kDialogYesX = 347, kDialogNoX = 447, kDialogButtonY = 331;
constexpr int kUploadButtonX = 754, kUploadButtonY = 94;
constexpr int kUnderMissionX = 645, kUnderMissionY = 432;

// A saved-games service on the host bridge: each request is answered three frames after it came,
// stored files kept in memory; `failNames` fail their next save.
struct ScriptedCloud {
  struct Pending {
    bool save;
    std::string name, text;
    int framesLeft;
  };
  std::map<std::string, std::string> files;
  std::vector<Pending> pending;
  std::vector<std::string> failNames;

  void Install(engine::HostBridge& b) {
    b.RegisterMethod("SaveGoogle", "([B[B)I", [this](HostArgs a) {
      pending.push_back({true, std::string(engine::ArgBytes(a, 0)), std::string(engine::ArgBytes(a, 1)), 3});
      return HostValue::Int(1);
    });
    b.RegisterMethod("LoadGoogle", "([B)V", [this](HostArgs a) {
      pending.push_back({false, std::string(engine::ArgBytes(a, 0)), {}, 3});
      return HostValue();
    });
  }
  // Once per frame, before the frame runs.
  void Tick(engine::HostBridge& b) {
    for (size_t i = 0; i < pending.size();) {
      Pending& p = pending[i];
      if (--p.framesLeft > 0) {
        ++i;
        continue;
      }
      if (p.save) {
        bool fail = false;
        for (auto it = failNames.begin(); it != failNames.end(); ++it)
          if (*it == p.name) {
            failNames.erase(it);
            fail = true;
            break;
          }
        if (!fail) files[p.name] = p.text;
        b.Post("SendSaveResult", {HostValue::Int(fail ? kCloudFailed : kCloudDone)});
      } else {
        auto it = files.find(p.name);
        b.Post("SendLoadResult", {HostValue::Int(it != files.end() ? kCloudDone : kCloudMissing),
                                  HostValue::Bytes(it != files.end() ? it->second : std::string())});
      }
      pending.erase(pending.begin() + static_cast<long>(i));
    }
  }
};

class LobbyUpload : public LobbyTest {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      cloud.Tick(app->Host());
      app->Step();
    }
  }
  void TapFrames(int x, int y) {
    app->Tap(static_cast<float>(x), static_cast<float>(y));
    Frames(4);
  }
  static void WriteEveryLocalFile() {
    for (int file = kFileStageOpen; file <= kLastLocalFile; ++file) g_FileManager->Insert(kJobSave, file);
    g_FileManager->Flush();
  }
  static std::string ReadLocal(const char* name) {
    std::vector<char> buffer(kGoogleLoadBufferSize);
    size_t size = 0;
    if (ReadSaveFile(name, buffer.data(), buffer.size(), &size) != SaveReadResult::kOk) return {};
    return std::string(buffer.data(), size);
  }
  static int LocalFileCount() {
    int n = 0;
    for (int file = kFileStageOpen; file <= kLastLocalFile; ++file)
      n += SaveFileExists(GetSaveFileName(file)) ? 1 : 0;
    return n;
  }

  ScriptedCloud cloud;
};

TEST_F(LobbyUpload, TouchesOfEachState) {
  EnterLobby();
  struct Case {
    int state, x, y;
    int after;
    bool uploads, ends;
  };
  const Case cases[] = {
      {kUploadAsk, kDialogYesX, kDialogButtonY, kUploadSending, true, false},
      {kUploadAsk, kDialogNoX, kDialogButtonY, 0, false, false},
      {kUploadAsk, 306, kDialogButtonY, kUploadAsk, false, false},  // the yes area's left edge is outside
      {kUploadAsk, 388, 345, kUploadSending, true, false},          // its right and bottom edges inside
      {kUploadAsk, kDialogYesX, 318, kUploadAsk, false, false},
      {kUploadAsk, 100, 400, kUploadAsk, false, false},
      {kUploadSending, kDialogYesX, kDialogButtonY, kUploadSending, false, false},
      {kUploadSending, kDialogNoX, kDialogButtonY, kUploadSending, false, false},
      {kUploadSent, 10, 10, kUploadSent, false, true},
      {kUploadSent, kDialogNoX, kDialogButtonY, kUploadSent, false, true},
      {kUploadSendFailed, kDialogYesX, kDialogButtonY, kUploadSendFailed, true, false},
      {kUploadSendFailed, kDialogNoX, kDialogButtonY, 0, false, false},
      {kUploadSendFailed, 700, 50, kUploadSendFailed, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " at " << c.x << "," << c.y);
    g_FileManager->Init();
    g_FileManager->m_bCloud = c.state == kUploadSendFailed ? 1 : 0;
    g_ExitGame = 0;
    g_UploadDataState = c.state;
    const int tab = lobby->m_Tab;
    lobby->TouchIn(c.x, c.y);
    EXPECT_EQ(g_UploadDataState, c.after);
    // An upload queues the marker last, in cloud mode.
    EXPECT_EQ(g_FileManager->m_JobCnt > 0, c.uploads);
    if (c.uploads) {
      EXPECT_EQ(g_FileManager->m_JobFile[g_FileManager->m_JobCnt - 1], kFileUploadInfo);
    }
    EXPECT_EQ(g_FileManager->m_bCloud != 0, c.uploads);
    EXPECT_EQ(g_ExitGame != 0, c.ends);
    // The lobby under the dialog takes nothing.
    EXPECT_EQ(lobby->m_Tab, tab);
  }
  g_FileManager->Init();
  g_FileManager->m_bCloud = 0;
  g_UploadDataState = 0;
  g_ExitGame = 0;
  // With the dialog closed the lobby has its touches back: the missions button opens them.
  Tap(kUnderMissionX, kUnderMissionY);
  EXPECT_EQ(lobby->m_Tab, kTabMission);
}

TEST_F(LobbyUpload, UploadFromTheButtonMovesTheSaveToTheCloudAndEndsTheGame) {
  EnterLobby();
  cloud.Install(app->Host());
  WriteEveryLocalFile();
  ASSERT_EQ(LocalFileCount(), 10);  // file 9 is never written
  std::map<int, std::string> local;
  for (int file = kFileStageOpen; file <= kLastLocalFile; ++file)
    local[file] = ReadLocal(GetSaveFileName(file));

  TapFrames(kUploadButtonX, kUploadButtonY);
  ASSERT_EQ(g_UploadDataState, kUploadAsk);
  // The mission button under the dialog does nothing.
  TapFrames(kUnderMissionX, kUnderMissionY);
  EXPECT_EQ(lobby->m_Tab, kTabNone);
  TapFrames(kDialogYesX, kDialogButtonY);
  ASSERT_EQ(g_UploadDataState, kUploadSending);
  int lastProgress = 0;
  for (int i = 0; i < 400 && g_UploadDataState == kUploadSending; ++i) {
    Frames(1);
    EXPECT_GE(g_FileManager->m_Progress, lastProgress);
    lastProgress = g_FileManager->m_Progress;
  }
  ASSERT_EQ(g_UploadDataState, kUploadSent);
  EXPECT_EQ(lastProgress, 10 * 100 / 11);
  EXPECT_EQ(LocalFileCount(), 0);
  // Each text is built when it is sent: the running timers (file 10) have moved on since.
  for (const auto& [file, text] : local) {
    if (file == kFileTimeInfo) continue;
    EXPECT_EQ(cloud.files[GetSaveFileName(file)], text) << file;
  }
  EXPECT_EQ(cloud.files.count(GetSaveFileName(kFileTimeInfo)), 1u);
  ASSERT_EQ(cloud.files.count("uploadInfo"), 1u);
  EXPECT_EQ(cloud.files["uploadInfo"].substr(0, 2), "1;");
  EXPECT_EQ(g_FileManager->m_bCloud, 0);

  TapFrames(600, 50);
  EXPECT_EQ(g_ExitGame, 1);
}

TEST_F(LobbyUpload, AFailedMarkerKeepsTheLocalFilesAndYesTriesAgain) {
  EnterLobby();
  cloud.Install(app->Host());
  WriteEveryLocalFile();
  cloud.failNames = {"uploadInfo"};
  TapFrames(kUploadButtonX, kUploadButtonY);
  TapFrames(kDialogYesX, kDialogButtonY);
  for (int i = 0; i < 400 && g_UploadDataState == kUploadSending; ++i) Frames(1);
  ASSERT_EQ(g_UploadDataState, kUploadSendFailed);
  EXPECT_EQ(LocalFileCount(), 10);
  EXPECT_EQ(g_FileManager->m_JobCnt, 0);

  TapFrames(kDialogYesX, kDialogButtonY);
  for (int i = 0; i < 400 && g_UploadDataState == kUploadSendFailed; ++i) Frames(1);
  EXPECT_EQ(g_UploadDataState, kUploadSent);
  EXPECT_EQ(LocalFileCount(), 0);
  EXPECT_EQ(g_ExitGame, 0);
}

TEST_F(LobbyUpload, AFailedFileShowsTheNetworkErrorBoxAndATouchRetriesIt) {
  EnterLobby();
  cloud.Install(app->Host());
  WriteEveryLocalFile();
  cloud.failNames = {"level_sav"};
  TapFrames(kUploadButtonX, kUploadButtonY);
  TapFrames(kDialogYesX, kDialogButtonY);
  for (int i = 0; i < 400 && !g_FileManager->m_bError; ++i) Frames(1);
  ASSERT_EQ(g_FileManager->m_bError, 1);
  EXPECT_EQ(g_FileManager->m_JobFile[g_FileManager->m_CurJob], kFileLevel);
  // The box holds the queue and the dialog: no frame serves a job until the touch.
  const int progress = g_FileManager->m_Progress;
  Frames(30);
  EXPECT_EQ(g_FileManager->m_bError, 1);
  EXPECT_EQ(g_UploadDataState, kUploadSending);
  EXPECT_TRUE(cloud.pending.empty());
  EXPECT_EQ(g_FileManager->m_Progress, progress);
  EXPECT_EQ(LocalFileCount(), 10);

  TapFrames(100, 100);
  EXPECT_EQ(g_FileManager->m_bError, 0);
  for (int i = 0; i < 400 && g_UploadDataState == kUploadSending; ++i) Frames(1);
  EXPECT_EQ(g_UploadDataState, kUploadSent);
  EXPECT_EQ(cloud.files.count("level_sav"), 1u);
  EXPECT_EQ(LocalFileCount(), 0);
}

class UploadShots : public LobbyUpload, public ::testing::WithParamInterface<const char*> {
 protected:
  // The colour at (x, y) of the last frame, game coordinates.
  std::vector<uint8_t> Pixel(int x, int y) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(app->ReadPixels(&rgba, &w, &h));
    if (x >= w || y >= h || rgba.empty()) return {};
    const size_t at = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return std::vector<uint8_t>(rgba.begin() + static_cast<long>(at),
                                rgba.begin() + static_cast<long>(at) + 3);
  }
  // The box covers what was at (x, y) before it opened; the picture is written when asked for.
  void Shot(const std::string& name, int x, int y, const std::vector<uint8_t>& before) {
    EXPECT_NE(Pixel(x, y), before) << name;
    const char* dir = std::getenv("EV_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == 0) return;
    const std::string path = std::string(dir) + "/" + name + "-" + GetParam() + ".png";
    EXPECT_TRUE(app->SaveScreenshot(path)) << path;
  }
};

TEST_P(UploadShots, EveryState) {
  testsupport::HeadlessApp::Settings settings;
  settings.gles = true;
  EnterLobby(false, &settings, GetParam());
  if (app->GlesUnavailable()) GTEST_SKIP() << "no GL context";
  const struct {
    int state;
    const char* name;
  } states[] = {{kUploadAsk, "lobby-upload-offer"},
                {kUploadSending, "lobby-upload-sending"},
                {kUploadSent, "lobby-upload-done"},
                {kUploadSendFailed, "lobby-upload-failed"}};
  // A point of the box's middle cells that no text or button covers.
  constexpr int kInsideX = 230, kInsideY = 330;
  const std::vector<uint8_t> before = Pixel(kInsideX, kInsideY);
  for (const auto& s : states) {
    g_UploadDataState = s.state;
    g_FileManager->m_Progress = 54;
    // Drawn where the blinking touch line is lit.
    app->Step();
    while (g_ProcTimer % 20 != 5) app->Step();
    Shot(s.name, kInsideX, kInsideY, before);
  }
  g_UploadDataState = 0;
  g_FileManager->m_Progress = 0;
}

TEST_P(UploadShots, NetworkErrorBox) {
  testsupport::HeadlessApp::Settings settings;
  settings.gles = true;
  EnterLobby(false, &settings, GetParam());
  if (app->GlesUnavailable()) GTEST_SKIP() << "no GL context";
  cloud.Install(app->Host());
  cloud.failNames = {"stageopen_sav"};
  WriteEveryLocalFile();
  // Left of the text and right of the emblem, inside the error box's cells.
  constexpr int kInsideX = 262, kInsideY = 318;
  const std::vector<uint8_t> before = Pixel(kInsideX, kInsideY);
  TapFrames(kUploadButtonX, kUploadButtonY);
  TapFrames(kDialogYesX, kDialogButtonY);
  for (int i = 0; i < 400 && !g_FileManager->m_bError; ++i) Frames(1);
  ASSERT_EQ(g_FileManager->m_bError, 1);
  Frames(1);
  while (g_ProcTimer % 20 != 5) Frames(1);
  Shot("network-error-cloud", kInsideX, kInsideY, before);
  g_FileManager->Init();
  g_FileManager->m_bCloud = 0;
  g_UploadDataState = 0;
}

INSTANTIATE_TEST_SUITE_P(Languages, UploadShots, ::testing::Values("ko", "en"));

}  // namespace
}  // namespace lobbytest
