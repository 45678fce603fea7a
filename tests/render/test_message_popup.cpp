// The popup: its buttons and the lock it puts on every other control until it closes however it
// closes, paying prices and giving rewards with their requests, the friend popup that carries an
// index instead of a price, and its drawing with the frame box.
#include <type_traits>
#include <vector>

#include "engine/Hooks.h"
#include "support/HookTestUtil.h"
#include "test_uictrl_util.h"

namespace {

using engine::DrawKind;
using engine::DrawRecord;
using uitest::Call;
using uitest::g_Messages;
using uitest::g_Missions;
using uitest::g_Packets;
using uitest::UITest;

// Stands in for the friend list or the arena code: one function of the popup's table.
template <typename Fn>
void SetUiHook(Fn UiHooks::*field, std::type_identity_t<Fn> fn) {
  UiHooks hooks = GetUiHooks();
  hooks.*field = fn;
  SetUiHooks(hooks);
}

constexpr int kShopPopup = 1015;
constexpr int kSceneButton = 5;

class PopupTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // The popup's button pictures: frames 40 and 41 of sheets 23 and 24, 100 by 40.
    std::vector<rendertest::AniFrame> frames(42, rendertest::AniFrame{0, 0, 100, 40, 0, 0});
    WriteSheet("popbtn", frames, 128, 64);
    ASSERT_EQ(g_Grp->LoadSprite(23, "popbtn"), 1);
    ASSERT_EQ(g_Grp->LoadSprite(24, "popbtn"), 1);
    g_Enc = new CEncryption();
    SetGold(0);
    SetJewel(0);
    g_Message = new CMessage();
    g_UICtrl = new CUICtrl();
    MakeButton(*g_UICtrl, kSceneButton, 250, 330);  // right under the confirm button
    testhooks::SetSaveHook(&SaveHooks::RegistPacket, uitest::CatchPacket);
    testhooks::SetSaveHook(&SaveHooks::CheckLobbyMission, uitest::CatchMission);
  }
  void TearDown() override {
    delete g_Enc;
    g_Enc = nullptr;
    g_GOLD = {};
    g_Jewel = {};
    UITest::TearDown();
  }
  static void SetGold(int v) { g_Enc->SetValue(&g_GOLD, v); }
  static void SetJewel(int v) { g_Enc->SetValue(&g_Jewel, v); }
  static int Gold() { return g_Enc->GetValue(&g_GOLD); }
  static int Jewel() { return g_Enc->GetValue(&g_Jewel); }
  CUICtrl& Buttons() { return g_Message->GetPopupCtrl(); }

  // Press and release at (x, y) on the popup and step it until its click is heard.
  void ClickPopup(int x, int y) {
    ASSERT_TRUE(g_Message->TouchIn(x, y));
    g_Message->TouchOut(x, y);
    for (int f = 0; f < 5; ++f) g_Message->UIProcess();
  }
};

TEST_F(PopupTest, CreatePopUpMakesItsButtonsAndReplacesTheOneBefore) {
  g_Message->CreatePopUp(kShopPopup, "t", "a", "b", kPopupTwoButtons, kPayGold, 10, -1, -1);
  EXPECT_EQ(g_Message->GetPopID(), kShopPopup);
  EXPECT_EQ(g_PopupCtrl, 1);
  EXPECT_EQ(Buttons().GetPos(kPopupConfirmId).x, 250.f);
  EXPECT_EQ(Buttons().GetPos(kPopupConfirmId).y, 330.f);
  EXPECT_EQ(Buttons().GetPos(kPopupCancelId).x, 440.f);
  int sheet = 0, second = 0;
  Buttons().GetImage(kPopupCancelId, &sheet, &second);
  EXPECT_EQ(sheet, 23);
  EXPECT_EQ(second, 41);

  g_Message->CreatePopUp(kPopupNotice, "t", "a", "", kPopupOneButton, -1, 0, -1, -1);
  EXPECT_EQ(g_Message->GetPopID(), kPopupNotice);
  EXPECT_EQ(Buttons().GetPos(kPopupConfirmId).x, 350.f);
  EXPECT_EQ(Buttons().GetSlotIndex(kPopupCancelId), -1);

  // A popup without buttons still holds the lock.
  g_Message->CreatePopUp(42, "t", "a", "", 0, -1, 0, -1, -1);
  EXPECT_EQ(Buttons().GetSlotIndex(kPopupConfirmId), -1);
  EXPECT_EQ(g_PopupCtrl, 1);
}

