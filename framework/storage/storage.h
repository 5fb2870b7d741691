#pragma once
// The storage service on the engine's preferences store. Texts are written with type
// names where a member holds a derived object, without null members, indented by two
// blanks; the same settings read them.
#include <string>

#include "framework/storage/istorage.h"

namespace Vesko::Storage {

class Storage final : public IStorage {
 public:
  static const char* FullTypeName() { return "Vesko.Storage.Storage"; }

  rx::Observable<bool> HasProperty(const std::string& propertyName) override;
  // A key never written, or a blank text, is a failure like any other: the caller's
  // data object stays, and the message says that nothing is stored. A failure logs "Error on load <object> by key
  // '<key>': <message>\r\n<causes>", the causes being the messages of the nested errors ("caused by: ..." lines; none
  // for an error without nested ones), since there is no stack trace to show. A stored null reads as no data object.
  rx::Observable<bool> Load(IPersistence& loadingObject, const std::string& keyName) override;
  void Save(const IPersistence& savingObject, const std::string& keyName) override;
};

}  // namespace Vesko::Storage
