/*
 * Keeps one process-wide map from run-time class to descriptor, which Add fills and Find reads,
 * giving nullptr for an unknown class.
 */
#include "platform/di/injectables.h"

namespace di {

namespace {
std::map<std::type_index, std::unique_ptr<InjectableClass>>& Table() {
  static std::map<std::type_index, std::unique_ptr<InjectableClass>> table;
  return table;
}
}  // namespace

const InjectableClass* Injectables::Find(std::type_index type) {
  const auto& table = Table();
  const auto it = table.find(type);
  return it == table.end() ? nullptr : it->second.get();
}

const InjectableClass& Injectables::Add(InjectableClass entry) {
  auto& slot = Table()[entry.type];
  // The first entry for a class stays, so references already handed out remain valid.
  if (!slot) slot = std::make_unique<InjectableClass>(std::move(entry));
  return *slot;
}

}  // namespace di
