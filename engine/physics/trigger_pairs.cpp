#include "engine/physics/trigger_pairs.h"

#include <algorithm>
#include <iterator>

namespace engine {

TriggerPairSet::Changes TriggerPairSet::Replace(std::vector<TriggerPair> found) {
  Changes changes;
  std::set_difference(m_current.begin(), m_current.end(), found.begin(), found.end(), std::back_inserter(changes.left));
  std::set_difference(found.begin(), found.end(), m_current.begin(), m_current.end(), std::back_inserter(changes.entered));
  m_current = std::move(found);
  return changes;
}

void TriggerPairSet::Forget(std::uint64_t colliderId) {
  std::erase_if(m_current, [colliderId](const TriggerPair& pair) { return pair.Involves(colliderId); });
}

bool TriggerPairSet::Contains(const TriggerPair& pair) const {
  return std::binary_search(m_current.begin(), m_current.end(), pair);
}

}  // namespace engine
