/*
 * Picks one of two injected factories by command type and returns what it creates; the constructor
 * refuses a null factory, so Create uses both without a check.
 */
#include "framework/core/commands/custom_macro_commands_factory.h"

#include <stdexcept>
#include <utility>

namespace Modules::Core::Modules::Scripts::Commands {

CustomMacroCommandsFactory::CustomMacroCommandsFactory(std::shared_ptr<SequenceCommand::Factory> sequenceCommandFactory,
                                                       std::shared_ptr<ParallelCommand::Factory> parallelCommandFactory)
    : _sequenceCommandFactory(std::move(sequenceCommandFactory)),
      _parallelCommandFactory(std::move(parallelCommandFactory)) {
  // Tests the members, because the parameters are already moved from and empty here.
  if (!_sequenceCommandFactory || !_parallelCommandFactory)
    throw std::invalid_argument("CustomMacroCommandsFactory needs both the sequence and the parallel command factory");
}

std::shared_ptr<MacroCommand> CustomMacroCommandsFactory::Create(MacroCommandType commandType) {
  switch (commandType) {
    case MacroCommandType::Sequence:
      return _sequenceCommandFactory->Create();
    case MacroCommandType::Parallel:
      return _parallelCommandFactory->Create();
  }
  // Reached by a number outside the enum, such as a cast 2; the caller then gets null.
  return nullptr;
}

}  // namespace Modules::Core::Modules::Scripts::Commands
