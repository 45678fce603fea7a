// The HTTP service controller over the scripted HTTP client: the request table's order and
// bounds, the posted form, the account answer and the version check, and every kind of failed
// answer giving the error state while the account number stays as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/FakeHttpClient.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "net/CHttpCtrl2.h"
#include "net/HttpGlobals.h"
#include "net/HttpServiceSettings.h"
#include "proto/HttpAnswer.h"
#include "proto/HttpCodec.h"

namespace {

// Drives the HTTP controller frame by frame against a fake client, so the tests need no network
// and decide when each answer arrives. A Send method puts a request in the controller's table,
// Process posts it, and Poll delivers the response a test has queued. Answers are built from the
// inside out: AccountResult gives the result, Envelope adds the protocol, and Packed encodes the
// text as the service would. PostedJson goes the other way and recovers the JSON from a posted
// form. The tests then check the account number, the error state and the requests still waiting.
const std::string kKey = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";

// The result is inserted as it stands, so the caller supplies its quotes when it has to be a JSON
// string.
std::string Envelope(const std::string& protocol, const std::string& resultJson) {
  return "{\"protocol\":\"" + protocol + "\",\"result\":" + resultJson + "}";
}
// The result is itself JSON text inside a JSON string, hence the doubled escaping, and its numbers
// are strings too. For uid 31 the inner text contains "UID": "31".
std::string AccountResult(int uid, int newest) {
  return "\"{\\\"Result\\\": \\\"1\\\", \\\"UID\\\": \\\"" + std::to_string(uid) +
         "\\\", \\\"Account\\\": \\\"p\\\", \\\"nVer\\\": \\\"" + std::to_string(newest) + "\\\"}\"";
}
engine::HttpResponse Packed(const std::string& text) {
  return engine::FakeHttpClient::Answer(EncodeHttpAnswer(text));
}

class HttpCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHttpGlobals();
    std::strcpy(g_GoogleId, "player-7");
    HttpServiceSettings settings;
    settings.url = "http://127.0.0.1:9/";
    settings.key = kKey;
    SetHttpServiceSettings(settings);
    engine::SetHttpClient(&m_http);
    engine::SetLogSink([this](std::string_view line) { m_log.emplace_back(line); });
    g_HttpCtrl = new CHttpCtrl2();
  }
  void TearDown() override {
    // The controller goes while the client and the log sink are still attached, since the sink
    // refers to this fixture's members and both are detached right after.
    delete g_HttpCtrl;
    g_HttpCtrl = nullptr;
    engine::SetLogSink(nullptr);
    engine::SetHttpClient(nullptr);
    SetHttpServiceSettings(HttpServiceSettings{});
  }
  // One frame of the loop: the controller's step, then the client's completions.
  void Frame(int n = 1) {
    // Process comes first, so a request it posts is already with the client when Poll runs in the
    // same frame.
    for (int i = 0; i < n; ++i) {
      g_HttpCtrl->Process();
      m_http.Poll();
    }
  }
  // Undoes the posted form step by step: the six characters of "param=" are cut off, the rest is
  // decoded from Base64, and the outcome is decrypted with the fixture's key. An index without a
  // request makes at() throw.
  std::string PostedJson(size_t index) const {
    const std::string& body = m_http.Requests().at(index).body;
    EXPECT_EQ(body.rfind("param=", 0), 0u);
    std::string scrambled, json;
    EXPECT_TRUE(DeCode64(body.substr(6), &scrambled));
    EXPECT_TRUE(DeCrypt(scrambled, kKey, &json));
    return json;
  }

  engine::FakeHttpClient m_http;
  std::vector<std::string> m_log;
};

