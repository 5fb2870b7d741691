#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/suite_registration.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing_support::RegisterSuite();
  // Tests read the log through capture sinks; the console stays quiet.
  engine::Log::SetConsoleEnabled(false);
  return RUN_ALL_TESTS();
}
