/*
 * Pins down when commands run, report and are released: a sequence starts its children one after
 * another, a parallel command starts them together, and an action command completes when its work
 * calls the callback it was handed. Many tests use a child that logs its start and is finished by
 * hand, which puts the order of events under the test's control; the lifetime tests use a timed
 * child and run engine frames. Results are gathered through the completion subscription, which has
 * to be made before Execute because a command can complete inside that call. The last fixture
 * obtains the same commands from container factories.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/commands/action_command.h"
#include "framework/core/commands/custom_macro_commands_factory.h"
#include "framework/core/commands/macro_commands_factory.h"
#include "framework/core/commands/parallel_command.h"
#include "framework/core/commands/sequence_command.h"
#include "platform/di/container.h"
#include "support/engine_fixture.h"
#include "timer_command.h"

namespace {

using framework_tests::TimerCommand;
using Modules::Core::Modules::Scripts::Commands::CustomMacroCommandsFactory;
using Modules::Core::Modules::Scripts::Commands::MacroCommand;
using Modules::Core::Modules::Scripts::Commands::MacroCommandsFactory;
using Modules::Core::Modules::Scripts::Commands::MacroCommandType;
using Modules::Core::Modules::Scripts::Commands::ParallelCommand;
using Modules::Core::Modules::Scripts::Commands::SequenceCommand;
using Vesko::Core::Commands::AbstractCommand;
using Vesko::Core::Commands::ICommand;
using Vesko::Core::Commands::custom::ActionCommand;

// The name ToString gives for an action command. The error lines of failing composites contain it
// too, so a changed name breaks those checks as well.
const char* const ACTION_COMMAND_NAME = "Vesko.Core.Commands.custom.ActionCommand";

// A child whose work is recorded when it starts and finished by the test.
struct Child {
  std::string name;
  std::vector<std::string>* started;
  // One callback for each start, the newest last. A child that is run again adds another one.
  std::vector<ActionCommand::CompletionCallback> finish;
  std::shared_ptr<ActionCommand> command;

  // The work captures this, so a Child must stay where it was constructed: a copy's command would
  // still write into the original. The tests keep children as locals and pass pointers to them.
  // The start log is held by pointer and must outlive the child.
  Child(std::string childName, std::vector<std::string>& startLog) : name(std::move(childName)), started(&startLog) {
    command = std::make_shared<ActionCommand>([this](ActionCommand::CompletionCallback done) {
      started->push_back(name);
      finish.push_back(std::move(done));
    });
  }
  // Answers for the latest run. The child must have been started, since back() on an empty vector
  // is undefined behaviour. The callback stays stored afterwards and so keeps alive what it
  // captured.
  void Complete(bool result) { finish.back()(result); }
};

// Every completion report of one command.
struct Completions {
  std::vector<bool> results;
  // Whether the command already counted as completed while its handler ran. True shows that the
  // flag is set before subscribers are told.
  std::vector<bool> completedInsideHandler;

  // The handler keeps a pointer to this object, so it must live at least as long as the command
  // can still report.
  void Watch(ICommand& command) {
    command.SubscribeCompleted([this](ICommand& finished, bool result) {
      results.push_back(result);
      // The cast is to a reference, so a command that does not derive from AbstractCommand makes
      // it throw std::bad_cast.
      completedInsideHandler.push_back(dynamic_cast<AbstractCommand&>(finished).IsCompleted());
    });
  }
};

class CommandsTest : public testing_support::EngineTest {
 protected:
  // Every type other than Sequence gives a parallel command here, unlike the factory tested
  // further down, which answers null for a type it does not know.
  std::shared_ptr<MacroCommand> MakeComposite(MacroCommandType type) {
    if (type == MacroCommandType::Sequence) return std::make_shared<SequenceCommand>();
    return std::make_shared<ParallelCommand>();
  }
  // Counts by level and not by text, so a test can rule out errors beyond the line it expects.
  int ErrorCount() const {
    int errors = 0;
    for (const auto& entry : log_->Entries()) errors += entry.level == engine::LogLevel::Error ? 1 : 0;
    return errors;
  }

  // Names in the order the children started, shared by the children of one test. Googletest builds
  // a new fixture for each test, so it begins empty.
  std::vector<std::string> started_;
};

TEST_F(CommandsTest, AnEmptyCompositeCompletesWithTrueDuringExecute) {
  for (const MacroCommandType type : {MacroCommandType::Sequence, MacroCommandType::Parallel}) {
    const auto composite = MakeComposite(type);
    Completions completions;
    completions.Watch(*composite);
    EXPECT_FALSE(composite->IsCompleted());
    composite->Execute();
    EXPECT_EQ(completions.results, std::vector<bool>{true}) << static_cast<int>(type);
    EXPECT_EQ(completions.completedInsideHandler, std::vector<bool>{true});
  }
}

TEST_F(CommandsTest, SequenceRunsChildrenInTurnAndCompletesAfterTheLast) {
  Child first("first", started_), second("second", started_);
  auto sequence = std::make_shared<SequenceCommand>();
  sequence->Add(first.command);
  sequence->Add(second.command);
  Completions completions;
  completions.Watch(*sequence);

  sequence->Execute();
  EXPECT_EQ(started_, std::vector<std::string>{"first"});
  // Joins the queue while the first child is still pending. The sequence must therefore look at
  // its queue again after each completion instead of using a list fixed when Execute began: the
  // late child runs third, and the report waits for it.
  Child late("added while running", started_);
  sequence->Add(late.command);
  first.Complete(true);
  EXPECT_EQ(started_, (std::vector<std::string>{"first", "second"}));
  second.Complete(true);
  EXPECT_TRUE(completions.results.empty());
  late.Complete(true);
  EXPECT_EQ(started_, (std::vector<std::string>{"first", "second", "added while running"}));
  EXPECT_EQ(completions.results, std::vector<bool>{true});
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(CommandsTest, SequenceStopsAtTheFirstFailingChildAndLogsIt) {
  Child first("first", started_), second("second", started_), third("third", started_);
  auto sequence = std::make_shared<SequenceCommand>();
  for (Child* child : {&first, &second, &third}) sequence->Add(child->command);
  Completions completions;
  completions.Watch(*sequence);

  sequence->Execute();
  first.Complete(true);
  second.Complete(false);
  EXPECT_EQ(started_, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(completions.results, std::vector<bool>{false});
  EXPECT_EQ(completions.completedInsideHandler, std::vector<bool>{true});
  // The line names the child that failed, not the sequence it belongs to.
  EXPECT_EQ(log_->Count(std::string("Error on execute command ") + ACTION_COMMAND_NAME + ". Sequence command failed."),
            1);
  EXPECT_TRUE(sequence->IsCompleted());

  // The third child stayed queued: a second run goes on with it.
  sequence->Execute();
  // The failed second child does not run again: finishing the third alone is enough for a true
  // result. A parallel command differs here and keeps its failed children.
  EXPECT_EQ(started_.back(), "third");
  third.Complete(true);
  EXPECT_EQ(completions.results, (std::vector<bool>{false, true}));
  EXPECT_TRUE(sequence->IsCompleted());
}

TEST_F(CommandsTest, SequenceOfChildrenThatFinishAtOnceRunsToItsEndInsideExecute) {
  auto sequence = std::make_shared<SequenceCommand>();
  int runs = 0;
  // Each child completes while the sequence is still in the call that started it. A hundred of
  // them in a row show that this neither skips a child nor reports before the last one.
  for (int i = 0; i < 100; ++i)
    sequence->Add(std::make_shared<ActionCommand>([&runs](ActionCommand::CompletionCallback done) {
      ++runs;
      done(true);
    }));
  Completions completions;
  completions.Watch(*sequence);
  sequence->Execute();
  EXPECT_EQ(runs, 100);
  EXPECT_EQ(completions.results, std::vector<bool>{true});
}

TEST_F(CommandsTest, ParallelStartsEveryChildAndCompletesOnceAllSucceeded) {
  Child first("first", started_), second("second", started_), third("third", started_);
  auto parallel = std::make_shared<ParallelCommand>();
  for (Child* child : {&first, &second, &third}) parallel->Add(child->command);
  Completions completions;
  completions.Watch(*parallel);

  parallel->Execute();
  EXPECT_EQ(started_, (std::vector<std::string>{"first", "second", "third"}));
  Child late("added while running", started_);
  parallel->Add(late.command);
  // The children finish in the order third, first, second, so the outcome cannot depend on the
  // last started child being the last to finish.
  third.Complete(true);
  first.Complete(true);
  EXPECT_TRUE(completions.results.empty());
  second.Complete(true);
  EXPECT_EQ(started_.size(), 3u);            // the late child is not started by this run...
  EXPECT_TRUE(completions.results.empty());  // ...but the command waits for it

  // A second run starts what is left.
  parallel->Execute();
  EXPECT_EQ(started_.back(), "added while running");
  // This one completion ends the second run, which shows that the three children that succeeded
  // earlier were no longer listed.
  late.Complete(true);
  EXPECT_EQ(completions.results, std::vector<bool>{true});
  EXPECT_EQ(completions.completedInsideHandler, std::vector<bool>{true});
}

TEST_F(CommandsTest, ParallelFailsAtOnceAndAgainForEachFailingChild) {
  Child first("first", started_), second("second", started_), third("third", started_), fourth("fourth", started_);
  auto parallel = std::make_shared<ParallelCommand>();
  for (Child* child : {&first, &second, &third, &fourth}) parallel->Add(child->command);
  Completions completions;
  completions.Watch(*parallel);

  parallel->Execute();
  // Three children are still running at this point. The failure is reported without waiting for
  // them, and they are not stopped.
  first.Complete(false);
  EXPECT_EQ(completions.results, std::vector<bool>{false});
  EXPECT_EQ(log_->Count(std::string("Error on execute command ") + ACTION_COMMAND_NAME + ". Parallel command failed."),
            1);
  // A subscriber can hear more than one result from a single run: each failing child adds its own
  // false, so handlers must cope with being called repeatedly.
  second.Complete(false);
  EXPECT_EQ(completions.results, (std::vector<bool>{false, false}));
  third.Complete(true);
  fourth.Complete(true);
  EXPECT_EQ(completions.results, (std::vector<bool>{false, false}));  // never true after a failure
  // One error line for each of the two failures. The two later successes log nothing.
  EXPECT_EQ(ErrorCount(), 2);

  // The failed children stayed listed and run again; succeeding now, they complete it.
  started_.clear();
  // The third and fourth children succeeded and are gone although their run failed as a whole. The
  // failure of that run must not carry over into this one, or two successes could not end in true.
  parallel->Execute();
  EXPECT_EQ(started_, (std::vector<std::string>{"first", "second"}));
  first.Complete(true);
  second.Complete(true);
  EXPECT_EQ(completions.results, (std::vector<bool>{false, false, true}));
}

TEST_F(CommandsTest, ParallelChildrenThatFinishInsideTheirExecuteDoNotDisturbTheWalk) {
  auto parallel = std::make_shared<ParallelCommand>();
  int runs = 0;
  // A child leaves the list when it succeeds, here while Execute is still going through the
  // children. Three runs mean that no child was skipped by this, and the single true means that
  // the command did not report once for each child.
  for (int i = 0; i < 3; ++i)
    parallel->Add(std::make_shared<ActionCommand>([&runs](ActionCommand::CompletionCallback done) {
      ++runs;
      done(true);
    }));
  Completions completions;
  completions.Watch(*parallel);
  parallel->Execute();
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(completions.results, std::vector<bool>{true});
}

TEST_F(CommandsTest, ActionCommandCompletesWhenItsWorkSaysSo) {
  struct Case {
    const char* what;
    ActionCommand::Action work;
    std::vector<bool> expected;
  };
  // Receives the callback of the case that keeps it. The lambda holds a reference to this
  // variable, so it is declared ahead of the table and outlives it.
  ActionCommand::CompletionCallback kept;
  const std::vector<Case> cases = {
      {"finishes at once", [](ActionCommand::CompletionCallback done) { done(true); }, {true}},
      {"fails at once", [](ActionCommand::CompletionCallback done) { done(false); }, {false}},
      {"never finishes", [](ActionCommand::CompletionCallback) {}, {}},
      {"keeps the callback for later", [&kept](ActionCommand::CompletionCallback done) { kept = std::move(done); }, {}},
      {"has no work", nullptr, {}},
  };
  for (const Case& c : cases) {
    auto command = std::make_shared<ActionCommand>(c.work);
    Completions completions;
    completions.Watch(*command);
    command->Execute();
    EXPECT_EQ(completions.results, c.expected) << c.what;
    // Completed means that a result was reported, not that it was a good one: the case that fails
    // at once counts as completed, while the three with an empty list do not.
    EXPECT_EQ(command->IsCompleted(), !c.expected.empty()) << c.what;
  }
}

TEST_F(CommandsTest, AnActionCommandFinishingLaterOutlivesItsCaller) {
  ActionCommand::CompletionCallback finish;
  std::vector<bool> results;
  std::weak_ptr<SequenceCommand> watched;
  {
    auto sequence = std::make_shared<SequenceCommand>();
    sequence->Add(std::make_shared<ActionCommand>(
        [&finish](ActionCommand::CompletionCallback done) { finish = std::move(done); }));
    sequence->SubscribeCompleted([&results](ICommand&, bool result) { results.push_back(result); });
    sequence->Execute();
    // Only a weak pointer leaves the block, so the test itself does not keep the sequence alive.
    watched = sequence;
  }
  EXPECT_FALSE(watched.expired());  // the pending child's callback holds the chain
  finish(true);
  EXPECT_EQ(results, std::vector<bool>{true});
  // Calling a std::function does not release what it captured, so the stored callback has to be
  // dropped before the sequence can be expected to be gone.
  finish = nullptr;
  EXPECT_TRUE(watched.expired());
}

// A child that only its composite holds, finished by a timer one second after it
// starts, in a composite that its caller drops while it runs: the composite still
// completes and logs as it should, then lets go of everything.
TEST_F(CommandsTest, AChildHeldOnlyByItsCompositeFinishesItAfterTheCallerDroppedIt) {
  struct Case {
    MacroCommandType type;
    bool result;
    const char* errorLine;  // empty: none
  };
  const std::vector<Case> cases = {
      {MacroCommandType::Sequence, true, ""},
      {MacroCommandType::Sequence, false,
       "Error on execute command framework_tests.TimerCommand. Sequence command failed."},
      {MacroCommandType::Parallel, true, ""},
      {MacroCommandType::Parallel, false,
       "Error on execute command framework_tests.TimerCommand. Parallel command failed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " child result " << c.result);
    // Needed for each case, because the checks below count all log entries and not just the
    // expected line.
    log_->Clear();
    // Serves as the child's sign of life. Holding a pointer to the child instead would keep it
    // alive and spoil the check.
    auto childAlive = std::make_shared<bool>(false);
    std::vector<bool> results;
    std::weak_ptr<MacroCommand> watched;
    {
      const auto composite = MakeComposite(c.type);
      composite->Add(std::make_shared<TimerCommand>(1.0, c.result, childAlive));
      composite->SubscribeCompleted([&results](ICommand&, bool result) { results.push_back(result); });
      composite->Execute();
      watched = composite;
    }
    // The timer lasts one second. The test counts on it still running after 30 frames and being
    // over after 30 + 31 = 61.
    RunFrames(30);
    EXPECT_TRUE(*childAlive) << "held while it runs";
    EXPECT_FALSE(watched.expired());
    EXPECT_TRUE(results.empty());

    RunFrames(31);
    EXPECT_EQ(results, std::vector<bool>{c.result});
    EXPECT_EQ(log_->Count(c.errorLine), std::string(c.errorLine).empty() ? 0 : 1);
    EXPECT_EQ(log_->Entries().size(), std::string(c.errorLine).empty() ? 0u : 1u);
    EXPECT_FALSE(*childAlive) << "let go of once nothing runs";
    EXPECT_TRUE(watched.expired());
  }
}

// The caller keeps the composite: a finished child is let go of at once, a failed
// child of a parallel command stays for the next run and runs again.
TEST_F(CommandsTest, ACompositeLetsGoOfEachChildWhenItCompletesAndAParallelKeepsAFailedOne) {
  auto firstAlive = std::make_shared<bool>(false), secondAlive = std::make_shared<bool>(false);
  auto sequence = std::make_shared<SequenceCommand>();
  sequence->Add(std::make_shared<TimerCommand>(1.0, true, firstAlive));
  sequence->Add(std::make_shared<TimerCommand>(1.0, true, secondAlive));
  Completions sequenceCompletions;
  sequenceCompletions.Watch(*sequence);
  sequence->Execute();
  // The second timer starts only when the first has ended, so the sequence takes two batches, 61 +
  // 60 = 121 frames. Children running side by side would be done after the first batch.
  RunFrames(61);
  EXPECT_FALSE(*firstAlive);
  EXPECT_TRUE(*secondAlive) << "running";
  RunFrames(60);
  EXPECT_FALSE(*secondAlive);
  EXPECT_EQ(sequenceCompletions.results, std::vector<bool>{true});

  auto passingAlive = std::make_shared<bool>(false), failingAlive = std::make_shared<bool>(false);
  auto parallel = std::make_shared<ParallelCommand>();
  parallel->Add(std::make_shared<TimerCommand>(0.5, true, passingAlive));
  parallel->Add(std::make_shared<TimerCommand>(1.0, false, failingAlive));
  Completions parallelCompletions;
  parallelCompletions.Watch(*parallel);
  parallel->Execute();
  // Both timers end within this batch: the half-second child succeeds first and reports nothing by
  // itself, then the other fails and causes the only result.
  RunFrames(61);
  EXPECT_FALSE(*passingAlive);
  EXPECT_TRUE(*failingAlive) << "kept for the rerun";
  EXPECT_EQ(parallelCompletions.results, std::vector<bool>{false});
  // Only the failed child is left to run. It fails again after its second and adds another false.
  parallel->Execute();
  RunFrames(61);
  EXPECT_EQ(parallelCompletions.results, (std::vector<bool>{false, false})) << "the failed child ran again";
  EXPECT_TRUE(*failingAlive);
}

TEST_F(CommandsTest, ASecondExecuteRunsTheWorkAgainAndAnUnsubscribedHandlerHearsNothing) {
  int runs = 0;
  auto command = std::make_shared<ActionCommand>([&runs](ActionCommand::CompletionCallback done) {
    ++runs;
    // Succeeds in the first run and fails in the second, so the recorded results tell which runs
    // the handler heard.
    done(runs == 1);
  });
  std::vector<bool> heard;
  const rx::EventToken token =
      command->SubscribeCompleted([&heard](ICommand&, bool result) { heard.push_back(result); });
  command->Execute();
  EXPECT_TRUE(command->UnsubscribeCompleted(token));
  // A token works once. Using it again finds no subscription and answers false.
  EXPECT_FALSE(command->UnsubscribeCompleted(token));
  command->Execute();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_TRUE(command->IsCompleted());  // stays true after the failing second run
}

TEST_F(CommandsTest, EveryCommandClassShowsItsFullDottedName) {
  const std::vector<std::pair<std::shared_ptr<ICommand>, std::string>> cases = {
      {std::make_shared<ActionCommand>(nullptr), ACTION_COMMAND_NAME},
      {std::make_shared<SequenceCommand>(), "Modules.Core.Modules.Scripts.Commands.SequenceCommand"},
      {std::make_shared<ParallelCommand>(), "Modules.Core.Modules.Scripts.Commands.ParallelCommand"},
  };
  for (const auto& [command, name] : cases) EXPECT_EQ(command->ToString(), name);
}

// The factories as the root installer binds them.
class CommandFactoriesTest : public CommandsTest {
 protected:
  // MacroCommandsFactory goes through a factory class of its own, because the command class
  // depends on the type passed to Create. The other three bind the Factory nested in a command
  // class, which makes just that class. Everything is bound before FinishInstalling, and the tests
  // resolve only afterwards.
  void SetUp() override {
    CommandsTest::SetUp();
    container_.BindFactory<MacroCommandsFactory>().FromFactory<CustomMacroCommandsFactory>();
    container_.BindFactory<SequenceCommand::Factory>();
    container_.BindFactory<ParallelCommand::Factory>();
    container_.BindFactory<ActionCommand::Factory>();
    container_.FinishInstalling();
  }

  di::Container container_;
};

TEST_F(CommandFactoriesTest, MacroCommandsFactoryMakesANewEmptyCommandOfEachTypeOnEveryCall) {
  const auto factory = container_.Resolve<MacroCommandsFactory>();
  const auto firstSequence = factory->Create(MacroCommandType::Sequence);
  const auto secondSequence = factory->Create(MacroCommandType::Sequence);
  const auto parallel = factory->Create(MacroCommandType::Parallel);
  ASSERT_NE(std::dynamic_pointer_cast<SequenceCommand>(firstSequence), nullptr);
  ASSERT_NE(std::dynamic_pointer_cast<SequenceCommand>(secondSequence), nullptr);
  ASSERT_NE(std::dynamic_pointer_cast<ParallelCommand>(parallel), nullptr);
  EXPECT_NE(firstSequence, secondSequence);
  EXPECT_NE(parallel, factory->Create(MacroCommandType::Parallel));
  // Running the commands proves that they were handed out without children: only an empty
  // composite completes inside Execute with nobody finishing a child.
  for (const auto& made : {firstSequence, parallel}) {
    Completions completions;
    completions.Watch(*made);
    made->Execute();
    EXPECT_EQ(completions.results, std::vector<bool>{true});  // empty
  }
  // The cast makes a type value the factory has no class for. The answer is null and not an
  // exception, so a caller passing unchecked values has to test the result.
  EXPECT_EQ(factory->Create(static_cast<MacroCommandType>(2)), nullptr);
}

TEST_F(CommandFactoriesTest, ActionCommandFactoryMakesACommandFromTheWorkItIsGiven) {
  const auto factory = container_.Resolve<ActionCommand::Factory>();
  int runs = 0;
  const auto command = factory->Create([&runs](ActionCommand::CompletionCallback done) {
    ++runs;
    done(true);
  });
  ASSERT_NE(command, nullptr);
  // Work may be null when the command is made. Such a command can be executed but does not
  // complete, as the case without work shows above.
  EXPECT_NE(command, factory->Create(nullptr));
  command->Execute();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(command->IsCompleted());
}

}  // namespace
