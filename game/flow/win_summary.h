#pragma once
// The win panel's account of the attempt: its title (which also tells when every
// level has been flown and when a new plane is unlocked) and what the player did:
// its stars, rings passed, parachutists dropped and passengers let out, kept up to date while
// the panel shows, since passengers keep stepping out after a landing win.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/text.h"

class WinSummary : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<WinSummary>& f) {
    f.Add("m_title", &WinSummary::m_title)
        .Add("m_summary", &WinSummary::m_summary)
        .Add("m_allLevelsFlown", &WinSummary::m_allLevelsFlown)
        .Add("m_planeUnlocked", &WinSummary::m_planeUnlocked);
  }

  // Called once at the win: what the title says beyond the scene's own text.
  void Show(bool allLevelsFlown, bool planeUnlocked);
  // What the attempt did, and its stars:
  // "★★☆\nRings: 1 of 2\nParachutists: 4\nPassengers: 0", with "  best ★★★" after the
  // stars when an earlier win earned more.
  struct Counts {
    int stars = 0;
    int bestBefore = 0;
    int rings = 0;
    int ringCount = 0;
    int parachutists = 0;
    int passengers = 0;
    bool operator==(const Counts&) const = default;
  };
  static std::string Summary(const Counts& counts);

 protected:
  void OnUpdate() override;

 private:
  engine::Ref<engine::Text> m_title;
  engine::Ref<engine::Text> m_summary;
  std::string m_allLevelsFlown;
  std::string m_planeUnlocked;
  // The counts the summary shows, so that it is written again only when one changes.
  Counts m_shown{-1, -1, -1, -1, -1, -1};
};
