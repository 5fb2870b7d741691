#pragma once
// The named sounds there are to play. Layers above the engine define each name once
// with a recipe (from their registration function); each engine builds a sound the
// first time it is played and keeps it.
//
//   engine::SoundBank::Define("click", [] { return engine::Synth::Tone({}); });
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/sound.h"

namespace engine {

class SoundBank {
 public:
  using Recipe = std::function<Sound()>;

  // Throws std::invalid_argument for an empty name or recipe, std::logic_error for a
  // name already defined.
  static void Define(const std::string& name, Recipe recipe);
  static bool Defined(const std::string& name);

  // The sound called name, built on first use. Throws std::invalid_argument for a name
  // that was never defined.
  std::shared_ptr<const Sound> Get(const std::string& name);
  // Builds every defined sound not built yet, so that none is built in the middle of play.
  void BuildAll();

 private:
  std::map<std::string, std::shared_ptr<const Sound>> m_built;
};

}  // namespace engine
