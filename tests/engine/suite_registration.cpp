#include "support/suite_registration.h"

#include "engine/registration.h"

namespace core_test {
void RegisterCoreProbeTypes();
void RegisterCoreSceneFileTypes();
}  // namespace core_test

void testing_support::RegisterSuite() {
  engine::RegisterCore();
  core_test::RegisterCoreProbeTypes();
  core_test::RegisterCoreSceneFileTypes();
}
