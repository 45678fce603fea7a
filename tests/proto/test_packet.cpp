// The packet header's bytes and the checked reads of a received packet.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "proto/Packet.h"

namespace {

TEST(Packet, HeaderIsSixteenLittleEndianBytes) {
  proto::Header h;
  h.length = 0x01020304;
  h.code = 4018;
  uint8_t bytes[16] = {};
  proto::WriteHeader(bytes, h);
  const uint8_t want[16] = {0x04, 0x03, 0x02, 0x01, 0x0D, 0xDC, 0xCD, 0xBD, 0xB2, 0x0F, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 16), std::vector<uint8_t>(want, want + 16));
  const proto::Header back = proto::ReadHeader(bytes);
  EXPECT_EQ(back.length, h.length);
  EXPECT_EQ(back.magic, proto::kMagic);
  EXPECT_EQ(back.code, 4018);

  // The record a sender fills is the same bytes.
  static _TPacket p;
  proto::SetHeader(p, 4018, 0x01020304);
  EXPECT_EQ(p.length, proto::kBodyMax) << "clamped to the body";
  proto::SetHeader(p, 4018, 8);
  EXPECT_EQ(proto::WireSize(p), 24);
  EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&p) + 4, reinterpret_cast<uint8_t*>(&p) + 12),
            std::vector<uint8_t>(want + 4, want + 12));
}

TEST(Packet, ViewReadsOnlyInsideTheBodyThatArrived) {
  // Length says 8, but only 6 body bytes are present: reads end at the 6th.
  std::vector<uint8_t> bytes(16 + 6, 0);
  proto::Header h;
  h.length = 8;
  h.code = 4020;
  proto::WriteHeader(bytes.data(), h);
  bytes[16] = 0x78;
  bytes[17] = 0x56;
  bytes[18] = 0x34;
  bytes[19] = 0x12;
  const proto::PacketView view(bytes.data(), bytes.size());
  EXPECT_EQ(view.BodySize(), 6u);
  int32_t v = -1;
  EXPECT_TRUE(view.I32(0, &v));
  EXPECT_EQ(v, 0x12345678);
  struct Case {
    size_t offset, n;
    bool ok;
  };
  for (const Case& c : {Case{2, 4, true}, Case{3, 4, false}, Case{6, 0, true}, Case{7, 0, false},
                        Case{SIZE_MAX, 2, false}, Case{1, SIZE_MAX, false}}) {
    EXPECT_EQ(view.Has(c.offset, c.n), c.ok) << c.offset << "+" << c.n;
  }
  uint8_t out[4] = {9, 9, 9, 9};
  EXPECT_FALSE(view.Bytes(3, out, 4));
  EXPECT_EQ(out[0], 9);
  v = -1;
  EXPECT_FALSE(view.I32(4, &v));
  EXPECT_EQ(v, -1) << "a failed read leaves its output alone";

  // A negative length has no body, a short record no header.
  h.length = -5;
  proto::WriteHeader(bytes.data(), h);
  EXPECT_EQ(proto::PacketView(bytes.data(), bytes.size()).BodySize(), 0u);
  EXPECT_EQ(proto::PacketView(bytes.data(), 10).BodySize(), 0u);
}

}  // namespace
