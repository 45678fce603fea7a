// MainFrame's per-frame step, in its fixed order: banner re-sends, the start-black phase, the
// timers, the HTTP controller, the scene's Process and Draw, the overlays, the transfer step, the
// network controller, and at the end the scene switch, the frame counter and the exit check.
#include "battle/CGameBattleGlobals.h"
#include "data/CUtil.h"
#include "data/DataGlobals.h"
#include "data/IProcess.h"
#include "engine/Director.h"
#include "engine/FrameAllocations.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "frame/CLoadManager.h"
#include "frame/FrameGlobals.h"
#include "frame/HostBanner.h"
#include "frame/LoadingIndicator.h"
#include "frame/MainFrame.h"
#include "net/CHttpCtrl2.h"
#include "net/CNetWorkCtrl.h"
#include "render/CQuestBox.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "save/CFileManager.h"

namespace {

// The start-black phase lasts this many frames before the host is asked whether it is ready.
constexpr int kStartBlackFrames = 60;
// Hide re-sends: one every 30 frames, five at most.
constexpr int kHideResendFrames = 30;
constexpr int kHideResendMax = 5;
// A load request for the full-screen advertisement after this many frames without one.
constexpr int kBannerCheckFrames = 120;
constexpr int kNetworkVeilAlpha = 175;
// The frame loop's loading indicator: its height and how often the lit piece moves.
constexpr int kFrameIndicatorY = 410;
constexpr int kIndicatorFramesPerPiece = 6;

int IndicatorPiece() {
  return (g_ProcTimer % (kLoadingPieces * kIndicatorFramesPerPiece)) / kIndicatorFramesPerPiece;
}

constexpr int kLoginBoxSheet = 77;
constexpr int kLoginBoxCols = 20;
constexpr int kLoginBoxRows = 12;
constexpr int kLoginBoxTile = 19;
constexpr int kLoginBoxLeft = 210;
constexpr int kLoginBoxTop = 145;
constexpr int kLoginBlinkPeriod = 20;
constexpr int kLoginBlinkOnFrames = 10;

// The nine-slice frame of a tile in a box of cols x rows: 0..2 top, 3..5 middle, 6..8 bottom.
int BoxTileFrame(int col, int row, int cols, int rows) {
  const int r = row == 0 ? 0 : row == rows - 1 ? 2 : 1;
  const int c = col == 0 ? 0 : col == cols - 1 ? 2 : 1;
  return 3 * r + c;
}

}  // namespace

void MainFrame::Update() {
  ResendBannerHide();
  if (RunStartBlack()) return;
  if (g_ProcState == kSceneLobby || g_ProcState == kSceneGame) CheckTimer();
  if (g_HttpCtrl != nullptr) g_HttpCtrl->Process();
  if (g_Proc != nullptr) RunScene();
  if (++g_ProcTimer > kProcTimerMax) g_ProcTimer = 0;
  if (g_ReStart == kReStartExit || g_ExitGame) engine::Director::Get().End();
}

void MainFrame::ResendBannerHide() {
  if (g_hideckeckCnt <= 0) return;
  ++g_hideckeckCnt;
  if (g_hideckeckCnt % kHideResendFrames != 0) return;
  ++g_hidecheckTime;
  SetAdMob(kAdMobHideBar);
  if (g_hidecheckTime >= kHideResendMax) {
    g_hidecheckTime = 0;
    g_hideckeckCnt = 0;
  }
}

// True while the phase lasts: the frame then ends after the black fill.
bool MainFrame::RunStartBlack() {
  if (!g_StartBlack) return false;
  g_Grp->FillRect(0, 0, engine::kDesignWidth, engine::kDesignHeight, 0, 0, 0, 255);
  ++g_ProcTimer;
  if (g_ProcTimer <= kStartBlackFrames) return true;
  std::optional<engine::HostValue> answer = engine::GetHostBridge().Call("ReadyGoogle", "()I");
  const int ready = answer ? answer->AsInt() : 0;
  if (ready == kReadyLoggedIn) {
    g_StartBlack = 0;
  } else if (ready == kReadyWithoutLogin) {
    g_StartBlack = 0;
    m_LoginOk = 0;
    g_FileManager->Init();
  }
  g_ProcTimer = 0;
  return true;
}

