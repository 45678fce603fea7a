// Small helpers the loaders share: a table of sheets to load in one step, and how the image
// numbers they register are laid out.
#pragma once

#include <cstddef>

#include "render/Graphics.h"

struct SheetDef {
  int slot;
  const char* name;
};

template <size_t N>
void LoadSheets(const SheetDef (&sheets)[N]) {
  for (const SheetDef& s : sheets) g_Grp->LoadSprite(s.slot, s.name);
}

// Load steps create the game's singletons; a second load replaces them.
template <class T>
void Recreate(T*& object) {
  delete object;
  object = new T();
}

// Image numbers are drawn with each digit's own width, centred on their height.
inline constexpr int kNumberAdvance = -1;
inline constexpr int kNumberVertical = 0;
