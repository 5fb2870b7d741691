#pragma once
// Finds the trigger pairs that overlap after a physics step: the triggers' ghost
// objects give broadphase candidates (padded bounding boxes, so too many), and each
// candidate is confirmed with an exact overlap test of the two shapes.
#include <memory>
#include <vector>

#include "engine/physics/trigger_pairs.h"

namespace engine {

class ColliderProxy;

class TriggerDetector {
 public:
  // Sorted, without repeats, valid until the next call. A pair needs a body on at least
  // one side and two different objects.
  const std::vector<TriggerPair>& Find(const std::vector<std::unique_ptr<ColliderProxy>>& colliders);

 private:
  struct Candidate {
    TriggerPair pair;
    ColliderProxy* first;
    ColliderProxy* second;
  };
  void Consider(ColliderProxy& trigger, ColliderProxy& other);

  std::vector<Candidate> m_candidates;  // kept to reuse its storage
  std::vector<TriggerPair> m_found;     // likewise
};

}  // namespace engine
