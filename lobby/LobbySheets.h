// The sheet slots and frames the lobby draws, named once for its flow, its drawing and the
// content check.
#pragma once

// Sheet slots (the lobby load fills them).
inline constexpr int kSheetButton = 23;      // "lobby/ui_button"
inline constexpr int kSheetButtonFont = 24;  // "lobby/ui_button_font"
inline constexpr int kSheetCommon = 25;      // "lobby/ui_common"
inline constexpr int kSheetTitle = 27;       // "lobby/ui_title"
inline constexpr int kSheetMainBack = 28;    // "lobby/ui_main_back"
inline constexpr int kSheetMain = 29;        // "lobby/ui_main"
inline constexpr int kSheetMainFont = 30;    // "lobby/ui_main_font"
inline constexpr int kSheetRewardPopup = 816;
inline constexpr int kSheetInvenPopup = 817;
inline constexpr int kSheetHeroGet = 825;
inline constexpr int kSheetHeroFace = 826;
inline constexpr int kSheetLevelUp = 850;
inline constexpr int kSheetSide = 858;  // "lobby/addui"
inline constexpr int kSheetItemIcon = 807;

// "lobby/ui_common" (25).
inline constexpr int kFrameJewelBar = 0;
inline constexpr int kFrameIconSP = 1;
inline constexpr int kFrameIconGold = 2;
inline constexpr int kFrameIconJewel = 3;
inline constexpr int kFrameSPBar = 5;
inline constexpr int kFrameBottomBar = 6;
inline constexpr int kFrameExpBack = 7;
inline constexpr int kFrameExpFill = 8;
inline constexpr int kFrameLevelBadge = 9;
inline constexpr int kFrameGoldBar = 10;
inline constexpr int kFrameSelectMark = 11;
inline constexpr int kFrameSelectSlot = 12;
inline constexpr int kFrameNickPlate = 13;
inline constexpr int kFrameBack = 16;
inline constexpr int kFramePopupFirst = 19;
inline constexpr int kFramePopupIcon = 72;
inline constexpr int kFrameClose = 76;
inline constexpr int kFrameNewMark = 81;
inline constexpr int kFrameListBoard = 28;
inline constexpr int kFrameEntryPlate = 29;  // 29 at rest, 30 pressed, 31 open
inline constexpr int kFrameEntryPressed = 30;
inline constexpr int kFrameEntryOpen = 31;
inline constexpr int kFrameStagePlate = 32;  // 32 can start, 33 pressed, 34 not yet reached
inline constexpr int kFrameStagePressed = 33;
inline constexpr int kFrameStageLocked = 34;

// "lobby/ui_main" (29).
inline constexpr int kFrameMenuPanel = 0;
inline constexpr int kFrameMenuTitle = 2;
inline constexpr int kFrameMenuStory = 3;  // 3..6: story, technical, raid, event
inline constexpr int kFrameMenuArena = 7;
inline constexpr int kFrameHero = 12;
inline constexpr int kFrameMissions = 14;
inline constexpr int kFrameShop = 15;
inline constexpr int kFrameOption = 20;
inline constexpr int kFramePrologue = 42;
inline constexpr int kFrameRaidRunning = 43;
inline constexpr int kFrameSPFloat = 44;
inline constexpr int kFrameStageRunning = 45;

// "lobby/ui_main_font" (30): the list titles by category, and the plaques' words.
inline constexpr int kFrameListTitle = 0;
inline constexpr int kFrameLockedLabel = 3;
inline constexpr int kFrameRaidEnterLabel = 4;
inline constexpr int kFrameRunningLabel = 13;

// "lobby/ui_main_back" (28).
inline constexpr int kFrameBackground = 9;

// "lobby/ui_title" (27): titles of the sub-screens by tab.
inline constexpr int kFrameTitleStory = 0;
inline constexpr int kFrameTitleArena = 1;
inline constexpr int kFrameTitleHero = 2;
inline constexpr int kFrameTitleMission = 5;
inline constexpr int kFrameTitleShop = 6;

// "lobby/ui_button" (23) and its labels (24).
inline constexpr int kFrameButtonGreen = 1;
inline constexpr int kFrameButtonBlue = 5;
inline constexpr int kFrameButtonRewardOk = 39;
inline constexpr int kFrameButtonOk = 40;
inline constexpr int kFrameButtonCancel = 41;
inline constexpr int kFrameLabelExchange = 8;
inline constexpr int kFrameLabelAccept = 9;

// Places the flow and the drawing share.
inline constexpr int kBarRowY = 26;
inline constexpr int kMainSPX = 100, kMainGoldX = 270, kMainJewelX = 425;
inline constexpr int kSubSPX = 440, kSubGoldX = 600, kSubJewelX = 732;
// Half widths of the SP bar (which also shows the recharge countdown) and of the other two.
inline constexpr int kSPBarHalf = 85, kBarHalf = 68;
inline constexpr int kMenuX = 630;
inline constexpr int kMenuButtonDy = 240;
inline constexpr int kMenuPanelDy = 366;
