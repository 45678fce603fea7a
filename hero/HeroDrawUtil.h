// Small drawing helpers of the hero screen: sheet frames, shadowed words in the player's language
// and the stat lines of an item.
#pragma once

#include "render/Font.h"  // kAlignLeft, kAlignCentre, kAlignRight

// Draws `text` with a one-pixel shadow; y is the middle of the line.
void HeroText(const char* text, int x, int y, int align, int size, int r, int g, int b);
// Frame `frame` of sprite sheet `sheet` at (x, y).
void HeroFrame(int sheet, int frame, int x, int y);
// The Korean or English word, as the game's language is.
const char* HeroWord(const char* ko, const char* en);
