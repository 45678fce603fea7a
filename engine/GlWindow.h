// The OpenGL ES 2 context the GLES2 renderer draws into: a resizable SDL window, or a headless
// surface from SDL's offscreen video driver (EGL over Mesa) when there is no display.
#pragma once

struct SDL_Window;

namespace engine {

class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow() { Destroy(); }
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Headless: SDL's "offscreen" driver first, a hidden window of the default driver second.
  // False (with a log line) when no GL ES 2 context could be made; GetFailure says why.
  bool Create(bool headless, int width, int height, const char* title);
  void Destroy();
  bool IsCreated() const { return m_context != nullptr; }

  void Swap();
  void MakeCurrent();
  void GetDrawableSize(int* width, int* height) const;
  SDL_Window* GetSdlWindow() const { return m_window; }
  bool IsHeadless() const { return m_headless; }
  // Which way the headless surface was made ("offscreen" or "hidden window"); the window's
  // driver otherwise.
  const char* GetBackendName() const { return m_backend; }
  const char* GetFailure() const { return m_failure; }

  // Window only: desktop full screen on, or back to the window.
  void ToggleFullscreen();

  // Drops the GL context and makes a new one, as a lost device does; every GL object is gone
  // afterwards (the renderer restores its own).
  bool RecreateContext();

 private:
  bool CreateOn(const char* driver, bool hidden, int width, int height, const char* title);

  SDL_Window* m_window = nullptr;
  void* m_context = nullptr;
  bool m_headless = false;
  bool m_videoInit = false;
  const char* m_backend = "";
  char m_failure[256] = {};
};

}  // namespace engine
