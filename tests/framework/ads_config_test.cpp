/*
 * Checks that ad settings loaded from JSON assets replace the values their classes are constructed
 * with. Each loading test writes its files into a temporary project, opens an asset database on it
 * and loads them by name and C++ type. NetworkAdConfig stands for a concrete network and shows
 * that inherited fields and its own are read together, which requires its type name to be
 * registered before loading. A value that cannot be read is an error at load time.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/types.h"
#include "framework/core/ads/abstract_ad_config.h"
#include "framework/core/ads/sk_ad_network_identifiers.h"
#include "framework/core/ads/vesko_ads_simulation_config.h"
#include "support/engine_fixture.h"

namespace ads_tests {

// An ad network's config with a field of its own.
class NetworkAdConfig final : public Vesko::Core::Ads::AbstractAdConfig {
 public:
  std::string m_appKey;
  static void DescribeFields(engine::FieldBuilder<NetworkAdConfig>& f) {
    // The base class describes its fields first; without this call the timeouts and attempts in
    // the file would not be mapped for this type.
    AbstractAdConfig::DescribeFields(f);
    f.Add("m_appKey", &NetworkAdConfig::m_appKey);
  }
};

namespace {

using Modules::Core::Scripts::VeskoAdsSimulationConfig;
using Vesko::Core::Ads::SkAdNetworkIdentifiers;

class AdsAssets : public ::testing::Test {
 protected:
  // Puts text where the database looks for the asset called name; it must run before that asset is
  // loaded. The stream is a temporary, so the file is flushed and closed when the statement ends.
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(temp_.Path() / "resources");
    std::ofstream(temp_.Path() / "resources" / (name + ".json")) << text;
  }
  testing_support::TempDir temp_;
};

TEST_F(AdsAssets, TheAssetsValuesReplaceTheConstructionDefaults) {
  // These numbers differ from the construction defaults of 30, 5 and 100, so a field that was not
  // read cannot pass unnoticed.
  Write("Network", R"({"type": "AdsTests.NetworkAdConfig", "fields": {"m_interstitialTimeout": 12.5,
      "m_interstitialReloadTimeoutSec": 2, "m_interstitialReloadMaxAttempts": 7, "m_appKey": "k"}})");
  Write("Simulation",
        R"({"type": "VeskoAdsSimulationConfig", "fields": {"m_rewardCase": "NoInternet", "m_delayToEndAds": 1.5}})");
  Write("SkAdNetworkIdentifiers", R"({"type": "SkAdNetworkIdentifiers",
      "fields": {"m_skAdNetworkIdentifiers": ["abc.skadnetwork", "xyz.skadnetwork"]}})");
  // Opened on the project root; the names passed to Load leave out both the resources folder and
  // the .json ending.
  engine::AssetDatabase assets(temp_.Path());

  const auto network = assets.Load<NetworkAdConfig>("Network");
  ASSERT_NE(network, nullptr);
  EXPECT_FLOAT_EQ(network->InterstitialTimeout(), 12.5f);
  EXPECT_EQ(network->InterstitialReloadTimeoutSec(), 2);
  EXPECT_EQ(network->IntersitialReloadMaxAttempts(), 7);
  EXPECT_EQ(network->GetConfigJson(), "interstitial_timeout - 12.5 \n") << "only the timeout is remote";

  const auto simulation = assets.Load<VeskoAdsSimulationConfig>("Simulation");
  ASSERT_NE(simulation, nullptr);
  EXPECT_EQ(simulation->RewardCase(), VeskoAdsSimulationConfig::AdsRewardCase::NoInternet);
  EXPECT_FLOAT_EQ(simulation->DelayToEndAds(), 1.5f);

  const auto identifiers = assets.Load<SkAdNetworkIdentifiers>("SkAdNetworkIdentifiers");
  ASSERT_NE(identifiers, nullptr);
  // The list keeps the order of the file.
  EXPECT_EQ(identifiers->Identifiers(), (std::vector<std::string>{"abc.skadnetwork", "xyz.skadnetwork"}));
}

TEST_F(AdsAssets, ConstructionDefaults) {
  // Made directly, without any asset, so these are the values that stay when a file leaves a field
  // out.
  const NetworkAdConfig config;
  EXPECT_FLOAT_EQ(config.InterstitialTimeout(), 30.0f);
  EXPECT_EQ(config.InterstitialReloadTimeoutSec(), 5);
  EXPECT_EQ(config.IntersitialReloadMaxAttempts(), 100);
  EXPECT_TRUE(SkAdNetworkIdentifiers().Identifiers().empty());
}

TEST_F(AdsAssets, AnUnknownRewardCaseIsAnErrorOfTheFile) {
  Write("Broken", R"({"type": "VeskoAdsSimulationConfig", "fields": {"m_rewardCase": "Sometimes"}})");
  engine::AssetDatabase assets(temp_.Path());
  // The enum name is checked while loading, so a misspelt case cannot quietly become some default.
  EXPECT_THROW(assets.Load<VeskoAdsSimulationConfig>("Broken"), engine::DataError);
}

}  // namespace

// The classes this file's tests name in data or reach by their run-time class.
void RegisterAdsConfigTypes() { engine::RegisterAsset<NetworkAdConfig>("AdsTests.NetworkAdConfig"); }

}  // namespace ads_tests
