/*
 * Turns the broadphase's pairs into a sorted list of trigger pairs whose shapes overlap. Find
 * collects candidates from both sides of each broadphase pair, sorts them, skips repeats and
 * passes each one to Overlap, which walks the last call's answers alongside and runs the exact
 * test only when the pair is new or a pose version differs. The lists are members so that their
 * storage, and in m_confirmed the answers, outlast the call.
 */
#include "engine/physics/trigger_detector.h"

#include <algorithm>

#include "engine/physics/body_proxy.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/shape_overlap.h"

namespace engine {

TriggerDetector::TriggerDetector() {
  m_candidates.reserve(TRIGGER_PAIRS_ROOM);
  m_found.reserve(TRIGGER_PAIRS_ROOM);
  m_confirmed.reserve(TRIGGER_PAIRS_ROOM);
  m_confirming.reserve(TRIGGER_PAIRS_ROOM);
}

const std::vector<TriggerPair>& TriggerDetector::Find(const btBroadphasePairArray& pairs) {
  if (pairs.size() == 0) {
    // Nothing near anything: no candidates, and nothing confirmed to keep.
    m_found.clear();
    // A pair that comes back later finds no stored answer and is tested afresh.
    m_confirmed.clear();
    return m_found;
  }
  m_candidates.clear();
  for (int i = 0; i < pairs.size(); ++i) {
    const auto& a = *static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    ConsiderFrom(a, b);
    // Either side may be the trigger; two triggers give the same pair twice, which the unique
    // below removes.
    ConsiderFrom(b, a);
  }
  std::sort(m_candidates.begin(), m_candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.pair < b.pair; });
  auto last = std::unique(m_candidates.begin(), m_candidates.end(),
                          [](const Candidate& a, const Candidate& b) { return a.pair == b.pair; });
  m_found.clear();
  m_confirming.clear();
  auto previous = m_confirmed.cbegin();
  for (auto it = m_candidates.begin(); it != last; ++it)
    if (Overlap(*it, previous)) m_found.push_back(it->pair);
  // Swapped only after the loop, since previous points into m_confirmed while Overlap fills
  // m_confirming.
  m_confirmed.swap(m_confirming);
  return m_found;
}

bool TriggerDetector::Overlap(const Candidate& candidate, std::vector<Confirmed>::const_iterator& previous) {
  // Both lists are sorted by pair, so the last step's answer is found walking along.
  while (previous != m_confirmed.cend() && previous->pair < candidate.pair) ++previous;
  const std::uint64_t firstVersion = candidate.first->PoseVersion();
  const std::uint64_t secondVersion = candidate.second->PoseVersion();
  const bool unchanged = previous != m_confirmed.cend() && previous->pair == candidate.pair &&
                         previous->firstVersion == firstVersion && previous->secondVersion == secondVersion;
  const bool overlap =
      unchanged ? previous->overlap : ShapesOverlap(candidate.first->Object(), candidate.second->Object());
  // Stored when false too, so resting neighbours that do not overlap also skip the exact test.
  m_confirming.push_back({candidate.pair, firstVersion, secondVersion, overlap});
  return overlap;
}

void TriggerDetector::ConsiderFrom(const btCollisionObject& side, const btCollisionObject& other) {
  // The index tells what type the user pointer has, so it is checked before the cast.
  if (side.getUserIndex() != ColliderProxy::USER_INDEX) return;
  ColliderProxy& trigger = *static_cast<ColliderProxy*>(side.getUserPointer());
  if (!trigger.IsTrigger()) return;
  if (other.getUserIndex() == ColliderProxy::USER_INDEX) {
    Consider(trigger, *static_cast<ColliderProxy*>(other.getUserPointer()));
  } else if (other.getUserIndex() == BodyProxy::USER_INDEX) {
    for (ColliderProxy* part : static_cast<BodyProxy*>(other.getUserPointer())->Parts())
      if (part->CurrentRole() == ColliderProxy::Role::BodyPart) {
        part->Place();  // where the body's step left it
        Consider(trigger, *part);
      }
  }
}

void TriggerDetector::Consider(ColliderProxy& trigger, ColliderProxy& other) {
  if (&trigger.Owner() == &other.Owner()) return;
  if (!trigger.Body() && !other.Body()) return;
  // Triggers 7 and 3 give {3, 7} from either side; a trigger 7 and a plain collider 3 give {7, 3}.
  const bool swap = other.IsTrigger() && other.Id() < trigger.Id();
  ColliderProxy& first = swap ? other : trigger;
  ColliderProxy& second = swap ? trigger : other;
  m_candidates.push_back({{first.Id(), second.Id()}, &first, &second});
}

}  // namespace engine
