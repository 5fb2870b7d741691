#include "framework/storage/ipersistence_extensions.h"

#include <typeinfo>

#include "framework/storage/ipersistence.h"
#include "platform/di/type_name.h"

namespace Vesko::Storage {

std::string IPersistenceExtensions::GetDefaultSaveKey(const IPersistence& persistence) {
  std::string name = di::DemangledName(typeid(persistence));
  for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) name.replace(at, 2, ".");
  return name;
}

}  // namespace Vesko::Storage
