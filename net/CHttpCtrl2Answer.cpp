// The HTTP service's answers: the JSON envelope, the account answer with the version check and
// the promotional list with its picture downloads.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Download.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "net/CHttpCtrl2.h"
#include "net/HttpServiceSettings.h"
#include "proto/HttpAnswer.h"
#include "render/Graphics.h"

namespace {

// Turns a decoded answer into controller state. httpCallback unpacks the envelope, lets the reader
// for its protocol take the fields out of the result text, and passes the status to OnResult,
// which either marks the current entry answered, so that Process moves on, or raises the error
// state. The list reader also downloads pictures to files, builds sprites from them and fills the
// slots that drawing and touch use.
constexpr int kOwnGameCode = 1;
constexpr int kValueBytes = 100;

}  // namespace

void CHttpCtrl2::httpCallback(const char* text) {
  const int i = m_CurPacket;
  engine::Log("IN CALLBACK ");
  int protocol = 0;
  std::string result;
  const int read = ReadHttpEnvelope(text, &protocol, &result);
  if (read == kHttpStatusNotJson) engine::Log("FAIL");
  if (read != kHttpStatusOk) {
    OnResult(i, read);
    return;
  }
  engine::Log("HTTP result :: %s", text);
  // Stays 0 for a protocol without a reader here, which OnResult treats as a failure.
  int status = 0;
  if (protocol == kHttpCreateAccount) status = RecvCreateAccount(result.c_str());
  if (protocol == kHttpAppList) status = RecvAppList(result.c_str());
  OnResult(i, status);
}

void CHttpCtrl2::OnResult(int index, int status) {
  if (status == kHttpStatusOk) {
    if (index >= 0 && index < kHttpPacketMax) m_Packet[index].state = kHttpAnswered;
  } else {
    m_ErrState = kHttpRequestFailed;
  }
}

int CHttpCtrl2::RecvCreateAccount(const char* result) {
  char value[kValueBytes] = {};
  ParseFromString(value, result, "Result");
  // Cleared between fields, so that the text of the one before cannot pass for a field the parser
  // leaves unwritten.
  std::memset(value, 0, sizeof value);
  ParseFromString(value, result, "UID");
  m_UID = ParseNumber(value);
  std::memset(value, 0, sizeof value);
  ParseFromString(value, result, "Account");
  std::memset(value, 0, sizeof value);
  ParseFromString(value, result, "nVer");
  const int newest = ParseNumber(value);
  engine::Log("HTTP account %d, newest build %d", m_UID, newest);
  // Build 5 against kBuildNumber 4 raises the version box, yet the request itself counts as
  // answered and the table moves on.
  if (newest > kBuildNumber) m_ErrState = kHttpNewerBuild;
  return kHttpStatusOk;
}

int CHttpCtrl2::RecvAppList(const char* result) {
  HttpRecords& records = *m_Records;
  CutHttpRecords(result, &records);
  std::memset(m_BannerAddr, 0, sizeof m_BannerAddr);
  const HttpServiceSettings& settings = GetHttpServiceSettings();
  engine::DownloadLimits limits;
  limits.connectTimeoutSec = settings.downloadConnectTimeoutSec;
  limits.timeoutSec = settings.downloadTimeoutSec;
  limits.maxBytes = settings.downloadMaxBytes;
  int skipped = 0;
  int k = 0;
  for (; k < records.count; ++k) {
    const char* record = records.text[k];
    char value[kValueBytes] = {};
    ParseFromString(value, record, "GameID");
    if (ParseNumber(value) == kOwnGameCode) {
      ++skipped;
      continue;
    }
    // Records of the own game take no slot. If record 1 of records 0 to 3 is the own game, records
    // 0, 2 and 3 go to slots 0, 1 and 2, while their files keep the record number: app0, app2 and
    // app3.
    const int slot = k - skipped;
    if (slot >= kHttpBannerMax) break;
    std::memset(value, 0, sizeof value);
    ParseFromString(value, record, "FileName");
    char file[16];
    std::snprintf(file, sizeof file, "app%d", k);
    // Emptied before the download, so that a failed one does not leave the earlier list's picture
    // beside the new link.
    ClearBanner(slot);
    if (value[0] != '\0' && engine::DownloadToFile(value, engine::Files::GetWritablePath() + file, limits))
      LoadImage_DownLoads(slot, file);
    std::memset(value, 0, sizeof value);
    ParseFromString(value, record, "Addr");
    // Copies 99 bytes; the 100th is still zero from the memset above the loop and ends the text.
    std::memcpy(m_BannerAddr[slot], value, sizeof m_BannerAddr[slot] - 1);
  }
  // Counts filled slots, with or without a picture. When the loop breaks at slot 10, k - skipped
  // is 10 as well.
  m_BannerCnt = k - skipped;
  engine::Log("HTTP promotional list: %d pictures", m_BannerCnt);
  return kHttpStatusOk;
}

bool CHttpCtrl2::LoadImage_DownLoads(int slot, const char* file) {
  if (slot < 0 || slot >= kHttpBannerMax || g_Grp == nullptr) return false;
  const std::string path = engine::Files::GetWritablePath() + file;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  std::vector<uint8_t> bytes;
  uint8_t block[4096];
  size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, in)) > 0) {
    if (bytes.size() + n > GetHttpServiceSettings().downloadMaxBytes) break;
    bytes.insert(bytes.end(), block, block + n);
  }
  std::fclose(in);
  engine::Sprite* sprite = g_Grp->LoadImageFromMemory(bytes.data(), bytes.size());
  if (sprite == nullptr) {
    engine::Log("promotional picture %s is not a picture", file);
    return false;
  }
  // The slot's old picture is released only once the new one exists; overwriting the pointer
  // without this would leak the old sprite.
  ClearBanner(slot);
  m_pBanner[slot] = sprite;
  return true;
}

void CHttpCtrl2::ClearBanner(int slot) {
  // The slot must be 0 to 9 and is not checked here; the callers see to that.
  if (m_pBanner[slot] == nullptr) return;
  if (g_Grp != nullptr) g_Grp->UnloadImage(m_pBanner[slot]);
  m_pBanner[slot] = nullptr;
}
