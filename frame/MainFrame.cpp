// MainFrame's start-up: the singletons in their fixed order, the device language, the common
// sheets, the start values of the timers and texts, and the first scene request.
#include "frame/MainFrame.h"

#include <cstring>
#include <initializer_list>

#include "data/CEncryption.h"
#include "data/CMissionCtrlTables.h"
#include "data/CUtil.h"
#include "data/DataFileCtrl.h"
#include "engine/Director.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "engine/TextEntryBox.h"
#include "frame/CLoadManager.h"
#include "frame/EditInput.h"
#include "frame/FrameGlobals.h"
#include "frame/FrameTimers.h"
#include "frame/GameHooks.h"
#include "frame/LoadingIndicator.h"
#include "net/CHttpCtrl2.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "render/Sound.h"
#include "save/CFileManager.h"

namespace {

constexpr int kLanguageCodeBytes = 100;
constexpr int kUnityAdCoolSeconds = 86400;
constexpr int kVungleCoolSeconds = 900;

// Handed to the mission tables as a plain function, so the texts come from whatever language file
// g_Font holds at that moment.
const char* LanguageText(int id) {
  return g_Font != nullptr ? g_Font->GetString(id) : nullptr;
}

// The cool time is in seconds; taking a view turns it into a countdown in milliseconds, so 900
// becomes 900000.
void StartAdTimer(_ADTIMER* timer, int coolSeconds) {
  *timer = _ADTIMER{};
  timer->views = 1;
  timer->maxViews = 1;
  timer->coolTime = coolSeconds;
}

}  // namespace

MainFrame::MainFrame() = default;

MainFrame::~MainFrame() {
  engine::Director& director = engine::Director::Get();
  // The director and the edit-input code hold plain pointers to the box, which m_EditBox frees
  // after this body. Each is cleared only if it still points at this box, so a newer one stays
  // registered.
  if (m_EditBox && director.GetEditBox() == m_EditBox.get()) director.SetEditBox(nullptr);
  if (GetEditBoxNode() == m_EditBox.get()) SetEditBoxNode(nullptr);
}

void MainFrame::Initialize() {
  m_LoginOk = 1;

  g_NetWorkCtrl = new CNetWorkCtrl();
  g_Grp = new Graphics();
  g_Grp->SetRenderer(engine::Director::Get().GetRenderer());
  g_Util = new CUtil();
  g_Font = new Font();
  g_Sound = new Sound();
  g_FileManager = new CFileManager();  // value-initialised: every field zero
  g_FileManager->Init();
  g_FileManager->m_bCloud = 0;
  g_FileManager->m_bUploadChecked = 0;
  // While this is 0, CheckTimer only moves g_TickTime forward, so no countdown runs on values that
  // are not loaded yet.
  g_FileManager->m_bTimeLoaded = 0;
  g_FileManager->m_bDayChecked = 0;
  g_Enc = new CEncryption();
  // The host's sign-in may have come first and created it.
  if (g_HttpCtrl == nullptr) g_HttpCtrl = new CHttpCtrl2();
  InstallGameHooks();

  g_Enc->SetValue(&g_Jewel, 0);
  // Needs g_Font, which it uses without a null check, and must come before InitMission, which
  // reads texts in the chosen language.
  GetPhoneInfo();

  g_Grp->LoadSprite(0, "title");
  g_Grp->LoadSprite(kLoadingSheet, "ui_loading");
  g_Grp->LoadSprite(854, "as");
  g_Grp->LoadSprite(853, "friend/ui_friend2");
  g_Grp->LoadSprite(77, "box");
  g_FileManager->LoadOption();
  g_Sound->Load(kMusicSlot, "EmberVeilLogin");
  g_Sound->Play(kMusicSlot, true);

  // A zero countdown means "not running": CheckTimer skips such entries and sends no finished
  // message for them.
  std::memset(g_RaidTimer, 0, sizeof g_RaidTimer);
  std::memset(g_EventTimer, 0, sizeof g_EventTimer);
  std::memset(g_RaidTimeData, 0, sizeof g_RaidTimeData);
  std::memset(g_EventTimeData, 0, sizeof g_EventTimeData);
  std::memset(g_MesBuff, 0, sizeof g_MesBuff);
  for (char* text :
       {g_RegistID, g_RegistPassword, g_strInputID, g_strInputPass, g_strInputEmail, g_strInputPhone})
    std::memset(text, 0, kInputTextSize);

  for (_ADTIMER& timer : g_UnityAdTimer) StartAdTimer(&timer, kUnityAdCoolSeconds);
  StartAdTimer(&g_VungleTimer, kVungleCoolSeconds);

  PrepareEditBox();
  SetEditEnable(false, false);
  engine::Log("LOG14");

  g_NetWorkBox = nullptr;
  // The first timer tick measures its elapsed time from here.
  g_TickTime = static_cast<int>(CUtil::_TimeGetTime());
  // Update runs a scene, and with it the scene switch, only while g_Proc is set, so this first
  // loader must exist for the title request below to be carried out.
  g_Proc = new CLoadManager();

  std::memset(g_LoginID, 0, sizeof g_LoginID);
  std::memset(g_LoginPass, 0, sizeof g_LoginPass);
  engine::Log("LOG15");
  InitMission();

  g_FileManager->LoadFirstStory();
  g_FileManager->LoadLoginInfo();
  g_FileManager->LoadUploadInfo();
  SetProcess(kSceneTitle);
}

void MainFrame::GetPhoneInfo() {
  std::memset(g_DeviceID, 0, sizeof g_DeviceID);
  std::optional<engine::HostValue> answer = engine::GetHostBridge().Call("PhoneInfo", "()[B");
  if (answer) {
    char code[kLanguageCodeBytes] = {};
    std::string_view bytes = answer->AsBytes();
    // At most 99 bytes are copied, so the last byte of the zeroed buffer still ends the string for
    // strcmp.
    std::memcpy(code, bytes.data(), bytes.size() < sizeof code - 1 ? bytes.size() : sizeof code - 1);
    // The whole code must match: "ko-KR" counts as English. Without an answer from the host
    // g_Korean keeps its earlier value, and the text file is still loaded.
    if (std::strcmp(code, "ko") == 0 || std::strcmp(code, "KO") == 0) {
      g_Korean = 1;
      engine::Log("KOREAN");
    } else {
      g_Korean = 0;
      engine::Log("ENGLISH");
    }
  }
  g_Font->LoadTextFiled(g_Korean ? "text/kor.lan" : "text/eng.lan");
}

void MainFrame::InitMission() {
  FillRelayMissions(&LanguageText);
  FillAchieveMissions(&LanguageText);
}
