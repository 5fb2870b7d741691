#include "engine/core/journal.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// Holds one engine's events; a system so that every engine starts a fresh journal.
class JournalSystem : public System {
 public:
  JournalSystem() {
    Engine::Current().Scenes().AddLoadedListener([](int buildIndex) {
      Journal::Record("sceneLoad", {{"buildIndex", buildIndex}});
    });
  }
  Json events = Json::array();
};

JournalSystem& CurrentJournal() {
  auto* journal = Engine::Current().GetSystem<JournalSystem>();
  if (!journal) throw std::logic_error("the engine has no journal");
  return *journal;
}

}  // namespace

void Journal::Register() {
  Engine::AddSystemFactory([] { return std::make_unique<JournalSystem>(); });
}

void Journal::Record(const std::string& type) { Record(type, Json::object()); }

void Journal::Record(const std::string& type, const Json& fields) {
  if (!fields.is_object()) throw std::invalid_argument("journal event '" + type + "': fields must be a JSON object");
  if (fields.contains("frame") || fields.contains("type"))
    throw std::invalid_argument("journal event '" + type + "': \"frame\" and \"type\" are set by the journal");
  Json event = {{"frame", Time::FrameCount()}, {"type", type}};
  event.update(fields);
  CurrentJournal().events.push_back(std::move(event));
}

const Json& Journal::Events() { return CurrentJournal().events; }

}  // namespace engine
