/*
 * Registers the engine core, the platform and then the types of each test suite through a single
 * call. The suites' functions are declared here by hand, so name and namespace must match the
 * definitions or linking fails.
 */
#include "support/suite_registration.h"

#include "engine/registration.h"
#include "platform/registration.h"

namespace serial_tests {
void RegisterSerialJsonTypes();
}  // namespace serial_tests

namespace di_project_context_test {
void RegisterDiProjectContextTypes();
}  // namespace di_project_context_test

namespace di_template_test {
void RegisterDiTemplateTypes();
}  // namespace di_template_test

namespace di_container_test {
void RegisterDiContainerTypes();
}  // namespace di_container_test

void testing_support::RegisterSuite() {
  engine::RegisterCore();
  platform::Register();
  serial_tests::RegisterSerialJsonTypes();
  di_project_context_test::RegisterDiProjectContextTypes();
  di_template_test::RegisterDiTemplateTypes();
  di_container_test::RegisterDiContainerTypes();
}
