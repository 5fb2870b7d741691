// The debug options registry: entries and their checks, grouping by category, the
// setters and operations a panel calls, containers' lifetimes and the information page.
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/core/fields.h"
#include "engine/debug/debug_options.h"
#include "support/engine_fixture.h"

namespace {

// The order counts: the choice test selects by index, so TwoEngine has to stay 0 and OneEngine01
// has to stay 1.
enum class Planes { TwoEngine, OneEngine01 };

}  // namespace

// This sits between the two unnamed namespaces because a template of namespace engine can only be
// specialised from a namespace that encloses it. Planes is still visible here, since an unnamed
// namespace's members can be used in the rest of the file.
template <>
struct engine::EnumNames<Planes> {
  // One name per enumerator, in declaration order: a choice uses the position in this list as its
  // index, so kNames[1] must belong to OneEngine01.
  static constexpr const char* kNames[] = {"TwoEngine", "OneEngine01"};
};

namespace {

using engine::DebugOptionList;
using engine::DebugOptions;
using testing::ElementsAre;

// Reaches the registry through Current() on each call rather than holding a reference, so a test
// that restarts the engine goes on with the new engine's registry.
class DebugOptionsTest : public testing_support::EngineTest {
 protected:
  DebugOptions& Options() { return DebugOptions::Current(); }

  // Looks up an entry the way a panel would, by category name and position in that category, and
  // returns it as type T. An unknown category or an index past the end throws std::out_of_range,
  // and a T that is not the entry's kind makes std::get throw, so a wrong lookup fails the test
  // instead of reading something else.
  template <class T>
  const T& Entry(const std::string& category, std::size_t index = 0) {
    for (const auto& c : Options().Categories())
      if (c.name == category) {
        // The entry is copied into the fixture before returning, so the reference handed out does
        // not depend on the category list the loop walks. The next call overwrites keep_, so use
        // one result before asking for another.
        keep_ = c.entries.at(index);
        return std::get<T>(keep_.option->entry);
      }
    throw std::out_of_range("no category " + category);
  }

