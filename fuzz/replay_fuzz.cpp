// The replay parser on arbitrary text: a ReplayError or a replay, never a crash, and
// what it accepts it writes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/replay_file.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder("replay");
  const std::string text(reinterpret_cast<const char*>(data), size);
  app::Replay replay;
  try {
    replay = app::ParseReplay(text, "fuzz.json");
  } catch (const app::ReplayError&) {
    return 0;
  }
  const auto file = folder.Path() / "again.json";
  app::WriteReplayFile(file, replay);
  if (app::ReadReplayFile(file) != replay) std::abort();
  return 0;
}
