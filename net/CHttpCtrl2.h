// The HTTP service controller (g_HttpCtrl): the request table sent one entry at a time, the
// account answer with the version check, the promotional pictures and their links, and the error
// box whose touch retries. Everything runs on the frame thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Sprite;
struct HttpResponse;
}  // namespace engine
struct HttpRecords;

// The build number of this program: the version check compares the service's newest build with
// it, and the title and loading screens show it.
inline constexpr int kBuildNumber = 4;

inline constexpr int kHttpPacketMax = 10;
inline constexpr int kHttpPairMax = 20;
inline constexpr int kHttpKeySize = 50;
inline constexpr int kHttpValueSize = 200;
inline constexpr int kHttpBannerMax = 10;
inline constexpr int kHttpAddrSize = 100;
// m_ErrState values.
inline constexpr int kHttpNoError = 0;
inline constexpr int kHttpRequestFailed = 1;
inline constexpr int kHttpNewerBuild = 2;
// Protocols of the service.
inline constexpr int kHttpCreateAccount = 1;
inline constexpr int kHttpAppList = 3;
// Request entry states.
inline constexpr int kHttpWaiting = 0;
inline constexpr int kHttpPosted = 1;
inline constexpr int kHttpAnswered = 2;
// OnResult statuses: 1 answered; the others are failures.
inline constexpr int kHttpStatusOk = 1;
inline constexpr int kHttpStatusNoProtocol = 1778;
inline constexpr int kHttpStatusNotJson = 1779;

struct HttpPacket {
  int protocol;
  char key[kHttpPairMax][kHttpKeySize];
  char value[kHttpPairMax][kHttpValueSize];
  int count;
  int state;
};

class CHttpCtrl2 {
 public:
  CHttpCtrl2();
  ~CHttpCtrl2();
  CHttpCtrl2(const CHttpCtrl2&) = delete;
  CHttpCtrl2& operator=(const CHttpCtrl2&) = delete;

  // Empties the request table; the error state, the account number and the pictures are kept.
  void InitPacket();
  // Appends a waiting request. False (and a log line) when the table is full, when a request of
  // the same protocol is already in it (a second sign-in asks again for what is on its way), or
  // when a pair does not fit its field.
  bool Insert(int protocol, const char* const keys[], const char* const values[], int count);
  void SendCreateAccount();
  void SendAppList();
  // One step of the request table; returns the number of requests in it.
  int Process();
  // Above 0 while requests are pending.
  int GetNetState() const { return m_PacketCnt; }
  // The current request is posted again by the next Process.
  void reSendPacket();

  // Builds the JSON text of entry `index` and posts it.
  void MakeHttpPacket(int index);
  // Scrambles, encodes and posts `data` to `url`; the answer comes to onHttpRequestCompleted.
  void postHttpConnection(const std::string& url, const std::string& data);
  void onHttpRequestCompleted(const engine::HttpResponse& response);
  // Reads the answer's JSON envelope and hands its "result" to the protocol's reader.
  void httpCallback(const char* text);
  int RecvCreateAccount(const char* result);
  int RecvAppList(const char* result);
  // Status 1 marks entry `index` answered; any other sets the error state 1.
  void OnResult(int index, int status);

  // Makes the picture of `slot` from the downloaded file `file` of the writable folder; false
  // (the slot stays empty) when it cannot be read or is not a picture.
  bool LoadImage_DownLoads(int slot, const char* file);
  void DrawLocalBanner();
  // 1 when a picture was touched (its link is opened), else 0.
  int TouchBanner(int x, int y);
  // The box of the current error state.
  void DrawErrBox();

  int m_PacketCnt = 0;
  int m_CurPacket = 0;
  HttpPacket m_Packet[kHttpPacketMax];
  int m_ErrState = kHttpNoError;
  int m_UID = -1;
  int m_BannerCnt = 0;
  engine::Sprite* m_pBanner[kHttpBannerMax] = {};
  char m_BannerAddr[kHttpBannerMax][kHttpAddrSize] = {};
  std::string m_Tag;

 private:
  void ClearBanner(int slot);

  std::unique_ptr<HttpRecords> m_Records;  // the list cutter's room, made once
  uint32_t m_Serial;                       // tells this controller's answers from an earlier one's
  uint32_t m_LastTagMs = 0;
};

extern CHttpCtrl2* g_HttpCtrl;
