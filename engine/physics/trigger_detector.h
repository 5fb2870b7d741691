#pragma once
// Finds the trigger pairs that overlap after a physics step: the broadphase's pairs
// that hold a trigger give candidates (padded bounding boxes, so too many), and each
// candidate is confirmed with an exact overlap test of the two shapes, unless neither
// shape has changed or moved since the last step confirmed it. The parts of a body's
// shape are placed here, as a pair first needs them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/bullet_world.h"
#include "engine/physics/trigger_pairs.h"

namespace engine {

class ColliderProxy;

class TriggerDetector {
 public:
  TriggerDetector();
  // Sorted, without repeats, valid until the next call. A pair needs a body on at least
  // one side and two different objects.
  const std::vector<TriggerPair>& Find(const btBroadphasePairArray& pairs);

 private:
  struct Candidate {
    TriggerPair pair;
    ColliderProxy* first;
    ColliderProxy* second;
  };
  // A candidate as its overlap test found it, for the shapes' pose versions then.
  struct Confirmed {
    TriggerPair pair;
    std::uint64_t firstVersion;
    std::uint64_t secondVersion;
    bool overlap;
  };
  // The candidates of one broadphase pair seen from one side, when that side is a trigger.
  void ConsiderFrom(const btCollisionObject& side, const btCollisionObject& other);
  void Consider(ColliderProxy& trigger, ColliderProxy& other);
  bool Overlap(const Candidate& candidate, std::vector<Confirmed>::const_iterator& previous);

  std::vector<Candidate> m_candidates;  // kept to reuse its storage
  std::vector<TriggerPair> m_found;     // likewise
  std::vector<Confirmed> m_confirmed;   // the last step's, sorted by pair
  std::vector<Confirmed> m_confirming;  // this step's, then swapped in
};

}  // namespace engine