void MainFrame::RunScene() {
  if (!g_bPause) g_Proc->Process();
  // The loading scene's Draw may hand over to the scene it built: g_Proc changes inside it.
  g_Proc->Draw();
  if (!m_LoginOk) DrawLoginFail();
  if (g_NetWorkBox != nullptr) {
    g_NetWorkBox->Process();
    g_Grp->FillRectAlpha(0, 0, engine::kDesignWidth, engine::kDesignHeight, 0, 0, 0, kNetworkVeilAlpha);
    g_NetWorkBox->Draw();
  }
  CheckBannerLoad();
  DrawTransferOverlay();
  g_NetWorkCtrl->Process();
  g_NetWorkCtrl->Draw();
  if (g_ShowFullBanner && g_FileManager->m_JobCnt <= 0) {
    g_ShowFullBanner = 0;
    ShowBanner();
  }
  g_NetClose = 0;
  if (NextState != kNoNextState) SwitchScene();
}

void MainFrame::CheckBannerLoad() {
  if (!g_LoadBanner) {
    if (g_BannerCheckTimer <= kBannerCheckFrames) {
      ++g_BannerCheckTimer;
    } else {
      engine::Log("CHECK LOAD ADMOB");
      SetAdMob(kAdMobLoadFull);
      g_BannerCheckTimer = 0;
    }
  } else if (g_WaitBanner) {
    SetAdMob(kAdMobShowFull);
    g_WaitBanner = 0;
    engine::Log("BANER N2");
  }
}

void MainFrame::DrawTransferOverlay() {
  // A write that failed on the writer thread comes back as a failed job, shown at once.
  g_FileManager->CheckWrites();
  if (g_FileManager->m_bError) {
    g_FileManager->DrawBox();
  } else if (g_HttpCtrl->m_ErrState > 0) {
    g_HttpCtrl->DrawErrBox();
  } else if (g_FileManager->m_bCloud) {
    if (g_FileManager->Process() != 0) {
      if (g_ProcState != kSceneTitle) DrawLoadingIndicator(kFrameIndicatorY, IndicatorPiece());
    } else {
      DrawBusyIndicator();
    }
  } else if (g_FileManager->m_JobCnt > 0) {
    g_FileManager->FastProcess();
  } else {
    DrawBusyIndicator();
  }
}

void MainFrame::DrawBusyIndicator() {
  if (g_HttpCtrl->GetNetState() > 0 && g_ProcState != kSceneTitle)
    DrawLoadingIndicator(kFrameIndicatorY, IndicatorPiece());
}

void MainFrame::SwitchScene() {
  engine::MarkSceneWork();
  g_Proc->Free();
  g_ProcState = NextState;
  delete g_Proc;
  g_Proc = new CLoadManager();
  NextState = kNoNextState;
}

namespace {

// The login-failure box's texts; a package without its language file keeps the built-in words.
constexpr int kLoginTitleText = 363, kLoginLine1Text = 364, kLoginLine2Text = 365;
constexpr int kLoginTitleY = 200, kLoginLine1Y = 250, kLoginLine2Y = 274;

const char* LoginText(int id, const char* builtIn) {
  const char* text = g_Font->GetString(id);
  return text != nullptr && text[0] != '\0' ? text : builtIn;
}

}  // namespace

void MainFrame::DrawLoginFail() {
  for (int j = 0; j < kLoginBoxRows; ++j)
    for (int i = 0; i < kLoginBoxCols; ++i)
      g_Grp->SpriteBlt(kLoginBoxSheet, BoxTileFrame(i, j, kLoginBoxCols, kLoginBoxRows),
                       kLoginBoxLeft + kLoginBoxTile * i, kLoginBoxTop + kLoginBoxTile * j);
  // In the player's language, the title on its own line above the two lines of text (each text
  // is drawn up from its point, so the lines are placed one by one).
  const int size = g_Font->GetSize();
  g_Font->SetSize(18);
  g_Font->DrawText(LoginText(kLoginTitleText, "로그인 실패"), 400, kLoginTitleY, 1, 255, 255, 255, 255);
  g_Font->SetSize(16);
  g_Font->DrawText(LoginText(kLoginLine1Text, "구글 로그인에 실패 하였습니다."), 400, kLoginLine1Y, 1, 255,
                   255, 255, 255);
  g_Font->DrawText(LoginText(kLoginLine2Text, "네트웍상태 확인후 다시 실행해주세요"), 400, kLoginLine2Y, 1,
                   255, 255, 255, 255);
  if (g_ProcTimer % kLoginBlinkPeriod < kLoginBlinkOnFrames)
    g_Font->DrawText("touch the screen", 400, 330, 1, 255, 255, 255, 255);
  g_Font->SetSize(size);
}
