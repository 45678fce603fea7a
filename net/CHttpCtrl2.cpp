// The HTTP service controller's request table: queuing, one post at a time, the tag that ties an
// answer to its post, the completion with the answer's checks, and the retry.
#include "net/CHttpCtrl2.h"

#include <json/json.h>
#include <sys/time.h>

#include <cstdio>
#include <cstring>

#include "engine/Clock.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "net/HttpGlobals.h"
#include "net/HttpServiceSettings.h"
#include "proto/HttpAnswer.h"
#include "proto/HttpCodec.h"

// Requests wait in a fixed table and are worked off in order: Process posts the entry at
// m_CurPacket, then steps past it once its answer has marked it answered. An entry becomes JSON in
// MakeHttpPacket, is scrambled and posted by postHttpConnection, and its answer is checked in
// onHttpRequestCompleted before httpCallback reads it. A failure sets m_ErrState and leaves the
// entry posted, so the table stands still until reSendPacket sets it back to waiting. Process has
// to be called repeatedly, since one call takes at most one step.
CHttpCtrl2* g_HttpCtrl = nullptr;

namespace {
uint32_t g_NextSerial = 1;
}  // namespace

CHttpCtrl2::CHttpCtrl2() : m_Records(std::make_unique<HttpRecords>()), m_Serial(g_NextSerial++) {
  InitPacket();
}

CHttpCtrl2::~CHttpCtrl2() {
  for (int slot = 0; slot < kHttpBannerMax; ++slot) ClearBanner(slot);
}

void CHttpCtrl2::InitPacket() {
  m_CurPacket = 0;
  m_PacketCnt = 0;
  std::memset(m_Packet, 0, sizeof m_Packet);
}

bool CHttpCtrl2::Insert(int protocol, const char* const keys[], const char* const values[], int count) {
  if (m_PacketCnt >= kHttpPacketMax) {
    engine::Log("HTTP request %d not queued: the table is full", protocol);
    return false;
  }
  for (int i = 0; i < m_PacketCnt; ++i) {
    // An answered entry does not block a repeat of its protocol, but it still fills one of the 10
    // places until the whole table is emptied.
    if (m_Packet[i].protocol == protocol && m_Packet[i].state != kHttpAnswered) {
      engine::Log("HTTP request %d not queued: one is already waiting", protocol);
      return false;
    }
  }
  if (count < 0 || count > kHttpPairMax) {
    engine::Log("HTTP request %d not queued: %d pairs", protocol, count);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    // The terminator must fit too, so a key may have 49 bytes and a value 199; the strcpy calls
    // below rely on this check.
    if (std::strlen(keys[i]) >= kHttpKeySize || std::strlen(values[i]) >= kHttpValueSize) {
      engine::Log("HTTP request %d not queued: a pair is too long", protocol);
      return false;
    }
  }
  HttpPacket& entry = m_Packet[m_PacketCnt];
  std::memset(&entry, 0, sizeof entry);
  entry.protocol = protocol;
  entry.count = count;
  entry.state = kHttpWaiting;
  for (int i = 0; i < count; ++i) {
    std::strcpy(entry.key[i], keys[i]);
    std::strcpy(entry.value[i], values[i]);
  }
  ++m_PacketCnt;
  return true;
}

namespace {
void InsertServiceRequest(CHttpCtrl2* ctrl, const char* protocol) {
  const char* keys[] = {"protocol", "UID", "GameCode", "Account"};
  const char* values[] = {protocol, "0", "1", g_GoogleId};
  ctrl->Insert(std::atoi(protocol), keys, values, 4);
}
}  // namespace

void CHttpCtrl2::SendCreateAccount() {
  InsertServiceRequest(this, "1");
}

void CHttpCtrl2::SendAppList() {
  InsertServiceRequest(this, "3");
}

int CHttpCtrl2::Process() {
  if (m_PacketCnt <= 0) return m_PacketCnt;
  const int i = m_CurPacket;
  if (i < 0 || i >= m_PacketCnt) {
    InitPacket();
    return m_PacketCnt;
  }
  if (m_Packet[i].state == kHttpWaiting) {
    // Marked before the post: an answer delivered inside the call sets kHttpAnswered, which a
    // store made afterwards would overwrite, and the table would not move on.
    m_Packet[i].state = kHttpPosted;
    MakeHttpPacket(i);
  } else if (m_Packet[i].state == kHttpAnswered) {
    m_CurPacket = i + 1;
    // With 3 entries, the answer to the last moves m_CurPacket from 2 to 3, which equals the
    // count, so the table is emptied and 0 is returned.
    if (m_CurPacket == m_PacketCnt) InitPacket();
  }
  return m_PacketCnt;
}

