// The main() of every test program. A run in which some test skipped (no display, no GL
// context) and none failed exits with WR_SKIPPED_EXIT_CODE, which CTest is told means
// "skipped", so such a run is not reported as passed; a failure still fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (result == 0 && testing::UnitTest::GetInstance()->skipped_test_count() > 0)
    return WR_SKIPPED_EXIT_CODE;
  return result;
}
