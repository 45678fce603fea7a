// The application delegate the engine runs: the game supplies one through CreateApplication().
#pragma once

#include <memory>

namespace engine {

class Application {
 public:
  virtual ~Application() = default;
  // Launch: the engine's director, view and renderer exist; the game creates its first scene.
  virtual void DidFinishLaunching() = 0;
  virtual void DidEnterBackground() = 0;
  virtual void WillEnterForeground() = 0;
};

}  // namespace engine

// Defined by the game library.
std::unique_ptr<engine::Application> CreateApplication();
