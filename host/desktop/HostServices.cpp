// The stand-in host methods and the calls the host makes itself: what a phone's host would answer,
// with one printed line per action (never an e-mail address or a cloud file's text).
#include "host/desktop/HostServices.h"

#include <utility>

#include "engine/Log.h"
#include "frame/MainFrame.h"

namespace desktop {

namespace {

using engine::HostArgs;
using engine::HostValue;

// The host method table as the game looks it up.
constexpr const char* kReadyGoogle = "ReadyGoogle";
constexpr const char* kPhoneInfo = "PhoneInfo";
constexpr const char* kSetAdMob = "SetAdMob";
constexpr const char* kPlayUnityAd = "PlayUnityAd";
constexpr const char* kPlayAd = "PlayAd";
constexpr const char* kShowToast = "ShowToast";
constexpr const char* kOpenSite = "OpenSite";
constexpr const char* kOpenWebContactUS = "OpenWebContactUS";
constexpr const char* kOpenWebContactUS2 = "OpenWebContactUS2";
constexpr const char* kVibrate = "vibrate";
constexpr const char* kSaveGoogle = "SaveGoogle";
constexpr const char* kLoadGoogle = "LoadGoogle";
constexpr const char* kGoogleConnect = "googleConnect";

// The bridge is given a method by its name together with its signature, so both are kept here for
// taking it off again.
struct MethodName {
  const char* name;
  const char* signature;
};
// Signatures use the JVM's descriptor notation: "([B[B)I" takes two byte arrays and returns an
// int, "()V" takes nothing and returns nothing. The destructor walks this table, so a method added
// in RegisterAll needs an entry here with the same name and signature.
constexpr MethodName kMethods[] = {
    {kReadyGoogle, "()I"},   {kPhoneInfo, "()[B"},       {kSetAdMob, "(I)V"},
    {kPlayUnityAd, "()V"},   {kPlayAd, "()V"},           {kShowToast, "([B)V"},
    {kOpenSite, "([B)V"},    {kOpenWebContactUS, "()V"}, {kOpenWebContactUS2, "()V"},
    {kVibrate, "()V"},       {kSaveGoogle, "([B[B)I"},   {kLoadGoogle, "([B)V"},
    {kGoogleConnect, "()V"},
};

// "SetAdMob" commands.
constexpr int kAdHideBar = 0;
constexpr int kAdShowBar = 1;
constexpr int kAdShowFull = 2;
// There is no constant for 3, so SetAdMob logs that number as an unknown command and changes
// nothing.
constexpr int kAdLoadFull = 4;
constexpr int kAdLoadFailed = 5;

// Saved-games results beyond those of the folder.
constexpr int kCloudNotConnected = 3;

// Texts from the game and the HTTP service go to the terminal: control bytes are shown as '?'
// so a text cannot forge or erase log lines, and a runaway text is cut.
constexpr size_t kMaxPrintedBytes = 200;
// The cut counts bytes, not characters: a text of 250 bytes becomes its first 200 and "...", 203
// in all. Only the printed copy is changed; callers pass the original text on.
std::string Printable(std::string_view text) {
  std::string out(text.substr(0, kMaxPrintedBytes));
  for (char& c : out) {
    // Where char is signed, the bytes of UTF-8 Korean text are negative and would pass the test
    // for control bytes; as unsigned values they are 0x80 and up and stay as they are.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  if (text.size() > kMaxPrintedBytes) out += "...";
  return out;
}

}  // namespace

// The cloud queue is built from m_settings, not from the parameter, which has been moved from by
// then. This relies on m_settings being declared before m_cloud in the class, since members are
// initialised in declaration order.
HostServices::HostServices(HostSettings settings, engine::HostBridge& bridge)
    : m_settings(std::move(settings)),
      m_bridge(bridge),
      m_cloud(m_settings.cloudDir, m_settings.cloudAnswerFrames) {
  // The Fail setting counts as connected too; SaveGoogle and LoadGoogle test for it before they
  // look at this flag.
  m_cloudConnected = m_settings.cloudResult != HostSettings::CloudResult::NotConnected;
  std::vector<HostCloudStoreQueue::Fault> faults;
  std::string error;
  // A malformed list is only logged, and the host still starts.
  if (!HostCloudStoreQueue::ParseFaults(m_settings.cloudFaults, &faults, &error))
    engine::Log("host: %s", error.c_str());
  for (HostCloudStoreQueue::Fault& f : faults) m_cloud.AddFault(std::move(f));
  SetUpLabels();
  RegisterAll();
}

// The registered handlers capture this object, so they have to leave the bridge before its members
// are destroyed.
HostServices::~HostServices() {
  for (const MethodName& m : kMethods) m_bridge.UnregisterMethod(m.name, m.signature);
}

// Each handler unpacks its arguments by position and passes them to a member function, so the
// indexes must agree with the signature string beside them.
void HostServices::RegisterAll() {
  // Leaving the method out is how a host without game services is played. ReadyGoogle then never
  // runs, m_ready stays false and OnTitleShown sends no login.
  if (m_settings.readyAnswer != HostSettings::ReadyAnswer::Absent) {
    m_bridge.RegisterMethod(kReadyGoogle, "()I", [this](HostArgs) { return ReadyGoogle(); });
  }
  m_bridge.RegisterMethod(kPhoneInfo, "()[B", [this](HostArgs) { return PhoneInfo(); });
  m_bridge.RegisterMethod(kSetAdMob, "(I)V", [this](HostArgs a) { return SetAdMob(engine::ArgInt(a, 0)); });
  m_bridge.RegisterMethod(kPlayUnityAd, "()V", [this](HostArgs) { return PlayVideo(kPlayUnityAd); });
  m_bridge.RegisterMethod(kPlayAd, "()V", [this](HostArgs) { return PlayVideo(kPlayAd); });
  m_bridge.RegisterMethod(kShowToast, "([B)V",
                          [this](HostArgs a) { return ShowToast(engine::ArgBytes(a, 0)); });
  m_bridge.RegisterMethod(kOpenSite, "([B)V",
                          [this](HostArgs a) { return OpenPage(kOpenSite, engine::ArgBytes(a, 0)); });
  m_bridge.RegisterMethod(kOpenWebContactUS, "()V",
                          [this](HostArgs) { return OpenPage(kOpenWebContactUS, m_settings.contactPage); });
  m_bridge.RegisterMethod(kOpenWebContactUS2, "()V",
                          [this](HostArgs) { return OpenPage(kOpenWebContactUS2, m_settings.contactPage2); });
  m_bridge.RegisterMethod(kVibrate, "()V", [](HostArgs) {
    engine::Log("host: vibrate");
    return HostValue();
  });
  m_bridge.RegisterMethod(kSaveGoogle, "([B[B)I", [this](HostArgs a) {
    return SaveGoogle(engine::ArgBytes(a, 0), engine::ArgBytes(a, 1));
  });
  m_bridge.RegisterMethod(kLoadGoogle, "([B)V",
                          [this](HostArgs a) { return LoadGoogle(engine::ArgBytes(a, 0)); });
  m_bridge.RegisterMethod(kGoogleConnect, "()V", [this](HostArgs) { return GoogleConnect(); });
}

// Only the answer with a login sets m_ready, which OnTitleShown needs before it reports the
// player. The answer without login leaves the flag alone.
HostValue HostServices::ReadyGoogle() {
  if (m_settings.readyAnswer == HostSettings::ReadyAnswer::ReadyWithoutLogin) {
    engine::Log("host: ReadyGoogle -> %d (without login)", kReadyWithoutLogin);
    return HostValue::Int(kReadyWithoutLogin);
  }
  engine::Log("host: ReadyGoogle -> %d", kReadyLoggedIn);
  m_ready = true;
  return HostValue::Int(kReadyLoggedIn);
}

HostValue HostServices::PhoneInfo() {
  engine::Log("host: PhoneInfo -> %s", Printable(m_settings.language).c_str());
  return HostValue::Bytes(m_settings.language);
}

// Commands only set state and counters: Draw shows what they switch on, and Tick counts down and
// sends the load result. Showing the full-screen advertisement does not check that a load came
// first.
HostValue HostServices::SetAdMob(int command) {
  switch (command) {
    case kAdHideBar:
    case kAdShowBar:
      m_barBanner = command == kAdShowBar;
      engine::Log("host: SetAdMob %d (bar banner %s)", command, m_barBanner ? "shown" : "hidden");
      break;
    case kAdShowFull:
      engine::Log("host: SetAdMob 2 (full-screen advertisement shown)");
      m_fullAdLeft = kFullAdFrames;
      break;
    case kAdLoadFull:
      // A load already under way is not started again.
      engine::Log("host: SetAdMob 4 (load a full-screen advertisement)");
      // Zero means that no load is pending. A repeated request during the wait keeps the first
      // countdown, so one SetLoadBanner answers them both.
      if (m_bannerLoadLeft == 0) m_bannerLoadLeft = kBannerLoadFrames;
      break;
    case kAdLoadFailed:
      engine::Log("host: SetAdMob 5 (advertisement load failed)");
      break;
    default:
      engine::Log("host: SetAdMob %d (unknown command, ignored)", command);
      break;
  }
  return HostValue();
}

// Both video methods share one countdown, and the name passed in serves the log only. startAD is
// posted here and the closing entry by Tick when the countdown ends; refusing a second video
// meanwhile keeps each start paired with one end.
HostValue HostServices::PlayVideo(const char* method) {
  if (m_videoLeft > 0) {
    engine::Log("host: %s ignored, a video is playing", method);
    return HostValue();
  }
  engine::Log("host: %s (video starts)", method);
  m_videoLeft = kVideoFrames;
  m_bridge.Post("startAD");
  return HostValue();
}

// A new toast replaces the one still up and starts the full 120 frames again; toasts are not
// queued.
HostValue HostServices::ShowToast(std::string_view text) {
  engine::Log("host: ShowToast %s", Printable(text).c_str());
  m_toastText.assign(text);
  m_toastLabel.SetText(m_toastText);
  m_toastLeft = kToastFrames;
  return HostValue();
}

// The log gets the printable form, but the opener gets the address unchanged and decides itself
// whether it may be opened. Its result is dropped because these methods return nothing to the
// game.
HostValue HostServices::OpenPage(const char* method, std::string_view address) {
  if (address.empty()) {
    engine::Log("host: %s (no address)", method);
    return HostValue();
  }
  if (!m_settings.openLinks) {
    engine::Log("host: %s %s (not opened)", method, Printable(address).c_str());
    return HostValue();
  }
  engine::Log("host: %s %s", method, Printable(address).c_str());
  m_links.Open(address);
  return HostValue();
}

// The answer comes a few frames later (Tick), as a phone's service gives it; the int result of
// the call itself means nothing.
HostValue HostServices::SaveGoogle(std::string_view name, std::string_view text) {
  // The first matching case decides the result: a bad name, then the Fail setting, then a missing
  // connection. A bad name while offline therefore gives kFailed, not 3. Left empty, the outcome
  // is up to the queue.
  std::optional<int> forced;
  if (!HostCloudStore::IsPlainName(name)) {
    engine::Log("host: SaveGoogle refused: not a plain file name");
    forced = HostCloudStore::kFailed;
  } else if (m_settings.cloudResult == HostSettings::CloudResult::Fail) {
    engine::Log("host: SaveGoogle %s (%zu bytes) fails by setting", Printable(name).c_str(), text.size());
    forced = HostCloudStore::kFailed;
  } else if (!m_cloudConnected) {
    engine::Log("host: SaveGoogle %s: not connected", Printable(name).c_str());
    forced = kCloudNotConnected;
  }
  // A refused request is queued like the others, so its result also reaches the game through Tick
  // and SendSaveResult.
  m_cloud.Save(name, text, forced);
  return HostValue::Int(1);
}

// The same order of checks as in SaveGoogle; the result and the loaded text arrive later through
// SendLoadResult.
HostValue HostServices::LoadGoogle(std::string_view name) {
  std::optional<int> forced;
  if (!HostCloudStore::IsPlainName(name)) {
    engine::Log("host: LoadGoogle refused: not a plain file name");
    forced = HostCloudStore::kFailed;
  } else if (m_settings.cloudResult == HostSettings::CloudResult::Fail) {
    engine::Log("host: LoadGoogle %s fails by setting", Printable(name).c_str());
    forced = HostCloudStore::kFailed;
  } else if (!m_cloudConnected) {
    engine::Log("host: LoadGoogle %s: not connected", Printable(name).c_str());
    forced = kCloudNotConnected;
  }
  m_cloud.Load(name, forced);
  return HostValue();
}

// The connection lasts as long as this object, as nothing clears the flag again. Under the Fail
// setting requests go on failing, because that case is tested first.
HostValue HostServices::GoogleConnect() {
  engine::Log("host: googleConnect (connected)");
  m_cloudConnected = true;
  return HostValue();
}

void HostServices::Tick() {
  // The queue hands over each finished request here. A save reports its result alone, a load its
  // result and the text.
  m_cloud.Tick([this](bool save, int result, std::string_view data) {
    if (save)
      m_bridge.Post("SendSaveResult", {HostValue::Int(result)});
    else
      m_bridge.Post("SendLoadResult", {HostValue::Int(result), HostValue::Bytes(data)});
  });
  // The left side keeps an idle counter at zero, and the decrement makes the answer fall on the
  // step from 1 to 0: a load set to 120 is answered by the 120th Tick, once.
  if (m_bannerLoadLeft > 0 && --m_bannerLoadLeft == 0) {
    const int loaded = m_settings.bannerLoadOff ? 0 : 1;
    engine::Log("host: full-screen advertisement %s", loaded ? "loaded" : "failed to load");
    m_bridge.Post("SetLoadBanner", {HostValue::Int(loaded)});
  }
  // These two counters only control what Draw shows, so nothing is posted when they run out.
  if (m_fullAdLeft > 0) --m_fullAdLeft;
  if (m_toastLeft > 0) --m_toastLeft;
  // With 180 frames set by PlayVideo, the 180th Tick ends the video and posts exactly one of the
  // three closing entries.
  if (m_videoLeft > 0 && --m_videoLeft == 0) {
    const char* entry = "endAD";
    if (m_settings.videoResult == HostSettings::VideoResult::Skip) entry = "SkippAd";
    if (m_settings.videoResult == HostSettings::VideoResult::Unable) entry = "UnableAD";
    engine::Log("host: video over -> %s", entry);
    m_bridge.Post(entry);
  }
  // A finished child process stays in the process table until its parent collects it, so this is
  // done every frame, without waiting.
  m_links.Reap();
}

void HostServices::OnWindowClose() {
  engine::Log("host: window closed -> nativeNotifyFinish");
  m_bridge.Post("nativeNotifyFinish");
}

// The answer is needed at once, so the entry point is called directly instead of posted. Without
// an answer the value is 0 and the host does not quit.
void HostServices::OnBackKey() {
  const std::optional<HostValue> answer = m_bridge.CallEntryPoint("UseKey");
  const int useKey = answer ? answer->AsInt() : 0;
  engine::Log("host: back key -> UseKey %d", useKey);
  // Calling an empty std::function throws, hence the test for a handler that was never set.
  if (useKey == 1 && m_quit) m_quit();
}

// The user data is posted ahead of FaceBookLoginSet, which carries no data of its own. The e-mail
// goes to the game but is left out of the log line.
void HostServices::OnSocialLogin(std::string_view id, std::string_view name, std::string_view email) {
  engine::Log("host: social login %s %s", Printable(id).c_str(), Printable(name).c_str());
  m_bridge.Post("SetUserData", {HostValue::Bytes(id), HostValue::Bytes(name), HostValue::Bytes(email)});
  m_bridge.Post("FaceBookLoginSet");
}

void HostServices::OnTitleShown() {
  // The services report the signed-in account once, when the game can first take it.
  if (m_loginSent || !m_ready) return;
  // Set only after the m_ready test, so a title shown before ReadyGoogle does not use up the
  // single report; a later call can still send it.
  m_loginSent = true;
  engine::Log("host: game-services login as %s", Printable(m_settings.playerName).c_str());
  m_bridge.Post("SendGooglInfo",
                {HostValue::Bytes(m_settings.playerId), HostValue::Bytes(m_settings.playerName)});
  // The local profile has no e-mail address, so an empty one is passed.
  if (m_settings.firstStart) OnSocialLogin(m_settings.playerId, m_settings.playerName, "");
}

void HostServices::OnPause() {
  engine::Log("host: pause -> setpause");
  m_bridge.Post("setpause");
}

// An empty result tells a game without this entry point from one that counts 0 messages.
std::optional<int> HostServices::GetSmsCount() {
  const std::optional<HostValue> answer = m_bridge.CallEntryPoint("GetSMSCount");
  if (!answer) return std::nullopt;
  engine::Log("host: GetSMSCount -> %d", answer->AsInt());
  return answer->AsInt();
}

}  // namespace desktop
