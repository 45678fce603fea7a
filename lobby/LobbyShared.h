// What the parts of the lobby share: the sheets and worlds they name, and the calls that queue a
// server request, save a file and fetch a text of the player's language.
#pragma once

#include "data/SaveHooks.h"

// The heroes' faces.
inline constexpr int kHeroFaceSheet = 826;
// The world number of the special maps outside the story.
inline constexpr int kSpecialWorld = 99;

// Queues request `key` with its parameters for the game server (nothing without a network).
void Regist(int key, int p1 = -1, int p2 = -1, int p3 = -1);
// Queues saving one of the save files.
void SaveFile(int file);
// The text `id` of the language file; empty before the font exists.
const char* LanguageText(int id);
