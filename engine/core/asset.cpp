/*
 * Finds an asset's registered type by its run-time class.
 */
#include "engine/core/asset.h"

#include "engine/core/types.h"

namespace engine {

const TypeInfo* Asset::Type() const { return TypeRegistry::Instance().Find(std::type_index(typeid(*this))); }

}  // namespace engine
