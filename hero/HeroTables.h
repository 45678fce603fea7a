// The price, experience and record tables of the item actions, indexed by grade, and the server
// request keys and purchase codes the hero screen registers.
#pragma once

inline constexpr int kHeroTableSize = 10;
inline constexpr int kTopGrade = 4;
inline constexpr int kEnforceCodeCount = 50;

extern const int g_EnforceBasePrice[kHeroTableSize];
extern const int g_EnforceOneExp[kHeroTableSize];
extern const int g_EnforceNextExp[kHeroTableSize];
extern const int g_EnfoceUpGradePrice[kHeroTableSize];
extern const int g_ItemSellPrice[kHeroTableSize];
extern const int g_EnforceAddPrice[kHeroTableSize];
// The purchase code of an enforcement at grade g and level l: entry g x 10 + l (0 for none).
extern int entable[kEnforceCodeCount];
// Fills entable (the hero screen's constructor does it; it is the same every time).
void FillEnforceCodes();

// Requests of the game server.
inline constexpr int kReqUserInfo = 3017;
inline constexpr int kReqUnitInfo = 3021;
inline constexpr int kReqItemInfo = 3023;
inline constexpr int kReqBuyItem = 3037;
inline constexpr int kReqSellItem = 3041;
inline constexpr int kReqDeleteItem = 3042;
inline constexpr int kReqParty = 3043;
inline constexpr int kReqHeroAction = 3048;
inline constexpr int kHeroActionJewel = 101;

// Purchase codes of packet 3037.
inline constexpr int kCodeUpgradeBase = 10082;  // + grade
inline constexpr int kCodeOptionChange = 10024;
inline constexpr int kCodeJewelDestroy = 10023;
inline constexpr int kCodeCombineJewel = 10028;
inline constexpr int kCodePositionBase = 10039;  // + the new level

// Prices that are not by grade.
inline constexpr int kOptionChangePrice = 10;  // diamonds
inline constexpr int kJewelDestroyPrice = 5;
inline constexpr int kCombinePrice = 20;
inline constexpr int kExpandPrice = 5;
inline constexpr int kExpandStep = 4;
inline constexpr int kExpandMax = 200;
inline constexpr int kTutorialEnforceExp = 260;

// A grade or level read from a save, held to the tables' range.
int ValidGrade(int grade);
int ValidLevel(int level);
