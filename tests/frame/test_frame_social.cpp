// The social answers inside the started game, with the real language files of both languages:
// the gift names, the taken-nickname box and the gift-code popups show the player's language;
// a registered nickname closes the text box and opens the first-start box; the gift-code box's
// end sends the code; a friend popup shows the friend's leader hero.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameTestUtil.h"
#include "battle/CGameBattleGlobals.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataFileCtrl.h"
#include "engine/TextEntryBox.h"
#include "field/CScriptManager.h"
#include "frame/CTitle.h"
#include "frame/EditInput.h"
#include "lobby/LobbyGlobals.h"
#include "net/AccountGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "net/SocialGlobals.h"
#include "proto/AccountMessages.h"
#include "proto/CommerceMessages.h"
#include "proto/GiftMessages.h"
#include "render/CMessage.h"
#include "render/CQuestBox.h"
#include "render/Font.h"

namespace frametest {
namespace {

// A received answer of `code` around `body`.
struct SocialAnswer {
  // Holds header and body in one block for as long as the answer lives; the temporaries below last
  // until the Recv call that gets their view returns.
  std::vector<uint8_t> bytes;
  SocialAnswer(int32_t code, const std::vector<uint8_t>& body) : bytes(proto::kHeaderSize + body.size()) {
    proto::Header h;
    // The length counts the body alone: a four-byte result gives 4, whatever the header size.
    h.length = static_cast<int32_t>(body.size());
    h.code = code;
    proto::WriteHeader(bytes.data(), h);
    // memcpy must not be given the null pointer that an empty vector may return from data().
    if (!body.empty()) std::memcpy(bytes.data() + proto::kHeaderSize, body.data(), body.size());
  }
  proto::PacketView View() const { return proto::PacketView(bytes.data(), bytes.size()); }
};

std::vector<uint8_t> ResultBody(int32_t result) {
  std::vector<uint8_t> body(4);
  proto::PutI32(body.data(), 0, result);
  return body;
}

class FrameSocial : public FrameTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    MakeApp();
    // Scripted before the launch, so that the start already takes its language from it; g_Korean
    // is checked below.
    app->ScriptHostMethod("PhoneInfo", "()[B", {engine::HostValue::Bytes(GetParam())});
    LaunchReady();
    ASSERT_GT(StepUntil<CTitle>(), 0);
    ASSERT_NE(g_NetWorkCtrl, nullptr);
    ASSERT_NE(g_Font, nullptr);
    ASSERT_EQ(g_Korean, std::string(GetParam()) == "ko" ? 1 : 0);
  }
  // A language text, which the real files must have.
  std::string Text(int id) {
    const std::string t = g_Font->GetString(id);
    // Two missing texts would compare equal, so an empty one fails here. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    EXPECT_FALSE(t.empty()) << "text " << id;
    return t;
  }
};

// Each body is a four-byte count followed by its records, here two mails and one SP gift. One
// GiftValues is reused, so the records differ only in their text.
TEST_P(FrameSocial, GiftNamesAndTheNicknameBoxAreInThePlayersLanguage) {
  std::vector<uint8_t> mail(4 + 2 * proto::kMailRecordWireSize);
  std::vector<uint8_t> sp(4 + proto::kSpRecordWireSize);
  proto::PutI32(mail.data(), 0, 2);
  proto::PutI32(sp.data(), 0, 1);
  proto::GiftValues v;
  v.code = 5001;
  v.amount = 3;
  std::strcpy(v.text, "Mission Gift");
  proto::WriteGiftRecord(mail.data() + 4, v, proto::kMailTextSize);
  std::strcpy(v.text, "attend gift");
  proto::WriteGiftRecord(mail.data() + 4 + proto::kMailRecordWireSize, v, proto::kMailTextSize);
  proto::WriteGiftRecord(sp.data() + 4, v, proto::kSpTextSize);
  g_NetWorkCtrl->RecvCheckGift(SocialAnswer(4059, mail).View());
  g_NetWorkCtrl->RecvCheckSPBox(SocialAnswer(4030, sp).View());
  // "Mission Gift" becomes text 356 and "attend gift" text 321. The SP gift lands in the same
  // g_MailData, at kSpMailFirst, and is read back with the mail's text size though it was sent
  // with kSpTextSize.
  const struct { int record, text; } shown[] = {{0, 356}, {1, 321}, {kSpMailFirst, 321}};
  for (const auto& s : shown) {
    proto::GiftValues got;
    proto::ReadGiftRecord(g_MailData[s.record], proto::kMailTextSize, &got);
    EXPECT_EQ(std::string(got.text), Text(s.text)) << s.record;
  }

  g_NetWorkCtrl->RecvCheckNick(SocialAnswer(4038, ResultBody(0)).View());
  ASSERT_NE(g_NetWorkBox, nullptr);
  EXPECT_EQ(std::string(g_NetWorkBox->boxText), Text(283));
  delete g_NetWorkBox;
  g_NetWorkBox = nullptr;
}

