#pragma once
// Lets the JSON object serialiser take the new objects of T and its registered
// subclasses from the dependency-injection container, so that read objects come with
// their injected dependencies; the text then fills in their members. Callers add it
// to the settings of the serialiser where they want it:
//
//   settings.creators.push_back(std::make_shared<CustomConverter<Weapon>>(container));
#include <memory>
#include <stdexcept>
#include <typeindex>

#include "engine/core/fields.h"
#include "platform/di/container.h"
#include "platform/serial/class_info.h"
#include "platform/serial/settings.h"

namespace Vesko::Storage {

template <class T>
class CustomConverter final : public serial::IObjectCreator {
 public:
  // container must outlive the converter.
  explicit CustomConverter(di::Container& container) : _container(container) {}

  // An instance of objectType resolved by the container, as a T; null when the
  // container gives none. std::invalid_argument when objectType is not registered
  // with the serialiser as a kind of T.
  std::shared_ptr<T> Create(std::type_index objectType) {
    const serial::ClassInfo* cls = serial::ClassRegistry::Instance().Find(objectType);
    if (!cls || !cls->upcasts.contains(typeid(T)))
      throw std::invalid_argument("'" + serial::DemangledName(objectType) + "' is not registered as a kind of '" +
                                  serial::DemangledName(typeid(T)) + "'");
    const std::shared_ptr<void> made = _container.TryResolveType(objectType);
    return made ? std::static_pointer_cast<T>(cls->upcasts.at(typeid(T))(made)) : nullptr;
  }

  // For the serialiser: the container's object for T and its kinds, none for other
  // classes. A class of T's kind that the container does not give is an error of the
  // value being read, rather than an object that silently misses its dependencies.
  std::shared_ptr<void> Create(const serial::ClassInfo& cls) override {
    if (!cls.upcasts.contains(typeid(T))) return nullptr;
    std::shared_ptr<void> made = _container.TryResolveType(cls.type);
    if (!made) throw engine::FieldError("the container gives no '" + cls.typeName + "'");
    return made;
  }

 private:
  di::Container& _container;
};

}  // namespace Vesko::Storage
