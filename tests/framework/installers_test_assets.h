#pragma once
// An engine on a temporary assets folder with two empty scenes, so that tests can
// write the resources and templates they need and load scenes without the game.
#include <filesystem>
#include <string>

#include "support/engine_fixture.h"

namespace framework_test_support {

class TempAssetsTest : public testing_support::EngineTest {
 protected:
  engine::EngineConfig MakeConfig() override;

  std::filesystem::path AssetsDir() const { return temp_.Path() / "assets"; }
  // assets/resources/NAME.json and assets/templates/NAME.json.
  void WriteResource(const std::string& name, const std::string& json) const;
  void WriteTemplate(const std::string& name, const std::string& json) const;
  // Copies a file of the project's own assets folder ("resources/CoreLoaderConfigs.json").
  void CopyProjectAsset(const std::string& relativePath) const;
};

}  // namespace framework_test_support
