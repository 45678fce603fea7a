// The hero screen through the real lobby, touched as a player would: open it, equip a weapon,
// enforce an armour with two helms, change an option, set a jewel, sell, close; the changes are
// saved and come back after a restart with the same save folder. Drawn through GLES2 in both
// languages; with EV_SCREENSHOT_DIR set the hero and enforcement screens are written there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/CInventory.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"
#include "field/CGameFieldMode.h"
#include "field/FieldScreens.h"
#include "frame/CGameManager.h"
#include "frame/HeroScreens.h"
#include "hero/CHeroState.h"
#include "hero/HeroSheets.h"
#include "lobby/LobbyTestUtil.h"
#include "render/CMessage.h"
#include "render/Sound.h"
#include "save/CFileManager.h"
#include "support/CountingAllocator.h"

namespace lobbytest {
namespace {

constexpr int kBackX = 30, kBackY = 26;
// Grid cells by list entry, and the picked item window's buttons.
constexpr int kCellX[4] = {487, 557, 627, 697}, kCellY = 157;
constexpr int kEquipX = 520, kEnforceX = 618, kOptionX = 716, kEquipRowY = 374;
constexpr int kJewelX = 569, kSellX = 667, kRow2Y = 416;

class HeroScreen : public LobbyTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void TearDown() override {
    std::error_code ignored;
    if (!m_Dir.empty()) std::filesystem::remove_all(m_Dir, ignored);
  }

  std::string MakeDir() {
    char tmpl[] = "/tmp/ev-hero-XXXXXX";
    const char* made = mkdtemp(tmpl);
    m_Dir = made != nullptr ? made : "";
    return m_Dir;
  }

