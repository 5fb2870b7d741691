#include "support/suite_registration.h"

// The application tests run the executable, which registers for itself.
void testing_support::RegisterSuite() {}
