/*
 * Runs the type registration of the engine, the platform, the framework and then the test suites,
 * from one function. The suites' functions are declared by hand here instead of through headers,
 * so a renamed one shows up only as a link error.
 */
#include "support/suite_registration.h"

#include "engine/registration.h"
#include "framework/registration.h"
#include "platform/registration.h"

namespace storage_tests {
void RegisterStorageTypes();
}  // namespace storage_tests

namespace core_installer_test {
void RegisterInstallersCoreInstallerTypes();
}  // namespace core_installer_test

namespace ads_tests {
void RegisterAdsConfigTypes();
}  // namespace ads_tests

namespace installers_test {
void RegisterInstallersTypes();
}  // namespace installers_test

namespace loading_test {
void RegisterLoadingTypes();
}  // namespace loading_test

void testing_support::RegisterSuite() {
  engine::RegisterCore();
  platform::Register();
  Vesko::Register();
  storage_tests::RegisterStorageTypes();
  core_installer_test::RegisterInstallersCoreInstallerTypes();
  ads_tests::RegisterAdsConfigTypes();
  installers_test::RegisterInstallersTypes();
  loading_test::RegisterLoadingTypes();
}
