/*
 * Keeps recipes in one table for the whole process and finished sounds in each bank. Get runs a
 * recipe on the first request and shares the result from then on; BuildAll does this for every
 * name.
 */
#include "engine/audio/sound_bank.h"

#include <stdexcept>

namespace engine {

namespace {
std::map<std::string, SoundBank::Recipe>& Recipes() {
  // Created on first use, so Define works even during static initialization.
  static std::map<std::string, SoundBank::Recipe> recipes;
  return recipes;
}
}  // namespace

void SoundBank::Define(const std::string& name, Recipe recipe) {
  if (name.empty() || !recipe) throw std::invalid_argument("SoundBank::Define: a sound needs a name and a recipe");
  if (!Recipes().emplace(name, std::move(recipe)).second)
    throw std::logic_error("SoundBank::Define: the sound \"" + name + "\" is already defined");
}

bool SoundBank::Defined(const std::string& name) { return Recipes().contains(name); }

std::shared_ptr<const Sound> SoundBank::Get(const std::string& name) {
  if (const auto built = m_built.find(name); built != m_built.end()) return built->second;
  const auto recipe = Recipes().find(name);
  if (recipe == Recipes().end()) throw std::invalid_argument("no sound is called \"" + name + "\"");
  auto sound = std::make_shared<const Sound>(recipe->second());
  // Reached only if the recipe did not throw; otherwise the next Get tries again.
  m_built.emplace(name, sound);
  return sound;
}

void SoundBank::BuildAll() {
  for (const auto& [name, recipe] : Recipes()) Get(name);
}

}  // namespace engine