TEST_F(PopupTest, AnOpenPopupLocksTheSceneUntilItClosesInAnyWay) {
  struct Case {
    const char* what;
    void (*close)();
  };
  const Case cases[] = {
      {"InitPopUp", [] { g_Message->InitPopUp(); }},
      {"CheckPrice", [] { EXPECT_EQ(g_Message->CheckPrice(), 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_Messages.clear();
    g_Message->CreatePopUp(kPopupNotice, "t", "a", "", kPopupTwoButtons, -1, 0, -1, -1);
    EXPECT_FALSE(g_UICtrl->TouchIn(260, 340));
    ClickPopup(260, 340);
    ASSERT_EQ(g_Messages.size(), 1u);
    EXPECT_EQ(g_Messages[0], (Call{{0, kPopupConfirmId, kEventClick, 0}}));

    c.close();
    EXPECT_EQ(g_Message->GetPopID(), -1);
    EXPECT_EQ(g_PopupCtrl, 0);
    EXPECT_EQ(Buttons().GetSlotIndex(kPopupConfirmId), -1);
    EXPECT_EQ(Buttons().GetSlotIndex(kPopupCancelId), -1);
    // The popup takes no touches when closed; the scene's button works again.
    EXPECT_FALSE(g_Message->TouchIn(260, 340));
    EXPECT_TRUE(g_UICtrl->TouchIn(260, 340));
    g_UICtrl->SetState(kSceneButton, kButtonIdle);
  }
}

TEST_F(PopupTest, AScenePayingInsideTheClickFindsTheButtonsReplacedSafely) {
  // The scene answers the confirm click as the shop does: it pays at once, from inside the
  // popup's own frame step; a shortage opens the next popup over the same buttons.
  uitest::g_OnMessage = [](int, int id, int kind, int) {
    if (id == kPopupConfirmId && kind == kEventClick) g_Message->CheckPrice();
  };
  SetGold(499);
  g_Message->CreatePopUp(kShopPopup, "t", "a", "", kPopupTwoButtons, kPayGold, 500, -1, -1);
  ClickPopup(260, 340);
  EXPECT_EQ(g_Message->GetPopID(), kPopupNoGold);
  EXPECT_EQ(Gold(), 499);
  EXPECT_EQ(g_Message->GetBuyID(), -1);
  EXPECT_TRUE(g_Packets.empty());
  // The shortage popup's buttons are where the first popup's were.
  EXPECT_EQ(Buttons().GetPos(kPopupConfirmId).x, 250.f);
  EXPECT_EQ(Buttons().GetPos(kPopupCancelId).x, 440.f);
  EXPECT_EQ(Buttons().GetState(kPopupConfirmId), kButtonIdle);
  EXPECT_EQ(g_PopupCtrl, 1);
}

TEST_F(PopupTest, CheckPricePaysAndRewardsOrOpensTheShortagePopup) {
  struct Case {
    const char* what;
    int id, gold, jewel, priceKind, price, rewardKind, amount;
    int result, gold2, jewel2, openAfter;
    std::vector<Call> packets, missions;
  };
  constexpr int kCode = 10025;
  const Call save{{3017, -1, -1, -1}};
  const Call buy{{3037, kCode, -1, -1}};
  const Case cases[] = {
      {"gold short by one", kShopPopup, 499, 0, kPayGold, 500, -1, 0, 0, 499, 0, kPopupNoGold, {}, {}},
      {"gold paid", kShopPopup, 500, 0, kPayGold, 500, -1, 0, 1, 0, 0, -1, {save, buy}, {}},
      {"diamonds short", kShopPopup, 0, 9, kPayJewel, 10, -1, 0, 0, 0, 9, kPopupNoJewel, {}, {}},
      {"diamonds paid", kShopPopup, 0, 30, kPayJewel, 10, -1, 0, 1, 0, 20, -1, {save}, {}},
      {"gold reward",
       kPopupNotice,
       5,
       0,
       -1,
       0,
       kPayGold,
       1000,
       1,
       1005,
       0,
       -1,
       {save},
       {Call{{9, 1000, 0, 0}}}},
      {"diamond reward", kPopupNotice, 0, 1, -1, 0, kPayJewel, 5, 1, 0, 6, -1, {save}, {Call{{10, 5, 0, 0}}}},
      {"paid and rewarded",
       kShopPopup,
       0,
       10,
       kPayJewel,
       10,
       kPayGold,
       300,
       1,
       300,
       0,
       -1,
       {save, save},
       {Call{{9, 300, 0, 0}}}},
      // The friend popup's index is never a price, whatever it reads.
      {"friend popup", kPopupFriend, 0, 0, kPayGold, 500, -1, 0, 1, 0, 0, -1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_Packets.clear();
    g_Missions.clear();
    g_BuyItemCode = kCode;
    SetGold(c.gold);
    SetJewel(c.jewel);
    g_Message->CreatePopUp(c.id, "t", "a", "", kPopupTwoButtons, c.priceKind, c.price, c.rewardKind,
                           c.amount);
    EXPECT_EQ(g_Message->CheckPrice(), c.result);
    EXPECT_EQ(Gold(), c.gold2);
    EXPECT_EQ(Jewel(), c.jewel2);
    EXPECT_EQ(g_Message->GetPopID(), c.openAfter);
    EXPECT_EQ(g_Message->GetBuyID(), c.result == 1 ? c.id : -1);
    EXPECT_EQ(g_Packets, c.packets);
    EXPECT_EQ(g_Missions, c.missions);
    EXPECT_EQ(g_PopupCtrl, c.result == 1 ? 0 : 1);
    g_Message->InitPopUp();
    // Nothing is paid or given twice once the popup has closed.
    EXPECT_EQ(g_Message->CheckPrice(), 1);
    EXPECT_EQ(Gold(), c.gold2);
    EXPECT_EQ(Jewel(), c.jewel2);
    EXPECT_EQ(g_Packets, c.packets);
    delete g_Message;
    g_Message = new CMessage();
  }
}

TEST_F(PopupTest, WithoutTheNetworkAndMissionCodeTheRequestsAreSkippedAndLogged) {
  testhooks::SetSaveHook(&SaveHooks::RegistPacket, nullptr);
  testhooks::SetSaveHook(&SaveHooks::CheckLobbyMission, nullptr);
  engine::ResetMissingHooks();
  LogCapture log;
  SetGold(10);
  g_Message->CreatePopUp(kShopPopup, "t", "a", "", kPopupTwoButtons, kPayGold, 10, kPayJewel, 1);
  EXPECT_EQ(g_Message->CheckPrice(), 1);
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(Jewel(), 1);
  // Each missing hook is named once, however often it is called.
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "hook SaveHooks.RegistPacket is not installed: the call is skipped",
                           "hook SaveHooks.CheckLobbyMission is not installed: the call is skipped"}));
  EXPECT_EQ(engine::GetMissingHookCalls("SaveHooks.RegistPacket"), 3);
  EXPECT_EQ(engine::GetMissingHookCalls("SaveHooks.CheckLobbyMission"), 1);
}

class PopupDrawTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    renderer.BeginFrame();
  }
  // Quads drawn from the sheet in `slot`, told apart by their texture.
  std::vector<DrawRecord> QuadsOf(int slot) const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : Quads())
      if (r.quad.texture == g_Grp->GetSheet(slot)->texture) out.push_back(r);
    return out;
  }
  static inline std::vector<int> s_Asked;
};