TEST_F(HttpCtrlTest, ListThenAccountArePostedOneAtATimeAndTheTableEmpties) {
  g_HttpCtrl->SendAppList();
  g_HttpCtrl->SendCreateAccount();
  // A second sign-in asks again for what is already on its way: nothing more is queued.
  g_HttpCtrl->SendAppList();
  g_HttpCtrl->SendCreateAccount();
  // Four calls leave two entries, because a request already in the table is not added again.
  EXPECT_EQ(g_HttpCtrl->GetNetState(), 2);

  g_HttpCtrl->Process();
  ASSERT_EQ(m_http.Requests().size(), 1u);
  EXPECT_EQ(m_http.Requests()[0].url, "http://127.0.0.1:9/main.aspx");
  EXPECT_EQ(PostedJson(0),
            "{\"Account\":\"player-7\",\"GameCode\":\"1\",\"UID\":\"0\",\"protocol\":\"3\"}\n");
  EXPECT_EQ(m_http.Requests()[0].tag, g_HttpCtrl->m_Tag);
  EXPECT_EQ(g_HttpCtrl->m_Tag.back(), 'l');
  g_HttpCtrl->Process();
  EXPECT_EQ(m_http.Requests().size(), 1u);  // the account waits for the list's answer

  m_http.QueueResponse(Packed(Envelope("3", "\"[]\"")));
  m_http.Poll();
  Frame(2);
  ASSERT_EQ(m_http.Requests().size(), 2u);
  EXPECT_EQ(PostedJson(1),
            "{\"Account\":\"player-7\",\"GameCode\":\"1\",\"UID\":\"0\",\"protocol\":\"1\"}\n");
  EXPECT_NE(m_http.Requests()[1].tag, m_http.Requests()[0].tag);
  m_http.QueueResponse(Packed(Envelope("1", AccountResult(31, 4))));
  Frame(3);
  EXPECT_EQ(g_HttpCtrl->m_UID, 31);
  EXPECT_EQ(g_HttpCtrl->m_ErrState, kHttpNoError);
  EXPECT_EQ(g_HttpCtrl->GetNetState(), 0);
  EXPECT_EQ(g_HttpCtrl->m_BannerCnt, 0);
}

TEST_F(HttpCtrlTest, TheTableRefusesAnEleventhRequestAndOversizedPairs) {
  const char* keys[] = {"k"};
  const char* values[] = {"v"};
  // Protocols 10 to 19 fill the ten places, so 20 is refused for lack of room and the count stays
  // at kHttpPacketMax.
  for (int p = 10; p < 20; ++p) EXPECT_TRUE(g_HttpCtrl->Insert(p, keys, values, 1));
  EXPECT_FALSE(g_HttpCtrl->Insert(20, keys, values, 1));
  EXPECT_EQ(g_HttpCtrl->m_PacketCnt, kHttpPacketMax);
  g_HttpCtrl->InitPacket();
  // A value of exactly kHttpValueSize characters is already too long; the longest one accepted
  // must be shorter.
  const std::string longValue(kHttpValueSize, 'v');
  const char* tooLong[] = {longValue.c_str()};
  EXPECT_FALSE(g_HttpCtrl->Insert(1, keys, tooLong, 1));
  // Both arrays hold a single entry, so this call depends on the pair count being refused before
  // any pair is read.
  EXPECT_FALSE(g_HttpCtrl->Insert(1, keys, values, kHttpPairMax + 1));
  EXPECT_EQ(g_HttpCtrl->m_PacketCnt, 0);
}

TEST_F(HttpCtrlTest, NewerBuildGivesTheVersionBoxWhileTheRequestCountsAsAnswered) {
  for (int newest : {4, 5}) {
    // Cleared by hand in each round, so that the state left by the round before cannot decide this
    // round's check.
    g_HttpCtrl->m_ErrState = kHttpNoError;
    g_HttpCtrl->SendCreateAccount();
    m_http.QueueResponse(Packed(Envelope("1", AccountResult(8, newest))));
    Frame(3);
    // Only a number above kBuildNumber counts as newer; an equal one gives no error. In both
    // rounds the request leaves the table.
    EXPECT_EQ(g_HttpCtrl->m_ErrState, newest > kBuildNumber ? kHttpNewerBuild : kHttpNoError) << newest;
    EXPECT_EQ(g_HttpCtrl->GetNetState(), 0) << newest;
  }
  // Without "UID" the account number is 0; without "nVer" no newer build is reported.
  g_HttpCtrl->m_ErrState = kHttpNoError;
  g_HttpCtrl->SendCreateAccount();
  m_http.QueueResponse(Packed(Envelope("1", "\"{\\\"Result\\\": \\\"1\\\"}\"")));
  Frame(3);
  EXPECT_EQ(g_HttpCtrl->m_UID, 0);
  EXPECT_EQ(g_HttpCtrl->m_ErrState, kHttpNoError);
}

