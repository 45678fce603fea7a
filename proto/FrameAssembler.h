// Cuts a received byte stream into whole packets: bytes arrive in any chunking, each packet comes
// out once, in order, as exactly its 16 + length bytes. A header whose length is outside
// 0..kBodyMax can never be framed again, so it stops the stream for good.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "proto/Packet.h"

namespace proto {

class FrameAssembler {
 public:
  enum class Status { kOk, kBadHeader, kStopped };

  FrameAssembler() : m_Buffer(new uint8_t[kPacketMax]) {}

  // Where the next received bytes go, and how many fit (never 0 while the stream is good).
  uint8_t* Space() { return m_Buffer.get() + m_Filled; }
  size_t Room() const { return kPacketMax - m_Filled; }
  size_t Buffered() const { return m_Filled; }
  // The length word of the header that stopped the stream.
  int32_t BadLength() const { return m_BadLength; }

  // Takes `n` bytes just written at Space() and hands every whole packet to
  // `sink(const uint8_t* packet, size_t size)`, which returns false to stop at once.
  template <typename Sink>
  Status Commit(size_t n, Sink&& sink) {
    if (m_Bad) return Status::kBadHeader;
    m_Filled += n < Room() ? n : Room();
    size_t start = 0;
    Status status = Status::kOk;
    while (m_Filled - start >= static_cast<size_t>(kHeaderSize)) {
      const auto length = static_cast<int32_t>(ReadU32(m_Buffer.get() + start));
      if (!ValidBodyLength(length)) {
        m_Bad = true;
        m_BadLength = length;
        status = Status::kBadHeader;
        break;
      }
      const size_t total = static_cast<size_t>(kHeaderSize) + static_cast<size_t>(length);
      if (m_Filled - start < total) break;
      const bool more = sink(static_cast<const uint8_t*>(m_Buffer.get() + start), total);
      start += total;
      if (!more) {
        status = Status::kStopped;
        break;
      }
    }
    if (start > 0) {
      std::memmove(m_Buffer.get(), m_Buffer.get() + start, m_Filled - start);
      m_Filled -= start;
    }
    return status;
  }

  // Copies `n` bytes in (as many Commit calls as the buffer needs).
  template <typename Sink>
  Status Push(const uint8_t* data, size_t n, Sink&& sink) {
    while (n > 0) {
      const size_t take = n < Room() ? n : Room();
      std::memcpy(Space(), data, take);
      const Status s = Commit(take, sink);
      if (s != Status::kOk) return s;
      data += take;
      n -= take;
    }
    return m_Bad ? Status::kBadHeader : Status::kOk;
  }

  // Forgets everything buffered (a new connection).
  void Reset() {
    m_Filled = 0;
    m_Bad = false;
    m_BadLength = 0;
  }

 private:
  std::unique_ptr<uint8_t[]> m_Buffer;
  size_t m_Filled = 0;
  bool m_Bad = false;
  int32_t m_BadLength = 0;
};

}  // namespace proto
