// The sheets and frames the hero screen draws (designed with the content pack's hero sheets),
// and the screen places its drawing and its touches share.
#pragma once

// "herostate/ui_hero" (34): the screen's panels.
inline constexpr int kSheetHero = 34;
inline constexpr int kHeroFrameBackground = 0;  // 800 x 428, centre (400, 266)
inline constexpr int kFrameHeroPanel = 1;       // 320 x 416, centre (281, 266)
inline constexpr int kFrameEquipCell = 2;       // 62 x 62, centre
inline constexpr int kFrameInvenCell = 3;       // 68 x 68, centre
inline constexpr int kFrameItemWindow = 4;      // 300 x 330, centre
inline constexpr int kFramePopup = 5;           // 440 x 300, centre
inline constexpr int kFrameWide = 6;            // 380 x 416, centre: enforcement and jewel views
inline constexpr int kFrameEquipIconFirst = 7;  // 7 .. 14: the empty place of equipment kinds 1..8
inline constexpr int kFrameSwitchOff = 15, kFrameSwitchOn = 16;       // 30 x 30
inline constexpr int kFrameMaterialPlace = 17;                        // 58 x 58
inline constexpr int kHeroFrameExpBack = 18, kHeroFrameExpFill = 19;  // 200 x 14 and 196 x 10
inline constexpr int kFrameVeil = 20;                                 // the enforcement's circle of light
inline constexpr int kFramePad = 21;                                  // 120 x 60, a party position
inline constexpr int kFramePick = 22;                                 // 74 x 74, the picked mark
inline constexpr int kHeroFrames = 23;

// "herostate/ui_herolist" (35): the roster list.
inline constexpr int kSheetHeroList = 35;
inline constexpr int kFrameRow = 0, kFrameRowPicked = 1;  // 96 x 76
inline constexpr int kFrameFaceFirst = 2;                 // + hero id: 64 x 64 faces
inline constexpr int kHeroListFrames = 10;

// "herostate/ui_heroname" (36): name plates by hero id.
inline constexpr int kSheetHeroName = 36;

// "herostate/ui_inven" (37): the grid's filter tabs and page arrows (no words).
inline constexpr int kSheetInven = 37;
inline constexpr int kFrameFilterFirst = 0;           // 0..2 idle, 3..5 chosen: 40 x 84
inline constexpr int kFramePrev = 6, kFrameNext = 7;  // 44 x 40
inline constexpr int kInvenFrames = 8;

// "herostate/ui_inven_font" (38): labelled buttons, 96 x 38 unless said.
inline constexpr int kSheetButtons = 38;
enum ButtonFrame : int {
  kBtnParty = 0,
  kBtnInfo,
  kBtnSort,
  kBtnSellAll,
  kBtnEquip,
  kBtnExchange,
  kBtnTakeOff,
  kBtnEnforce,
  kBtnOption,
  kBtnJewel,
  kBtnSell,
  kBtnClose,  // 11: a 36 x 36 cross
  kBtnExpand,
  kBtnOk,
  kBtnCancel,
  kBtnBuy,
  kBtnInsert,
  kBtnDestroy,
  kBtnCombine10,
  kBtnCombine20,
  kBtnConfirm,
  kBtnHero,
  kBtnRaise,
  kBtnMax = 23,  // the "max" mark of an item at its top level
  kBtnUpgrade = 24,
  kBtnAgain = 25,
  kBtnComplete = 26,
  kBtnSortFirst = 27,  // 27 .. 34: the eight sort orders, 88 x 52
  kButtonFrames = 35
};

// "herostate/ui_position" (39): the party arrangement; 19 and 20 belong to the arena.
inline constexpr int kSheetPosition = 39;
inline constexpr int kFramePositionTitleFirst = 0;  // 0..3: the names of the four positions
inline constexpr int kFramePositionTitle = 4;       // the tab's title

// "enforce/ui_buildup" (40) and its words (41).
inline constexpr int kSheetBuildup = 40;
inline constexpr int kFrameBuildupRing = 0;  // 150 x 150 the circle the item sits in
inline constexpr int kSheetBuildupFont = 41;
enum BuildupTitle : int {
  kTitleEnforce = 0,
  kTitleUpgrade,
  kTitleOption,
  kTitleJewel,
  kTitleCombine,
  kTitleSellAll,
  kTitleSort,
  kTitleExpand,
  kTitleInfo,
  kTitleSell,
  kBuildupFontFrames
};

inline constexpr int kSheetFaces = 853;  // portraits by hero id, loaded at start-up

// Places.
inline constexpr int kGridX = 452, kGridY = 122, kCell = 70, kGridCols = 4, kPageItems = 16;
inline constexpr int kRosterX = 10, kRosterY = 55, kRosterW = 100, kRosterH = 414, kRowH = 80;
inline constexpr int kFilterLeft = 740, kFilterRight = 780;
inline constexpr int kHeroPanelX = 281;
inline constexpr int kPositionX[4] = {456, 222, 456, 690};
inline constexpr int kPositionY[4] = {398, 280, 190, 280};
// The worn equipment places of the hero panel: the equipment entry and the centre of its cell.
struct HeroEquipPlace {
  int entry, x, y;
};
inline constexpr HeroEquipPlace kEquipPlaces[] = {{0, 181, 290}, {2, 251, 290}, {3, 321, 290},
                                                  {4, 391, 290}, {5, 181, 360}, {6, 251, 360},
                                                  {7, 321, 360}, {8, 391, 360}, {9, 286, 430}};
