// SDL's key codes to the engine's key names: both Enter keys are one.
#include "engine/Keys.h"

#include <SDL2/SDL_keycode.h>

namespace engine {

Key KeyFromSdl(int sdlKeycode) {
  switch (sdlKeycode) {
    case SDLK_BACKSPACE:
      return Key::kBackspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::kEnter;
    case SDLK_ESCAPE:
      return Key::kEscape;
    default:
      return Key::kOther;
  }
}

}  // namespace engine
