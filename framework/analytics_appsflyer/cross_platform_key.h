#pragma once
// One text per platform, stored in settings assets: the Android value on Android, the
// iOS value on every other platform.
#include <string>

#include "engine/core/fields.h"

namespace Vesko::Core::Ads {

class CrossPlatformKey {
 public:
  CrossPlatformKey() = default;
  CrossPlatformKey(std::string android, std::string ios) : m_androidKey(std::move(android)), m_iosKey(std::move(ios)) {}

  static void DescribeFields(engine::FieldBuilder<CrossPlatformKey>& f) {
    f.Add("m_androidKey", &CrossPlatformKey::m_androidKey).Add("m_iosKey", &CrossPlatformKey::m_iosKey);
  }

  // The value for the running platform (engine::Screen::Platform()).
  const std::string& GetKey() const;

 private:
  std::string m_androidKey;
  std::string m_iosKey;
};

}  // namespace Vesko::Core::Ads
