// Creates the GL ES 2 context over SDL: the video driver choice for headless runs, the context
// attributes every back end needs (RGBA8, no depth, double buffered) and the full-screen switch.
#include "engine/GlWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr const char* kOffscreenDriver = "offscreen";

// Once a context has been made, the video subsystem and the GL driver stay loaded for the rest
// of the process: re-creating a window (tests do it often) then skips reloading the driver, and
// the one-time state the driver keeps in its globals is never torn out from under it.
void HoldVideoForTheProcess() {
  static bool held = false;
  if (held) return;
  held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (held) SDL_GL_LoadLibrary(nullptr);
}

void SetContextAttributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

bool GlWindow::CreateOn(const char* driver, bool hidden, int width, int height, const char* title) {
  // Headless must win over a driver named in the environment.
  if (driver != nullptr) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::snprintf(m_failure, sizeof m_failure, "video init (%s): %s", driver ? driver : "default",
                  SDL_GetError());
    return false;
  }
  m_videoInit = true;
  // A driver chosen earlier in this process stays; headless then needs the hidden window.
  const char* current = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && (current == nullptr || std::strcmp(current, driver) != 0)) {
    std::snprintf(m_failure, sizeof m_failure, "video driver is %s, not %s", current ? current : "none",
                  driver);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_videoInit = false;
    return false;
  }
  SetContextAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  m_window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, flags);
  if (m_window != nullptr) m_context = SDL_GL_CreateContext(m_window);
  if (m_context == nullptr) {
    std::snprintf(m_failure, sizeof m_failure, "GL ES 2 context (%s): %s", current ? current : "none",
                  SDL_GetError());
    Destroy();
    return false;
  }
  SDL_GL_MakeCurrent(m_window, m_context);
  HoldVideoForTheProcess();
  // A window is paced by the frame loop and the display; a headless run goes as fast as it can.
  SDL_GL_SetSwapInterval(hidden ? 0 : 1);
  m_backend = hidden ? (driver != nullptr ? kOffscreenDriver : "hidden window") : current;
  return true;
}

bool GlWindow::Create(bool headless, int width, int height, const char* title) {
  Destroy();
  m_failure[0] = '\0';
  m_headless = headless;
  if (width < 1 || height < 1) {
    std::snprintf(m_failure, sizeof m_failure, "window size %dx%d", width, height);
    Log("GlWindow: %s", m_failure);
    return false;
  }
  bool ok;
  if (headless) {
    ok = CreateOn(kOffscreenDriver, true, width, height, title);
    if (!ok) {
      char first[sizeof m_failure];
      std::memcpy(first, m_failure, sizeof first);
      SDL_ResetHint(SDL_HINT_VIDEODRIVER);
      ok = CreateOn(nullptr, true, width, height, title);
      if (!ok) {
        char second[sizeof m_failure];
        std::memcpy(second, m_failure, sizeof second);
        std::snprintf(m_failure, sizeof m_failure, "%.120s; then %.120s", first, second);
      }
    }
  } else {
    ok = CreateOn(nullptr, false, width, height, title);
  }
  if (!ok) Log("GlWindow: no GL ES 2 context: %s", m_failure);
  return ok;
}

void GlWindow::Destroy() {
  if (m_context != nullptr) {
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
  }
  if (m_window != nullptr) {
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
  }
  if (m_videoInit) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_videoInit = false;
  }
}

void GlWindow::Swap() {
  if (m_window != nullptr) SDL_GL_SwapWindow(m_window);
}

void GlWindow::MakeCurrent() {
  if (m_context != nullptr) SDL_GL_MakeCurrent(m_window, m_context);
}

void GlWindow::GetDrawableSize(int* width, int* height) const {
  int w = 0, h = 0;
  if (m_window != nullptr) SDL_GL_GetDrawableSize(m_window, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

void GlWindow::ToggleFullscreen() {
  if (m_window == nullptr || m_headless) return;
  const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log("GlWindow: full screen switch failed: %s", SDL_GetError());
  }
}

bool GlWindow::RecreateContext() {
  if (m_window == nullptr) return false;
  if (m_context != nullptr) {
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
  }
  SetContextAttributes();
  m_context = SDL_GL_CreateContext(m_window);
  if (m_context == nullptr) {
    Log("GlWindow: context re-creation failed: %s", SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(m_window, m_context);
  return true;
}

}  // namespace engine
