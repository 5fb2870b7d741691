/*
 * Runs the engine's core registration, then those of the core and audio tests, behind the one call
 * the test support header declares.
 */
#include "support/suite_registration.h"

#include "engine/registration.h"

namespace audio_test {
void RegisterAudioTestSounds();
}  // namespace audio_test

namespace core_test {
void RegisterCoreProbeTypes();
void RegisterCoreSceneFileTypes();
}  // namespace core_test

void testing_support::RegisterSuite() {
  engine::RegisterCore();
  core_test::RegisterCoreProbeTypes();
  core_test::RegisterCoreSceneFileTypes();
  audio_test::RegisterAudioTestSounds();
}
