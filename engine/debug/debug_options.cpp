/*
 * Collects debug entries, checks them and hands them out as grouped snapshots. The typed
 * DebugOptionList calls all pass through Add, which throws on an unusable entry; AddContainer then
 * copies the finished list into a shared container. Categories and SystemInfo regroup the stored
 * flat lists on each call, so there is no cache to refresh after a registration or removal. Edits
 * travel the other way: Select, SetValue and Run call the registered function through Guarded.
 * Mistakes in registering thus reach the caller as exceptions, while a std::exception from a
 * running setter or operation ends in the log.
 */
#include "engine/debug/debug_options.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {

namespace {

const char* const DEFAULT_CATEGORY = "General";

std::string CategoryOrDefault(std::string category) { return category.empty() ? DEFAULT_CATEGORY : category; }

// A debug tool must not take the game down with it: failures are logged instead.
template <class F>
void Guarded(const char* what, F&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    // The text names the kind of entry, not the entry itself: a number setter throwing "bad value"
    // logs "[DebugOptions] a number failed: bad value".
    Log::Error(std::string("[DebugOptions] ") + what + " failed: " + e.what());
  }
}

// Limits apply only when min < max, so the default pair 0, 0 means unlimited: 12 stays 12 there,
// but becomes 10 within 0 to 10. The test also keeps std::clamp from being called with min above
// max, which is undefined.
template <class T>
T Clamped(T value, T min, T max) {
  return min < max ? std::clamp(value, min, max) : value;
}

// Finds or appends, which gives categories the order of their first appearance. The reference
// points into the vector and the next append may invalidate it, so callers use it at once.
DebugCategory& CategoryNamed(std::vector<DebugCategory>& categories, const std::string& name) {
  for (DebugCategory& category : categories)
    if (category.name == name) return category;
  return categories.emplace_back(DebugCategory{name, {}});
}

DebugInfoSection& SectionNamed(std::vector<DebugInfoSection>& sections, const std::string& category) {
  for (DebugInfoSection& section : sections)
    if (section.category == category) return section;
  return sections.emplace_back(DebugInfoSection{category, {}});
}

}  // namespace

// With three names, index 1 gives the second name, while 3 or -1 gives "3" or "-1", so a stray
// getter value stays visible.
std::string DebugChoice::SelectedName() const {
  const int index = Selected();
  return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                              : std::to_string(index);
}

// The check comes before the setter runs, so a registered choice setter can count on an index that
// has a name.
void DebugChoice::Select(int index) const {
  if (index < 0 || index >= static_cast<int>(names.size())) return;
  Guarded("a choice", [&] { set(index); });
}

void DebugNumber::SetValue(double value) const {
  Guarded("a number", [&] { set(Clamped(value, min, max)); });
}

void DebugInteger::SetValue(long long value) const {
  Guarded("an integer", [&] { set(Clamped(value, min, max)); });
}

void DebugToggle::SetValue(bool value) const {
  Guarded("a switch", [&] { set(value); });
}

void DebugText::SetValue(std::string value) const {
  Guarded("a text", [&] { set(std::move(value)); });
}

void DebugOperation::Run() const {
  Guarded("an operation", [&] { run(); });
}

// The one place where options enter the list. The caller works out complete beforehand because
// entry is already type-erased into the variant here. Returning the list itself lets calls be
// chained.
DebugOptionList& DebugOptionList::Add(std::string name, std::string category, decltype(DebugOption::entry) entry,
                                      bool complete) {
  if (name.empty()) throw std::invalid_argument("a debug option needs a name");
  if (!complete) throw std::invalid_argument("debug option '" + name + "' lacks its getter, setter or operation");
  m_options.push_back({std::move(name), CategoryOrDefault(std::move(category)), std::move(entry)});
  return *this;
}

DebugOptionList& DebugOptionList::Choice(std::string name, std::string category, std::vector<std::string> names,
                                         std::function<int()> get, std::function<void(int)> set) {
  // Checked ahead of Add, so this error wins when the option's name is empty as well.
  if (names.empty()) throw std::invalid_argument("debug choice '" + name + "' has no values to choose from");
  // Tested before the moves below, since a moved-from std::function is left in an unspecified
  // state. The other typed calls keep the same order.
  const bool complete = get && set;
  return Add(std::move(name), std::move(category), DebugChoice{std::move(names), std::move(get), std::move(set)},
             complete);
}

