#pragma once
// The storage service: data objects of storable objects kept as JSON texts in the
// preferences store, under keys that the caller chooses.
#include <string>

#include "framework/storage/ipersistence.h"
#include "platform/rx/observable.h"

namespace Vesko::Storage {

class IStorage {
 public:
  static const char* FullTypeName() { return "Vesko.Storage.IStorage"; }

  virtual ~IStorage() = default;

  // One value at subscription: whether the store holds a non-empty text under propertyName.
  virtual rx::Observable<bool> HasProperty(const std::string& propertyName) = 0;
  // Replaces loadingObject's data object with a new one of the same class read from
  // the text under keyName. One value at subscription: true on success; on failure
  // false, an error line in the log and the data object left as it was.
  virtual rx::Observable<bool> Load(IPersistence& loadingObject, const std::string& keyName) = 0;
  // Writes the JSON of savingObject's data object under keyName, replacing any
  // earlier text. Errors reach the caller.
  virtual void Save(const IPersistence& savingObject, const std::string& keyName) = 0;
};

}  // namespace Vesko::Storage