  void Shot(const char* name) {
    if (app->GlesUnavailable()) return;
    const char* dir = std::getenv("EV_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == 0) return;
    const std::string path = std::string(dir) + "/" + name + "-" + GetParam() + ".png";
    EXPECT_TRUE(app->SaveScreenshot(path)) << path;
  }

  // An item with its grade, put in the order the newest-first list shows it.
  static int Give(int code, int grade, uint32_t time, int count = 1) {
    const int slot = g_Invetory->InsertItem(code, count, grade);
    const int at = slot > 0 ? slot : g_Invetory->GetItemSlot(code);
    g_Invetory->GetSlot(at)->insertTime = time;
    return at;
  }

  static int Code(int slot) {
    const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(slot);
    return item != nullptr ? item->code : -1;
  }

  std::string m_Dir;
};

TEST_P(HeroScreen, EquipEnforceOptionJewelSellAndCloseSurviveARestart) {
  testsupport::HeadlessApp::Settings settings;
  settings.gles = true;
  settings.saveDir = MakeDir();
  ASSERT_FALSE(settings.saveDir.empty());
  EnterLobby(false, &settings, GetParam());
  const int kind = g_UnitSlot->slot[0].weaponKind;
  int weaponCode = kind == -1 ? 1 : -1;  // a hero without a weapon kind takes any weapon
  for (int code : {1, 3, 4, 5})
    if (g_Invetory->GetItemData(code) != nullptr && g_Invetory->GetItemData(code)->weaponKind == kind)
      weaponCode = code;
  ASSERT_GE(weaponCode, 0) << "a trainee weapon fits the first hero";
  for (_UNITSLOT& hero : g_UnitSlot->slot)
    for (int32_t& e : hero.equip) e = -1;
  g_Invetory->ClearAllSlots();
  Give(weaponCode, 1, 60);
  Give(110, 0, 50);  // leather armour: enforced
  Give(111, 4, 40);  // two helms of grade 4 feed it
  Give(111, 4, 30);
  Give(510, 2, 20);  // plate armour of grade 2: a new option and a jewel
  Give(901, 0, 10);  // a ruby
  SetGold(10000);
  SetJewel(50);

  Tap(kHeroButtonX, kHeroButtonY);
  ASSERT_EQ(lobby->m_Tab, kTabHero);
  app->Step(2);
  Shot("hero");

  // The fitting weapon is listed first: its window, then equip.
  Tap(kCellX[0], kCellY);
  Tap(kEquipX, kEquipRowY);
  const int weapon = g_UnitSlot->slot[0].equip[kEquipWeapon];
  ASSERT_GE(weapon, 0) << "the weapon is worn";
  EXPECT_EQ(Code(weapon), weaponCode);

  // The armour is now first: enforce it with the two helms.
  Tap(kCellX[0], kCellY);
  Tap(kEnforceX, kEquipRowY);
  Tap(kCellX[1], kCellY);
  Tap(kCellX[2], kCellY);
  app->Step(2);
  Shot("hero-enforce");
  Tap(80, 420);
  EXPECT_EQ(Gold(), 10000 - 200);
  app->Step(120);  // the veil, the circling materials, the result
  const int armour = g_Invetory->GetItemSlot(110);
  ASSERT_GE(armour, 0);
  EXPECT_EQ(g_Invetory->GetSlot(armour)->enforceExp, 940);
  EXPECT_EQ(g_Invetory->GetSlot(armour)->upgrade, 4);
  EXPECT_EQ(g_Invetory->CheckItem(111), 0) << "the helms were eaten";
  Tap(386, 68);

  // The plate armour (second in the list): a new option for 10 diamonds.
  Tap(kCellX[1], kCellY);
  Tap(kOptionX, kEquipRowY);
  Tap(250, 390);
  EXPECT_EQ(Jewel(), 40);
  app->Step(150);
  Tap(685, 68);

  // Its jewel screen, then the ruby from the grid, then set.
  Tap(kCellX[1], kCellY);
  Tap(kJewelX, kRow2Y);
  Tap(kCellX[2], kCellY);
  Tap(360, 340);
  const int plate = g_Invetory->GetItemSlot(510);
  ASSERT_GE(plate, 0);
  EXPECT_EQ(g_Invetory->GetSlot(plate)->jewel[0], 901);
  EXPECT_EQ(g_Invetory->CheckItem(901), 0);
  Tap(386, 68);

  // Sell the enforced armour for its grade's 100 gold.
  Tap(kCellX[0], kCellY);
  Tap(kSellX, kRow2Y);
  Tap(440, 355);
  EXPECT_EQ(Gold(), 10000 - 200 + 100);
  EXPECT_EQ(g_Invetory->GetItemSlot(110), -1);
  EXPECT_EQ(g_UnitSlot->slot[0].equip[kEquipWeapon], weapon) << "selling kept the weapon on the hero";

  Tap(kBackX, kBackY);
  EXPECT_EQ(lobby->m_Tab, kTabNone);
  app->Step(2);
  ASSERT_NE(g_FileManager, nullptr);
  g_FileManager->Flush();  // every save is on disk

  // A restart over the same folder finds everything as it was left.
  const std::string dir = settings.saveDir;
  ResetGame();
  app.reset();
  lobby = nullptr;
  settings.saveDir = dir;
  EnterLobby(false, &settings, GetParam());
  EXPECT_EQ(Gold(), 9900);
  EXPECT_EQ(Jewel(), 40);
  const int worn = g_UnitSlot->slot[0].equip[kEquipWeapon];
  EXPECT_EQ(Code(worn), weaponCode);
  const int plateAfter = g_Invetory->GetItemSlot(510);
  ASSERT_GE(plateAfter, 0);
  EXPECT_EQ(g_Invetory->GetSlot(plateAfter)->jewel[0], 901);
  EXPECT_EQ(g_Invetory->GetItemSlot(110), -1);
  EXPECT_EQ(g_Invetory->CheckItem(111), 0);
}

// Each view and popup of the screen opens from its button and closes again; every one is drawn.
TEST_P(HeroScreen, EveryViewOpensFromItsButtonAndCloses) {
  testsupport::HeadlessApp::Settings settings;
  settings.gles = true;
  EnterLobby(false, &settings, GetParam());
  for (_UNITSLOT& hero : g_UnitSlot->slot)
    for (int32_t& e : hero.equip) e = -1;
  g_Invetory->ClearAllSlots();
  Give(2200, 0, 90, 12);  // crystals first in the list
  Give(513, 3, 80);       // boots of grade 3 at their top level
  g_Invetory->GetSlot(g_Invetory->GetItemSlot(513))->upgrade = 7;
  Give(1, 0, 70);
  SetJewel(100);
  SetGold(5000);
  Tap(kHeroButtonX, kHeroButtonY);
  CHeroState* hero = GetLobbyHeroState(lobby->m_pScreen.get());
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->m_ItemCount, 3);
  const int boots = hero->m_ItemList[1];
  ASSERT_EQ(Code(boots), 513);

  struct View {
    const char* shot;
    int openX, openY;  // the touch that opens it
    HeroPopup popup;
    int closeX, closeY;
  };
  const View views[] = {
      {"hero-info", 500, 78, HeroPopup::kInfo, 598, 112},
      {"hero-sort", 600, 78, HeroPopup::kSort, 340, 326},
      {"hero-sellall", 700, 78, HeroPopup::kSellAll, 260, 355},
      {"hero-expand", 700, 448, HeroPopup::kExpand, 598, 128},
      {"hero-combine", kCellX[0], kCellY, HeroPopup::kCombine, 580, 98},
  };
  for (const View& v : views) {
    Tap(v.openX, v.openY);
    EXPECT_EQ(hero->m_Popup, v.popup) << v.shot;
    app->Step(2);
    Shot(v.shot);
    Tap(v.closeX, v.closeY);
    EXPECT_EQ(hero->m_Popup, HeroPopup::kNone) << v.shot << " closes";
  }

