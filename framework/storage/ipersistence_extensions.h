#pragma once
// Helpers for storable objects.
#include <string>

namespace Vesko::Storage {

class IPersistence;

class IPersistenceExtensions {
 public:
  IPersistenceExtensions() = delete;

  // The full name, with namespaces and dots ("Game.Progress"), of persistence's own
  // run-time class (not of its data object): one key for all objects of a class.
  static std::string GetDefaultSaveKey(const IPersistence& persistence);
};

}  // namespace Vesko::Storage
