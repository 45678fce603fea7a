// MainFrame's touch dispatch: the engine's touch sets become game coordinates and reach the
// current scene as one tracked finger, after the login-failure screen, the update notice, the
// transfer box, the network box, the arena match wait and the HTTP retry have had their say.
#include <string_view>

#include "data/IProcess.h"
#include "engine/Director.h"
#include "engine/HostBridge.h"
#include "engine/Renderer.h"
#include "frame/FrameGlobals.h"
#include "frame/MainFrame.h"
#include "net/CHttpCtrl2.h"
#include "net/CNetWorkCtrl.h"
#include "render/CQuestBox.h"
#include "save/CFileManager.h"

namespace {

// The cancel button of the arena match wait: 660 < x <= 765, 375 < y <= 468.
constexpr int kCancelLeft = 660;
constexpr int kCancelRight = 765;
constexpr int kCancelTop = 375;
constexpr int kCancelBottom = 468;

int GameX(const engine::Touch& t) {
  return static_cast<int>(t.x);
}
int GameY(const engine::Touch& t) {
  return static_cast<int>(engine::kDesignHeight - t.y);
}

bool MatchWaiting() {
  return g_NetWorkCtrl != nullptr && g_NetWorkCtrl->m_MatchState == kMatchWaiting;
}
bool NetworkBusy() {
  return g_NetWorkCtrl != nullptr && g_NetWorkCtrl->isNetWork() != 0;
}

}  // namespace

void MainFrame::TouchesBegan(const engine::Touch* touches, int count) {
  for (int i = 0; i < count; ++i) {
    const engine::Touch& t = touches[i];
    const int x = GameX(t);
    const int y = GameY(t);
    if (!m_LoginOk) {
      engine::Director::Get().End();
      return;
    }
    if (g_HttpCtrl != nullptr && g_HttpCtrl->m_ErrState == kHttpNewerBuild) {
      engine::GetHostBridge().Call("OpenSite", "([B)V", {engine::HostValue::Bytes(kStorePageAddress)});
      g_ExitGame = 1;
      g_HttpCtrl->m_ErrState = kHttpNoError;
      engine::Director::Get().End();
      return;
    }
    if (g_FileManager != nullptr && g_FileManager->m_JobCnt > 0) {
      if (g_FileManager->m_bError) g_FileManager->ReTry();
      return;
    }
    if (g_NetWorkBox != nullptr) {
      if (g_NetWorkBox->boxMode == kNetCloseKey && g_NetWorkCtrl != nullptr) g_NetWorkCtrl->ReSendPacket();
      delete g_NetWorkBox;
      g_NetWorkBox = nullptr;
      return;
    }
    if (g_Proc == nullptr) continue;
    if (MatchWaiting()) {
      if (x > kCancelLeft && x <= kCancelRight && y > kCancelTop && y <= kCancelBottom) {
        g_NetWorkCtrl->SendLeaveGame();
        g_Proc->SendMess(kMessMatchCancelled, 0, 0, 0);
      }
    } else if (g_HttpCtrl != nullptr && g_HttpCtrl->GetNetState() > 0) {
      if (g_HttpCtrl->m_ErrState == kHttpRequestFailed) {
        g_HttpCtrl->m_ErrState = kHttpNoError;
        g_HttpCtrl->reSendPacket();
      }
    } else if (!NetworkBusy() && OldID == kNoTouch) {
      OldID = t.id;
      g_Proc->TouchIn(x, y);
    }
  }
}

void MainFrame::TouchesMoved(const engine::Touch* touches, int count) {
  for (int i = 0; i < count; ++i) {
    const engine::Touch& t = touches[i];
    if (g_Proc != nullptr && !MatchWaiting() && !NetworkBusy() && t.id == OldID)
      g_Proc->TouchMove(GameX(t), GameY(t));
  }
}

void MainFrame::TouchesEnded(const engine::Touch* touches, int count) {
  for (int i = 0; i < count; ++i) {
    const engine::Touch& t = touches[i];
    if (g_Proc != nullptr && !MatchWaiting() && !NetworkBusy()) g_Proc->TouchOut(GameX(t), GameY(t));
    // Released whether or not a scene is there, so a finger is never left tracked for good.
    if (t.id == OldID) OldID = kNoTouch;
  }
}
