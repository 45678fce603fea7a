// The host's other calls into the game: the pause, the advertisement's load report, the message
// counter, the back key, the game-services and social logins and the cloud results, each
// delivered on the frame thread between frames through the host bridge.
#include <cstring>
#include <string_view>

#include "data/CUtil.h"
#include "data/IProcess.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "frame/FrameGlobals.h"
#include "frame/GameHooks.h"
#include "frame/HostBanner.h"
#include "lobby/LobbyGlobals.h"
#include "net/CHttpCtrl2.h"
#include "net/CNetWorkCtrl.h"
#include "net/HttpGlobals.h"
#include "net/NetGlobals.h"
#include "render/Sound.h"
#include "save/CFileManager.h"
#include "save/SaveState.h"

namespace {

using engine::HostArgs;
using engine::HostValue;

constexpr int kRegistUser = 3000;
constexpr int kMessFacebookLogin = 9999;

void CopyArg(char* out, HostArgs args, size_t index) {
  const std::string_view bytes = engine::ArgBytes(args, index);
  CopyHostText(out, bytes.data(), bytes.size());
}

HostValue SetPause(HostArgs) {
  if (g_Util != nullptr) g_Util->SetPause();
  if (g_Sound != nullptr) g_Sound->PauseSound();
  return HostValue();
}

HostValue SetLoadBanner(HostArgs args) {
  const int loaded = engine::ArgInt(args, 0);
  g_LoadBanner = loaded != 0 ? 1 : 0;
  if (loaded == 0) SetAdMob(kAdMobLoadFailed);
  return HostValue();
}

// The counter is not read back at start: each run counts from its first value.
HostValue GetSMSCount(HostArgs) {
  const int before = g_SmsCnt;
  if (g_FileManager != nullptr)
    g_FileManager->SaveSmsCount();
  else
    ++g_SmsCnt;
  return HostValue::Int(before);
}

HostValue UseKey(HostArgs) {
  const bool matching = g_NetWorkCtrl != nullptr && g_NetWorkCtrl->m_MatchState > 0;
  const bool busy = g_NetWorkCtrl != nullptr && g_NetWorkCtrl->isNetWork() != 0;
  return HostValue::Int(!matching && !busy ? 1 : 0);
}

HostValue SendGooglInfo(HostArgs args) {
  CopyArg(g_GoogleId, args, 0);
  CopyArg(g_GoogleNick, args, 1);
  engine::Log("=============GOOGLE=======");
  engine::Log("%s", g_GoogleId);
  engine::Log("%s", g_GoogleNick);
  std::memset(g_strNickName, 0, sizeof g_strNickName);
  std::memcpy(g_strNickName, g_GoogleNick, sizeof g_GoogleNick - 1);
  if (g_HttpCtrl == nullptr) g_HttpCtrl = new CHttpCtrl2();
  g_HttpCtrl->SendAppList();
  g_HttpCtrl->SendCreateAccount();
  return HostValue();
}

HostValue FaceBookLoginSet(HostArgs) {
  engine::Log("LOGIN FACEBOOK");
  if (g_Proc != nullptr) g_Proc->SendMess(kMessFacebookLogin, 0, 0, 0);
  return HostValue();
}

// The e-mail address goes into the registration fields but never into the log.
HostValue SetUserData(HostArgs args) {
  CopyArg(g_RegistID, args, 0);
  CopyArg(g_RegistNick, args, 1);
  CopyArg(g_RegistEmail, args, 2);
  engine::Log("========================================");
  engine::Log("%s %s", g_RegistID, g_RegistNick);
  engine::Log("========================================");
  CopyHostText(g_strInputID, g_RegistID, std::strlen(g_RegistID));
  CopyHostText(g_strInputPass, g_RegistEmail, std::strlen(g_RegistEmail));
  CopyHostText(g_strInputPhone, g_RegistEmail, std::strlen(g_RegistEmail));
  CNetWorkCtrl::RegistRequest(kRegistUser, -1, -1, -1);
  return HostValue();
}

// The saved-games service's answers go to the save manager's current cloud job.
HostValue SendSaveResult(HostArgs args) {
  if (g_FileManager != nullptr) g_FileManager->SendSaveResult(engine::ArgInt(args, 0));
  return HostValue();
}

HostValue SendLoadResult(HostArgs args) {
  const std::string_view data = engine::ArgBytes(args, 1);
  if (g_FileManager != nullptr)
    g_FileManager->SendLoadResult(engine::ArgInt(args, 0), data.data(), data.size());
  return HostValue();
}

constexpr struct {
  const char* name;
  HostValue (*entry)(HostArgs);
} kEntries[] = {
    {"setpause", &SetPause},
    {"SetLoadBanner", &SetLoadBanner},
    {"GetSMSCount", &GetSMSCount},
    {"UseKey", &UseKey},
    {"SendGooglInfo", &SendGooglInfo},
    {"FaceBookLoginSet", &FaceBookLoginSet},
    {"SetUserData", &SetUserData},
    {"SendSaveResult", &SendSaveResult},
    {"SendLoadResult", &SendLoadResult},
};

}  // namespace

void InstallHostEntryPoints() {
  engine::HostBridge& bridge = engine::GetHostBridge();
  for (const auto& e : kEntries) bridge.SetEntryPoint(e.name, e.entry);
}

void RemoveHostEntryPoints() {
  engine::HostBridge& bridge = engine::GetHostBridge();
  for (const auto& e : kEntries) bridge.SetEntryPoint(e.name, nullptr);
}
