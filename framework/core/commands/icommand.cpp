#include "framework/core/commands/icommand.h"

#include <typeinfo>

#include "platform/di/type_name.h"

namespace Vesko::Core::Commands {

std::string ICommand::ToString() const {
  std::string name = di::DemangledName(typeid(*this));
  for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) name.replace(at, 2, ".");
  return name;
}

}  // namespace Vesko::Core::Commands
