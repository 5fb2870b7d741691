#pragma once
// Makes macro commands by type. The container routes Create to a
// CustomMacroCommandsFactory (see CoreInstaller).
#include "framework/core/commands/macro_command.h"
#include "platform/di/factory.h"

namespace Modules::Core::Modules::Scripts::Commands {

class MacroCommandsFactory final : public di::Factory<MacroCommandType, MacroCommand> {};

}  // namespace Modules::Core::Modules::Scripts::Commands
