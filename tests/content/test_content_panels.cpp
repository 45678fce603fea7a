// The pictures of the mission, attendance and options screens and of the reward popup, drawn where
// those screens draw them: each lies over the place that answers its touches, inside the panel
// or cell it belongs to, in both languages.
#include <string>

#include "content/ContentTestUtil.h"
#include "lobby/COptionScreen.h"
#include "lobby/LobbySheets.h"
#include "lobby/PanelSheets.h"

namespace {

using contenttest::Box;
using contenttest::Contains;
using contenttest::ContentTest;
using contenttest::FrameBox;

// Measures the pictures of several lobby screens against the areas that answer touches and the
// panels that hold them. A test first calls Load, which picks the language and fills the sheet
// slots, then asks At for the box a frame covers at a given draw position, and compares such boxes
// with each other or with boxes built from the layout constants. Boxes are half-open, right and
// bottom being one past the last pixel, so boxes that share an edge do not overlap.
bool Overlaps(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Show(const Box& b) {
  return std::to_string(b.left) + "," + std::to_string(b.top) + " .. " + std::to_string(b.right) + "," +
         std::to_string(b.bottom);
}

class PanelContentTest : public ContentTest {
 protected:
  // Loads the sheets in the language of `korean`.
  void Load(unsigned char korean) {
    // Has to come before the loads, which bring the sheets in for the language set here.
    g_Korean = korean;
    // The first entry spells out std::pair so that the list's element type can be deduced; the
    // bare braces after it convert to that type. The deduced pair holds the name as a const char*,
    // so names of different lengths fit. A sheet used by a new test has to be added here before At
    // can find its frames.
    for (auto [slot, name] : {std::pair{kSheetOption, "option/ui_option"},
                              {kSheetOptionFont, "option/ui_option_font"},
                              {kSheetMission, "mission/ui_misson"},
                              {kSheetMissionFont, "mission/ui_misson_font"},
                              {kSheetAttend, "attend/ui_attend"},
                              {kSheetCommon, "lobby/ui_common"},
                              {kSheetButton, "lobby/ui_button"},
                              {kSheetRewardPopup, "uipop/ui_popup_reward"}})
      ASSERT_EQ(m_graphics.LoadSprite(slot, name), 1) << name;
  }
  // Reports a missing or tiny frame itself, so callers can use the box directly.
  Box At(int slot, int frame, int x, int y) {
    const SpriteFrame* f = m_graphics.GetFrame(slot, frame);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns a Box. The explicit return below does that job and keeps the null
    // frame from being read.
    EXPECT_NE(f, nullptr) << "sheet " << slot << " frame " << frame;
    if (f == nullptr) return {0, 0, 0, 0};
    EXPECT_GT(f->width * f->height, 16) << "sheet " << slot << " frame " << frame << " is a real picture";
    return FrameBox(*f, x, y);
  }
};

TEST_F(PanelContentTest, EachOptionSwitchLiesOverTheBandsThatTurnItOnAndOff) {
  for (unsigned char korean : {1, 0}) {
    Load(korean);
    for (int i = 0; i < kOptionSwitches; ++i) {
      SCOPED_TRACE("row " + std::to_string(i) + (korean ? " (Korean)" : " (English)"));
      const int y = kOptionDrawY + kOptionDy * i;
      // The band begins one pixel past kOptionTop, as it does past the left constants below, and
      // its size is counted from there.
      const int top = kOptionTop + kOptionDy * i + 1, bottom = top + kOptionRowH;
      const Box onBand{kOptionOnLeft + 1, top, kOptionOnLeft + 1 + kOptionSideW, bottom};
      const Box offBand{kOptionOffLeft + 1, top, kOptionOffLeft + 1 + kOptionSideW, bottom};
      const Box row = At(kSheetOption, kFrameOptionRow, kOptionRowX, y);
      const Box onSide = At(kSheetOption, kFrameOptionOnSide, kOptionSwitchX, y);
      const Box offSide = At(kSheetOption, kFrameOptionOffSide, kOptionSwitchX, y);
      // The picture has to cover the band, not the reverse, so a touch that switches the option
      // lands on the side it belongs to.
      EXPECT_TRUE(Contains(onSide, onBand)) << Show(onSide);
      EXPECT_TRUE(Contains(offSide, offBand)) << Show(offSide);
      // The lit picture for on is the frame just before kFrameOptionLitOff; the two must stay
      // neighbours in the sheet.
      EXPECT_TRUE(Contains(At(kSheetOption, kFrameOptionLitOff - 1, kOptionSwitchX, y), onBand));
      EXPECT_TRUE(Contains(At(kSheetOption, kFrameOptionLitOff, kOptionSwitchX, y), offBand));
      EXPECT_FALSE(Overlaps(onSide, offSide));
      EXPECT_TRUE(Contains(row, At(kSheetOption, kFrameOptionGroove, kOptionSwitchX, y))) << Show(row);
      // The name and the two words sit on their row: the words on their sides, the name clear of both.
      const int first = i < 3 ? kFrameOptionLabelFirst + 3 * i : kFrameOptionLabelLast;
      // Each row has three frames in sequence: name, on word, off word. Row 2 starts at
      // kFrameOptionLabelFirst + 6, while a row from 3 on starts at kFrameOptionLabelLast. They
      // are drawn at kOptionDrawY without the row's step, so the frames themselves must carry the
      // shift down to their row.
      const Box name = At(kSheetOptionFont, first, kOptionLabelX, kOptionDrawY);
      EXPECT_TRUE(Contains(row, name)) << Show(name);
      EXPECT_FALSE(Overlaps(name, onSide));
      EXPECT_TRUE(Contains(onSide, At(kSheetOptionFont, first + 1, kOptionLabelX, kOptionDrawY)));
      EXPECT_TRUE(Contains(offSide, At(kSheetOptionFont, first + 2, kOptionLabelX, kOptionDrawY)));
      // Rows never run into each other.
      const Box below = At(kSheetOption, kFrameOptionRow, kOptionRowX, y + kOptionDy);
      // Equality is allowed because bottom is exclusive: rows may touch.
      EXPECT_LE(row.bottom, below.top);
    }
  }
}

TEST_F(PanelContentTest, TheMissionTabsAndClaimButtonsCoverTheirTouchAreas) {
  for (unsigned char korean : {1, 0}) {
    Load(korean);
    // Tabs answer 75 < y <= 125 with 29 < x <= 162 (daily) and 170 <= x <= 302 (achievements).
    for (int frame : {kFrameTabShown, kFrameTabOther}) {
      // Inclusive limits become half-open boxes: 29 < x <= 162 gives 30 to 163, and 75 < y <= 125
      // gives 76 to 126. Both looks of a tab are tried at both places, since either tab can be the
      // shown one.
      EXPECT_TRUE(Contains(At(kSheetCommon, frame, kMissionTabDailyX, kMissionTabY), Box{30, 76, 163, 126}));
      EXPECT_TRUE(
          Contains(At(kSheetCommon, frame, kMissionTabAchieveX, kMissionTabY), Box{170, 76, 303, 126}));
    }
    // A claim button inside its click area (x 590..760), so all of it answers.
    const Box claim = At(kSheetButton, 26, 680, 176);
    // Here the picture must lie within the area, the opposite of the tabs, which have to cover
    // theirs.
    EXPECT_TRUE(Contains(Box{590, 134, 760, 456}, claim)) << Show(claim);
  }
}

TEST_F(PanelContentTest, EveryCalendarCellLiesOnTheBoardWithItsRewardAndStampInside) {
  Load(1);
  const Box board = At(kSheetAttend, kFrameCalendar, kCalendarX, kCalendarY);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 7; ++c) {
      SCOPED_TRACE("row " + std::to_string(r) + " day " + std::to_string(c));
      // The seventh day of a row uses a big cell with its own left edge and width; the other six
      // are spaced by kCalendarStep.
      const bool big = c == 6;
      const int left = big ? kCalendarBigLeft : kCalendarLeft + kCalendarStep * c;
      const int top = kCalendarTop + kCalendarStep * r;
      const int w = big ? kCalendarBigW : kCalendarCellW;
      const Box cell = At(kSheetAttend, big ? kFrameBigCell : kFrameDayCell, left, top);
      EXPECT_TRUE(Contains(board, cell)) << Show(cell);
      // The constant must equal the picture's real width, because the middle computed from it
      // below places the icon, stamp and amount plate.
      EXPECT_EQ(cell.right - cell.left, w);
      const Box lit = At(kSheetAttend, big ? kFrameBigCellLit : kFrameDayCellLit, left, top);
      EXPECT_TRUE(lit.left == cell.left && lit.top == cell.top && lit.right == cell.right) << "lit in place";
      const int cx = left + w / 2;
      // Icons are placed by their left edge, half a small cell left of the middle. In a small cell
      // that is the cell's own left; in a big one it centres the same width. Each icon is tried in
      // each cell, so the result does not depend on which reward a day holds.
      for (int icon = 1; icon <= 7; ++icon)
        EXPECT_TRUE(Contains(cell, At(kSheetAttend, kFrameAttendIconFirst + icon, cx - kCalendarCellW / 2,
                                      top + kCalendarIconDy)));
      EXPECT_TRUE(Contains(
          cell, At(kSheetAttend, big ? kFrameBigStamp : kFrameDayStamp, cx, top + kCalendarStampDy)));
      EXPECT_TRUE(Contains(cell, At(kSheetAttend, kFrameAmountPlate, cx, top + kCalendarAmountDy)));
      if (c < 6) {
        const Box next = At(kSheetAttend, kFrameDayCell, left + kCalendarStep, top);
        EXPECT_LE(cell.right, next.left);
      }
    }
}

TEST_F(PanelContentTest, TheRewardPopupsPicturesLieInsideItsBoxAboveItsButton) {
  for (unsigned char korean : {1, 0}) {
    Load(korean);
    // The box is 360 x 300 at (220, 90); the OK button's row starts at y 330 and the line is at 290.
    const Box above{220, 90, 580, 282};
    // The glow may reach down to the button row at 330, while the reward pictures must end by 282,
    // 8 pixels above the line at 290.
    EXPECT_TRUE(Contains(Box{220, 90, 580, 330}, At(kSheetRewardPopup, kFrameRewardGlow, 400, 240)));
    // Takes in the whole run of frame numbers from the gold to the third box, so a picture added
    // between them is measured too.
    for (int frame = kFrameRewardGold; frame <= kFrameRewardBoxFirst + 2; ++frame)
      EXPECT_TRUE(Contains(above, At(kSheetRewardPopup, frame, 400, 240))) << "frame " << frame;
    // Titles are held to the top 60 pixels of the box, y 90 to 150.
    for (int title : {0, 1}) {
      const Box b = At(kSheetRewardPopup, title, 400, 240);
      EXPECT_TRUE(Contains(Box{220, 90, 580, 150}, b)) << "title " << title << " " << Show(b);
    }
    // The SP picture (the attendance icon, drawn 2.4 times its size) is centred like the others.
    const Box sp = At(kSheetAttend, kFrameAttendSP, 360, 180);
    const Box gold = At(kSheetRewardPopup, kFrameRewardGold, 400, 240);
    // Centres are compared because the two pictures come from different sheets with different draw
    // positions, 360, 180 against 400, 240. Halving rounds to whole pixels, which the tolerances
    // of 4 across and 8 down absorb.
    EXPECT_NEAR((sp.left + sp.right) / 2, (gold.left + gold.right) / 2, 4);
    EXPECT_NEAR((sp.top + sp.bottom) / 2, (gold.top + gold.bottom) / 2, 8);
  }
}

}  // namespace
