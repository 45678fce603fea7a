// The game-server controller (g_NetWorkCtrl): the registered-request queue served one request at
// a time, the received packets handed over from the socket's worker and dispatched on the frame
// thread, the time-outs and error boxes with their retry, and the wait and matching screens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "net/CClientSocket.h"
#include "proto/BuddyMessages.h"
#include "proto/Messages.h"
#include "proto/Packet.h"
#include "proto/RankMessages.h"

inline constexpr int kPacketQueueMax = 200;
// The control key that closes the connection; also the message id of the network error box.
inline constexpr int kNetCloseKey = 250712;
// The control key that connects (or confirms the connection) before the requests after it.
inline constexpr int kNetReconnectKey = 250713;
inline constexpr int kGameServerPort = 20212;
// m_ConnState values.
inline constexpr int kConnNone = 0;
inline constexpr int kConnOpen = 1;
inline constexpr int kConnLost = 3;
// m_MatchState values.
inline constexpr int kMatchHidden = 0;
inline constexpr int kMatchWaiting = 1;
inline constexpr int kMatchLeaving = 2;
// The received packets waiting for the frame thread are capped; past either bound the
// connection is ended rather than memory grown.
inline constexpr size_t kRecvQueueMaxPackets = 1024;
inline constexpr size_t kRecvQueueMaxBytes = 8u << 20;

// One piece of news from the socket for the frame thread.
struct NetEvent {
  enum Kind : uint8_t { kPacket, kDisconnected, kError };
  Kind kind = kPacket;
  uint32_t generation = 0;      // the connection it is about
  int code = 0;                 // kError: the errno value
  std::vector<uint8_t> packet;  // kPacket: exactly 16 + length bytes
};

class CNetWorkCtrl : public CClientSocket {
 public:
  CNetWorkCtrl();
  ~CNetWorkCtrl() override;

  static CNetWorkCtrl* pInstance;
  static void DeleteInstacne();

  // The registration setting: off (the default), a registered request is kept nowhere, so the
  // queue stays empty and nothing reaches the server; on, it is appended to the queue in call
  // order. The host turns it on when it has a game server to talk to.
  static void SetRequestQueueOnline(bool online);
  static bool IsRequestQueueOnline();
  // Where Process connects (dotted IPv4 text and port); 127.0.0.1:20212 unless set.
  static void SetGameServer(const char* host, int port);
  static const char* GetGameServerHost();
  static int GetGameServerPort();

  int Connect(const char* host, int port);
  void CloseSocket();
  // Callers pass -1 for the parameters a request does not use.
  void RegistPacket(int key, int p1, int p2, int p3);
  // The registration entry point the lower folders' hook table calls: the current controller's
  // RegistPacket (a request made while there is none is logged and dropped).
  static void RegistRequest(int key, int p1, int p2, int p3);
  void SendRegistPacket();
  void Process();
  void Draw();
  // 1 while the player has to wait for the network.
  int isNetWork() const { return m_WaitCnt > 0 || m_TotalPacketPt > 0 ? 1 : 0; }
  // Re-arms the request being served, if it was sent.
  void ReSendPacket();
  // Skips an unanswered keep-alive; 1 if it did.
  int CheckAlivePacket();
  // Sends `packet` now; the wait counter rises only when the whole packet was written.
  int SendPacket(_TPacket& packet);
  // Leaves the arena game.
  void SendLeaveGame();
  void SendPlayAlive();

  // --- The account and progress messages. A sender returns kSendDone when the whole packet went
  // out, kSendSkipped when there was nothing to send, and 0 when the write failed. ---
  static constexpr int kSendDone = 1;
  static constexpr int kSendSkipped = -1;
  int SendRegistUser();
  int SendCheckAccount();
  int SendGetUserInfo();
  int SendUpdateUserInfo();
  int SendUpdatePlayInfo();
  int SendUpdateUnitInfo(int hero);
  int SendUpdateItemInfo(int slot);
  int SendDeleteItemInfo(int slot);
  int SendUpdateMissionInfo();
  int SendUpdateParty();
  int SendCheckPacket(int a, int b, int c);
  int EndLog();
  void RecvRegistUser(const proto::PacketView& packet);
  void RecvCheckAccount(const proto::PacketView& packet);
  void RecvGetUserInfo(const proto::PacketView& packet);
  void RecvUpdataUserInfo(const proto::PacketView& packet);
  void RecvGetPlayInfo(const proto::PacketView& packet);
  void RecvUpdatePlayInfo(const proto::PacketView& packet);
  void RecvGetUnitInfo(const proto::PacketView& packet);
  void RecvUpDataUnitInfo(const proto::PacketView& packet);
  void RecvGetItemInfo(const proto::PacketView& packet);
  void RecvUpdateItemInfo(const proto::PacketView& packet);
  void RecvDeleteItemInfo(const proto::PacketView& packet);
  void RecvGetMisionInfo(const proto::PacketView& packet);
  void RecvUpdateMissionInfo(const proto::PacketView& packet);
  void RecvGetParty(const proto::PacketView& packet);
  void RecvUpdateParty(const proto::PacketView& packet);
  void RecvCheckNoti(const proto::PacketView& packet);
  void RecvCheckPacket(const proto::PacketView& packet);

