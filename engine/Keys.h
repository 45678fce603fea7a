// The keys the engine's widgets act on, by the engine's own names, and the platform's key codes
// mapped to them, so no caller past the platform layer deals in SDL's codes.
#pragma once

#include <cstdint>

namespace engine {

enum class Key : uint8_t { kOther, kBackspace, kEnter, kEscape };

// The engine's name of an SDL key code; keys no widget acts on are kOther.
Key KeyFromSdl(int sdlKeycode);

}  // namespace engine