DebugOptionList& DebugOptionList::Number(std::string name, std::string category, std::function<double()> get,
                                         std::function<void(double)> set, double min, double max) {
  const bool complete = get && set;
  return Add(std::move(name), std::move(category), DebugNumber{std::move(get), std::move(set), min, max}, complete);
}

DebugOptionList& DebugOptionList::Integer(std::string name, std::string category, std::function<long long()> get,
                                          std::function<void(long long)> set, long long min, long long max) {
  const bool complete = get && set;
  return Add(std::move(name), std::move(category), DebugInteger{std::move(get), std::move(set), min, max}, complete);
}

DebugOptionList& DebugOptionList::Toggle(std::string name, std::string category, std::function<bool()> get,
                                         std::function<void(bool)> set) {
  const bool complete = get && set;
  return Add(std::move(name), std::move(category), DebugToggle{std::move(get), std::move(set)}, complete);
}

DebugOptionList& DebugOptionList::Text(std::string name, std::string category, std::function<std::string()> get,
                                       std::function<void(std::string)> set) {
  const bool complete = get && set;
  return Add(std::move(name), std::move(category), DebugText{std::move(get), std::move(set)}, complete);
}

DebugOptionList& DebugOptionList::Operation(std::string name, std::string category, std::function<void()> run) {
  const bool complete = static_cast<bool>(run);
  return Add(std::move(name), std::move(category), DebugOperation{std::move(run)}, complete);
}

DebugOptions& DebugOptions::Current() {
  auto* options = Engine::Current().GetSystem<DebugOptions>();
  if (!options) throw std::logic_error("the engine has no debug options");
  return *options;
}

DebugOptions::Id DebugOptions::AddContainer(std::string name, std::shared_ptr<void> owner,
                                            const DebugOptionList& options) {
  if (name.empty()) throw std::invalid_argument("a debug options container needs a name");
  if (options.Options().empty()) throw std::invalid_argument("debug options container '" + name + "' has no entries");
  auto container = std::make_shared<DebugOptionContainer>();
  // Containers and information entries draw from one counter, so an id belongs to one or the
  // other: after a container gets 1, an information entry gets 2, and RemoveContainer(2) returns
  // false.
  container->id = m_nextId++;
  container->name = std::move(name);
  container->owner = std::move(owner);
  // Copied, so the list may be a temporary. Once stored, the container is reachable only as const,
  // which keeps the addresses of its options stable for Categories.
  container->options = options.Options();
  m_containers.push_back(std::move(container));
  // Read back from the vector because the local pointer was moved from.
  return m_containers.back()->id;
}

// Drops only the registry's reference. The container and its owner live on while a DebugEntry from
// an earlier Categories call still holds them.
bool DebugOptions::RemoveContainer(Id id) {
  return std::erase_if(m_containers, [id](const auto& c) { return c->id == id; }) > 0;
}

DebugOptions::Id DebugOptions::AddSystemInfo(std::string name, std::string category,
                                             std::function<std::string()> value) {
  if (name.empty()) throw std::invalid_argument("a system information entry needs a name");
  if (!value) throw std::invalid_argument("system information entry '" + name + "' has no value function");
  m_info.push_back({m_nextId++, std::move(name), CategoryOrDefault(std::move(category)), std::move(value)});
  return m_info.back().id;
}

bool DebugOptions::RemoveSystemInfo(Id id) {
  return std::erase_if(m_info, [id](const InfoEntry& e) { return e.id == id; }) > 0;
}

// Each entry pairs a raw option pointer with a shared pointer to the container that stores it;
// keep the two together, as the second is what keeps the first valid.
std::vector<DebugCategory> DebugOptions::Categories() const {
  std::vector<DebugCategory> categories;
  for (const auto& container : m_containers)
    for (const DebugOption& option : container->options)
      CategoryNamed(categories, option.category).entries.push_back({container, &option});
  return categories;
}

std::vector<DebugInfoSection> DebugOptions::SystemInfo() const {
  std::vector<DebugInfoSection> sections;
  // Copied first: a value function may register or remove entries.
  const std::vector<InfoEntry> entries = m_info;
  for (const InfoEntry& entry : entries) {
    std::string value;
    // Caught per entry, so one failing value costs its own line and the rest of the page is still
    // filled.
    try {
      value = entry.value();
    } catch (const std::exception& e) {
      value = std::string("unavailable: ") + e.what();
    }
    SectionNamed(sections, entry.category).lines.push_back({entry.name, std::move(value)});
  }
  return sections;
}

}  // namespace engine