  // --- The mail box and the SP box. ---
  // RecvGift (3029) or RecvSP (3031) for gift `giftId`.
  int SendTakeGift(int32_t code, int giftId);
  // A gift of `amount` of reward `code` with the ticker text of slot `mesSlot`.
  int SendAddGift(int code, int amount, int mesSlot);
  void RecvCheckGift(const proto::PacketView& packet);
  void RecvCheckSPBox(const proto::PacketView& packet);
  // The answers that only confirm.
  void RecvGiftResult(const proto::PacketView& packet);

  // --- The nickname: the check of g_TmpNickName, then its registration. ---
  int SendCheckNick();
  int SendRegistNick();
  void RecvCheckNick(const proto::PacketView& packet);
  void RecvRegistNick(const proto::PacketView& packet);

  // --- Purchases, sales, upgrades and the gift code (g_strInputEmail). ---
  // BuyItem (one value), SellItem (two) or UpGradeItem (three) with its values.
  int SendTrade(int32_t code, int values, int a, int b, int c);
  int SendCoupon();
  void RecvTradeResult(const proto::PacketView& packet);
  void RecvCoupon(const proto::PacketView& packet);
  // The SP the server counted and its charge timer.
  void RecvGenSP(const proto::PacketView& packet);

  // --- The arena match. The queue sends LoginUser, JoinChannel, QuickMatchGame and (from 4004 or
  // the queue) ReadyGame; everything else goes out at once and waits for no answer. A sender
  // returns kSendDone when the whole packet went out and 0 when it did not. ---
  // The arena's connection step (the arena lobby's start, and the developer's --arena): LoginUser,
  // JoinChannel and QuickMatchGame through the queue; the matching screen shows from JoinChannel
  // and the battle starts on 4011.
  void StartArenaMatching();
  int SendLoginUser();
  int SendJoinChannel();
  // Also shows the matching screen's leaving state.
  int SendLeaveChannel();
  int SendQuickMatchGame();
  // The party for the opponent: per place the hero's summary with the chosen battle items, an
  // empty place as hero -1.
  int SendReadyGame();
  int SendStandBy();
  int SendStartGame();
  // `data`: rune count, list flag, the 5-byte entries and, with the flag, the kind list.
  int SendGameData(char* data, int len);
  int SendGameAction(int kind, int value);
  // The board snapshot: the Rand cursor, then the rest; at most 1028 bytes.
  int SendSync(char* data, int len);
  int SendNickName();
  int SendTurnChange();
  // A win sends the opponent and the scores and counts the win streak up; a loss sends nothing
  // (kSendSkipped): the server decides it from the winner's result.
  int SendResult(bool win);

  // The server's messages of the match (4001..4015); see net/NetArenaRecv.cpp.
  void RecvLoginUser(const proto::PacketView& packet);
  void RecvJoinChannel(const proto::PacketView& packet);
  void RecvLeaveChannel(const proto::PacketView& packet);
  void RecvQuickMatchGame(const proto::PacketView& packet);
  void RecvLeaveGame(const proto::PacketView& packet);
  void RecvReadyGame(const proto::PacketView& packet);
  void RecvStandBy(const proto::PacketView& packet);
  void RecvStartGame(const proto::PacketView& packet);
  void RecvGameData(const proto::PacketView& packet);
  void RecvGameAction(const proto::PacketView& packet);
  void RecvTurnChange(const proto::PacketView& packet);
  void RecvResult(const proto::PacketView& packet);

  // The list text of the bodies (see proto/ListText.h), bounded by the destination.
  static int MergeData(char* dst, size_t dstCap, const void* data, int count, int width);
  static int ParseData(void* out, size_t outCap, const char* text, int width);
  static void InsertMessText(const char* text);

  // --- Friends: the friend list (g_FriendCnt entries), the requests waiting for an answer, and
  // what the player does with a friend (by index into m_BuddyList). ---
  // DelBuddy (3034) or BuddySupport (3053) of friend `friendIdx`, `length` body bytes.
  int SendBuddyPair(int32_t code, int friendIdx, int length);
  // ReqAddBuddyNick (3051) or AddBuddyNick (3047) with g_TmpNickName.
  int SendBuddyNick(int32_t code);
  int SendBuddyPoint(int friendIdx);
  // The answer `value` to the request at `requestIdx` of m_ReqBuddyList.
  int SendAddBuddy(int requestIdx, int value);
  int SendReqAddBuddy(int a);
  void RecvGetBuddyList(const proto::PacketView& packet);
  void RecvReqBuddyList(const proto::PacketView& packet);
  void RecvAddBuddy(const proto::PacketView& packet);
  void RecvBuddyPoint(const proto::PacketView& packet);
  // The answers that only confirm.
  void RecvBuddyResult(const proto::PacketView& packet);

