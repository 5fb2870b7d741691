/*
 * Builds the assets folder that an engine under test runs on. The configuration step writes a
 * build list and two scenes, and the other helpers add resources, templates or copies of project
 * assets afterwards. Missing folders are created on each write, so the helpers can be called in
 * any order.
 */
#include "framework/installers_test_assets.h"

#include <fstream>

namespace framework_test_support {

namespace {
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  // Opening the stream this way replaces an existing file, and the temporary stream closes at the
  // end of the statement, so the text can be read back at once.
  std::ofstream(file) << text;
}
}  // namespace

engine::EngineConfig TempAssetsTest::MakeConfig() {
  // Keeps the base fixture's settings and changes only the assets folder.
  engine::EngineConfig config = EngineTest::MakeConfig();
  config.assetsDir = AssetsDir();
  WriteFile(AssetsDir() / "scenes" / "build.json", R"({"scenes": ["first.json", "second.json"]})");
  WriteFile(AssetsDir() / "scenes" / "first.json", R"({"objects": [{"name": "FirstSceneObject"}]})");
  WriteFile(AssetsDir() / "scenes" / "second.json", R"({"objects": [{"name": "SecondSceneObject"}]})");
  return config;
}

void TempAssetsTest::WriteResource(const std::string& name, const std::string& json) const {
  WriteFile(AssetsDir() / "resources" / (name + ".json"), json);
}

void TempAssetsTest::WriteTemplate(const std::string& name, const std::string& json) const {
  WriteFile(AssetsDir() / "templates" / (name + ".json"), json);
}

void TempAssetsTest::CopyProjectAsset(const std::string& relativePath) const {
  const auto target = AssetsDir() / relativePath;
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::copy_file(std::filesystem::path(WINGLINE_ASSETS_DIR) / relativePath, target,
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace framework_test_support
