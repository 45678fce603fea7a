// The way in against the real HTTP service on loopback: the title reaches the lobby through the
// promotional pictures, the account number is kept per account across restarts of the service,
// a newer build gives the version box, and every broken answer gives the network box (or an
// empty picture slot), never a hang, with a touch that recovers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ServiceTestUtil.h"
#include "engine/Files.h"
#include "frame/HostBanner.h"
#include "lobby/CGameLobby.h"
#include "proto/HttpCodec.h"

namespace servicetest {
namespace {

int CountToHost(testsupport::HeadlessApp& app, const std::string& name) {
  int n = 0;
  for (const engine::HostCallRecord& r : app.Host().GetCallLog())
    if (r.direction == engine::HostCallRecord::Direction::ToHost && r.name == name) ++n;
  return n;
}

TEST_F(ServiceTest, TitleShowsThePicturesAndATouchBesideThemEntersTheLobby) {
  LaunchToTitle(service.Url());
  std::string opened;
  app->Host().RegisterMethod("OpenSite", "([B)V", [&opened](engine::HostArgs args) {
    opened = std::string(engine::ArgBytes(args, 0));
    return engine::HostValue{};
  });
  SignIn("local-7f3a");
  ASSERT_TRUE(StepWhile([] { return g_HttpCtrl->m_UID >= 0 && g_HttpCtrl->GetNetState() == 0; }));
  EXPECT_EQ(g_HttpCtrl->m_UID, 1);
  EXPECT_EQ(g_HttpCtrl->m_ErrState, kHttpNoError);
  // The list names the game itself and two others: two pictures, each decoded.
  ASSERT_EQ(g_HttpCtrl->m_BannerCnt, 2);
  EXPECT_NE(g_HttpCtrl->m_pBanner[0], nullptr);
  EXPECT_NE(g_HttpCtrl->m_pBanner[1], nullptr);
  EXPECT_EQ(std::string(g_HttpCtrl->m_BannerAddr[1]), service.Url() + "games/3");
  app->Step(3);
  EXPECT_NE(dynamic_cast<CTitle*>(g_Proc), nullptr);  // the pictures wait for a touch

  // On a picture: its link opens and the title stays. Beside them: the lobby.
  app->Tap(400, 100);
  EXPECT_EQ(opened, service.Url() + "games/2");
  EXPECT_NE(dynamic_cast<CTitle*>(g_Proc), nullptr);
  app->Tap(100, 100);
  EXPECT_TRUE(StepWhile([] { return dynamic_cast<CGameLobby*>(g_Proc) != nullptr; }));
  for (const std::string& line : app->LogLines()) EXPECT_EQ(line.find(kTestKey), std::string::npos) << line;
}

TEST_F(ServiceTest, TheCloseCornerEntersTheLobbyWithoutOpeningALink) {
  LaunchToTitle(service.Url());
  SignIn("corner");
  ASSERT_TRUE(StepWhile([] { return g_HttpCtrl->m_UID >= 0 && g_HttpCtrl->GetNetState() == 0; }));
  app->Tap(760, 20);
  EXPECT_TRUE(StepWhile([] { return dynamic_cast<CGameLobby*>(g_Proc) != nullptr; }));
  EXPECT_EQ(CountToHost(*app, "OpenSite"), 0);
}

TEST_F(ServiceTest, EachAccountKeepsItsNumberAcrossARestartOfTheService) {
  service.Stop();
  StartService();
  for (const char* account : {"alpha", "beta", "alpha"}) {
    // The page itself, as the client posts it.
    const std::string json = std::string("{\"Account\":\"") + account +
                             "\",\"GameCode\":\"1\",\"UID\":\"0\",\"protocol\":\"1\"}\n";
    const std::string scrambled = EnCrypt(json, kTestKey);
    std::string answer, text;
    ASSERT_EQ(
        service.Answer("param=" + EnCode64(scrambled.data(), static_cast<int>(scrambled.size())), &answer),
        200);
    ASSERT_TRUE(DecodeHttpAnswer(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), &text));
    int protocol = 0;
    std::string result;
    ASSERT_EQ(ReadHttpEnvelope(text.c_str(), &protocol, &result), 1);
    char uid[100] = {};
    ParseFromString(uid, result.c_str(), "UID");
    EXPECT_STREQ(uid, std::string(account) == "beta" ? "2" : "1") << account;
    service.Stop();
    StartService();
  }
  // A request in another key, or not in the form, is refused.
  std::string answer;
  const std::string wrongKey = EnCrypt("{\"protocol\":\"1\",\"Account\":\"x\"}\n", "another-key");
  EXPECT_EQ(service.Answer("param=" + EnCode64(wrongKey.data(), static_cast<int>(wrongKey.size())), &answer),
            400);
  EXPECT_EQ(service.Answer("param=%%%", &answer), 400);
  EXPECT_EQ(service.Answer("name=abc", &answer), 400);
}

TEST_F(ServiceTest, ANewerBuildGivesTheVersionBoxAndItsTouchOpensTheStore) {
  service.Stop();
  config.newestBuild = kBuildNumber + 1;
  StartService();
  LaunchToTitle(service.Url());
  SignIn("old-build");
  ASSERT_TRUE(StepWhile([] { return g_HttpCtrl->m_ErrState == kHttpNewerBuild; }));
  app->Tap(400, 400);
  EXPECT_EQ(CountToHost(*app, "OpenSite"), 1);
  EXPECT_EQ(g_ExitGame, 1);
}

TEST_F(ServiceTest, EveryBrokenAnswerGivesTheBoxAndATouchRecovers) {
  HostileService hostile(&service);
  ResettingPeer resetting;
  struct Case {
    const char* what;
    Fault fault;
    bool reset;
  };
  const Case cases[] = {
      {"status 500", Fault::kStatus500, false}, {"a reset connection", Fault::kPass, true},
      {"a cut head", Fault::kCutHead, false},   {"bad LZF", Fault::kBadLzf, false},
      {"not JSON", Fault::kNotJson, false},     {"an object result", Fault::kObjectResult, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGame();
    app.reset();
    hostile.fault = c.fault;
    LaunchToTitle(c.reset ? resetting.Url() : hostile.Url());
    SignIn("broken-" + std::string(c.what));
    ASSERT_TRUE(StepWhile([] { return g_HttpCtrl->m_ErrState == kHttpRequestFailed; }));
    EXPECT_EQ(g_HttpCtrl->m_UID, -1);
    EXPECT_EQ(g_HttpCtrl->m_BannerCnt, 0);
    app->Step(30);
    EXPECT_NE(dynamic_cast<CTitle*>(g_Proc), nullptr);
    EXPECT_EQ(g_HttpCtrl->m_ErrState, kHttpRequestFailed);  // the box stays until a touch

    // The service mends; the touch on the box posts again and the way in goes on.
    hostile.fault = Fault::kPass;
    UseService(hostile.Url());
    app->Tap(400, 240);
    ASSERT_TRUE(StepWhile([] { return g_HttpCtrl->m_UID >= 0 && g_HttpCtrl->GetNetState() == 0; }));
    EXPECT_EQ(g_HttpCtrl->m_ErrState, kHttpNoError);
    EXPECT_EQ(g_HttpCtrl->m_BannerCnt, 2);
  }
}

TEST_F(ServiceTest, AMissingOrHangingPictureLeavesItsSlotEmptyWithoutHangingTheFrame) {
  httplib::Server pictures;
  pictures.Get("/promo/slow.png", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    res.set_content("late", "image/png");
  });
  pictures.Get("/promo/text.png", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("this is not a picture", "image/png");
  });
  const int port = pictures.bind_to_any_port("127.0.0.1");
  std::thread serving([&pictures] { pictures.listen_after_bind(); });
  while (!pictures.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  service.Stop();
  const std::string other = "http://127.0.0.1:" + std::to_string(port) + "/";
  config.publicUrl.clear();
  config.games = {{2, "missing.png", "games/2"}, {3, "app3.png", "games/3"}};
  StartService();
  // The list names pictures on two servers: a missing one here, then a hanging and a bad one.
  LaunchToTitle(service.Url());
  SignIn("pictures");
  ASSERT_TRUE(StepWhile([] { return g_HttpCtrl->m_UID >= 0 && g_HttpCtrl->GetNetState() == 0; }));
  EXPECT_EQ(g_HttpCtrl->m_BannerCnt, 2);
  EXPECT_EQ(g_HttpCtrl->m_pBanner[0], nullptr);  // 404
  EXPECT_NE(g_HttpCtrl->m_pBanner[1], nullptr);
  EXPECT_FALSE(std::filesystem::exists(engine::Files::GetWritablePath() + "app0"));
  EXPECT_FALSE(std::filesystem::exists(engine::Files::GetWritablePath() + "app0.part"));

  // A list with a hanging and a non-picture: the answer's frame ends within the time-outs.
  g_HttpCtrl->m_UID = -1;
  const std::string list = "[{\"GameID\": \"2\", \"FileName\": \"" + other +
                           "promo/slow.png\", \"Addr\": \"a\"},{\"GameID\": \"3\", \"FileName\": \"" + other +
                           "promo/text.png\", \"Addr\": \"b\"}]";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(g_HttpCtrl->RecvAppList(list.c_str()), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(g_HttpCtrl->m_BannerCnt, 2);
  EXPECT_EQ(g_HttpCtrl->m_pBanner[0], nullptr);
  EXPECT_EQ(g_HttpCtrl->m_pBanner[1], nullptr);
  pictures.stop();
  serving.join();
}

}  // namespace
}  // namespace servicetest
