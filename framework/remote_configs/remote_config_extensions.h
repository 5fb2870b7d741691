#pragma once
// The work behind RemoteConfig's two operations.
#include <string>
#include <utility>
#include <vector>

namespace Vesko::Core::RemoteConfigs {
class RemoteConfig;
}

namespace Vesko::Core::RemoteConfigs::Extensions {

class RemoteConfigExtensions {
 public:
  // Remote names with the JSON text of their values, in the order of the fields.
  using RemappedData = std::vector<std::pair<std::string, std::string>>;

  RemoteConfigExtensions() = delete;

  // std::invalid_argument when a second field carries a remote name already listed.
  static RemappedData GetRemappedData(RemoteConfig& origin);
  // Each remote field whose name equals fieldName exactly gets value, if its
  // descriptor parses it; the text is not read as JSON.
  static void SetJson(RemoteConfig& origin, const std::string& fieldName, const std::string& value);
};

}  // namespace Vesko::Core::RemoteConfigs::Extensions
