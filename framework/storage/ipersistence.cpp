#include "framework/storage/ipersistence.h"

#include "framework/storage/ipersistence_extensions.h"

namespace Vesko::Storage {

// The default key is the run-time class's full name.
std::string IPersistence::ToString() const { return IPersistenceExtensions::GetDefaultSaveKey(*this); }

}  // namespace Vesko::Storage
