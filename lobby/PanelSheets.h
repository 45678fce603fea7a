// The sheets and frames of the mission, attendance and options screens and of the reward popup,
// named once for their drawing and the content check, with the places they are drawn at.
#pragma once

// Sheet slots (the lobby load fills them).
inline constexpr int kSheetOption = 11;          // "option/ui_option"
inline constexpr int kSheetOptionFont = 12;      // "option/ui_option_font"
inline constexpr int kSheetMission = 15;         // "mission/ui_misson"
inline constexpr int kSheetMissionFont = 16;     // "mission/ui_misson_font"
inline constexpr int kSheetMissionDay = 17;      // "mission/ui_misson_day"
inline constexpr int kSheetMissionAchieve = 20;  // "mission/ui_misson_achievement"
inline constexpr int kSheetAttend = 21;          // "attend/ui_attend"
inline constexpr int kSheetNumber = 26;          // "lobby/ui_number", the marks between numbers

// Digit sets: white numbers (days, mission counts and amounts) and small white ones (the
// attendance amounts).
inline constexpr int kNumberDays = 11;
inline constexpr int kNumberAmounts = 12;
// "lobby/ui_number" (26).
inline constexpr int kFrameSlash = 52;
inline constexpr int kFrameTimes = 54;

// "lobby/ui_common" (25): the pieces these screens take from the common sheet.
inline constexpr int kFrameTabShown = 67;
inline constexpr int kFrameTabOther = 68;
inline constexpr int kFrameOptionHeading = 70;
inline constexpr int kFrameAttendTitle = 71;
inline constexpr int kFrameCornerTL = 58, kFrameCornerTR = 60, kFrameCornerBL = 64, kFrameCornerBR = 66;
inline constexpr int kFrameGaugeBack = 7, kFrameGaugeFill = 8;

// "mission/ui_misson" (15).
inline constexpr int kFrameRowLeft = 0, kFrameRowMiddle = 1, kFrameRowRight = 2;
inline constexpr int kFrameMissionStamp = 6;
// "mission/ui_misson_font" (16): 0 daily, 1 achievements.
inline constexpr int kFrameTabDaily = 0, kFrameTabAchieve = 1;

// "attend/ui_attend" (21).
inline constexpr int kFrameDayCell = 0, kFrameDayCellLit = 1, kFrameBigCell = 2, kFrameBigCellLit = 3;
inline constexpr int kFrameAmountPlate = 4;
inline constexpr int kFrameDayStamp = 5, kFrameBigStamp = 6;
inline constexpr int kFrameCalendar = 8;
inline constexpr int kFrameAttendIconFirst = 8;  // + the attendance icon of the reward code
inline constexpr int kFrameAttendSP = 15;        // also the SP picture of the reward popup

// "option/ui_option" (11) and its words (12).
inline constexpr int kFrameOptionRow = 0, kFrameOptionClasp = 1;
inline constexpr int kFrameOptionGroove = 2, kFrameOptionOnSide = 3, kFrameOptionOffSide = 4;
inline constexpr int kFrameOptionLitOff = 6;  // 6 - the setting: 5 lit on, 6 lit off
inline constexpr int kFrameOptionPage = 0;
inline constexpr int kFrameOptionLabelFirst = 6;  // 6 + 3i .. 8 + 3i for rows 0..2
inline constexpr int kFrameOptionLabelLast = 25;  // 25 .. 27 for row 3

// "uipop/ui_popup_reward" (816).
inline constexpr int kFrameRewardGlow = 2;
inline constexpr int kFrameRewardGold = 3, kFrameRewardJewel = 4, kFrameRewardOther = 5;
inline constexpr int kFrameRewardBoxFirst = 6;  // 6..8 the boxes of codes 10001..10003

// Places. The options' frames are all drawn at the row's y (labels at (400, 245)); the frames'
// offsets put them on the rows that answer touches.
inline constexpr int kOptionDrawY = 245, kOptionLabelX = 400, kOptionRowX = 400, kOptionSwitchX = 395;
inline constexpr int kOptionClaspX = 608;
inline constexpr float kOptionClaspStretch = 28.5f;
inline constexpr int kOptionHeadingX = 160, kOptionHeadingY = 48, kOptionPageX = 398, kOptionPageY = 243;
// The calendar: row r's top at 83 + 82r, day c (0..5) of a row at x 105 + 82c, the seventh at 597.
inline constexpr int kCalendarTop = 83, kCalendarStep = 82, kCalendarLeft = 105, kCalendarBigLeft = 597;
inline constexpr int kCalendarCellW = 78, kCalendarBigW = 124, kCalendarCellH = 78;
inline constexpr int kCalendarX = 400, kCalendarY = 247;
// Inside a cell, below its top: the reward (drawn from the cell's x, centred on a large cell), the
// stamp and the amount's plate.
inline constexpr int kCalendarIconDy = 3, kCalendarStampDy = 39, kCalendarAmountDy = 62;
// The mission tabs' top-left corners.
inline constexpr int kMissionTabY = 72, kMissionTabDailyX = 30, kMissionTabAchieveX = 170;
