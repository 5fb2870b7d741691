#pragma once
// The SKAdNetwork identifiers of the ad networks in use, for the build of the
// application for Apple devices; nothing reads them at run time.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"

namespace Vesko::Core::Ads {

class SkAdNetworkIdentifiers final : public engine::Asset {
 public:
  static const char* FullTypeName() { return "Vesko.Core.Ads.SkAdNetworkIdentifiers"; }

  const std::vector<std::string>& Identifiers() const { return m_skAdNetworkIdentifiers; }

  static void DescribeFields(engine::FieldBuilder<SkAdNetworkIdentifiers>& f) {
    f.Add("m_skAdNetworkIdentifiers", &SkAdNetworkIdentifiers::m_skAdNetworkIdentifiers);
  }

 private:
  std::vector<std::string> m_skAdNetworkIdentifiers;
};

}  // namespace Vesko::Core::Ads
