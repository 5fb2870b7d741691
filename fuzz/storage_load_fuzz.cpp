// The storage service's Load on an arbitrary stored text: true with a new data object
// or false with the object kept, never a crash or an error to the caller.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/registration.h"
#include "framework/registration.h"
#include "framework/storage/storage.h"
#include "fuzz/scratch_folder.h"
#include "platform/registration.h"
#include "platform/serial/serializable.h"

namespace storage_fuzz {

// Data of every kind the serialiser reads: numbers, texts, lists, dictionaries,
// optionals, and objects of derived classes under "$type", nested in one another.
struct Part {
  // The virtual destructor makes Part polymorphic, so a pointer to Part can hold a Gear whose real
  // class is still found at run time.
  virtual ~Part() = default;
  std::string m_name;
  // Starts null: a default that made another Part would construct Parts without end.
  std::shared_ptr<Part> m_inner;
  static void DescribeFields(engine::FieldBuilder<Part>& f) {
    f.Add("m_name", &Part::m_name).Add("m_inner", &Part::m_inner);
  }
};

// The derived class for places declared as Part. Its field list names the inherited fields too,
// since it does not call Part's list.
struct Gear : Part {
  float m_ratio = 1.0f;
  std::vector<std::shared_ptr<Part>> m_parts;
  static void DescribeFields(engine::FieldBuilder<Gear>& f) {
    f.Add("m_name", &Gear::m_name)
        .Add("m_inner", &Gear::m_inner)
        .Add("m_ratio", &Gear::m_ratio)
        .Add("m_parts", &Gear::m_parts);
  }
};

struct Progress : Vesko::Storage::PersistentData {
  int m_level = 1;
  long long m_coins = 0;
  double m_time = 0.0;
  bool m_sound = true;
  std::string m_title;
  std::optional<int> m_bonus;
  std::vector<int> m_scores;
  std::map<std::string, float> m_best;
  std::shared_ptr<Part> m_part = std::make_shared<Part>();
  static void DescribeFields(engine::FieldBuilder<Progress>& f) {
    f.Add("m_level", &Progress::m_level)
        .Add("m_coins", &Progress::m_coins)
        .Add("m_time", &Progress::m_time)
        .Add("m_sound", &Progress::m_sound)
        .Add("m_title", &Progress::m_title)
        .Add("m_bonus", &Progress::m_bonus)
        .Add("m_scores", &Progress::m_scores)
        .Add("m_best", &Progress::m_best)
        .Add("m_part", &Progress::m_part);
  }
};

// Starts with a Progress because Load takes the class to read from the object already held; with
// none, each Load would fail.
class ProgressHolder : public Vesko::Storage::IPersistence {
 public:
  bool JustCreate() const override { return false; }
  void SetJustCreate(bool) override {}
  std::shared_ptr<Vesko::Storage::PersistentData> Persistence() const override { return m_persistence; }
  void SetPersistence(std::shared_ptr<Vesko::Storage::PersistentData> persistence) override {
    m_persistence = std::move(persistence);
  }

 private:
  std::shared_ptr<Vesko::Storage::PersistentData> m_persistence = std::make_shared<Progress>();
};

struct Setup {
  // Declared before engine, so it is destroyed after it: the folder with the preferences file goes
  // only once the engine is gone.
  fuzz::ScratchFolder folder{"storage"};
  std::unique_ptr<engine::Engine> engine;

  Setup() {
    engine::RegisterCore();
    platform::Register();
    Vesko::Register();
    serial::RegisterClass<Progress, Vesko::Storage::PersistentData>("StorageFuzz.Progress");
    // Registered as a kind of Part, so that a "$type" naming it can be read where a Part is
    // expected.
    serial::RegisterClass<Gear, Part>("StorageFuzz.Gear");
    engine::Log::SetConsoleEnabled(false);
    engine::EngineConfig config;
    config.prefsPath = folder.Path() / "prefs.sqlite";
    engine = std::make_unique<engine::Engine>(config);
  }
};

}  // namespace storage_fuzz

// Each input overwrites the text under one key and is loaded into a fresh holder, so no data
// object carries over from the input before.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static storage_fuzz::Setup setup;
  constexpr const char* KEY = "fuzz";
  engine::Prefs::SetString(KEY, std::string(reinterpret_cast<const char*>(data), size));
  storage_fuzz::ProgressHolder holder;
  // Sharing ownership keeps the first object alive, so a new one cannot take its address and pass
  // for it in the comparison below.
  const auto before = holder.Persistence();
  Vesko::Storage::Storage storage;
  bool loaded = false;
  // Load delivers its one value during Subscribe, so loaded is final when the next statement reads
  // it.
  storage.Load(holder, KEY).Subscribe([&](bool ok) { loaded = ok; });
  // A failed load keeps the data object it had.
  if (!loaded && holder.Persistence() != before) std::abort();
  // What loaded is written back and read again.
  if (loaded && holder.Persistence()) {
    // A stored null loads as a success without a data object and does not get here. Save's errors
    // are not caught, so a failed write also ends the run.
    storage.Save(holder, KEY);
    // A second holder begins with default data, so the reload does not depend on the first.
    // Success alone is checked, not equal fields.
    storage_fuzz::ProgressHolder again;
    bool reloaded = false;
    storage.Load(again, KEY).Subscribe([&](bool ok) { reloaded = ok; });
    if (!reloaded) std::abort();
  }
  return 0;
}
