#pragma once
// What a test program registers before its tests run: the layers it tests, in the
// order the game's start-up registers them, and the suite's own component and asset
// classes. Each test program defines it once, in its suite_registration.cpp.
namespace testing_support {

void RegisterSuite();

}  // namespace testing_support
