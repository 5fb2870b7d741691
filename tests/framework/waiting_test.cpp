/*
 * Tests the controller that turns bound waiters into one loader command which runs their commands
 * in sequence. A test binds the factories and its waiters, then calls Compose, which finishes the
 * installation and normally makes the controller build its loader right there. The loader is only
 * started when the test executes it. Recording waiters write both the moment they are asked for a
 * command and the moment it runs to a shared journal, so building and running can be told apart.
 * Log counts show whether a request returned a loader that already existed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/commands/action_command.h"
#include "framework/core/commands/custom_macro_commands_factory.h"
#include "framework/core/commands/macro_commands_factory.h"
#include "framework/core/installers/iorder.h"
#include "framework/core/waiting/waiters_controller.h"
#include "framework/core/waiting/waiting.h"
#include "platform/di/container.h"
#include "support/engine_fixture.h"
#include "timer_command.h"

namespace waiting_test {

using Modules::Core::Modules::Scripts::Commands::CustomMacroCommandsFactory;
using Modules::Core::Modules::Scripts::Commands::MacroCommandsFactory;
using Modules::Core::Modules::Scripts::Commands::ParallelCommand;
using Modules::Core::Modules::Scripts::Commands::SequenceCommand;
using Vesko::Core::Commands::AbstractCommand;
using Vesko::Core::Commands::ICommand;
using Vesko::Core::Commands::custom::ActionCommand;
using Vesko::Core::Interfaces::IOrder;
using Vesko::Core::Interfaces::IWaiter;
using Vesko::Core::Interfaces::IWaitersController;
using Vesko::Core::Waiting::WaitersController;

using Journal = std::vector<std::string>;

// A waiter whose command writes its name to the journal and finishes with result;
// without a result it has nothing to wait for.
class RecordingWaiter : public Vesko::Core::Waiting::Waiting {
 public:
  RecordingWaiter(std::string name, Journal& journal, std::optional<bool> result)
      : m_name(std::move(name)), m_journal(journal), m_result(result) {}

  std::shared_ptr<AbstractCommand> GetWaiter() override {
    m_journal.push_back("asked " + m_name);
    // Null tells the controller that there is nothing to wait for; the request has been journalled
    // by then.
    if (!m_result) return nullptr;
    // The command keeps a plain pointer to its waiter, so the waiter must live until the command
    // has run. It finishes inside its own execution, without waiting for a frame.
    return std::make_shared<ActionCommand>([this](ActionCommand::CompletionCallback done) {
      m_journal.push_back("ran " + m_name);
      done(*m_result);
    });
  }

 private:
  std::string m_name;
  Journal& m_journal;
  std::optional<bool> m_result;
};

// A waiter whose command finishes on a timer and is held by nobody but the loader.
class TimerWaiter : public Vesko::Core::Waiting::Waiting {
 public:
  // The flag is shared with the command, so the test can see whether the command still exists
  // after giving up every handle to it.
  TimerWaiter(double seconds, bool result, std::shared_ptr<bool> alive)
      : m_seconds(seconds), m_result(result), m_alive(std::move(alive)) {}
  std::shared_ptr<AbstractCommand> GetWaiter() override {
    return std::make_shared<framework_tests::TimerCommand>(m_seconds, m_result, m_alive);
  }

 private:
  double m_seconds;
  bool m_result;
  std::shared_ptr<bool> m_alive;
};

// Adds an explicit order to a recording waiter; waiters without this interface have none to offer.
class OrderedWaiter : public RecordingWaiter, public IOrder {
 public:
  OrderedWaiter(std::string name, Journal& journal, std::int32_t order)
      : RecordingWaiter(std::move(name), journal, true), m_order(order) {}
  std::int32_t Order() const override { return m_order; }

 private:
  std::int32_t m_order;
};

class WaitersControllerTest : public testing_support::EngineTest {
 protected:
  void BindFactories() {
    container_.BindFactory<MacroCommandsFactory>().FromFactory<CustomMacroCommandsFactory>();
    container_.BindFactory<SequenceCommand::Factory>();
    container_.BindFactory<ParallelCommand::Factory>();
  }
  // Each call adds one more binding for the same interface, and the controller receives them all.
  void BindWaiter(std::shared_ptr<Vesko::Core::Waiting::Waiting> waiter) {
    container_.Bind<IWaiter>().FromInstance(std::move(waiter)).AsCached();
  }
  // Binds the controller as the root installer does and finishes installing.
  std::shared_ptr<IWaitersController> Compose() {
    // NonLazy makes the container create the controller while installing finishes, so factories
    // and waiters must be bound before this.
    container_.Bind<IWaitersController>().To<WaitersController>().AsSingle().NonLazy();
    container_.FinishInstalling();
    return container_.Resolve<IWaitersController>();
  }
  // Executes the loader and returns its completion results.
  static std::vector<bool> Run(const std::shared_ptr<AbstractCommand>& loader) {
    // The callback refers to this local list, so Run suits only loaders that finish inside
    // Execute. The timer test subscribes by itself for that reason.
    std::vector<bool> results;
    // Subscribing comes first because a loader of immediate commands has already completed when
    // Execute returns.
    loader->SubscribeCompleted([&results](ICommand&, bool result) { results.push_back(result); });
    loader->Execute();
    return results;
  }

  di::Container container_;
  Journal journal_;
};

TEST_F(WaitersControllerTest, WithoutWaitersTheLoaderIsBuiltEmptyAtStartAndNeverRunByItself) {
  BindFactories();
  const auto controller = Compose();
  // Building the loader at start does not log; only handing out an existing one does.
  EXPECT_EQ(log_->Count("Return existing waiter"), 0);

  const auto loader = controller->GetWaitersLoader();
  ASSERT_NE(std::dynamic_pointer_cast<SequenceCommand>(loader), nullptr);
  EXPECT_EQ(log_->Count("Return existing waiter"), 1);  // Init built it already
  EXPECT_FALSE(loader->IsCompleted());
  // A sequence without commands completes at once and counts as a success.
  EXPECT_EQ(Run(loader), std::vector<bool>{true});
  // A finished loader is handed out again, not rebuilt.
  EXPECT_EQ(controller->GetWaitersLoader(), loader);
  EXPECT_EQ(log_->Count("Return existing waiter"), 2);
}

TEST_F(WaitersControllerTest, GathersEachWaiterOnceInOrderAndSkipsThoseWithNothingToWaitFor) {
  BindFactories();
  BindWaiter(std::make_shared<RecordingWaiter>("first", journal_, true));
  BindWaiter(std::make_shared<RecordingWaiter>("idle", journal_, std::nullopt));
  BindWaiter(std::make_shared<OrderedWaiter>("early", journal_, -1));
  BindWaiter(std::make_shared<RecordingWaiter>("last", journal_, true));
  const auto controller = Compose();
  // These entries exist before anyone requests the loader. The waiter with order -1 moves ahead,
  // and the others keep the order in which they were bound.
  EXPECT_EQ(journal_, (Journal{"asked early", "asked first", "asked idle", "asked last"}));

  journal_.clear();
  EXPECT_EQ(Run(controller->GetWaitersLoader()), std::vector<bool>{true});
  // The idle waiter was asked but gave no command, so it leaves no gap and does not fail the
  // sequence.
  EXPECT_EQ(journal_, (Journal{"ran early", "ran first", "ran last"}));
}

TEST_F(WaitersControllerTest, AFailingWaiterFailsTheLoaderAndTheRestDoNotRun) {
  BindFactories();
  BindWaiter(std::make_shared<RecordingWaiter>("first", journal_, false));
  BindWaiter(std::make_shared<RecordingWaiter>("second", journal_, true));
  const auto controller = Compose();
  journal_.clear();
  EXPECT_EQ(Run(controller->GetWaitersLoader()), std::vector<bool>{false});
  // The failure of the first command ends the sequence, so the second was asked for its command
  // but never ran.
  EXPECT_EQ(journal_, Journal{"ran first"});
  EXPECT_EQ(log_->Count("Error on execute command Vesko.Core.Commands.custom.ActionCommand. Sequence command failed."),
            1);
}

// Both commands are held by nobody but the loader: the first finishes after a second,
// the second fails a second later.
TEST_F(WaitersControllerTest, TheLoaderHoldsEachTimedWaiterCommandUntilItFinishes) {
  auto passingAlive = std::make_shared<bool>(false), failingAlive = std::make_shared<bool>(false);
  BindFactories();
  BindWaiter(std::make_shared<TimerWaiter>(1.0, true, passingAlive));
  BindWaiter(std::make_shared<TimerWaiter>(1.0, false, failingAlive));
  const auto controller = Compose();
  std::vector<bool> results;
  controller->GetWaitersLoader()->SubscribeCompleted([&results](ICommand&, bool ok) { results.push_back(ok); });
  controller->GetWaitersLoader()->Execute();

  // At 60 frames a second this is half a second, in the middle of the first timer.
  RunFrames(30);
  EXPECT_TRUE(*passingAlive) << "held while it runs";
  // Frame 61 lies just past the first second; the spare frame absorbs rounding in the summed frame
  // times.
  RunFrames(31);
  EXPECT_FALSE(*passingAlive) << "let go of once finished";
  // The second command is still held, and no result has been reported because the sequence is not
  // over.
  EXPECT_TRUE(*failingAlive);
  EXPECT_TRUE(results.empty());
  // Frame 121 in total, just past the end of the second timer, which started only when the first
  // had finished.
  RunFrames(60);
  EXPECT_EQ(results, std::vector<bool>{false});
  // A failed command is let go of just like a successful one.
  EXPECT_FALSE(*failingAlive);
  EXPECT_EQ(log_->Count("Error on execute command framework_tests.TimerCommand. Sequence command failed."), 1);
}

TEST_F(WaitersControllerTest, WithAutoStartFalseTheFirstRequestBuildsTheLoaderSilently) {
  BindFactories();
  // The setting is a bare bool, so the id is what sets it apart from other bound bools.
  container_.Bind<bool>().WithId(WaitersController::AUTO_START_WAITERS_ID).FromInstance(false);
  BindWaiter(std::make_shared<RecordingWaiter>("only", journal_, true));
  const auto controller = Compose();
  EXPECT_TRUE(journal_.empty());

  const auto loader = controller->GetWaitersLoader();
  EXPECT_EQ(journal_, Journal{"asked only"});
  // This request built the loader, so there was no existing one to report.
  EXPECT_EQ(log_->Count("Return existing waiter"), 0);
  EXPECT_EQ(controller->GetWaitersLoader(), loader);
  EXPECT_EQ(log_->Count("Return existing waiter"), 1);
  // The second request did not ask the waiter again.
  EXPECT_EQ(journal_, Journal{"asked only"});
}

TEST_F(WaitersControllerTest, CannotBeMadeWithoutItsMacroCommandsFactory) {
  // BindFactories is left out on purpose, and NonLazy moves the failure into FinishInstalling.
  container_.Bind<IWaitersController>().To<WaitersController>().AsSingle().NonLazy();
  try {
    container_.FinishInstalling();
    ADD_FAILURE() << "no error";
  } catch (const di::ResolveError& e) {
    // The message has to name the missing type, so that a broken setup can be traced.
    EXPECT_NE(std::string(e.what()).find("MacroCommandsFactory"), std::string::npos) << e.what();
  }
}

}  // namespace waiting_test
