#pragma once
// The win panel's account of the attempt: its title (which also tells when every
// level has been flown and when a new plane is unlocked) and what the player did:
// rings passed, parachutists dropped and passengers let out, kept up to date while
// the panel shows, since passengers keep stepping out after a landing win.
#include <glm/glm.hpp>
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
  // "Rings passed: 2\nParachutists: 8\nPassengers: 0".
  static std::string Summary(int rings, int parachutists, int passengers);

 protected:
  void OnUpdate() override;

 private:
  engine::Ref<engine::Text> m_title;
  engine::Ref<engine::Text> m_summary;
  std::string m_allLevelsFlown;
  std::string m_planeUnlocked;
  // The counts the summary shows, so that it is written again only when one changes.
  glm::ivec3 m_shown{-1};
};
