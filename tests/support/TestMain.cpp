// The test programs' main: GoogleTest's run, except that a run whose every selected case was
// skipped exits with 77 (EV_TEST_SKIP_CODE in cmake/Helpers.cmake), so ctest reports the suite as
// skipped and not as passed; a failure still exits 1.
#include <gtest/gtest.h>

namespace {
constexpr int kAllSkippedExit = 77;
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  const testing::UnitTest& run = *testing::UnitTest::GetInstance();
  if (result == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count())
    return kAllSkippedExit;
  return result;
}
