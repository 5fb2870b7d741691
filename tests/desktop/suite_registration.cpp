/*
 * Gives the desktop tests a suite setup that registers the engine's core.
 */
#include "support/suite_registration.h"

#include "engine/registration.h"

void testing_support::RegisterSuite() { engine::RegisterCore(); }
