// The game's own assets folder with one item replaced by something the game cannot
// use: a folder, a pipe or a device in place of a file, or a list the game manager
// reads at fixed positions given too short. Each ends the run with status 2 naming it.
#include <sys/stat.h>

#include <functional>

#include "app/wingline_fixture.h"

namespace app_tests {
namespace {

class AssetFilesTest : public WinglineTest {
 protected:
  // A copy of the game's assets folder.
  std::filesystem::path CopyAssets(const std::string& name) const {
    const auto assets = File(name);
    std::filesystem::copy(WINGLINE_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    return assets;
  }
};

// The first component of type in the scene's objects, searched depth first.
nlohmann::json* FindComponent(nlohmann::json& objects, const std::string& type) {
  for (auto& object : objects) {
    if (object.contains("components"))
      for (auto& component : object["components"])
        if (component["type"] == type) return &component;
    if (object.contains("children"))
      if (auto* found = FindComponent(object["children"], type)) return found;
  }
  return nullptr;
}

TEST_F(AssetFilesTest, AFolderPipeOrDeviceInPlaceOfAFileEndsWithStatus2NamingIt) {
  struct Case {
    std::string item;  // below the assets folder
    std::string message;
    std::function<void(const std::filesystem::path&)> replace;
  };
  const auto folder = [](const std::filesystem::path& file) { std::filesystem::create_directory(file); };
  const auto pipe = [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); };
  const auto zero = [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); };
  const std::vector<Case> cases = {
      {"scenes/build.json", "is a folder, not a file", folder},
      {"scenes/game.json", "is a pipe, not a regular file", pipe},
      {"templates/ExplosionWater.json", "is a device, not a regular file", zero},
      {"templates/levels/UnderTheArch.json", "is a folder, not a file", folder},
      {"resources/Water.json", "is a folder, not a file", folder},
      {"resources/CoreLoaderConfigs.json", "is a pipe, not a regular file", pipe},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.item);
    const auto assets = CopyAssets("assets" + std::to_string(i));
    std::filesystem::remove(assets / c.item);
    c.replace(assets / c.item);
    const RunResult r = RunHeadless(2, {"--assets", assets.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find((assets / c.item).string() + ": " + c.message), std::string::npos) << r.err;
  }
}

TEST_F(AssetFilesTest, AListShorterThanTheGameReadsIsALoadErrorNamingTheField) {
  struct Case {
    std::string field;
    nlohmann::json value;  // null: the field left out
    std::string message;
  };
  const std::vector<Case> cases = {
      {"m_smoke", {"#smoke_climb"}, "field 'm_smoke': needs at least 4 elements, got 1"},
      {"m_templateExplosion",
       {"template:ExplosionWater"},
       "field 'm_templateExplosion': needs at least 2 elements, got 1"},
      {"m_templateParachutists",
       {"template:ParachutistBlue"},
       "field 'm_templateParachutists': needs at least 4 elements, got 1"},
      {"m_templatePassenger", nlohmann::json::array(), "field 'm_templatePassenger': needs at least 1 element, got 0"},
      {"m_smoke", nullptr, "field 'm_smoke': needs at least 4 elements, got 0"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.field + " = " + c.value.dump());
    const auto assets = CopyAssets("assets" + std::to_string(i));
    const auto scene = assets / "scenes" / "game.json";
    nlohmann::json document = ReadJson(scene);
    nlohmann::json* manager = FindComponent(document["objects"], "GameManager");
    ASSERT_NE(manager, nullptr);
    if (c.value.is_null())
      (*manager)["fields"].erase(c.field);
    else
      (*manager)["fields"][c.field] = c.value;
    WriteText(scene, document.dump());
    const RunResult r = RunHeadless(2, {"--assets", assets.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(scene.string() + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("component 'GameManager', " + c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace app_tests
