#pragma once
// The in-game debug options: option containers that game and framework code register,
// each entry a property (a choice among names, a number, an integer, a switch or a
// text) with a getter and a setter, or an operation; entries are grouped by category.
// A system-information page lists named values, read each time the page is shown.
// A backend draws all of it; registering needs no drawing code.
//
//   auto panel = std::make_shared<CheatPanel>();
//   engine::DebugOptions::Current().AddContainer("CheatPanel", panel,
//       engine::DebugOptionList()
//           .Enumeration<Levels>("Level", "SetLevel", [p = panel.get()] { return p->Level(); },
//                                [p = panel.get()](Levels v) { p->SetLevel(v); })
//           .Operation("LoadParams", "LoadParams", [p = panel.get()] { p->LoadParams(); }));
//   engine::DebugOptions::Current().AddSystemInfo("Level", "Progress",
//       [] { return std::to_string(engine::Prefs::GetInt("Level", 0)); });
//
// A setter, operation or value that throws is logged as an error; the game goes on.
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

template <class E>
struct EnumNames;

// One of several named values, by index.
struct DebugChoice {
  std::vector<std::string> names;
  std::function<int()> get;
  std::function<void(int)> set;

  int Selected() const { return get(); }
  // The name of the selected value, or its number when the getter is out of range.
  std::string SelectedName() const;
  // Out-of-range indices are ignored.
  void Select(int index) const;
};

// A number, kept within [min, max] when min < max.
struct DebugNumber {
  std::function<double()> get;
  std::function<void(double)> set;
  double min = 0.0;
  double max = 0.0;

  bool Bounded() const { return min < max; }
  double Value() const { return get(); }
  void SetValue(double value) const;
};

// A whole number, kept within [min, max] when min < max.
struct DebugInteger {
  std::function<long long()> get;
  std::function<void(long long)> set;
  long long min = 0;
  long long max = 0;

  bool Bounded() const { return min < max; }
  long long Value() const { return get(); }
  void SetValue(long long value) const;
};

struct DebugToggle {
  std::function<bool()> get;
  std::function<void(bool)> set;

  bool Value() const { return get(); }
  void SetValue(bool value) const;
};

struct DebugText {
  std::function<std::string()> get;
  std::function<void(std::string)> set;

  std::string Value() const { return get(); }
  void SetValue(std::string value) const;
};

struct DebugOperation {
  std::function<void()> run;

  void Run() const;
};

struct DebugOption {
  std::string name;
  std::string category;
  std::variant<DebugChoice, DebugNumber, DebugInteger, DebugToggle, DebugText, DebugOperation> entry;
};

// The entries of one container, in the order they are shown. Every call throws
// std::invalid_argument for an empty name or a missing getter, setter or operation.
// An empty category becomes "General".
class DebugOptionList {
 public:
  DebugOptionList& Choice(std::string name, std::string category, std::vector<std::string> names,
                          std::function<int()> get, std::function<void(int)> set);
  // A choice among the names of an enumeration with EnumNames (engine/core/fields.h).
  template <class E>
  DebugOptionList& Enumeration(std::string name, std::string category, std::function<E()> get,
                               std::function<void(E)> set) {
    const auto& names = EnumNames<E>::kNames;
    return Choice(std::move(name), std::move(category), std::vector<std::string>(std::begin(names), std::end(names)),
                  get ? std::function<int()>([get] { return static_cast<int>(get()); }) : nullptr,
                  set ? std::function<void(int)>([set](int v) { set(static_cast<E>(v)); }) : nullptr);
  }
  DebugOptionList& Number(std::string name, std::string category, std::function<double()> get,
                          std::function<void(double)> set, double min = 0.0, double max = 0.0);
  DebugOptionList& Integer(std::string name, std::string category, std::function<long long()> get,
                           std::function<void(long long)> set, long long min = 0, long long max = 0);
  DebugOptionList& Toggle(std::string name, std::string category, std::function<bool()> get,
                          std::function<void(bool)> set);
  DebugOptionList& Text(std::string name, std::string category, std::function<std::string()> get,
                        std::function<void(std::string)> set);
  DebugOptionList& Operation(std::string name, std::string category, std::function<void()> run);

  const std::vector<DebugOption>& Options() const { return m_options; }

 private:
  DebugOptionList& Add(std::string name, std::string category, decltype(DebugOption::entry) entry, bool complete);

  std::vector<DebugOption> m_options;
};

// A registered container: its entries and the object they act on, kept alive while
// the container stays registered.
struct DebugOptionContainer {
  std::uint64_t id = 0;
  std::string name;
  std::shared_ptr<void> owner;
  std::vector<DebugOption> options;
};

// One entry as the panel shows it; holding it keeps its container alive even if an
// operation removes the container meanwhile.
struct DebugEntry {
  std::shared_ptr<const DebugOptionContainer> container;
  const DebugOption* option = nullptr;
};

struct DebugCategory {
  std::string name;
  std::vector<DebugEntry> entries;
};

struct DebugInfoLine {
  std::string name;
  std::string value;
};

struct DebugInfoSection {
  std::string category;
  std::vector<DebugInfoLine> lines;
};

class DebugOptions final : public System {
 public:
  using Id = std::uint64_t;

  // The current engine's debug options.
  static DebugOptions& Current();

  // Registers a container; owner (may be null) lives as long as the registration.
  // std::invalid_argument for an empty name or an empty list.
  Id AddContainer(std::string name, std::shared_ptr<void> owner, const DebugOptionList& options);
  // Returns false when no container has this id (any more).
  bool RemoveContainer(Id id);

  // std::invalid_argument for an empty name or no value function; an empty category
  // becomes "General".
  Id AddSystemInfo(std::string name, std::string category, std::function<std::string()> value);
  bool RemoveSystemInfo(Id id);

  bool HasOptions() const { return !m_containers.empty(); }
  bool HasSystemInfo() const { return !m_info.empty(); }
  // The entries of every container grouped by category: categories in the order they
  // first appear, entries in registration order within each.
  std::vector<DebugCategory> Categories() const;
  // Every information value read now, grouped like Categories. A value that throws
  // shows as "unavailable: <reason>".
  std::vector<DebugInfoSection> SystemInfo() const;

 private:
  struct InfoEntry {
    Id id;
    std::string name;
    std::string category;
    std::function<std::string()> value;
  };

  std::vector<std::shared_ptr<const DebugOptionContainer>> m_containers;
  std::vector<InfoEntry> m_info;
  Id m_nextId = 1;
};

}  // namespace engine
