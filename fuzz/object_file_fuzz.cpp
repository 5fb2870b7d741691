// The loader of scene, template and resource files on arbitrary text: a DataError or
// loaded objects, never a crash. The text is read as a template and as a resource of
// an assets folder that also holds the game's own templates and resources, so that
// references to them resolve as in the game.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scenes.h"
#include "engine/registration.h"
#include "framework/registration.h"
#include "fuzz/scratch_folder.h"
#include "game/registration.h"
#include "platform/registration.h"

namespace {

constexpr const char* NAME = "fuzz";

// assets/{templates,resources}/ link every file of the game's own folders.
std::filesystem::path MakeAssets(const fuzz::ScratchFolder& folder) {
  const std::filesystem::path game = WINGLINE_ASSETS_DIR;
  const auto assets = folder.Path() / "assets";
  for (const char* kind : {"templates", "resources"}) {
    std::filesystem::create_directories(assets / kind);
    for (const auto& entry : std::filesystem::directory_iterator(game / kind))
      std::filesystem::create_symlink(entry.path(), assets / kind / entry.path().filename());
  }
  return assets;
}

struct Setup {
  fuzz::ScratchFolder folder{"objects"};
  std::filesystem::path assets = MakeAssets(folder);
  std::unique_ptr<engine::Engine> engine;

  Setup() {
    // Every type the game's files may name, as the game's start-up registers them.
    engine::RegisterCore();
    platform::Register();
    Vesko::Register();
    game::Register();
    engine::Log::SetConsoleEnabled(false);
    engine::EngineConfig config;
    config.assetsDir = assets;
    config.prefsPath = folder.Path() / "prefs.sqlite";
    engine = std::make_unique<engine::Engine>(config);
  }
};

void Write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const std::string file = std::string(NAME) + ".json";
  Write(setup.assets / "templates" / file, data, size);
  Write(setup.assets / "resources" / file, data, size);
  // A fresh database each time: everything loaded is kept for the database's life.
  engine::AssetDatabase assets(setup.assets);
  try {
    assets.Template(NAME);
  } catch (const engine::DataError&) {
  }
  try {
    assets.LoadResource(NAME);
  } catch (const engine::DataError&) {
  }
  return 0;
}