void CHttpCtrl2::reSendPacket() {
  if (m_CurPacket >= 0 && m_CurPacket < kHttpPacketMax) m_Packet[m_CurPacket].state = kHttpWaiting;
}

void CHttpCtrl2::MakeHttpPacket(int index) {
  if (index < 0 || index >= m_PacketCnt) return;
  const HttpPacket& entry = m_Packet[index];
  Json::Value object(Json::objectValue);
  // Numbers go out as JSON strings too. Uppercase sorts before lowercase, so an account request
  // carries Account, GameCode "1", UID "0" and protocol "1" in that order.
  for (int i = 0; i < entry.count; ++i) object[entry.key[i]] = entry.value[i];
  // Compact, members in the order of their names, ended by a line feed: the form the service reads.
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  writer["emitUTF8"] = true;
  std::string text = Json::writeString(writer, object);
  text += '\n';
  engine::Log("SEND PACKET");
  postHttpConnection(HttpServicePage(), text);
}

void CHttpCtrl2::postHttpConnection(const std::string& url, const std::string& data) {
  timeval now{};
  engine::GetClock().GetTimeOfDay(&now);
  // The milliseconds wrap at 32 bits after about 49.7 days; tags are compared for equality only,
  // so their order does not matter.
  uint32_t ms = static_cast<uint32_t>(now.tv_sec) * 1000u + static_cast<uint32_t>(now.tv_usec / 1000);
  // Two posts in one millisecond would carry one tag, and the older answer would pass for the newer.
  if (ms == m_LastTagMs) ++ms;
  m_LastTagMs = ms;
  char tag[16];
  std::snprintf(tag, sizeof tag, "%ul", ms);
  m_Tag = tag;

  engine::Log("param %s", url.c_str());
  const HttpServiceSettings& settings = GetHttpServiceSettings();
  engine::HttpRequest request;
  request.url = url;
  request.tag = m_Tag;
  request.connectTimeoutSec = settings.connectTimeoutSec;
  request.timeoutSec = settings.timeoutSec;
  const std::string scrambled = EnCrypt(data, settings.key);
  if (scrambled.empty()) {
    // Without the key the service could not read the request: it fails like an unanswered one.
    engine::Log("HTTP request not sent: no scrambling key is configured");
    request.url.clear();
  } else {
    request.body = "param=" + EnCode64(scrambled.data(), static_cast<int>(scrambled.size()));
  }
  CHttpCtrl2* self = this;
  // The callback keeps the address and the serial by value. The address is compared with
  // g_HttpCtrl first, so that m_Serial is not read through the pointer of a deleted controller;
  // the serial then rules out a new controller at the same address.
  const uint32_t serial = m_Serial;
  request.done = [self, serial](const engine::HttpResponse& response) {
    // The controller may have been replaced while the post was under way.
    if (g_HttpCtrl == self && self->m_Serial == serial) self->onHttpRequestCompleted(response);
  };
  engine::GetHttpClient().Post(std::move(request));
}

void CHttpCtrl2::onHttpRequestCompleted(const engine::HttpResponse& response) {
  // Every post replaces m_Tag, so an answer that carries an earlier tag stops here and its body is
  // not read.
  if (response.tag != m_Tag) {
    engine::Log("HTTP answer to an older request");
    m_ErrState = kHttpRequestFailed;
    return;
  }
  if (!response.succeeded) {
    char status[48];
    std::snprintf(status, sizeof status, "HTTP Status Code: %ld", response.status);
    engine::Log("response failed %s", status);
    engine::Log("error buffer: %s", response.error.c_str());
    m_ErrState = kHttpRequestFailed;
    return;
  }
  std::string text;
  if (!DecodeHttpAnswer(response.body.data(), response.body.size(), &text,
                        GetHttpServiceSettings().answerMaxBytes)) {
    engine::Log("HTTP answer of %zu bytes is not a packed answer", response.body.size());
    m_ErrState = kHttpRequestFailed;
    return;
  }
  httpCallback(text.c_str());
}