TEST_F(HttpCtrlTest, EveryFailedAnswerGivesTheBoxAndKeepsTheAccountUntilARetrySucceeds) {
  engine::HttpResponse olderTag = Packed(Envelope("1", AccountResult(99, 4)));
  // The body is a valid account answer, so the tag, which differs from the one just posted, is the
  // only ground for refusing it.
  olderTag.tag = "1l";
  std::string badLzf = EncodeHttpAnswer(Envelope("1", AccountResult(99, 4)));
  badLzf[9] = static_cast<char>(0xff);
  struct Case {
    const char* what;
    engine::HttpResponse response;
  };
  // The cases fail at different stages: the transport, the tag, the unpacking, the JSON, the type
  // of the result and the protocol. Those that carry an account use 99, so a value wrongly taken
  // over would show up against the 12 set below.
  const std::vector<Case> cases = {
      {"status 500", engine::FakeHttpClient::Failure(500, "HTTP status 500")},
      {"no answer at all", engine::FakeHttpClient::Failure(0, "Connection reset by peer")},
      {"an older request's answer", olderTag},
      {"a cut head", engine::FakeHttpClient::Answer(std::string("\x10\0\0", 3))},
      {"bad LZF", engine::FakeHttpClient::Answer(badLzf)},
      {"not JSON", Packed("<html>busy</html>")},
      {"a JSON array", Packed("[1,2]")},
      {"an object result", Packed(Envelope("1", "{\"UID\":\"99\"}"))},
      {"an array result", Packed(Envelope("1", "[\"UID\"]"))},
      {"protocol 0", Packed(Envelope("0", AccountResult(99, 4)))},
      {"no protocol", Packed("{\"result\":\"x\"}")},
      {"an unknown protocol", Packed(Envelope("7", AccountResult(99, 4)))},
      {"nested too deep", Packed(std::string(5000, '[') + std::string(5000, ']'))},
  };
  g_HttpCtrl->m_UID = 12;
  g_HttpCtrl->m_BannerCnt = 2;
  std::strcpy(g_HttpCtrl->m_BannerAddr[1], "kept");
  for (const Case& c : cases) {
    // A failed request stays in the table, so it is removed here; otherwise the next case would
    // start with the previous request still waiting.
    g_HttpCtrl->InitPacket();
    g_HttpCtrl->m_ErrState = kHttpNoError;
    g_HttpCtrl->SendCreateAccount();
    m_http.QueueResponse(c.response);
    Frame(3);
    EXPECT_EQ(g_HttpCtrl->m_ErrState, kHttpRequestFailed) << c.what;
    EXPECT_EQ(g_HttpCtrl->m_UID, 12) << c.what;
    EXPECT_EQ(g_HttpCtrl->m_BannerCnt, 2) << c.what;
    EXPECT_STREQ(g_HttpCtrl->m_BannerAddr[1], "kept") << c.what;
    EXPECT_EQ(g_HttpCtrl->GetNetState(), 1) << c.what;  // the request is kept for the retry
    EXPECT_EQ(g_HttpCtrl->m_Packet[0].state, kHttpPosted) << c.what;
  }
  // The touch on the box: the request goes out again with a new tag and its answer is taken.
  const size_t posted = m_http.Requests().size();
  g_HttpCtrl->m_ErrState = kHttpNoError;
  g_HttpCtrl->reSendPacket();
  m_http.QueueResponse(Packed(Envelope("1", AccountResult(40, 4))));
  Frame(3);
  EXPECT_EQ(m_http.Requests().size(), posted + 1);
  EXPECT_EQ(g_HttpCtrl->m_UID, 40);
  EXPECT_EQ(g_HttpCtrl->GetNetState(), 0);
}

TEST_F(HttpCtrlTest, NoKeyNoServiceFailsLikeAnUnansweredRequest) {
  // These settings replace the ones from SetUp and carry an address but no key. The request still
  // reaches the client, with an empty body, and ends in the same error state as a failed answer.
  HttpServiceSettings settings;
  settings.url = "http://127.0.0.1:9/";
  SetHttpServiceSettings(settings);
  g_HttpCtrl->SendCreateAccount();
  m_http.SetResponder([](const engine::HttpRequest& r) {
    return r.url.empty() ? engine::FakeHttpClient::Failure(0, "no address")
                         : engine::FakeHttpClient::Answer("unexpected");
  });
  Frame(3);
  EXPECT_EQ(g_HttpCtrl->m_ErrState, kHttpRequestFailed);
  EXPECT_EQ(m_http.Requests().at(0).body, "");
  // The key was in force until this test replaced the settings, and no log line may contain it.
  for (const std::string& line : m_log) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

TEST_F(HttpCtrlTest, AnAnswerForAReplacedControllerIsDropped) {
  g_HttpCtrl->SendCreateAccount();
  g_HttpCtrl->Process();
  // The request is already with the client when its controller goes, so the answer arrives while
  // g_HttpCtrl points to another one. If that one took it, its account number would become 5
  // instead of staying at -1.
  delete g_HttpCtrl;
  g_HttpCtrl = new CHttpCtrl2();
  m_http.QueueResponse(Packed(Envelope("1", AccountResult(5, 9))));
  m_http.Poll();
  EXPECT_EQ(g_HttpCtrl->m_UID, -1);
  EXPECT_EQ(g_HttpCtrl->m_ErrState, kHttpNoError);
}

}  // namespace
