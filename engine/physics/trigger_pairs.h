#pragma once
// The set of trigger pairs that overlap now, by collider instance id, and the enter
// and leave changes from one fixed step to the next.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Room the trigger bookkeeping's lists get at once: the pairs, candidates and
// notifications of a flight through a level then grow none of them mid-flight.
inline constexpr std::size_t TRIGGER_PAIRS_ROOM = 64;

// first is the trigger (the one with the lower id when both are triggers).
struct TriggerPair {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  auto operator<=>(const TriggerPair&) const = default;
  bool Involves(std::uint64_t id) const { return first == id || second == id; }
};

class TriggerPairSet {
 public:
  TriggerPairSet();
  struct Changes {
    std::vector<TriggerPair> left;
    std::vector<TriggerPair> entered;
  };

  // Makes found (sorted, without repeats) the current set; returns what changed, in
  // pair order, valid until the next call.
  const Changes& Replace(const std::vector<TriggerPair>& found);
  // Ends every pair of the collider without reporting a change.
  void Forget(std::uint64_t colliderId);
  bool Contains(const TriggerPair& pair) const;
  const std::vector<TriggerPair>& Current() const { return m_current; }

 private:
  std::vector<TriggerPair> m_current;  // sorted
  Changes m_changes;                   // kept for its storage
};

}  // namespace engine
