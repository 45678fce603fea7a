// The packet header's byte layout and the checked reads of a received packet.
#include "proto/Packet.h"

namespace proto {

// Converts headers between wire bytes and numbers, and reads received bodies through a
// bounds-checked view. The view copies the header but only points at the body, so the received
// buffer must outlive it. On the sending side the body length is clamped both when the header is
// set and when the wire size is computed.
Header ReadHeader(const uint8_t* bytes) {
  Header h;
  h.length = static_cast<int32_t>(ReadU32(bytes));
  h.magic = ReadU32(bytes + 4);
  h.code = static_cast<int32_t>(ReadU32(bytes + 8));
  h.reserved = static_cast<int32_t>(ReadU32(bytes + 12));
  return h;
}

void WriteHeader(uint8_t* out, const Header& h) {
  WriteU32(out, static_cast<uint32_t>(h.length));
  WriteU32(out + 4, h.magic);
  WriteU32(out + 8, static_cast<uint32_t>(h.code));
  WriteU32(out + 12, static_cast<uint32_t>(h.reserved));
}

void SetHeader(_TPacket& p, int32_t code, int32_t length) {
  p.length = length < 0 ? 0 : length > kBodyMax ? kBodyMax : length;
  p.magic = kMagic;
  p.code = code;
  p.reserved = 0;
}

int WireSize(const _TPacket& p) {
  // Clamped again because the length is a public field that can change after SetHeader.
  const int32_t length = p.length < 0 ? 0 : p.length > kBodyMax ? kBodyMax : p.length;
  return kHeaderSize + length;
}

PacketView::PacketView(const uint8_t* bytes, size_t size) {
  // Too short a buffer leaves the default header (code 0) and an empty body, so reads of one byte
  // or more fail.
  if (bytes == nullptr || size < static_cast<size_t>(kHeaderSize)) return;
  m_Header = ReadHeader(bytes);
  m_Body = bytes + kHeaderSize;
  const size_t present = size - kHeaderSize;
  const size_t declared = m_Header.length > 0 ? static_cast<size_t>(m_Header.length) : 0;
  // A declared length of 100 with 20 bytes present gives 20, though Length() still reports 100.
  m_BodySize = declared < present ? declared : present;
}

bool PacketView::I32(size_t offset, int32_t* out) const {
  if (!Has(offset, 4)) return false;
  *out = static_cast<int32_t>(ReadU32(m_Body + offset));
  return true;
}

bool PacketView::I16(size_t offset, int16_t* out) const {
  if (!Has(offset, 2)) return false;
  *out = static_cast<int16_t>(m_Body[offset] | m_Body[offset + 1] << 8);
  return true;
}

bool PacketView::U8(size_t offset, uint8_t* out) const {
  if (!Has(offset, 1)) return false;
  *out = m_Body[offset];
  return true;
}

bool PacketView::Bytes(size_t offset, void* out, size_t n) const {
  if (!Has(offset, n)) return false;
  // A zero-byte read passes the check even with a null body, and memcpy must not be given a null
  // pointer.
  if (n > 0) std::memcpy(out, m_Body + offset, n);
  return true;
}

}  // namespace proto
