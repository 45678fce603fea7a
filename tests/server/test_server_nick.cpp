// Nicknames with the real client and the real server on loopback: a free nickname is checked and
// registered through the game's own flow, a taken one is refused with the box and leaves the
// player in nickname entry, and a registration that skips the check cannot take it either.
#include <cstring>
#include <string>

#include "LoopbackFixture.h"
#include "proto/NickMessages.h"

namespace servertest {
namespace {

using Nick = LoopbackTest;

int s_Registered = 0;

TEST_P(Nick, ATakenNicknameIsRefusedWithTheBoxAndTheFreeOneIsKept) {
  NetProgressLinks links = GetNetProgressLinks();
  links.nickRegistered = [] { ++s_Registered; };
  SetNetProgressLinks(links);
  s_Registered = 0;

  ctrl->RegistPacket(3000, -1, -1, -1);
  ASSERT_TRUE(Settle());
  const uint64_t first = Account();
  const std::string nick = "\xEC\x9A\xA9\xEC\x82\xAC Kim";  // Korean and Latin
  std::strcpy(g_TmpNickName, nick.c_str());
  g_NickNameMode = 1;
  ctrl->RegistPacket(proto::kCodeCheckNick, -1, -1, -1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(std::string(device.nickName), nick);
  EXPECT_EQ(g_NickNameMode, 0);
  EXPECT_EQ(s_Registered, 1);
  proto::UserValues stored;
  ASSERT_TRUE(server.Store().LoadUser(first, &stored));
  EXPECT_EQ(std::string(stored.nickName), nick);

  // A second player on a fresh device asks for the same nickname.
  std::memset(g_UserID, 0, sizeof g_UserID);
  std::memset(device.nickName, 0, sizeof device.nickName);
  ctrl->RegistPacket(3000, -1, -1, -1);
  ASSERT_TRUE(Settle());
  const uint64_t second = Account();
  ASSERT_NE(second, first);
  g_NickNameMode = 1;
  ctrl->RegistPacket(proto::kCodeCheckNick, -1, -1, -1);
  EXPECT_FALSE(Settle());  // stopped by the box
  EXPECT_NE(g_NetWorkBox, nullptr);
  EXPECT_EQ(g_NickNameMode, 1);
  EXPECT_EQ(device.nickName[0], '\0');
  delete g_NetWorkBox;
  g_NetWorkBox = nullptr;
  ASSERT_TRUE(Settle());

  // Registering straight away, past the check, is refused by the store all the same.
  ctrl->RegistPacket(proto::kCodeRegistNick, -1, -1, -1);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(WaitLogged("RegistNick: nickname taken"));
  EXPECT_EQ(device.nickName[0], '\0');
  EXPECT_EQ(s_Registered, 1);
  ASSERT_TRUE(server.Store().LoadUser(second, &stored));
  EXPECT_EQ(stored.nickName[0], '\0');

  // A nickname of its own is registered for the second player.
  std::strcpy(g_TmpNickName, "Lee");
  ctrl->RegistPacket(proto::kCodeCheckNick, -1, -1, -1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(std::string(device.nickName), "Lee");
  EXPECT_EQ(s_Registered, 2);
}

TEST_P(Nick, AnUnusableNicknameIsNeverStored) {
  ctrl->RegistPacket(3000, -1, -1, -1);
  ASSERT_TRUE(Settle());
  for (const char* bad : {"", "a\x01z", "\xFF\xFE", "tab\there"}) {
    std::strcpy(g_TmpNickName, bad);
    ctrl->RegistPacket(proto::kCodeRegistNick, -1, -1, -1);
    ASSERT_TRUE(Settle()) << bad;
    proto::UserValues stored;
    ASSERT_TRUE(server.Store().LoadUser(Account(), &stored));
    EXPECT_EQ(stored.nickName[0], '\0') << bad;
  }
  EXPECT_TRUE(WaitLogged("sent no usable nickname"));
}

INSTANTIATE_TEST_SUITE_P(Backends, Nick, kBackends, BackendName);

}  // namespace
}  // namespace servertest