  engine::DebugEntry keep_;
};

// Flattens the grouping into one list that a single matcher can check: each category name gets a
// colon, and its entries follow it, as in "SetLevel:", "B1", "E2".
std::vector<std::string> Names(const std::vector<engine::DebugCategory>& categories) {
  std::vector<std::string> names;
  for (const auto& c : categories) {
    names.push_back(c.name + ":");
    for (const auto& e : c.entries) names.push_back(e.option->name);
  }
  return names;
}

TEST_F(DebugOptionsTest, EveryEngineStartsEmpty) {
  EXPECT_FALSE(Options().HasOptions());
  EXPECT_FALSE(Options().HasSystemInfo());
  EXPECT_TRUE(Options().Categories().empty());
  // The owner may be null: the container is then registered with nothing to keep alive. It is
  // added here so that the check after the restart shows the old entries are gone.
  Options().AddContainer("A", nullptr, DebugOptionList().Operation("Go", "Run", [] {}));
  RestartEngine();
  EXPECT_FALSE(Options().HasOptions());
}

TEST_F(DebugOptionsTest, CategoriesKeepTheirFirstAppearanceAndEntriesTheirOrder) {
  auto noop = [] {};
  // The two containers share categories on purpose. B1 opens SetLevel and A1 opens SetPlane; C2
  // and E2 from the second container then join those groups instead of opening new ones.
  Options().AddContainer("First", nullptr,
                         DebugOptionList().Operation("B1", "SetLevel", noop).Operation("A1", "SetPlane", noop));
  Options().AddContainer(
      "Second", nullptr,
      DebugOptionList().Operation("C2", "SetPlane", noop).Operation("D2", "", noop).Operation("E2", "SetLevel", noop));
  // E2 is listed right after B1 although C2 and D2 were added before it, because the groups take
  // their order from their first entry. D2 has an empty category and lands in General, which comes
  // last as it was opened last.
  EXPECT_THAT(Names(Options().Categories()),
              ElementsAre("SetLevel:", "B1", "E2", "SetPlane:", "A1", "C2", "General:", "D2"));
}

TEST_F(DebugOptionsTest, ChoiceFromAnEnumerationStoresThroughItsSetter) {
  Planes plane = Planes::TwoEngine;
  // The getter and setter capture the local by reference, so the entry has no value of its own:
  // what it shows and what it stores is the variable plane.
  Options().AddContainer("Cheats", nullptr,
                         DebugOptionList().Enumeration<Planes>(
                             "Plane", "SetPlane", [&] { return plane; }, [&](Planes p) { plane = p; }));
  const auto& choice = Entry<engine::DebugChoice>("SetPlane");
  EXPECT_THAT(choice.names, ElementsAre("TwoEngine", "OneEngine01"));
  EXPECT_EQ(choice.SelectedName(), "TwoEngine");
  // Index 1 is turned back into Planes::OneEngine01 before the setter gets it. The name checked
  // below changes without fetching the entry again, because SelectedName asks the getter.
  choice.Select(1);
  EXPECT_EQ(plane, Planes::OneEngine01);
  EXPECT_EQ(choice.SelectedName(), "OneEngine01");
  // Out of range: the setter is not called.
  choice.Select(2);
  // A negative index is ignored in the same way as 2, the first index past the two names, so plane
  // keeps the value from Select(1).
  choice.Select(-1);
  EXPECT_EQ(plane, Planes::OneEngine01);
}

TEST_F(DebugOptionsTest, ChoiceShowsAStrayStoredValueByNumber) {
  // Only indices 0 and 1 have names, so the getter's 7 matches neither and the number itself is
  // shown as text.
  int stored = 7;
  Options().AddContainer(
      "C", nullptr,
      DebugOptionList().Choice(
          "Level", "SetLevel", {"Flight", "LandingBeach"}, [&] { return stored; }, [&](int v) { stored = v; }));
  EXPECT_EQ(Entry<engine::DebugChoice>("SetLevel").SelectedName(), "7");
}

TEST_F(DebugOptionsTest, NumbersAndIntegersAreKeptInTheirRange) {
  double speed = 0.0;
  double free = 0.0;
  long long lives = 0;
  // Speed has both limits, Free is given none, and Lives has whole-number limits. All three share
  // one category, so their positions in it are 0, 1 and 2.
  Options().AddContainer("Tuning", nullptr,
                         DebugOptionList()
                             .Number(
                                 "Speed", "Flight", [&] { return speed; }, [&](double v) { speed = v; }, 0.0, 10.0)
                             .Number(
                                 "Free", "Flight", [&] { return free; }, [&](double v) { free = v; })
                             .Integer(
                                 "Lives", "Flight", [&] { return lives; }, [&](long long v) { lives = v; }, 1, 5));
  // One value inside the range 0 to 10, one below and one above: 4.5 passes unchanged, -3 becomes
  // 0 and 12 becomes 10. The setter receives the limited value, not the one typed in.
  const struct {
    double in;
    double speed;
  } cases[] = {{4.5, 4.5}, {-3.0, 0.0}, {12.0, 10.0}};
  for (const auto& c : cases) {
    Entry<engine::DebugNumber>("Flight", 0).SetValue(c.in);
    EXPECT_DOUBLE_EQ(speed, c.speed) << c.in;
  }
  // Without limits even a very large negative number reaches the setter as it is.
  Entry<engine::DebugNumber>("Flight", 1).SetValue(-1e9);
  EXPECT_DOUBLE_EQ(free, -1e9);
  // Both ends are allowed values: 9 is brought down to 5, and 0 below is raised to 1.
  Entry<engine::DebugInteger>("Flight", 2).SetValue(9);
  EXPECT_EQ(lives, 5);
  Entry<engine::DebugInteger>("Flight", 2).SetValue(0);
  EXPECT_EQ(lives, 1);
}

TEST_F(DebugOptionsTest, SwitchesTextsAndOperationsCallTheirFunctions) {
  bool fog = false;
  std::string label = "a";
  int runs = 0;
  Options().AddContainer("Misc", nullptr,
                         DebugOptionList()
                             .Toggle(
                                 "Fog", "View", [&] { return fog; }, [&](bool v) { fog = v; })
                             .Text(
                                 "Label", "View", [&] { return label; }, [&](std::string v) { label = std::move(v); })
                             .Operation("LoadParams", "LoadParams", [&] { ++runs; }));
  Entry<engine::DebugToggle>("View", 0).SetValue(true);
  Entry<engine::DebugText>("View", 1).SetValue("Level 3");
  // The operation is alone in its category, so the default index 0 finds it.
  Entry<engine::DebugOperation>("LoadParams").Run();
  EXPECT_TRUE(fog);
  EXPECT_EQ(label, "Level 3");
  EXPECT_EQ(runs, 1);
  // Reading back goes through the getters, which shows that both directions of an entry work on
  // the same variable.
  EXPECT_TRUE(Entry<engine::DebugToggle>("View", 0).Value());
  EXPECT_EQ(Entry<engine::DebugText>("View", 1).Value(), "Level 3");
}

TEST_F(DebugOptionsTest, AFailingSetterOrOperationIsLoggedAndTheGameGoesOn) {
  Options().AddContainer("Broken", nullptr,
                         DebugOptionList()
                             .Toggle(
                                 "Fog", "View", [] { return false; }, [](bool) { throw std::runtime_error("no fog"); })
                             .Operation("Crash", "View", [] { throw std::runtime_error("boom"); }));
  // The exception from the setter must not leave SetValue, or a faulty option would stop the frame
  // that called it.
  EXPECT_NO_THROW(Entry<engine::DebugToggle>("View", 0).SetValue(true));
  EXPECT_NO_THROW(Entry<engine::DebugOperation>("View", 1).Run());
  // The log names the kind of entry and the exception's text, in the order of the two calls above.
  EXPECT_THAT(log_->Messages(),
              ElementsAre("[DebugOptions] a switch failed: no fog", "[DebugOptions] an operation failed: boom"));
}

TEST_F(DebugOptionsTest, IncompleteEntriesAreRefused) {
  // A valid getter and setter, so that each refusal below comes from the one part that is wrong.
  auto get = [] { return 0; };
  auto set = [](int) {};
  // These checks run while the list is being built, so a bad entry throws before any container is
  // registered.
  EXPECT_THROW(DebugOptionList().Choice("", "C", {"a"}, get, set), std::invalid_argument);
  EXPECT_THROW(DebugOptionList().Choice("Level", "C", {}, get, set), std::invalid_argument);
  EXPECT_THROW(DebugOptionList().Choice("Level", "C", {"a"}, nullptr, set), std::invalid_argument);
  EXPECT_THROW(DebugOptionList().Toggle(
                   "Fog", "C", [] { return true; }, nullptr),
               std::invalid_argument);
  EXPECT_THROW(DebugOptionList().Operation("Go", "C", nullptr), std::invalid_argument);
  // The list is valid here and the empty container name is the cause; in the next check the name
  // is valid and the list has no entries.
  EXPECT_THROW(Options().AddContainer("", nullptr, DebugOptionList().Operation("Go", "C", [] {})),
               std::invalid_argument);
  EXPECT_THROW(Options().AddContainer("Empty", nullptr, DebugOptionList()), std::invalid_argument);
  EXPECT_THROW(Options().AddSystemInfo("", "C", [] { return std::string(); }), std::invalid_argument);
  EXPECT_THROW(Options().AddSystemInfo("Name", "C", nullptr), std::invalid_argument);
}

TEST_F(DebugOptionsTest, TheRegistryHoldsTheOwnerUntilTheContainerIsRemoved) {
  auto owner = std::make_shared<int>(5);
  const std::weak_ptr<int> watch = owner;
  const auto id = Options().AddContainer("Cheats", owner, DebugOptionList().Operation("Go", "C", [] {}));
  // From here the registry's shared pointer alone keeps the object alive, so the weak pointer
  // tells exactly when the registry lets go.
  owner.reset();
  EXPECT_FALSE(watch.expired());
  EXPECT_TRUE(Options().RemoveContainer(id));
  EXPECT_TRUE(watch.expired());
  // Removing an id a second time is not an error: it returns false and changes nothing.
  EXPECT_FALSE(Options().RemoveContainer(id));
  EXPECT_FALSE(Options().HasOptions());
}

TEST_F(DebugOptionsTest, AnOperationMayRemoveItsOwnContainerWhileItsEntryIsShown) {
  auto owner = std::make_shared<int>(1);
  const std::weak_ptr<int> watch = owner;
  // Declared before the call because the operation needs the id that AddContainer returns. The
  // lambda captures the variable by reference and reads it when run, by which time it has been
  // assigned.
  DebugOptions::Id id = 0;
  id = Options().AddContainer("Self", std::move(owner),
                              DebugOptionList().Operation("Remove", "C", [&] { Options().RemoveContainer(id); }));
  // Holding this copy matters: the operation removes its container while its own function is still
  // running, and the copy keeps the owner alive until the test ends.
  const auto categories = Options().Categories();
  std::get<engine::DebugOperation>(categories[0].entries[0].option->entry).Run();
  EXPECT_FALSE(Options().HasOptions());
  EXPECT_FALSE(watch.expired()) << "the shown entry still holds its container";
}

TEST_F(DebugOptionsTest, SystemInformationIsReadEachTimeAndGroupedByCategory) {
  int reads = 0;
  // The counter shows how often the function is called: a stored value would stay at 1, while a
  // fresh read gives 1, 2 and so on.
  Options().AddSystemInfo("Reads", "Counters", [&] { return std::to_string(++reads); });
  Options().AddSystemInfo("Version", "", [] { return std::string("0.1.0"); });
  const auto broken =
      Options().AddSystemInfo("Broken", "Counters", []() -> std::string { throw std::runtime_error("gone"); });
  auto first = Options().SystemInfo();
  // An ASSERT rather than an EXPECT, since the lines below index into the list and must not run if
  // it is short.
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].category, "Counters");
  ASSERT_EQ(first[0].lines.size(), 2u);
  EXPECT_EQ(first[0].lines[0].value, "1");
  // A throwing reader costs only its own line: the exception's text becomes the value, and Reads
  // in the same category is still shown.
  EXPECT_EQ(first[0].lines[1].value, "unavailable: gone");
  EXPECT_EQ(first[1].category, "General");
  EXPECT_EQ(first[1].lines[0].name, "Version");
  // The second call to SystemInfo runs the counter again, so the value moves from 1 to 2.
  EXPECT_EQ(Options().SystemInfo()[0].lines[0].value, "2");
  EXPECT_TRUE(Options().RemoveSystemInfo(broken));
  EXPECT_EQ(Options().SystemInfo()[0].lines.size(), 1u);
}

}  // namespace
