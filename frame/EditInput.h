// The one text-entry box every scene shares: what it is being used for, which form field it
// fills, and the free functions that show, move and hide it.
#pragma once

#include <cstdint>

namespace engine {
class EditBox;
}

// g_InputType values with a meaning here; the lobby uses others for the nickname.
inline constexpr int kInputRegist = 1;
inline constexpr int kInputLogin = 2;
inline constexpr int kInputGiftCode = 5;
// g_InputPos values.
inline constexpr int kInputPosID = 0;
inline constexpr int kInputPosPassword = 1;

extern int g_InputType;
extern int g_InputPos;
extern uint8_t g_InputState;     // 1 while the box is shown
extern uint8_t g_NickButtonSet;  // lobby: 1 while the box holds text

// The box these functions work on (MainFrame's); null: they do nothing.
void SetEditBoxNode(engine::EditBox* box);
engine::EditBox* GetEditBoxNode();

// Shows or hides the box and empties it; `open` also opens the keyboard on it.
void SetEditEnable(bool visible, bool open);
// Moves the box's centre to the game position (x, y).
void SetEditPos(int x, int y);
// Moves the box off the screen.
void DestroyEdit();
