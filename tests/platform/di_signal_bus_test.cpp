/*
 * Tests di::SignalBus, which passes a signal to the handlers subscribed to its type once that type
 * has been declared. One test gets the bus from a container through its installer, and the others
 * create it directly. They cover delivery order, removal before and during a Fire, and the errors
 * for wrong declarations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/di/container.h"
#include "platform/di/signal_bus.h"
#include "platform/di/signal_bus_installer.h"

namespace di_signal_bus_test {

struct LevelStarted {
  int level = 0;
};
struct Undeclared {};

TEST(DiSignalBus, TheSubInstallerBindsOneBusForTheContainer) {
  di::Container container;
  di::SignalBusInstaller::Install(container);
  container.FinishInstalling();
  EXPECT_NE(container.Resolve<di::SignalBus>(), nullptr);
  EXPECT_EQ(container.Resolve<di::SignalBus>(), container.Resolve<di::SignalBus>());
}

TEST(DiSignalBus, DeclaredSignalsReachTheirSubscribersInOrder) {
  di::SignalBus bus;
  bus.DeclareSignal<LevelStarted>();
  std::vector<std::string> heard;
  bus.Subscribe<LevelStarted>([&](const LevelStarted& s) { heard.push_back("first " + std::to_string(s.level)); });
  const auto second =
      bus.Subscribe<LevelStarted>([&](const LevelStarted& s) { heard.push_back("second " + std::to_string(s.level)); });
  bus.Fire(LevelStarted{3});
  bus.Unsubscribe<LevelStarted>(second);
  // An id that nobody holds is ignored, and the first handler still hears the next signal.
  bus.Unsubscribe<LevelStarted>(999);
  // Fire without an argument sends a default LevelStarted, whose level of 0 gives "first 0".
  bus.Fire<LevelStarted>();
  EXPECT_EQ(heard, (std::vector<std::string>{"first 3", "second 3", "first 0"}));
}

TEST(DiSignalBus, AHandlerRemovedDuringAFireIsNotCalled) {
  di::SignalBus bus;
  bus.DeclareSignal<LevelStarted>();
  int laterCalls = 0;
  di::SignalBus::SubscriptionId later = 0;
  // Captures the id by reference because it is assigned only after the second Subscribe. This
  // handler is subscribed first, so it runs first and can remove the other before its turn.
  bus.Subscribe<LevelStarted>([&](const LevelStarted&) { bus.Unsubscribe<LevelStarted>(later); });
  later = bus.Subscribe<LevelStarted>([&](const LevelStarted&) { ++laterCalls; });
  bus.Fire<LevelStarted>();
  EXPECT_EQ(laterCalls, 0);
}

TEST(DiSignalBus, UndeclaredOrTwiceDeclaredSignalsAreErrors) {
  di::SignalBus bus;
  bus.DeclareSignal<LevelStarted>();
  EXPECT_TRUE(bus.IsDeclared<LevelStarted>());
  // Asking about an undeclared type just answers false, while Fire and Subscribe throw for it.
  EXPECT_FALSE(bus.IsDeclared<Undeclared>());
  try {
    bus.Fire<Undeclared>();
    ADD_FAILURE() << "no error";
  } catch (const di::SignalError& e) {
    EXPECT_STREQ(e.what(), "Signal 'di_signal_bus_test::Undeclared' was not declared");
  }
  EXPECT_THROW(bus.Subscribe<Undeclared>([](const Undeclared&) {}), di::SignalError);
  EXPECT_THROW(bus.DeclareSignal<LevelStarted>(), di::SignalError);
}

}  // namespace di_signal_bus_test
