/*
 * Takes the command's text from typeid of the dereferenced object, which for a polymorphic class
 * names the derived type.
 */
#include "framework/core/commands/icommand.h"

#include <typeinfo>

#include "platform/di/type_name.h"

namespace Vesko::Core::Commands {

std::string ICommand::ToString() const { return di::DottedName(typeid(*this)); }

}  // namespace Vesko::Core::Commands
