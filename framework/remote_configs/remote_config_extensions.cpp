/*
 * Walks the remote fields that a config describes, either to read them out as text or to store a
 * parsed value. The entries point into the config's own members, so each list is used only while
 * that config exists.
 */
#include "framework/remote_configs/remote_config_extensions.h"

#include <any>
#include <stdexcept>

#include "framework/remote_configs/remote_config.h"

namespace Vesko::Core::RemoteConfigs::Extensions {

RemoteConfigExtensions::RemappedData RemoteConfigExtensions::GetRemappedData(RemoteConfig& origin) {
  RemappedData data;
  const RemoteFieldList fields = origin.RemoteFields();
  for (const auto& field : fields.Entries()) {
    const std::string& name = field.descriptor->Name();
    // The search runs before the field's text is made, and a duplicate throws, so no partial
    // result reaches the caller.
    for (const auto& listed : data)
      if (listed.first == name)
        throw std::invalid_argument("two remote fields are named '" + name + "' (the second is '" + field.fieldName +
                                    "')");
    data.emplace_back(name, field.jsonText());
  }
  return data;
}

void RemoteConfigExtensions::SetJson(RemoteConfig& origin, const std::string& fieldName, const std::string& value) {
  const RemoteFieldList fields = origin.RemoteFields();
  for (const auto& field : fields.Entries()) {
    if (field.descriptor->Name() != fieldName) continue;
    std::any converted;
    // The returned flag decides, not the contents of converted: RemoteFloatField puts 0 there even
    // when parsing fails.
    if (field.descriptor->TryParse(value, converted)) field.assign(converted);
  }
}

}  // namespace Vesko::Core::RemoteConfigs::Extensions