  // The sort popup orders by attack once confirmed: the sword before the boots and crystals.
  Tap(600, 78);
  Tap(206 + 96, 170);
  Tap(340, 326);
  EXPECT_EQ(hero->m_SortOrder, 1);
  EXPECT_EQ(Code(hero->m_ItemList[0]), 1);
  Tap(600, 78);
  Tap(206, 170);
  Tap(340, 326);
  ASSERT_EQ(hero->m_SortOrder, 0);

  // Four more bag places for 5 diamonds.
  const int places = g_UnitSlot->invenSlots;
  Tap(700, 448);
  Tap(400, 310);
  EXPECT_EQ(g_UnitSlot->invenSlots, places + 4);
  EXPECT_EQ(Jewel(), 95);
  SetJewel(100);

  // The boots' window, then the grade upgrade offered at their top level, paid in diamonds.
  Tap(kCellX[1], kCellY);
  EXPECT_EQ(hero->m_RightSlot, boots);
  app->Step(2);
  Shot("hero-item");
  Tap(kEnforceX, kEquipRowY);
  ASSERT_EQ(hero->m_Popup, HeroPopup::kEnforce);
  Tap(80, 420);
  ASSERT_EQ(hero->m_Popup, HeroPopup::kUpgrade);
  Tap(270, 390);
  EXPECT_EQ(Jewel(), 50);
  app->Step(110);
  Shot("hero-upgrade");
  EXPECT_EQ(g_Invetory->GetSlot(boots)->grade, 4);
  EXPECT_EQ(g_Invetory->GetSlot(boots)->upgrade, 0);
  Tap(350, 390);  // OK: back to the enforcement
  EXPECT_EQ(hero->m_Popup, HeroPopup::kEnforce);
  Tap(386, 68);

  // Sell all with only grade 0 on: the sword goes, the boots (now grade 4) and crystals stay.
  Tap(700, 78);
  Tap(545, 199);  // "all" off: every switch off
  Tap(245, 199);  // grade 0 on
  EXPECT_TRUE(hero->m_SellGrade[0]);
  EXPECT_FALSE(hero->m_SellGrade[4]);
  Tap(440, 355);
  EXPECT_EQ(Gold(), 5000 + 100);
  EXPECT_EQ(g_Invetory->GetItemSlot(1), -1);
  EXPECT_GE(g_Invetory->GetItemSlot(513), 0);
  EXPECT_EQ(g_Invetory->CheckItem(2200), 12);

