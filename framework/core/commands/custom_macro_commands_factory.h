#pragma once
// Creates a new, empty sequence or parallel command from the container-made factories
// of those classes; any other type gives none.
#include <memory>

#include "framework/core/commands/macro_command.h"
#include "framework/core/commands/parallel_command.h"
#include "framework/core/commands/sequence_command.h"
#include "platform/di/factory.h"
#include "platform/di/inject_builder.h"

namespace Modules::Core::Modules::Scripts::Commands {

class CustomMacroCommandsFactory final : public di::IFactory<MacroCommandType, MacroCommand> {
 public:
  CustomMacroCommandsFactory(std::shared_ptr<SequenceCommand::Factory> sequenceCommandFactory,
                             std::shared_ptr<ParallelCommand::Factory> parallelCommandFactory);

  static void DescribeInjection(di::InjectBuilder<CustomMacroCommandsFactory>& b) {
    b.Constructor<std::shared_ptr<SequenceCommand::Factory>, std::shared_ptr<ParallelCommand::Factory>>();
  }

  std::shared_ptr<MacroCommand> Create(MacroCommandType commandType) override;

 private:
  const std::shared_ptr<SequenceCommand::Factory> _sequenceCommandFactory;
  const std::shared_ptr<ParallelCommand::Factory> _parallelCommandFactory;
};

}  // namespace Modules::Core::Modules::Scripts::Commands
