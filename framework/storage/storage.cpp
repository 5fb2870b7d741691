#include "framework/storage/storage.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "platform/serial/json_serializer.h"

namespace Vesko::Storage {

namespace {

// In place of a stack trace, which the platform does not give: the messages of the
// errors nested in error, outermost first, one per line.
std::string NestedMessages(const std::exception& error) {
  std::string chain;
  const std::exception* current = &error;
  while (const auto* nested = dynamic_cast<const std::nested_exception*>(current)) {
    if (!nested->nested_ptr()) break;
    if (!chain.empty()) chain += "\r\n";
    try {
      nested->rethrow_nested();
    } catch (const std::exception& cause) {
      chain += std::string("caused by: ") + cause.what();
      // The cause lives on in nested's exception_ptr, so the pointer stays valid.
      current = &cause;
      continue;
    } catch (...) {
      chain += "caused by: an error of unknown kind";
    }
    break;
  }
  return chain;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

void LogLoadError(const IPersistence& loadingObject, const std::string& keyName, const std::string& message,
                  const std::string& chain) {
  engine::Log::Error("Error on load " + loadingObject.ToString() + " by key '" + keyName + "': " + message + "\r\n" +
                     chain);
}

}  // namespace

rx::Observable<bool> Storage::HasProperty(const std::string& propertyName) {
  return rx::Return(!engine::Prefs::GetString(propertyName).empty());
}

rx::Observable<bool> Storage::Load(IPersistence& loadingObject, const std::string& keyName) {
  try {
    const std::string text = engine::Prefs::GetString(keyName);
    // Reading nothing would replace the caller's data object with none and call it a success.
    if (IsBlank(text)) throw std::runtime_error("nothing is stored under this key");
    const serial::JsonSerializer serializer(serial::Settings::Storage());
    const std::shared_ptr<PersistentData> current = loadingObject.Persistence();
    if (!current) throw std::invalid_argument("its Persistence holds no data object, so no class to read is known");
    const PersistentData& data = *current;
    loadingObject.SetPersistence(serializer.DeserializeAs<PersistentData>(text, typeid(data)));
    return rx::Return(true);
  } catch (const std::exception& error) {
    LogLoadError(loadingObject, keyName, error.what(), NestedMessages(error));
  } catch (...) {
    LogLoadError(loadingObject, keyName, "an error of unknown kind", "");
  }
  return rx::Return(false);
}

void Storage::Save(const IPersistence& savingObject, const std::string& keyName) {
  const serial::JsonSerializer serializer(serial::Settings::Storage());
  engine::Prefs::SetString(keyName, serializer.Serialize(savingObject.Persistence()));
}

}  // namespace Vesko::Storage
