/*
 * Keeps a sorted list of pairs and gets the changes as two set differences against the newly found
 * list; these and the binary search in Contains rely on the sorting.
 */
#include "engine/physics/trigger_pairs.h"

#include <algorithm>
#include <iterator>

namespace engine {

TriggerPairSet::TriggerPairSet() {
  for (auto* list : {&m_current, &m_changes.left, &m_changes.entered}) list->reserve(TRIGGER_PAIRS_ROOM);
}

const TriggerPairSet::Changes& TriggerPairSet::Replace(const std::vector<TriggerPair>& found) {
  m_changes.left.clear();
  m_changes.entered.clear();
  // Most steps find the pairs of the last one (none, mostly).
  if (found == m_current) return m_changes;
  // Going from {1, 2}, {1, 3} to {1, 3}, {4, 2} puts {1, 2} in left and {4, 2} in entered.
  std::set_difference(m_current.begin(), m_current.end(), found.begin(), found.end(),
                      std::back_inserter(m_changes.left));
  std::set_difference(found.begin(), found.end(), m_current.begin(), m_current.end(),
                      std::back_inserter(m_changes.entered));
  m_current.assign(found.begin(), found.end());
  return m_changes;
}

void TriggerPairSet::Forget(std::uint64_t colliderId) {
  // erase_if keeps the order of the rest, so m_current stays sorted.
  std::erase_if(m_current, [colliderId](const TriggerPair& pair) { return pair.Involves(colliderId); });
}

bool TriggerPairSet::Contains(const TriggerPair& pair) const {
  return std::binary_search(m_current.begin(), m_current.end(), pair);
}

}  // namespace engine
