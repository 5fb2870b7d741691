/*
 * Runs the registration of the four layers in turn, from engine core to game.
 */
#include "support/suite_registration.h"

#include "engine/registration.h"
#include "framework/registration.h"
#include "game/registration.h"
#include "platform/registration.h"

void testing_support::RegisterSuite() {
  engine::RegisterCore();
  platform::Register();
  Vesko::Register();
  game::Register();
}
