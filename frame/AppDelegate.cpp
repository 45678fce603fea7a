// The application delegate until the frame loop lands: it only lets the host run frames.
#include <memory>

#include "engine/Application.h"

namespace {
class PendingApplication : public engine::Application {
 public:
  void DidFinishLaunching() override {}
  void DidEnterBackground() override {}
  void WillEnterForeground() override {}
};
}  // namespace

std::unique_ptr<engine::Application> CreateApplication() {
  return std::make_unique<PendingApplication>();
}
