// Tests of the desktop host's stand-in services: login, advertising, videos, toasts, pages and the
// calls the host starts itself, all driven through the host bridge frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RecordingRenderer.h"
#include "host/desktop/HostLinks.h"
#include "host/desktop/HostServices.h"
#include "tests/host/HostTestBridge.h"

namespace {

using desktop::HostServices;
using desktop::HostSettings;
using engine::HostValue;
using Strings = std::vector<std::string>;

// The call is repeated three times per case, so a login queued by each call would show up as extra
// entries in the last Take. The expected answers are 1 with a login, 2 without one, and no value
// at all.
TEST(HostServices, ReadyGoogleAnswersAndReportsTheLoginOnce) {
  struct Case {
    HostSettings::ReadyAnswer answer;
    std::optional<int> result;
    bool loginSent;
  };
  const Case cases[] = {
      {HostSettings::ReadyAnswer::Ready, 1, true},
      {HostSettings::ReadyAnswer::ReadyWithoutLogin, 2, false},
      {HostSettings::ReadyAnswer::Absent, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    hosttest::RecordingBridge rec;
    HostSettings settings;
    settings.readyAnswer = c.answer;
    HostServices host(settings, rec.bridge);
    for (int call = 0; call < 3; ++call) {
      const std::optional<HostValue> r = rec.bridge.Call("ReadyGoogle", "()I");
      // Presence is compared before the number, so the Absent case needs no number and r is read
      // only when both sides hold one.
      EXPECT_EQ(r.has_value(), c.result.has_value());
      if (r && c.result) {
        EXPECT_EQ(r->AsInt(), *c.result);
      }
    }
    // The login is reported once the title is up, and only once; nothing reaches the game
    // before the frame loop delivers.
    rec.Frames(host, 2);
    // ReadyGoogle has already answered three times here, so the empty list shows that the title,
    // and not the call, releases the login.
    EXPECT_TRUE(rec.Take().empty());
    host.OnTitleShown();
    host.OnTitleShown();
    EXPECT_TRUE(rec.delivered.empty());
    rec.Frames(host, 2);
    EXPECT_EQ(rec.Take(), c.loginSent ? Strings{"SendGooglInfo('local-player','Player')"} : Strings{});
  }
}

TEST(HostServices, PhoneInfoAnswersTheConfiguredLanguage) {
  for (const char* lang : {"ko", "en"}) {
    hosttest::RecordingBridge rec;
    HostSettings settings;
    settings.language = lang;
    HostServices host(settings, rec.bridge);
    // The arrow reads the returned optional without a check, so PhoneInfo must be registered and
    // must answer for this line to be valid.
    EXPECT_EQ(rec.bridge.Call("PhoneInfo", "()[B")->AsBytes(), lang);
  }
}

TEST(HostServices, FullScreenAdvertisementLoadsAfter120Frames) {
  // The setting changes the argument of the answer, 0 or 1, and not the frame on which it arrives.
  for (bool loadOff : {false, true}) {
    SCOPED_TRACE(loadOff);
    hosttest::RecordingBridge rec;
    HostSettings settings;
    settings.bannerLoadOff = loadOff;
    HostServices host(settings, rec.bridge);
    rec.bridge.Call("SetAdMob", "(I)V", {HostValue::Int(4)});
    // With a load time of 120 frames the repeat request falls after frame 119 and the answer is
    // due on frame 120. Had the repeat restarted the count, the answer would come on frame 239 and
    // the check after the next single frame would fail.
    rec.Frames(host, HostServices::kBannerLoadFrames - 1);
    // A second load request while one is under way does not restart it.
    rec.bridge.Call("SetAdMob", "(I)V", {HostValue::Int(4)});
    EXPECT_TRUE(rec.Take().empty());
    rec.Frames(host, 1);
    EXPECT_EQ(rec.Take(), Strings{loadOff ? "SetLoadBanner(0)" : "SetLoadBanner(1)"});
    // Twice the load time is long enough for a second answer to appear if the repeated request had
    // been queued behind the first.
    rec.Frames(host, HostServices::kBannerLoadFrames * 2);
    EXPECT_TRUE(rec.Take().empty());
  }
}

TEST(HostServices, BarBannerAndFullScreenAdvertisementAreDrawn) {
  hosttest::RecordingBridge rec;
  HostServices host(HostSettings{}, rec.bridge);
  hosttest::ScopedRenderer scoped;
  engine::RecordingRenderer& renderer = scoped.renderer;
  // Draws the host into a new frame and returns copies of the filled rectangles, so bar and full
  // stay usable after a later call starts another frame. Other kinds of record are dropped, which
  // leaves the size of the list as the number of panels.
  auto fills = [&] {
    renderer.BeginFrame();
    host.Draw(renderer);
    std::vector<engine::DrawRecord> out;
    for (const engine::DrawRecord& r : renderer.GetLog()) {
      if (r.kind == engine::DrawKind::kFillRect) out.push_back(r);
    }
    return out;
  };

  EXPECT_TRUE(fills().empty());
  // Command 1 puts the bar up at once and command 0 takes it down; no frame has to pass for
  // either.
  rec.bridge.Call("SetAdMob", "(I)V", {HostValue::Int(1)});
  EXPECT_TRUE(host.IsBarBannerShown());
  std::vector<engine::DrawRecord> bar = fills();
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_EQ(bar[0].y + bar[0].height, engine::kDesignHeight);  // a strip on the bottom edge
  EXPECT_LT(bar[0].height, 20.f);
  rec.bridge.Call("SetAdMob", "(I)V", {HostValue::Int(0)});
  EXPECT_FALSE(host.IsBarBannerShown());
  EXPECT_TRUE(fills().empty());

  // Command 2 shows the full-screen advertisement without an earlier load command 4 on this host.
  rec.bridge.Call("SetAdMob", "(I)V", {HostValue::Int(2)});
  std::vector<engine::DrawRecord> full = fills();
  ASSERT_EQ(full.size(), 1u);
  EXPECT_EQ(full[0].width, engine::kDesignWidth);
  EXPECT_EQ(full[0].height, engine::kDesignHeight);
  // The display time is counted in host frames, and the drawing above uses none of them up: the
  // advertisement is still there after kFullAdFrames - 1 frames and gone after one more.
  rec.Frames(host, HostServices::kFullAdFrames - 1);
  EXPECT_TRUE(host.IsFullAdShown());
  rec.Frames(host, 1);
  EXPECT_FALSE(host.IsFullAdShown());
  EXPECT_TRUE(fills().empty());

  // Commands that only tell the host something answer nothing.
  rec.bridge.Call("SetAdMob", "(I)V", {HostValue::Int(5)});
  rec.bridge.Call("SetAdMob", "(I)V", {HostValue::Int(77)});
  // An answer would be delivered by the frame loop, so one frame has to run before the empty list
  // proves anything.
  rec.Frames(host, 1);
  EXPECT_TRUE(rec.Take().empty());
  EXPECT_TRUE(rec.LogMentions("host: SetAdMob 5"));
}

TEST(HostServices, VideoPlaysThreeSecondsThenAnswers) {
  struct Case {
    HostSettings::VideoResult result;
    const char* method;
    const char* answer;
  };
  // PlayAd appears with two different answers, so the outcome follows the settings and not the
  // method that was called.
  const Case cases[] = {
      {HostSettings::VideoResult::End, "PlayUnityAd", "endAD()"},
      {HostSettings::VideoResult::Skip, "PlayAd", "SkippAd()"},
      {HostSettings::VideoResult::Unable, "PlayAd", "UnableAD()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    hosttest::RecordingBridge rec;
    HostSettings settings;
    settings.videoResult = c.result;
    HostServices host(settings, rec.bridge);
    hosttest::ScopedRenderer scoped;
    engine::RecordingRenderer& renderer = scoped.renderer;

    rec.bridge.Call(c.method, "()V");
    // The start notice takes one frame to arrive, and that frame already counts towards the length
    // of the video.
    rec.Frames(host, 1);
    EXPECT_EQ(rec.Take(), Strings{"startAD()"});
    EXPECT_TRUE(host.IsVideoPlaying());
    renderer.BeginFrame();
    host.Draw(renderer);
    ASSERT_FALSE(renderer.GetLog().empty());
    // The full-width fill has to be the first record, because later records are drawn on top of
    // it.
    EXPECT_EQ(renderer.GetLog()[0].kind, engine::DrawKind::kFillRect);
    EXPECT_EQ(renderer.GetLog()[0].width, engine::kDesignWidth);

    // A second request while one plays is ignored.
    rec.bridge.Call("PlayUnityAd", "()V");
    // For a video of N frames the steps add up to 1 + (N - 2) + 1 = N, so the answer comes on
    // frame N counted from the first request. A repeat that restarted the video would push the
    // answer later, and one that was accepted would add another startAD.
    rec.Frames(host, HostServices::kVideoFrames - 2);
    EXPECT_TRUE(rec.Take().empty());
    rec.Frames(host, 1);
    EXPECT_EQ(rec.Take(), Strings{c.answer});
    EXPECT_FALSE(host.IsVideoPlaying());
    // A further full length gives an ignored request time to show itself, had it been kept to play
    // afterwards.
    rec.Frames(host, HostServices::kVideoFrames);
    EXPECT_TRUE(rec.Take().empty());
  }
}

TEST(HostServices, ToastIsDrawnForTwoSeconds) {
  hosttest::RecordingBridge rec;
  HostServices host(HostSettings{}, rec.bridge);
  hosttest::ScopedRenderer scoped;
  engine::RecordingRenderer& renderer = scoped.renderer;

  rec.bridge.Call("ShowToast", "([B)V", {HostValue::Bytes("CONNECT TIME OVER")});
  // The toast is up as soon as the call returns, before any frame has run.
  EXPECT_TRUE(host.IsToastShown());
  EXPECT_EQ(host.GetToastText(), "CONNECT TIME OVER");
  EXPECT_TRUE(rec.LogMentions("host: ShowToast CONNECT TIME OVER"));

  renderer.BeginFrame();
  host.Draw(renderer);
  const std::vector<engine::DrawRecord>& log = renderer.GetLog();
  ASSERT_GE(log.size(), 2u);
  // The panel first, centred, then the label's glyphs inside it.
  EXPECT_EQ(log[0].kind, engine::DrawKind::kFillRect);
  EXPECT_FLOAT_EQ(log[0].x + log[0].width / 2.f, engine::kDesignWidth / 2.f);
  int glyphs = 0;
  for (size_t i = 1; i < log.size(); ++i) {
    // Glyphs are recorded as quads; other records are passed over and do not count as text.
    if (log[i].kind != engine::DrawKind::kQuad) continue;
    ++glyphs;
    // Every corner is compared with the panel, so a glyph that sticks out on one side fails even
    // if its origin lies inside.
    for (const engine::QuadVertex& v : log[i].quad.corner) {
      EXPECT_GE(v.x, log[0].x);
      EXPECT_LE(v.x, log[0].x + log[0].width);
      EXPECT_GE(v.y, log[0].y);
      EXPECT_LE(v.y, log[0].y + log[0].height);
    }
  }
  // A toast that drew no text would pass the loop above without a single comparison, so the count
  // must be checked as well.
  EXPECT_GT(glyphs, 0);

  rec.Frames(host, HostServices::kToastFrames - 1);
  EXPECT_TRUE(host.IsToastShown());
  rec.Frames(host, 1);
  EXPECT_FALSE(host.IsToastShown());
  renderer.BeginFrame();
  host.Draw(renderer);
  EXPECT_TRUE(renderer.GetLog().empty());

  // A text with control bytes cannot break the printed log line.
  rec.lines.clear();
  rec.bridge.Call("ShowToast", "([B)V", {HostValue::Bytes("one\ntwo\r")});
  // Each control byte becomes one question mark and the rest is kept, so the two-line text still
  // gives exactly one entry.
  ASSERT_EQ(rec.lines.size(), 1u);
  EXPECT_EQ(rec.lines[0], "host: ShowToast one?two?");
}

TEST(HostServices, PagesAndVibrationAreOnlyLoggedByDefault) {
  hosttest::RecordingBridge rec;
  HostSettings settings;
  settings.contactPage = "https://example.org/contact";
  HostServices host(settings, rec.bridge);
  // Whatever was printed while the host was set up is dropped, because the list is compared as a
  // whole below.
  rec.lines.clear();
  rec.bridge.Call("OpenSite", "([B)V", {HostValue::Bytes("https://example.org/store")});
  rec.bridge.Call("OpenWebContactUS", "()V");
  rec.bridge.Call("OpenWebContactUS2", "()V");
  rec.bridge.Call("vibrate", "()V");
  // OpenSite prints the address it was handed and OpenWebContactUS the one from contactPage. The
  // second contact call has no address because this test configures none for it.
  EXPECT_EQ(rec.lines, (Strings{"host: OpenSite https://example.org/store (not opened)",
                                "host: OpenWebContactUS https://example.org/contact (not opened)",
                                "host: OpenWebContactUS2 (no address)", "host: vibrate"}));
  rec.Frames(host, 1);
  EXPECT_TRUE(rec.Take().empty());
}

TEST(HostServices, OnlyPlainWebAddressesCanBeOpened) {
  struct Case {
    const char* address;
    bool openable;
  };
  // An address needs http or https, in either letter case, with something after the slashes. A
  // space or line feed in the path is refused even when the start is good.
  const Case cases[] = {
      {"https://example.org/a?b=c", true},
      {"http://example.org", true},
      {"HTTPS://example.org", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(desktop::IsOpenableAddress(c.address), c.openable) << c.address;
}

TEST(HostServices, HostInitiatedCallsReachTheGame) {
  hosttest::RecordingBridge rec;
  HostServices host(HostSettings{}, rec.bridge);

  host.OnWindowClose();
  host.OnPause();
  host.OnSocialLogin("fb-42", "Mina", "mina@example.org");
  // The three calls are queued, not passed on directly, so the game sees nothing until the frame
  // loop runs. One frame then delivers them in the order they were made, with the social login
  // giving two entries.
  EXPECT_TRUE(rec.delivered.empty());
  rec.Frames(host, 1);
  EXPECT_EQ(rec.Take(), (Strings{"nativeNotifyFinish()", "setpause()",
                                 "SetUserData('fb-42','Mina','mina@example.org')", "FaceBookLoginSet()"}));
  // The game receives the mail address, but it must not appear in the printed lines.
  EXPECT_FALSE(rec.LogMentions("mina@example.org"));

  // Back key: the host quits only when the game answers 1, and not without the entry point.
  int quits = 0;
  host.SetQuitHandler([&] { ++quits; });
  host.OnBackKey();
  EXPECT_EQ(quits, 0);
  // The entry point captures this by reference, so one registration can answer 0 for one key press
  // and 1 for the next.
  int useKey = 0;
  rec.bridge.SetEntryPoint("UseKey", [&](engine::HostArgs) { return HostValue::Int(useKey); });
  // The back key asks the game directly and acts on the answer at once: no frame runs between the
  // key and the check of quits.
  host.OnBackKey();
  EXPECT_EQ(quits, 0);
  useKey = 1;
  host.OnBackKey();
  EXPECT_EQ(quits, 1);

  // Without the entry point the result is empty, not zero, so a caller can tell a missing answer
  // from a real count.
  EXPECT_FALSE(host.GetSmsCount().has_value());
  int sms = 100001;
  // The value grows with each query, so a count kept from the first call would fail the second
  // check.
  rec.bridge.SetEntryPoint("GetSMSCount", [&](engine::HostArgs) { return HostValue::Int(sms++); });
  EXPECT_EQ(host.GetSmsCount(), 100001);
  EXPECT_EQ(host.GetSmsCount(), 100002);
}

TEST(HostServices, MethodsAreRegisteredByExactSignatureAndRemovedWithTheHost) {
  hosttest::RecordingBridge rec;
  const std::pair<const char*, const char*> table[] = {
      {"ReadyGoogle", "()I"},   {"PhoneInfo", "()[B"},       {"SetAdMob", "(I)V"},
      {"PlayUnityAd", "()V"},   {"PlayAd", "()V"},           {"ShowToast", "([B)V"},
      {"OpenSite", "([B)V"},    {"OpenWebContactUS", "()V"}, {"OpenWebContactUS2", "()V"},
      {"vibrate", "()V"},       {"SaveGoogle", "([B[B)I"},   {"LoadGoogle", "([B)V"},
      {"googleConnect", "()V"},
  };
  {
    // The inner scope ends the host while the bridge lives on, which makes the removal visible.
    // The other tests here declare rec before host, so the host is destroyed first and the bridge
    // still exists when its methods are taken off.
    HostServices host(HostSettings{}, rec.bridge);
    for (const auto& [name, signature] : table) EXPECT_TRUE(rec.bridge.HasMethod(name, signature)) << name;
  }
  for (const auto& [name, signature] : table) EXPECT_FALSE(rec.bridge.HasMethod(name, signature)) << name;
}

}  // namespace

namespace {

TEST(HostServices, FirstStartHandsTheProfileToBothLogins) {
  for (bool first : {true, false}) {
    SCOPED_TRACE(first);
    hosttest::RecordingBridge rec;
    HostSettings settings;
    settings.playerId = "local-00ff00ff00ff00ff";
    settings.playerName = "Mira";
    settings.firstStart = first;
    HostServices host(settings, rec.bridge);
    rec.bridge.Call("ReadyGoogle", "()I");
    host.OnTitleShown();
    // One frame is enough for all the logins, since they were queued together when the title was
    // shown.
    rec.Frames(host, 1);
    // A first start adds the same pair of calls that a social login makes, with the same id and
    // name and an empty mail address. A later start sends the first login alone.
    const Strings expected =
        first ? Strings{"SendGooglInfo('local-00ff00ff00ff00ff','Mira')",
                        "SetUserData('local-00ff00ff00ff00ff','Mira','')", "FaceBookLoginSet()"}
              : Strings{"SendGooglInfo('local-00ff00ff00ff00ff','Mira')"};
    EXPECT_EQ(rec.Take(), expected);
  }
}

}  // namespace