TEST_F(PopupDrawTest, ThePopupDrawsItsVeilDividerAndButtonsAndNothingWhenClosed) {
  g_Message->DrawPopup();
  EXPECT_TRUE(renderer.GetLog().empty());

  g_Message->CreatePopUp(kShopPopup, "title", "text", "more", kPopupTwoButtons, -1, 0, -1, -1);
  g_Message->DrawPopup();
  std::vector<DrawRecord> rects;
  for (const DrawRecord& r : renderer.GetLog())
    if (r.kind == DrawKind::kFillRect) rects.push_back(r);
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[0].width, 800.f);
  EXPECT_EQ(rects[0].height, 480.f);
  EXPECT_NEAR(rects[0].color.a, 176 / 255.f, 1e-4);
  EXPECT_EQ(renderer.GetLog().front().kind, DrawKind::kFillRect);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(rects[i].x, 180.f);
    EXPECT_EQ(rects[i].y, 319.f + i);
    EXPECT_EQ(rects[i].width, 440.f);
  }
  // Both buttons: main and second picture each, over everything else.
  const std::vector<DrawRecord> buttons = QuadsOf(23);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].quad.corner[0].x, 250.f);
  EXPECT_EQ(buttons[1].quad.corner[0].x, 440.f);
  EXPECT_EQ(QuadsOf(24).size(), 2u);
  EXPECT_EQ(g_Font->GetSize(), 16);
}

