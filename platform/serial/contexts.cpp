/*
 * Refuses references to scene objects and assets with a FieldError, and finds the serialiser's
 * settings for code that holds only the engine's base context type.
 */
#include "platform/serial/contexts.h"

namespace serial::detail {

namespace {
// Has static storage because SettingsOf returns a reference, which must stay valid after the call.
const Settings DEFAULT_SETTINGS = Settings::Default();
}

engine::Ref<engine::SceneObject> SerialReadContext::ResolveObject(const std::string& key) {
  throw engine::FieldError("scene object reference '" + key + "' cannot be read outside a scene");
}

std::shared_ptr<engine::Asset> SerialReadContext::ResolveAsset(const std::string& key, const std::type_info&) {
  throw engine::FieldError("asset reference '" + key + "' cannot be read outside a scene");
}

std::string SerialWriteContext::ObjectKey(const engine::SceneObject&) {
  throw engine::FieldError("a scene object reference cannot be written outside a scene");
}

std::string SerialWriteContext::AssetKey(const engine::Asset&) {
  throw engine::FieldError("an asset reference cannot be written outside a scene");
}

const Settings& SettingsOf(const engine::ReadContext& context) {
  // A pointer cast gives null for another kind of context, where a reference cast would throw;
  // null selects the default settings.
  const auto* serial = dynamic_cast<const SerialReadContext*>(&context);
  return serial ? serial->GetSettings() : DEFAULT_SETTINGS;
}

const Settings& SettingsOf(const engine::WriteContext& context) {
  const auto* serial = dynamic_cast<const SerialWriteContext*>(&context);
  return serial ? serial->GetSettings() : DEFAULT_SETTINGS;
}

}  // namespace serial::detail