  // The rank block: g_ArenaRank, g_ArenaRate, the grade from the rank and m_RankCnt.
  void RecvCheckRank(const proto::PacketView& packet);

  // --- Friends and the arena ranking. The friend list's count is g_FriendCnt; the rank and rate
  // are g_ArenaRank and g_ArenaRate (net/SocialGlobals.h). ---
  _BUDDYDATA m_BuddyList[proto::kBuddyMax] = {};
  _BUDDYDATA m_ReqBuddyList[proto::kBuddyMax] = {};
  int m_ReqBuddyCnt = 0;
  _RANKDATA m_RankInfo = {};
  // The rank entries that are not empty.
  int m_RankCnt = 0;
  // The request-list index of the last AddBuddy, and the friend index of the last BuddyPoint.
  int m_AddBuddyIdx = -1;
  int m_BuddyPointIdx = -1;

  // Handles one whole received packet (16 + length bytes) as the frame thread does with what the
  // socket queued: the answer's handler, and the queue moved on by the answer it waits for (the
  // answer fuzzing drives the handlers through it).
  void HandleReceived(const std::vector<uint8_t>& packet) { HandlePacket(packet); }

  // The packets and news waiting for the frame thread (tests).
  size_t RecvQueueSize();

  std::deque<NetEvent> m_RecvQueue;  // guarded by m_Mutex
  uint8_t m_bConnected = 0;
  int m_ConnState = kConnNone;
  int m_PacketCode[kPacketQueueMax] = {};
  int m_PacketParam1[kPacketQueueMax];
  int m_PacketParam2[kPacketQueueMax];
  int m_PacketParam3[kPacketQueueMax];
  int m_CurPacketPt = 0;
  int m_TotalPacketPt = 0;
  int m_MatchState = kMatchHidden;
  uint32_t m_ReconnectTime = 0;
  uint32_t m_ConnectTime = 0;
  int m_WaitCnt = 0;
  int m_SendCode = -1;
  uint32_t m_SendTime = 0;
  uint8_t m_bArenaLogin = 0;
  // The answer code the request in flight waits for, or -1.
  int m_AwaitCode = -1;
  // This match's win was counted (the player sent its result, or the server's came).
  bool m_ArenaResultSent = false;

  // Blocks the calling thread while a request is in flight on an open connection and nothing has
  // been received yet, at most maxMs of wall time; false if that time ran out. A run whose clock
  // is not the wall's (the headless host) calls it before each frame, so that the answer comes one
  // frame after its request and a recorded session plays the same however fast the server is.
  bool SettleAnswer(int maxMs);

 private:
  friend struct NetCallbacks;
  enum class QueuedSend { kSent, kFailed, kNoSender, kSkipped };

  // Worker side: only queues news.
  void PushEvent(NetEvent&& e);
  // Frame side.
  void ApplyNews();
  void ApplyDisconnect(uint32_t generation);
  void OnConnected();
  bool TakePacket(std::vector<uint8_t>* packet);
  void HandlePacket(const std::vector<uint8_t>& bytes);
  void Dispatch(const proto::PacketView& packet);
  void AdvanceQueue();
  void ClearQueue();
  void ShowErrorBox(const char* text, const char* log);
  QueuedSend SendQueued(const proto::RequestInfo& info, int entry);
  int SendAccountRequest(int32_t code);
  // Sends m_SendPacket with `length` body bytes: kSendDone, or 0 when not all went out.
  int SendBody(int32_t code, int length);
  // One answer has arrived: the wait it ended is over.
  void EndWait();
  void RecvPlayAlive(const proto::PacketView& packet);
  void DrawSpinner();
  // Sends m_SendPacket with `length` body bytes without waiting for an answer.
  int SendArenaBody(int32_t code, int length);
  int SendArenaAccount(int32_t code);
  void FillReadyGame(uint8_t* body);
  // The two game actions with bodies of their own: the board snapshot and the nickname.
  void RecvSnapshot(const proto::PacketView& packet);
  void RecvOpponentName(const proto::PacketView& packet);

  // How often AddBuddy was repeated for the server's "ask again".
  int m_AddBuddyRepeats = 0;
  size_t m_RecvQueueBytes = 0;         // guarded by m_Mutex
  std::condition_variable m_NewsCond;  // told whenever news is queued
  uint32_t m_AppliedDisconnect = 0;
  _TPacket* m_SendPacket = nullptr;
};

extern CNetWorkCtrl* g_NetWorkCtrl;
