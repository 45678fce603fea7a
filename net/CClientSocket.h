// The TCP client of the game server: one IPv4 connection with a bounded connect, a worker thread
// that cuts the received stream into whole packets, a send that writes the whole packet, and five
// plain callbacks through which the owner learns what happened.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "proto/Packet.h"

inline constexpr int kSocketClosed = -1;
inline constexpr int kSocketConnecting = 0;
inline constexpr int kSocketOpen = 1;
inline constexpr int kSocketHostMax = 64;

class CClientSocket {
 public:
  CClientSocket();
  virtual ~CClientSocket();
  CClientSocket(const CClientSocket&) = delete;
  CClientSocket& operator=(const CClientSocket&) = delete;

  // 1 (nothing done) while connecting or open; -1 for a host of 64 characters or more;
  // otherwise the result of Open().
  int Connect(const char* host, int port);
  // 1 if the socket was not closed, 0 once open, -1 on failure (including a connect still pending
  // after the wait).
  int Open();
  // Ends the connection: the worker is woken by a shutdown and joined, the descriptor closed
  // here, and OnDisconnect runs on this thread. Nothing happens to a closed socket.
  void Close();
  // Writes the packet's 16 + length bytes in full; returns the bytes written, 0 when not open, or
  // -1 after a failed or stalled write, which closes the connection.
  virtual int Send(_TPacket& packet);
  // 1 if a worker runs (three tries to start one), 0 otherwise.
  int OpenThread();
  // Wakes and joins the worker and closes the descriptor; 1 if a worker was running.
  int CloseThread();
  // Makes the worker end its connection after the packet it is delivering (its own thread may
  // call this from a callback).
  void RequestStop();

  int GetState() const { return m_State.load(); }
  int GetSocketBufferSize() const { return m_SocketBufferSize; }
  int GetUserBufferSize() const { return m_UserBufferSize; }
  void SetSocketBufferSize(int size) { m_SocketBufferSize = size; }
  void SetUserBufferSize(int size) { m_UserBufferSize = size; }
  // How long Open waits for the connection and Send for a writable socket, in milliseconds.
  void SetWaitMillis(int connectMs, int sendMs) {
    m_ConnectWaitMs = connectMs;
    m_SendWaitMs = sendMs;
  }
  // Counts successful opens, so that news of an old connection is told from the current one's.
  uint32_t GetGeneration() const { return m_Generation.load(); }
  // True on a worker thread (the callbacks use it to tell where they run).
  static bool OnWorkerThread();

  virtual int Worker();
  static void WorkerClientSocket(CClientSocket* socket);

  std::mutex m_Mutex;
  std::condition_variable m_Cond;
  std::thread m_Thread;
  std::atomic<int> m_Socket{-1};
  std::atomic<int> m_State{kSocketClosed};
  int m_SocketBufferSize = 65536;
  // The most bytes one read takes; packets themselves are assembled up to 16 + 160000 bytes.
  int m_UserBufferSize = 65536;
  char m_Host[kSocketHostMax] = {};
  int m_Port = 0;

  void (*OnConnectComplete)(CClientSocket*) = nullptr;
  void (*OnSendComplete)(CClientSocket*, unsigned int) = nullptr;
  void (*OnRecvComplete)(CClientSocket*, char* data, int len) = nullptr;
  void (*OnDisconnect)(CClientSocket*) = nullptr;
  void (*OnError)(CClientSocket*, int kind, int code) = nullptr;

 private:
  std::atomic<bool> m_Stop{false};
  std::atomic<uint32_t> m_Generation{0};
  int m_ConnectWaitMs = 5000;
  int m_SendWaitMs = 5000;
};
