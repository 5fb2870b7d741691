/*
 * Checks that a holder's data object survives a trip through a storage service that keeps it as
 * JSON text in the preferences store, and what happens when the text, the data or the holder is
 * bad. The service tests save or load through the interface, then look at the stored text, the
 * holder's data pointer and the captured log. Loads answer through an observable, which Result
 * turns into a plain bool. RegisterStorageTypes has to run before the tests, because saving,
 * loading and the type names in the JSON depend on it. The container tests at the end leave the
 * service out and drive the serialiser with an object creator of their own.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "framework/storage/custom_converter.h"
#include "framework/storage/ipersistence_extensions.h"
#include "framework/storage/storage.h"
#include "platform/serial/json_serializer.h"
#include "support/engine_fixture.h"

namespace storage_tests {

using Vesko::Storage::IPersistence;
using Vesko::Storage::IPersistenceExtensions;
using Vesko::Storage::IStorage;
using Vesko::Storage::PersistentData;

struct Battery {
  int m_charge = 100;
};

struct Weapon {
  // The virtual destructor makes the type polymorphic, which the dynamic_cast to Laser and the
  // run-time typeid further down need.
  virtual ~Weapon() = default;
  std::string m_name = "stick";
  int m_damage = 1;
  static void DescribeFields(engine::FieldBuilder<Weapon>& f) {
    f.Add("m_name", &Weapon::m_name).Add("m_damage", &Weapon::m_damage);
  }
};

struct Laser : Weapon {
  float m_power = 0.5f;
  std::shared_ptr<Battery> m_battery;  // injected, never stored
  // Names the two inherited fields as well as its own. The round-trip test expects all three once,
  // in this order, after "$type"; m_battery is not listed and so does not show up in the text.
  static void DescribeFields(engine::FieldBuilder<Laser>& f) {
    f.Add("m_name", &Laser::m_name).Add("m_damage", &Laser::m_damage).Add("m_power", &Laser::m_power);
  }
  static void DescribeInjection(di::InjectBuilder<Laser>& b) { b.Field(&Laser::m_battery); }
};

struct Hero : PersistentData {
  int m_level = 1;
  std::string m_title = "rookie";
  // The non-null default lets a test tell a member missing from the text, which comes back as this
  // stick, from one that was read.
  std::shared_ptr<Weapon> m_weapon = std::make_shared<Weapon>();
  std::optional<int> m_bonus;
  std::vector<int> m_scores;
  // The order of the Add calls is the order of the keys in the exact text that the round-trip test
  // compares, so moving one breaks that test.
  static void DescribeFields(engine::FieldBuilder<Hero>& f) {
    f.Add("m_level", &Hero::m_level)
        .Add("m_title", &Hero::m_title)
        .Add("m_weapon", &Hero::m_weapon)
        .Add("m_bonus", &Hero::m_bonus)
        .Add("m_scores", &Hero::m_scores);
  }
};

// A data class that nobody registered.
struct Stray : PersistentData {};

// Starts with a fresh Hero and the just-created flag set. It leaves ToString alone, so log lines
// about it carry its full class name.
class HeroHolder : public IPersistence {
 public:
  HeroHolder() : m_persistence(std::make_shared<Hero>()) {}
  bool JustCreate() const override { return m_justCreate; }
  void SetJustCreate(bool justCreate) override { m_justCreate = justCreate; }
  std::shared_ptr<PersistentData> Persistence() const override { return m_persistence; }
  void SetPersistence(std::shared_ptr<PersistentData> persistence) override { m_persistence = std::move(persistence); }
  // Gives null when the holder has no data object or one of another class, such as Stray. The
  // pointer is only borrowed: a successful load replaces the object, so fetch it again after
  // loading.
  Hero* HeroData() const { return dynamic_cast<Hero*>(m_persistence.get()); }

 private:
  bool m_justCreate = true;
  std::shared_ptr<PersistentData> m_persistence;
};

// Its own text replaces the class name in the log line, while the default save key still comes
// from the class.
class OtherHolder final : public HeroHolder {
 public:
  std::string ToString() const override { return "the other holder"; }
};

// Refuses every data object, with the reason nested in its error.
class RefusingHolder final : public HeroHolder {
 public:
  // Builds a chain of three errors from the inside out: "slot 3 is taken" inside "no room" inside
  // "cannot take the data". std::throw_with_nested captures the exception being handled at that
  // moment, so each throw has to stay inside its catch block.
  void SetPersistence(std::shared_ptr<PersistentData>) override {
    try {
      try {
        throw std::out_of_range("slot 3 is taken");
      } catch (...) {
        std::throw_with_nested(std::runtime_error("no room"));
      }
    } catch (...) {
      std::throw_with_nested(std::runtime_error("cannot take the data"));
    }
  }
};

namespace {

// Subscribes and returns the one value, failing the test unless exactly one value and the
// completion have arrived by the time Subscribe returns. The callbacks hold references to locals,
// so this suits only observables that deliver at once. With no value the answer is false, and
// front() is not reached.
bool Result(const rx::Observable<bool>& observable) {
  std::vector<bool> values;
  bool completed = false;
  observable.Subscribe([&values](bool value) { values.push_back(value); }, {}, [&completed] { completed = true; });
  EXPECT_EQ(values.size(), 1u) << "one value";
  EXPECT_TRUE(completed);
  return !values.empty() && values.front();
}

class StorageService : public testing_support::EngineTest {
 protected:
  Vesko::Storage::Storage service_;
  // Bound to the member above, which therefore has to be declared first. The tests go through the
  // interface, as callers of the service would.
  IStorage& storage_ = service_;
};

TEST_F(StorageService, ARoundTripRestoresADerivedMemberFromItsTypeName) {
  HeroHolder saved;
  Hero& hero = *saved.HeroData();
  hero.m_level = 7;
  hero.m_title = "ace";
  // The member is declared as a Weapon pointer but holds a Laser, so the text has to name the
  // class for the load to make a Laser again. m_damage is left at 1 to show that an untouched
  // default is written too.
  auto laser = std::make_shared<Laser>();
  laser->m_name = "zapper";
  laser->m_power = 2.5f;
  hero.m_weapon = laser;
  hero.m_bonus = 3;
  hero.m_scores = {4, 5};
  storage_.Save(saved, "hero");

  const std::string text = engine::Prefs::GetString("hero");
  // An exact match, so it also fixes the indentation, the key order and the place of "$type" ahead
  // of the object's fields. Only m_weapon carries a type name; the hero at the top has none.
  EXPECT_EQ(text, R"({
  "m_level": 7,
  "m_title": "ace",
  "m_weapon": {
    "$type": "StorageTests.Laser, wingline",
    "m_name": "zapper",
    "m_damage": 1,
    "m_power": 2.5
  },
  "m_bonus": 3,
  "m_scores": [
    4,
    5
  ]
})");

  HeroHolder loaded;
  // Moved away from its initial true, so that the check at the end can show that a load leaves the
  // flag alone.
  loaded.SetJustCreate(false);
  // Holding the old object keeps its address in use, so the new object cannot land on the same
  // address and spoil the comparison.
  const auto before = loaded.Persistence();
  ASSERT_TRUE(Result(storage_.Load(loaded, "hero")));
  EXPECT_NE(loaded.Persistence(), before) << "replaced, not updated";
  const Hero& copy = *loaded.HeroData();
  EXPECT_EQ(copy.m_level, 7);
  EXPECT_EQ(copy.m_title, "ace");
  const auto* weapon = dynamic_cast<const Laser*>(copy.m_weapon.get());
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->m_name, "zapper");
  EXPECT_FLOAT_EQ(weapon->m_power, 2.5f);
  EXPECT_EQ(copy.m_bonus, 3);
  EXPECT_EQ(copy.m_scores, (std::vector<int>{4, 5}));
  EXPECT_FALSE(loaded.JustCreate()) << "the holder itself is untouched";
  EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(StorageService, NullMembersAreLeftOutAndReadBackAsTheConstructionDefaults) {
  HeroHolder saved;
  // A null pointer and an empty optional leave no key behind, so null does not survive the trip:
  // the loaded hero keeps the stick that its construction made. Code that needs to tell "no
  // weapon" from "default weapon" cannot rely on this format.
  saved.HeroData()->m_weapon = nullptr;
  saved.HeroData()->m_level = 2;
  storage_.Save(saved, "hero");
  const std::string text = engine::Prefs::GetString("hero");
  EXPECT_EQ(text.find("m_weapon"), std::string::npos);
  EXPECT_EQ(text.find("m_bonus"), std::string::npos);

  HeroHolder loaded;
  ASSERT_TRUE(Result(storage_.Load(loaded, "hero")));
  EXPECT_EQ(loaded.HeroData()->m_level, 2);
  ASSERT_NE(loaded.HeroData()->m_weapon, nullptr);
  EXPECT_EQ(loaded.HeroData()->m_weapon->m_name, "stick");
}

TEST_F(StorageService, TextsLiveInThePreferencesStoreAcrossARestart) {
  HeroHolder saved;
  saved.HeroData()->m_level = 9;
  storage_.Save(saved, "hero");
  // Only the engine starts anew here; service_ is a fixture member and stays the same object.
  RestartEngine();
  HeroHolder loaded;
  ASSERT_TRUE(Result(storage_.Load(loaded, "hero")));
  EXPECT_EQ(loaded.HeroData()->m_level, 9);
}

TEST_F(StorageService, HasPropertyIsTrueOnlyForANonEmptyText) {
  storage_.Save(HeroHolder(), "saved");
  engine::Prefs::SetString("empty", "");
  // This key exists but holds a number, not a text, and must still count as absent.
  engine::Prefs::SetInt("number", 5);
  EXPECT_TRUE(Result(storage_.HasProperty("saved")));
  EXPECT_FALSE(Result(storage_.HasProperty("never")));
  EXPECT_FALSE(Result(storage_.HasProperty("empty")));
  EXPECT_FALSE(Result(storage_.HasProperty("number")));
}

TEST_F(StorageService, ANeverWrittenKeyKeepsTheDataObjectAndSaysNothingIsStored) {
  struct Case {
    const char* key;
    std::optional<std::string> text;  // nullopt: never written
  };
  // Three states count as nothing stored: a key never written, an empty text and a text of white
  // space only.
  for (const Case& c : {Case{"never", std::nullopt}, Case{"empty", ""}, Case{"blank", " \n\t"}}) {
    SCOPED_TRACE(c.key);
    log_->Clear();
    if (c.text) engine::Prefs::SetString(c.key, *c.text);
    HeroHolder loaded;
    // 4 differs from the default of 1, so a fresh Hero put in place of the old one would be
    // noticed.
    loaded.HeroData()->m_level = 4;
    const auto before = loaded.Persistence();
    EXPECT_FALSE(Result(storage_.Load(loaded, c.key)));
    EXPECT_EQ(loaded.Persistence(), before);
    EXPECT_EQ(loaded.HeroData()->m_level, 4);
    // The message ends in a line break even when no cause follows it.
    EXPECT_EQ(log_->Messages(),
              std::vector<std::string>{std::string("Error on load storage_tests.HeroHolder by key '") + c.key +
                                       "': nothing is stored under this key\r\n"});
    EXPECT_EQ(log_->Entries().at(0).level, engine::LogLevel::Error);
  }
}

// Unlike a blank text, the text "null" is a valid value: the load succeeds, logs nothing and takes
// away the Hero that the holder started with.
TEST_F(StorageService, AStoredNullReadsAsNoDataObject) {
  HeroHolder empty;
  empty.SetPersistence(nullptr);
  storage_.Save(empty, "none");
  EXPECT_EQ(engine::Prefs::GetString("none"), "null");
  HeroHolder loaded;
  EXPECT_TRUE(Result(storage_.Load(loaded, "none")));
  EXPECT_EQ(loaded.Persistence(), nullptr);
  EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(StorageService, AFailedLoadLogsOneErrorReportsFalseAndKeepsTheDataObject) {
  struct Case {
    std::string text;
    const char* reason;  // a part of the logged message
  };
  // The second text fails far down inside m_weapon, and its error has to carry the path. The third
  // is well formed, with each bracket closed, so only the nesting limit of 64 rejects it. Sword is
  // a name that was not registered, while Hero is registered but is not a Weapon, which gives a
  // different error.
  const std::vector<Case> cases = {
      {"abc", "broken JSON"},
      {R"({"m_weapon": )" + std::string(100000, '['), "$.m_weapon[0][0][0]"},
      {std::string(100000, '[') + std::string(100000, ']'), "arrays and objects nested more than 64 deep"},
      {R"({"m_level": "high"})", "$.m_level: expected an integer"},
      {R"({"m_weapon": {"$type": "StorageTests.Sword, wingline"}})",
       "unknown \"$type\" 'StorageTests.Sword, wingline'"},
      {R"({"m_weapon": {"$type": "StorageTests.Hero, wingline"}})", "is not a kind of"},
      {"[1, 2]", "$: expected"},
  };
  for (const auto& c : cases) {
    // Some of these texts are 200000 characters long, so the trace shows only the first 40.
    SCOPED_TRACE(c.text.substr(0, 40));
    log_->Clear();
    engine::Prefs::SetString("broken", c.text);
    HeroHolder loaded;
    const auto before = loaded.Persistence();
    EXPECT_FALSE(Result(storage_.Load(loaded, "broken")));
    EXPECT_EQ(loaded.Persistence(), before);
    // Stops the test here on a wrong count, since the next line indexes the first entry.
    ASSERT_EQ(log_->Entries().size(), 1u);
    const engine::LogEntry entry = log_->Entries()[0];
    EXPECT_EQ(entry.level, engine::LogLevel::Error);
    EXPECT_TRUE(entry.message.starts_with("Error on load storage_tests.HeroHolder by key 'broken': ")) << entry.message;
    EXPECT_NE(entry.message.find(c.reason), std::string::npos) << entry.message;
  }
}

// Texts whose error quotes a huge piece of them or stops deep inside their nesting.
TEST_F(StorageService, TheErrorLineAboutAHugeValueStaysShortAndSaysHowBigItWas) {
  const auto repeat = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  const std::string name(200000, 'k');
  struct Case {
    std::string text;
    const char* described;  // how the left-out part is told
  };
  // Both deep texts must report the same 48 levels although one opens 200000 and the other 100000,
  // so the number does not grow with the text. The middle two cases check only that a total is
  // given; the last one, a key of 200000 letters, checks the total itself.
  const std::vector<Case> cases = {
      {repeat("[", 200000), "(48 more levels)"},
      {repeat(R"({"a": )", 100000) + "x", "(48 more levels)"},
      {R"({"m_title": ")" + name, "characters in all)"},
      {R"({"m_weapon": {"$type": ")" + name + R"("}})", "characters in all)"},
      {"{\"" + name + "\": [}", "(200000 characters in all)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.described);
    log_->Clear();
    engine::Prefs::SetString("huge", c.text);
    HeroHolder loaded;
    EXPECT_FALSE(Result(storage_.Load(loaded, "huge")));
    ASSERT_EQ(log_->Messages().size(), 1u);
    const std::string message = log_->Messages()[0];
    EXPECT_TRUE(message.starts_with("Error on load storage_tests.HeroHolder by key 'huge': $"))
        << message.substr(0, 200);
    // The bound is tiny beside the 200000-character pieces in the input, so quoting one of them
    // whole fails here. The failure output is cut to 200 characters for the same reason.
    EXPECT_LT(message.size(), 1000u) << message.substr(0, 200);
    EXPECT_NE(message.find(c.described), std::string::npos) << message;
  }
}

// The first load fails while reading the text. The second reads its text without trouble and fails
// when the holder throws on being given the data, which must end in the same way: false and one
// log entry.
TEST_F(StorageService, TheErrorLineNamesTheObjectTheKeyTheMessageAndTheNestedCauses) {
  engine::Prefs::SetString("letters", "abc");
  OtherHolder other;
  EXPECT_FALSE(Result(storage_.Load(other, "letters")));
  storage_.Save(HeroHolder(), "hero");
  RefusingHolder refusing;
  EXPECT_FALSE(Result(storage_.Load(refusing, "hero")));
  const auto messages = log_->Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[0].starts_with("Error on load the other holder by key 'letters': $: broken JSON: "))
      << messages[0];
  EXPECT_TRUE(messages[0].ends_with("\r\n")) << "no nested causes";
  // Each cause starts on a new line, outermost first. With causes present, the message ends
  // without the line break that closes a message that has none.
  EXPECT_EQ(messages[1],
            "Error on load storage_tests.RefusingHolder by key 'hero': cannot take the data\r\n"
            "caused by: no room\r\ncaused by: slot 3 is taken");
}

// A load needs a data object already in the holder, even though success replaces it. A holder
// emptied by loading "null" therefore cannot load again until it is given a new object.
TEST_F(StorageService, LoadWithoutADataObjectOrWithAnUnregisteredClassFails) {
  storage_.Save(HeroHolder(), "hero");
  HeroHolder empty;
  empty.SetPersistence(nullptr);
  EXPECT_FALSE(Result(storage_.Load(empty, "hero")));
  EXPECT_EQ(empty.Persistence(), nullptr);

  HeroHolder stray;
  stray.SetPersistence(std::make_shared<Stray>());
  EXPECT_FALSE(Result(storage_.Load(stray, "hero")));
  // The failed load must leave the Stray where it was.
  EXPECT_NE(dynamic_cast<Stray*>(stray.Persistence().get()), nullptr);
  EXPECT_EQ(log_->Entries().size(), 2u);
}

// Saving reports failure by throwing, where loading logs and answers false. The missing key shows
// that nothing reaches the store when serialising fails.
TEST_F(StorageService, SaveRaisesErrorsToTheCallerAndStoresNothing) {
  HeroHolder stray;
  stray.SetPersistence(std::make_shared<Stray>());
  EXPECT_THROW(storage_.Save(stray, "stray"), serial::SerialError);
  EXPECT_FALSE(engine::Prefs::HasKey("stray"));
}

// Never written as null, which would read back as the member's default without a word.
TEST_F(StorageService, SavingANumberThatIsNotFiniteFailsAndKeepsTheStoredText) {
  HeroHolder saved;
  auto laser = std::make_shared<Laser>();
  saved.HeroData()->m_weapon = laser;
  // Stores a good text first, with m_power at 0.5, so that each failed save below has something to
  // leave intact.
  storage_.Save(saved, "hero");
  const std::string stored = engine::Prefs::GetString("hero");
  for (const float power : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(power);
    // The saved hero shares this laser, so the change reaches the next save without touching the
    // holder.
    laser->m_power = power;
    try {
      storage_.Save(saved, "hero");
      ADD_FAILURE() << "no error";
    } catch (const serial::SerialError& e) {
      // The path goes through the owning member down to the bad number.
      EXPECT_EQ(e.Path(), "$.m_weapon.m_power");
    }
    EXPECT_EQ(engine::Prefs::GetString("hero"), stored);
  }
}

TEST(StorageKeys, TheDefaultKeyIsTheFullNameOfTheHoldersClass) {
  EXPECT_EQ(IPersistenceExtensions::GetDefaultSaveKey(HeroHolder()), "storage_tests.HeroHolder");
  // Two holders of one class get the same key, so saving both under the default key makes them
  // share one entry.
  EXPECT_EQ(IPersistenceExtensions::GetDefaultSaveKey(HeroHolder()),
            IPersistenceExtensions::GetDefaultSaveKey(HeroHolder()));
  const OtherHolder other;
  // The call sees only the interface type, so the name has to come from the object itself.
  const IPersistence& asBase = other;
  EXPECT_EQ(IPersistenceExtensions::GetDefaultSaveKey(asBase), "storage_tests.OtherHolder") << "the run-time class";
  EXPECT_EQ(HeroHolder().ToString(), "storage_tests.HeroHolder");
}

TEST(StorageBinding, OneSharedServiceFromTheContainer) {
  di::Container container;
  container.Bind<IStorage>().To<Vesko::Storage::Storage>().AsSingle();
  container.FinishInstalling();
  const auto storage = container.Resolve<IStorage>();
  EXPECT_NE(dynamic_cast<Vesko::Storage::Storage*>(storage.get()), nullptr);
  EXPECT_EQ(container.Resolve<IStorage>(), storage);
}

// Binds Battery to one known instance, so a test can recognise an injected battery by its address.
class ContainerMadeObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    container_.Bind<Battery>().FromInstance(battery_);
    container_.Bind<Weapon>().AsTransient();
    container_.Bind<Laser>().AsTransient();
    container_.FinishInstalling();
  }
  di::Container container_;
  std::shared_ptr<Battery> battery_ = std::make_shared<Battery>();
};

// The hero itself is not a weapon: the serialiser makes it.
TEST_F(ContainerMadeObjects, TheConverterMakesObjectsOfItsKindAndTheTextFillsThem) {
  serial::Settings settings = serial::Settings::Storage();
  // The creator offers objects of the Weapon kind to the serialiser, which then fills in the
  // fields from the text.
  settings.creators.push_back(std::make_shared<Vesko::Storage::CustomConverter<Weapon>>(container_));
  const serial::JsonSerializer reader(settings);
  const auto hero =
      reader.Deserialize<Hero>(R"({"m_weapon": {"$type": "StorageTests.Laser, wingline", "m_name": "made"}})");
  const auto& laser = dynamic_cast<const Laser&>(*hero.m_weapon);
  EXPECT_EQ(laser.m_name, "made");
  // The text says nothing about a battery, so finding this one proves that the container made the
  // laser.
  EXPECT_EQ(laser.m_battery, battery_) << "injected by the container";

  // Without "$type" the declared class of the member is made.
  const auto plain = reader.Deserialize<Hero>(R"({"m_weapon": {"m_name": "plain"}})");
  EXPECT_EQ(plain.m_weapon->m_name, "plain");
  // typeid on a reference to a polymorphic class gives the run-time class, so this rules out a
  // subclass such as Laser.
  const Weapon& plainWeapon = *plain.m_weapon;
  EXPECT_EQ(typeid(plainWeapon), typeid(Weapon));
}

TEST_F(ContainerMadeObjects, AKindThatTheContainerDoesNotGiveIsAnError) {
  di::Container bare;
  bare.FinishInstalling();
  Vesko::Storage::CustomConverter<Weapon> converter(bare);
  // Two kinds of refusal: a weapon that the container has no binding for gives null, while a class
  // that is not a weapon at all throws.
  EXPECT_EQ(converter.Create(typeid(Laser)), nullptr);
  EXPECT_THROW(converter.Create(typeid(Hero)), std::invalid_argument);
  // The same request against the filled container succeeds, so the null above comes from the
  // missing binding.
  EXPECT_NE(Vesko::Storage::CustomConverter<Weapon>(container_).Create(typeid(Laser)), nullptr);

  serial::Settings settings = serial::Settings::Storage();
  settings.creators.push_back(std::make_shared<Vesko::Storage::CustomConverter<Weapon>>(bare));
  try {
    // The creator's null must turn into an error that names the member and the class, not into an
    // empty m_weapon.
    serial::JsonSerializer(settings).Deserialize<Hero>(R"({"m_weapon": {"$type": "StorageTests.Laser, wingline"}})");
    ADD_FAILURE() << "no error";
  } catch (const serial::SerialError& e) {
    EXPECT_EQ(e.Path(), "$.m_weapon");
    EXPECT_NE(std::string(e.what()).find("the container gives no 'StorageTests.Laser, wingline'"), std::string::npos);
  }
}

}  // namespace

// The classes this file's tests name in data or reach by their run-time class.
void RegisterStorageTypes() {
  // The registered names differ from the C++ ones: the JSON says StorageTests, while log lines and
  // default keys say storage_tests. The literal texts in the tests repeat these names, so renaming
  // one here breaks them.
  serial::RegisterClass<Hero, PersistentData>("StorageTests.Hero");
  serial::RegisterClass<Laser, Weapon>("StorageTests.Laser");
}

}  // namespace storage_tests
