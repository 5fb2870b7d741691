// The preferences store opening an arbitrary file: a store that reads and writes, or
// a PrefsError, never a crash; a file that is set aside is kept byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "fuzz/scratch_folder.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder("prefs");
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  static_cast<void>(quiet);
  folder.Empty();
  const auto file = folder.Path() / "prefs.sqlite";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  try {
    engine::PrefsStore store(file);
    store.GetInt("Level");
    store.GetString("TextLevel");
    store.SetInt("Level", 3);
    if (store.GetInt("Level") != 3) std::abort();
    if (store.SetAside() && ReadAll(*store.SetAside()) != bytes) std::abort();
  } catch (const engine::PrefsError&) {
  }
  return 0;
}
