// The lobby's pictures in the pack: every frame the lobby draws exists in both languages where the
// lobby draws it, the buttons of the resting lobby neither leave the screen nor cover each other,
// and the game menu's buttons lie on their panels.
#include <string>
#include <vector>

#include "content/ContentTestUtil.h"
#include "lobby/LobbySheets.h"

namespace {

using contenttest::Box;
using contenttest::ContentTest;
using contenttest::FrameBox;

// Lists where the resting lobby draws its frames and measures the loaded pictures against that
// table. One test walks the table once per language: it loads the entry's sheet, turns frame and
// draw position into a box, holds the box against the screen, and gathers the touchable ones to
// compare them pair by pair. The other test measures the menu buttons against the two pictures
// behind them. Both set g_Korean before they load a sheet, because the language has to be chosen
// by then.
struct Drawn {
  int slot;
  const char* sheet;
  int frame;
  // The draw position handed to FrameBox, not in general a top-left corner: the background has
  // 400, 240, the middle of the 800 x 480 screen.
  int x, y;
  bool button;  // a touchable control of the resting lobby
};

// Where the resting lobby (menu slid in, no sub-screen open) draws each frame.
const Drawn kDrawn[] = {
    {kSheetMainBack, "lobby/ui_main_back", kFrameBackground, 400, 240, false},
    {kSheetCommon, "lobby/ui_common", kFrameSPBar, kMainSPX, kBarRowY, true},
    {kSheetCommon, "lobby/ui_common", kFrameGoldBar, kMainGoldX, kBarRowY, true},
    {kSheetCommon, "lobby/ui_common", kFrameJewelBar, kMainJewelX, kBarRowY, true},
    {kSheetCommon, "lobby/ui_common", kFrameIconSP, kMainSPX - kSPBarHalf + 17, kBarRowY, false},
    {kSheetCommon, "lobby/ui_common", kFrameIconGold, kMainGoldX - kBarHalf + 17, kBarRowY, false},
    {kSheetCommon, "lobby/ui_common", kFrameIconJewel, kMainJewelX - kBarHalf + 17, kBarRowY, false},
    {kSheetCommon, "lobby/ui_common", kFrameSPBar, kSubSPX, kBarRowY, false},
    {kSheetCommon, "lobby/ui_common", kFrameGoldBar, kSubGoldX, kBarRowY, false},
    {kSheetCommon, "lobby/ui_common", kFrameJewelBar, kSubJewelX, kBarRowY, false},
    {kSheetCommon, "lobby/ui_common", kFrameBottomBar, 200, 448, false},
    {kSheetCommon, "lobby/ui_common", kFrameLevelBadge, 30, 448, false},
    {kSheetCommon, "lobby/ui_common", kFrameExpBack, 62, 452, false},
    {kSheetCommon, "lobby/ui_common", kFrameExpFill, 62, 452, false},
    {kSheetCommon, "lobby/ui_common", kFrameNewMark, 670, 406, false},
    {kSheetCommon, "lobby/ui_common", kFrameBack, 30, kBarRowY, false},
    {kSheetCommon, "lobby/ui_common", kFrameClose, 770, 130, false},
    {kSheetCommon, "lobby/ui_common", kFrameSelectSlot, 280, 200, false},
    {kSheetCommon, "lobby/ui_common", kFrameSelectMark, 280, 200, false},
    {kSheetCommon, "lobby/ui_common", kFrameNickPlate, 400, 240, false},
    {kSheetCommon, "lobby/ui_common", kFramePopupIcon, 252, 122, false},
    {kSheetSide, "lobby/addui", 0, 676, 94, true},
    {kSheetSide, "lobby/addui", 1, 598, 94, true},
    {kSheetSide, "lobby/addui", 3, 754, 94, true},
    {kSheetMain, "lobby/ui_main", kFrameOption, 443, 240, true},
    {kSheetMain, "lobby/ui_main", kFramePrologue, 360, 185, true},
    {kSheetMain, "lobby/ui_main", kFrameHero, 560, 432, true},
    {kSheetMain, "lobby/ui_main", kFrameMissions, 645, 432, true},
    {kSheetMain, "lobby/ui_main", kFrameShop, 730, 432, true},
    {kSheetMain, "lobby/ui_main", kFrameMenuStory, kMenuX, kMenuButtonDy, true},
    {kSheetMain, "lobby/ui_main", kFrameMenuStory + 1, kMenuX, kMenuButtonDy, true},
    {kSheetMain, "lobby/ui_main", kFrameMenuStory + 2, kMenuX, kMenuButtonDy, true},
    {kSheetMain, "lobby/ui_main", kFrameMenuStory + 3, kMenuX, kMenuButtonDy, true},
    {kSheetMain, "lobby/ui_main", kFrameMenuArena, kMenuX, kMenuButtonDy, true},
    {kSheetMain, "lobby/ui_main", kFrameMenuPanel, kMenuX, kMenuPanelDy, false},
    {kSheetMain, "lobby/ui_main", kFrameMenuTitle, kMenuX, kMenuPanelDy, false},
    {kSheetButton, "lobby/ui_button", kFrameButtonGreen, 260, 386, false},
    {kSheetButton, "lobby/ui_button", kFrameButtonBlue, 592, 44, false},
    {kSheetButtonFont, "lobby/ui_button_font", kFrameLabelExchange, 260, 386, false},
    {kSheetButtonFont, "lobby/ui_button_font", kFrameLabelAccept, 592, 44, false},
    {kSheetHeroGet, "gethero/heroget", 0, 400, 240, false},
    {kSheetLevelUp, "lobby/ui_popup_lvup", 0, 400, 200, false},
};

bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Describe(const Drawn& d) {
  return std::string(d.sheet) + " frame " + std::to_string(d.frame);
}

TEST_F(ContentTest, TheLobbyDrawsOnlyFramesThatLieOnTheScreen) {
  for (unsigned char korean : {1, 0}) {
    g_Korean = korean;
    // Declared inside the language loop so that Korean boxes are compared only with Korean ones,
    // and English with English.
    std::vector<std::pair<const Drawn*, Box>> buttons;
    for (const Drawn& d : kDrawn) {
      SCOPED_TRACE(Describe(d) + (korean ? " (Korean)" : " (English)"));
      // Each entry loads its own sheet, even when the entry before used the same one, so the table
      // can be reordered freely. A failed ASSERT ends the whole test, as no frame can be measured
      // without its sheet.
      ASSERT_EQ(m_graphics.LoadSprite(d.slot, d.sheet), 1);
      const SpriteFrame* f = m_graphics.GetFrame(d.slot, d.frame);
      ASSERT_NE(f, nullptr);
      // A real picture, not the tiny reserved frame.
      EXPECT_GT(f->width * f->height, 16);
      const Box b = FrameBox(*f, d.x, d.y);
      EXPECT_TRUE(contenttest::Contains({0, 0, 800, 480}, b))
          << "drawn at " << b.left << "," << b.top << " .. " << b.right << "," << b.bottom;
      // The box is kept by value, the entry as a pointer into kDrawn, which has static storage and
      // so outlives the list.
      if (d.button) buttons.emplace_back(&d, b);
    }
    // Starting j past i takes each pair once and never a button with itself: the 16 entries marked
    // as buttons give 16 * 15 / 2 = 120 pairs. The five menu buttons share one draw position, so
    // it is the placement carried by their frames that has to keep them apart.
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_FALSE(Overlap(buttons[i].second, buttons[j].second))
            << Describe(*buttons[i].first) << " covers " << Describe(*buttons[j].first);
  }
}

TEST_F(ContentTest, TheGameMenuButtonsLieOnTheirPanels) {
  for (unsigned char korean : {1, 0}) {
    g_Korean = korean;
    ASSERT_EQ(m_graphics.LoadSprite(kSheetMain, "lobby/ui_main"), 1);
    // Only the frame and y vary, as the whole menu is drawn at kMenuX. A missing frame becomes an
    // empty box at the origin instead of a null dereference.
    auto box = [&](int frame, int y) {
      const SpriteFrame* f = m_graphics.GetFrame(kSheetMain, frame);
      return f != nullptr ? FrameBox(*f, kMenuX, y) : Box{0, 0, 0, 0};
    };
    // Both backing pictures are drawn at the same position; their frames place one above for the
    // story buttons and one below for the arena button.
    const Box upper = box(kFrameMenuPanel, kMenuPanelDy);
    const Box lower = box(kFrameMenuTitle, kMenuPanelDy);
    // Counts on the four story frames being numbered in a row from kFrameMenuStory; a frame
    // inserted among them would be measured in place of the last one.
    for (int frame = kFrameMenuStory; frame < kFrameMenuStory + 4; ++frame)
      EXPECT_TRUE(contenttest::Contains(upper, box(frame, kMenuButtonDy))) << "frame " << frame;
    EXPECT_TRUE(contenttest::Contains(lower, box(kFrameMenuArena, kMenuButtonDy)));
  }
}

}  // namespace