  // The party tab: the first two positions change heroes.
  const int front = g_UnitSlot->party[0], left = g_UnitSlot->party[1];
  Tap(67, 440);
  ASSERT_EQ(hero->GetState(), kHeroTabArrange);
  Tap(kPositionX[0], kPositionY[0]);
  Tap(kPositionX[1], kPositionY[1]);
  EXPECT_EQ(g_UnitSlot->party[0], left);
  EXPECT_EQ(g_UnitSlot->party[1], front);
  app->Step(2);
  Shot("hero-party");
  Tap(kBackX, kBackY);
  EXPECT_EQ(lobby->m_Tab, kTabNone);
}

// The field's hero button opens the same screen over the field, with the party alone in the
// roster; equipping there holds, and its own close button gives the field back.
TEST_P(HeroScreen, TheFieldOpensTheSameScreenAndItsCloseButtonLeaves) {
  testsupport::HeadlessApp::Settings settings;
  settings.gles = true;
  app = std::make_unique<testsupport::HeadlessApp>(settings);
  app->ScriptHostMethod("PhoneInfo", "()[B", {engine::HostValue::Bytes(GetParam())});
  app->ScriptHostMethod("ReadyGoogle", "()I", {engine::HostValue::Int(1)});
  SetDeveloperStory(0);
  app->Launch(CreateApplication());
  CGameFieldMode* field = nullptr;
  for (int n = 0; n < 600 && field == nullptr; ++n) {
    app->Step();
    if (auto* game = dynamic_cast<CGameManager*>(g_Proc))
      field = dynamic_cast<CGameFieldMode*>(game->GetSubScene());
  }
  ASSERT_NE(field, nullptr) << "the field never came up";
  for (_UNITSLOT& hero : g_UnitSlot->slot)
    for (int32_t& e : hero.equip) e = -1;
  g_Invetory->ClearAllSlots();
  Give(210, 1, 50);  // a ring
  Give(2200, 0, 40, 12);
  // The field's position buff button raises the front position by the lobby's own rule.
  const int buff = g_UnitSlot->GetPositionBuff(0), cost = g_UnitSlot->GetPositionUpgradCost(0);
  SetGold(cost);
  field->SendMess(0, 1117, 2, 0);
  EXPECT_EQ(g_UnitSlot->GetPositionBuff(0), buff + 1);
  EXPECT_EQ(Gold(), 0);
  field->SendMess(0, 1117, 2, 0);
  EXPECT_EQ(g_UnitSlot->GetPositionBuff(0), buff + 1) << "no gold left";
  EXPECT_EQ(g_Message->GetPopID(), kPopupNoGold);
  EXPECT_TRUE(FieldScreenOpen()) << "the field shows its shortage popup over itself";
  app->Step(12);  // the popup's buttons grow in
  Tap(300, 350);  // its OK (the first of its two buttons)
  EXPECT_EQ(g_Message->GetPopID(), -1) << "and its button closes it";
  EXPECT_FALSE(FieldScreenOpen());
  EXPECT_EQ(g_PopupCtrl, 0);

  field->SendMess(0, 1400, 2, 0);
  ASSERT_TRUE(FieldScreenOpen());
  app->Step(2);
  Shot("field-hero");
  Tap(kCellX[0], kCellY);
  Tap(kEquipX, kEquipRowY);
  EXPECT_EQ(Code(g_UnitSlot->slot[0].equip[6]), 210) << "the ring is worn";
  // Outside the lobby the combination is not offered.
  Tap(kCellX[0], kCellY);
  EXPECT_EQ(g_Invetory->CheckItem(2200), 12);
  Tap(580, 98);
  // Without diamonds the bag's expansion shows the shortage over the screen; its OK closes it.
  SetJewel(0);
  Tap(700, 448);
  Tap(400, 310);
  ASSERT_EQ(g_Message->GetPopID(), kPopupNoJewel);
  app->Step(12);
  Tap(400, 350);
  EXPECT_EQ(g_Message->GetPopID(), -1);
  Tap(768, 18);
  app->Step(2);
  EXPECT_FALSE(FieldScreenOpen()) << "closed by its own button";
  ResetGame();
  app.reset();
}

// The open hero screen allocates nothing per frame: a hero is picked, an item window opens and
// closes, a filter is chosen, while every operator new of the program is counted.
TEST_F(LobbyTest, TheHeroScreenAllocatesNothingPerFrame) {
  EnterLobby();
  g_Invetory->ClearAllSlots();
  for (_UNITSLOT& hero : g_UnitSlot->slot)
    for (int32_t& e : hero.equip) e = -1;
  for (int code : {110, 111, 210, 901}) g_Invetory->InsertItem(code, 1, 2);
  Tap(kHeroButtonX, kHeroButtonY);
  ASSERT_EQ(lobby->m_Tab, kTabHero);
  auto script = [&](int i) {
    const int t = i % 120;
    if (t == 10) app->TouchDown(0, 60, 135);  // the second hero's row
    if (t == 14) app->TouchUp(0, 60, 135);
    if (t == 30) app->TouchDown(0, kCellX[1], kCellY);  // an item: its window
    if (t == 34) app->TouchUp(0, kCellX[1], kCellY);
    if (t == 60) app->TouchDown(0, 618 + 132, 128);  // the window's close
    if (t == 64) app->TouchUp(0, 618 + 132, 128);
    if (t == 80) app->TouchDown(0, 760, 260);  // the equipment filter
    if (t == 84) app->TouchUp(0, 760, 260);
    if (t == 100) app->TouchDown(0, 760, 165);  // all items again
    if (t == 104) app->TouchUp(0, 760, 165);
    app->Step();
  };
  for (int i = 0; i < 240; ++i) script(i);  // every view once before counting
  for (size_t i = 0; i < engine::HostBridge::kCallLogCapacity; ++i)
    app->Host().Call("warm", "(I)V", {engine::HostValue::Int(0)});
  g_GameOption[kOptionEffects] = 0;
  engine::LogSink previous = engine::SetLogSink([](std::string_view) {});
  CHeroState* hero = GetLobbyHeroState(lobby->m_pScreen.get());
  ASSERT_NE(hero, nullptr);
  bool windowOpened = false;
  testsupport::StartCountingAllocations();
  for (int i = 0; i < 360; ++i) {
    script(i);
    windowOpened = windowOpened || hero->m_RightSlot >= 0;
  }
  const long allocations = testsupport::StopCountingAllocations();
  engine::SetLogSink(std::move(previous));
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(windowOpened);
  EXPECT_EQ(hero->GetSelectUnitIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, HeroScreen, ::testing::Values("ko", "en"));

}  // namespace
}  // namespace lobbytest