TEST_F(PopupDrawTest, TheFriendPopupAsksForThePortraitOfItsIndexOnly) {
  WriteSheet("friends", {{0, 0, 32, 32, 0, 0}, {32, 0, 32, 32, 0, 0}, {64, 0, 32, 32, 0, 0}});
  ASSERT_EQ(g_Grp->LoadSprite(853, "friends"), 1);
  // The friend list holds two friends with portraits 2 and 1.
  SetUiHook(&UiHooks::FriendPortrait, [](int index) {
    s_Asked.push_back(index);
    return index == 0 ? 2 : index == 1 ? 1 : -1;
  });
  struct Case {
    int index;
    bool portrait;
  };
  for (const Case& c : {Case{1, true}, Case{5, false}, Case{-3, false}}) {
    SCOPED_TRACE(c.index);
    s_Asked.clear();
    renderer.BeginFrame();
    g_Message->CreatePopUp(kPopupFriend, "t", "a", "", kPopupTwoButtons, c.index, 0, -1, -1);
    g_Message->DrawPopup();
    const std::vector<DrawRecord> portraits = QuadsOf(853);
    ASSERT_EQ(portraits.size(), c.portrait ? 1u : 0u);
    if (c.portrait) {
      EXPECT_EQ(portraits[0].quad.corner[0].x, 372.f);
      EXPECT_EQ(portraits[0].quad.corner[0].y, 160.f);
      EXPECT_EQ(portraits[0].quad.corner[0].u, 32.f);
    }
    EXPECT_EQ(s_Asked, c.index >= 0 ? std::vector<int>{c.index} : std::vector<int>{});
  }

  // The opponent popup shows the opponent's portrait the same way.
  SetUiHook(&UiHooks::OpponentPortrait, [] { return 0; });
  renderer.BeginFrame();
  g_Message->CreatePopUp(kPopupOpponent, "t", "a", "", kPopupTwoButtons, -1, 0, -1, -1);
  g_Message->DrawPopup();
  ASSERT_EQ(QuadsOf(853).size(), 1u);
  EXPECT_EQ(QuadsOf(853)[0].quad.corner[0].u, 0.f);
}

TEST_F(PopupDrawTest, TheFrameBoxStepsItsMiddleRowsAndEndsWithoutItsSheet) {
  // Sheet 25 missing: nothing to draw, and the drawing ends.
  g_Message->DrawBox(19, 220, 90, 360, 300);
  EXPECT_TRUE(Quads().empty());

  // Frames 19 to 27: top row pieces 20 high, middle pieces 31 high (rows every 30 pixels).
  std::vector<rendertest::AniFrame> frames(28, rendertest::AniFrame{0, 0, 40, 20, 0, 0});
  for (int f = 22; f <= 24; ++f) frames[f] = {0, 20, 40, 31, 0, 0};
  WriteSheet("popframe", frames, 64, 64);
  ASSERT_EQ(g_Grp->LoadSprite(25, "popframe"), 1);
  g_Message->DrawBox(19, 220, 90, 360, 300);
  std::vector<float> middleRows;
  float stretchedWidth = 0;
  for (const DrawRecord& r : Quads()) {
    if (r.quad.corner[0].v != 20.f) continue;
    const float w = r.quad.corner[1].x - r.quad.corner[0].x;
    if (w > 40.f) {
      middleRows.push_back(r.quad.corner[0].y);
      stretchedWidth = w;
    }
  }
  // From 90 + 20 - 1 = 109 every 30 pixels while a row still fits above 390.
  EXPECT_EQ(middleRows, (std::vector<float>{109, 139, 169, 199, 229, 259, 289, 319, 349}));
  EXPECT_NEAR(stretchedWidth, 360.f, 1e-3);
  // Three pieces per row: the top row, nine middle rows and the bottom row.
  EXPECT_EQ(Quads().size(), 33u);
}

}  // namespace
