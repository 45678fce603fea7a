// The game-server packet: the 16-byte little-endian header, the packet record that senders fill,
// and a bounds-checked view of a received packet. Shared by the client and the server.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace proto {

static_assert(std::endian::native == std::endian::little,
              "the packet record is written to the wire as it lies in memory");

inline constexpr int kHeaderSize = 16;
// The largest body either side sends or accepts.
inline constexpr int kBodyMax = 160000;
inline constexpr int kPacketMax = kHeaderSize + kBodyMax;
inline constexpr uint32_t kMagic = 0xBDCDDC0Du;

struct Header {
  int32_t length = 0;
  uint32_t magic = kMagic;
  int32_t code = 0;
  int32_t reserved = 0;
};

// Reads the header from the first 16 bytes of `bytes`.
Header ReadHeader(const uint8_t* bytes);
// Writes `h` as 16 little-endian bytes.
void WriteHeader(uint8_t* out, const Header& h);
// A body length the protocol allows: 0..kBodyMax.
inline bool ValidBodyLength(int64_t length) {
  return length >= 0 && length <= kBodyMax;
}

inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline void WriteU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace proto

// One packet as a sender builds it: the header, then the body; on the wire it is the first
// 16 + length bytes of this record.
struct _TPacket {
  int32_t length;
  uint32_t magic;
  int32_t code;
  int32_t reserved;
  char body[proto::kBodyMax];
};
static_assert(offsetof(_TPacket, body) == proto::kHeaderSize);
static_assert(sizeof(_TPacket) == proto::kPacketMax);

namespace proto {

// Sets the header of `p` for a body of `length` bytes (clamped to the body's size).
void SetHeader(_TPacket& p, int32_t code, int32_t length);
// Bytes of `p` that go on the wire, 16 + length (length clamped to 0..kBodyMax).
int WireSize(const _TPacket& p);

// A received packet (exactly 16 + length bytes) read through checked accessors: a read past the
// body fails and leaves the output untouched.
class PacketView {
 public:
  PacketView(const uint8_t* bytes, size_t size);
  int32_t Code() const { return m_Header.code; }
  int32_t Length() const { return m_Header.length; }
  const Header& GetHeader() const { return m_Header; }
  // The body bytes actually present.
  size_t BodySize() const { return m_BodySize; }
  const uint8_t* Body() const { return m_Body; }
  bool Has(size_t offset, size_t n) const { return offset <= m_BodySize && n <= m_BodySize - offset; }
  bool I32(size_t offset, int32_t* out) const;
  bool I16(size_t offset, int16_t* out) const;
  bool U8(size_t offset, uint8_t* out) const;
  bool Bytes(size_t offset, void* out, size_t n) const;

 private:
  Header m_Header;
  const uint8_t* m_Body = nullptr;
  size_t m_BodySize = 0;
};

}  // namespace proto