TEST_P(FrameSocial, EachGiftCodeAnswerShowsItsTwoTexts) {
  ASSERT_NE(g_Message, nullptr);
  const struct {
    int32_t result;
    int first, second;
  } cases[] = {{1, 348, 349}, {3, 350, 351}, {2, 352, 353}, {0, 352, 353}};
  for (const auto& c : cases) {
    // Clears the popup of the case before, so the texts checked below come from this answer.
    g_Message->InitPopUp();
    g_InputGiftCode = 1;
    g_NetWorkCtrl->RecvCoupon(SocialAnswer(4057, ResultBody(c.result)).View());
    EXPECT_EQ(g_Message->GetPopID(), kPopupNotice) << c.result;
    EXPECT_STREQ(g_Message->GetPopTitle(), "Gift Code");
    EXPECT_EQ(std::string(g_Message->GetPopText()), Text(c.first)) << c.result;
    EXPECT_EQ(std::string(g_Message->GetPopText2()), Text(c.second)) << c.result;
    // If both texts were the same, a swap of the two lines would go unnoticed.
    EXPECT_NE(Text(c.first), Text(c.second));
    EXPECT_EQ(g_InputGiftCode, 0);
  }
}

TEST_P(FrameSocial, ARegisteredNicknameClosesTheBoxAndOpensTheFirstStartBox) {
  // The box needs a first start and no lobby script; either condition failing alone keeps it shut,
  // while the nickname is accepted in all three cases.
  const struct {
    unsigned char firstStart;
    bool lobbyScript;
    bool wantBox;
  } cases[] = {{1, false, true}, {0, false, false}, {1, true, false}};
  for (const auto& c : cases) {
    delete g_Box;
    g_Box = nullptr;
    g_ZoomFix = 0;
    app->ClearLog();
    g_FirstStart = c.firstStart;
    // A lobby script that leads the start (never run here).
    CScriptManager script;
    g_LobbyScript = c.lobbyScript ? &script : nullptr;
    g_InputType = 7;
    SetEditEnable(true, true);
    std::strcpy(g_TmpNickName, "Hana");
    g_NickNameMode = 1;
    g_NetWorkCtrl->RecvRegistNick(SocialAnswer(4039, ResultBody(1)).View());
    // Cleared before the checks, since a failed ASSERT leaves the test at once and script is
    // destroyed at the end of each pass.
    g_LobbyScript = nullptr;
    EXPECT_STREQ(g_strNickName, "Hana");
    EXPECT_EQ(g_NickNameMode, 0);
    EXPECT_EQ(g_InputState, 0);
    EXPECT_FALSE(GetEditBoxNode()->IsVisible());
    // An ASSERT, because g_Box is dereferenced below when a box is wanted.
    ASSERT_EQ(g_Box != nullptr, c.wantBox) << int{c.firstStart} << c.lobbyScript;
    EXPECT_EQ(g_ZoomFix, c.wantBox ? 1 : 0);
    EXPECT_EQ(app->LogContains("ZOOM3"), c.wantBox);
    if (c.wantBox) {
      EXPECT_EQ(std::string(g_Box->boxText), Text(61));
    }
  }
}

// Closing the box ends the input: the typed text goes to g_strInputEmail, whatever that name
// suggests, and request 3057 is logged.
TEST_P(FrameSocial, TheGiftCodeBoxsEndSendsTheCode) {
  g_InputType = kInputGiftCode;
  SetEditEnable(true, true);
  auto* box = dynamic_cast<engine::TextEntryBox*>(GetEditBoxNode());
  ASSERT_NE(box, nullptr);
  box->Close();  // empty: stays up, sends nothing
  EXPECT_FALSE(app->LogContains("RegistPacket 3057"));
  box->Open();
  box->HandleTextInput("WELCOME2026");
  box->Close();
  EXPECT_STREQ(g_strInputEmail, "WELCOME2026");
  EXPECT_TRUE(app->LogContains("RegistPacket 3057 ("));
}

// With two friends the valid indexes are 0 and 1, so 2 and -1 give -1. A negative leader such as
// -4 also comes back as -1 rather than as stored.
TEST_P(FrameSocial, AFriendPopupShowsTheFriendsLeaderHero) {
  g_FriendCnt = 2;
  g_NetWorkCtrl->m_BuddyList[1].leader = 7;
  EXPECT_EQ(CallFriendPortrait(1), 7);
  EXPECT_EQ(CallFriendPortrait(2), -1);
  EXPECT_EQ(CallFriendPortrait(-1), -1);
  g_NetWorkCtrl->m_BuddyList[0].leader = -4;
  EXPECT_EQ(CallFriendPortrait(0), -1);
}

// Runs each TEST_P above twice, with PhoneInfo answering "ko" in one run and "en" in the other.
INSTANTIATE_TEST_SUITE_P(BothLanguages, FrameSocial, ::testing::Values("ko", "en"));

}  // namespace
}  // namespace frametest
