/*
 * Builds a key from typeid, which yields the derived class because IPersistence has virtual
 * methods.
 */
#include "framework/storage/ipersistence_extensions.h"

#include <typeinfo>

#include "framework/storage/ipersistence.h"
#include "platform/di/type_name.h"

namespace Vesko::Storage {

std::string IPersistenceExtensions::GetDefaultSaveKey(const IPersistence& persistence) {
  return di::DottedName(typeid(persistence));
}

}  // namespace Vesko::Storage
