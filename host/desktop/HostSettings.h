// The answers of the desktop host's stand-in services, filled by the option parser so that a run
// (or a test) can make the phone's services say yes, no or nothing.
#pragma once

#include <string>

namespace desktop {

struct HostSettings {
  // "ReadyGoogle": 1 ready, 2 ready without login, or no such method at all.
  enum class ReadyAnswer { Ready, ReadyWithoutLogin, Absent };
  // How a rewarded video ends: watched (endAD), skipped (SkippAd), or none could be shown (UnableAD).
  enum class VideoResult { End, Skip, Unable };
  // The saved-games service: answers normally, fails every request (result 0), or is not
  // connected (result 3) until the game asks "googleConnect".
  enum class CloudResult { Normal, Fail, NotConnected };

  ReadyAnswer readyAnswer = ReadyAnswer::Ready;
  VideoResult videoResult = VideoResult::End;
  CloudResult cloudResult = CloudResult::Normal;
  // Full-screen advertisements never load: a load request is answered with SetLoadBanner(0).
  bool bannerLoadOff = false;
  // Addresses are only logged unless this is on; then http/https addresses go to xdg-open.
  bool openLinks = false;
  // The device language code "PhoneInfo" answers ("ko" or "en").
  std::string language = "en";
  // The folder that stands in for the saved-games service (not the writable folder). Empty:
  // every cloud request fails.
  std::string cloudDir;
  // A phone's service answers later: each cloud request is answered this many frames after it
  // came (one at a time, in order).
  int cloudAnswerFrames = 3;
  // Planned failures of single cloud requests: "save:NAME[:N]" or "load:NAME[:N]", comma
  // separated (the N-th request of that kind for that name fails; N is 1 when left out).
  std::string cloudFaults;
  // The pages "OpenWebContactUS" and "OpenWebContactUS2" open; empty: the call is only logged.
  std::string contactPage;
  std::string contactPage2;
  // The local profile the stand-in game-services login reports once the title is shown, and
  // whether it was made by this start (then the social login hands it over too, so the game
  // server registers the player).
  std::string playerId = "local-player";
  std::string playerName = "Player";
  bool firstStart = false;
};

}  // namespace desktop
