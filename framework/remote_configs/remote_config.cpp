/*
 * Passes both public operations to RemoteConfigExtensions, which calls back into RemoteFields;
 * that runs the virtual DescribeRemoteFields on a new list.
 */
#include "framework/remote_configs/remote_config.h"

#include "framework/remote_configs/remote_config_extensions.h"

namespace Vesko::Core::RemoteConfigs {

using Extensions::RemoteConfigExtensions;

std::string RemoteConfig::GetConfigJson() {
  std::string text;
  for (const auto& [name, json] : RemoteConfigExtensions::GetRemappedData(*this)) text += name + " - " + json + " \n";
  return text;
}

void RemoteConfig::SetJsonToConfig(const std::string& fieldName, const std::string& value) {
  RemoteConfigExtensions::SetJson(*this, fieldName, value);
}

RemoteFieldList RemoteConfig::RemoteFields() {
  RemoteFieldList fields;
  DescribeRemoteFields(fields);
  return fields;
}

// Ends the chain of base-class calls, so a direct subclass can hand on like any other.
void RemoteConfig::DescribeRemoteFields(RemoteFieldList&) {}

}  // namespace Vesko::Core::RemoteConfigs
