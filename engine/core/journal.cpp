/*
 * Forwards the static journal calls to records held by the current engine, looked up afresh on
 * each call, so changing the current engine changes the journal.
 */
#include "engine/core/journal.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/journal_records.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// Holds one engine's events; a system so that every engine starts a fresh journal.
class JournalSystem : public System {
 public:
  JournalSystem() {
    // Engine::Current() must already be the engine under construction here. The listener captures
    // nothing, so a load is recorded in whichever engine is current when it fires.
    Engine::Current().Scenes().AddLoadedListener([](int buildIndex) {
      Journal::Record(SCENE_LOAD_EVENT, {{"buildIndex", buildIndex}});
    });
  }
  JournalRecords records;
};

// An engine made before Register() ran lacks this system, so reads throw std::logic_error just as
// recording does.
JournalSystem& CurrentJournal() {
  auto* journal = Engine::Current().GetSystem<JournalSystem>();
  if (!journal) throw std::logic_error("the engine has no journal");
  return *journal;
}

}  // namespace

void Journal::Register() {
  Engine::AddSystemFactory([] { return std::make_unique<JournalSystem>(); });
}

void Journal::Record(std::string_view type, std::initializer_list<JournalField> fields) {
  // The frame is taken at the call, so events recorded within one frame share its number.
  CurrentJournal().records.Add(Time::FrameCount(), type, fields);
}

const Json& Journal::Events() { return CurrentJournal().records.Formatted(); }

long Journal::Count(std::string_view type) { return CurrentJournal().records.Count(type); }

long Journal::FirstFrame(std::string_view type) { return CurrentJournal().records.FirstFrame(type); }

long Journal::LastFrame(std::string_view type) { return CurrentJournal().records.LastFrame(type); }

}  // namespace engine
