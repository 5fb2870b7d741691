#pragma once
// The level select screen: a panel that lists every unlocked level as a button with its
// number and best stars, in a grid that fills the panel's grid area whatever the
// screen's shape. A level is unlocked once the player has reached it: up to the stored
// "Level" and one past every level won. Tapping a level plays it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"

class LevelSelect : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<LevelSelect>& f) {
    f.Add("m_panel", &LevelSelect::m_panel)
        .Add("m_grid", &LevelSelect::m_grid)
        .Add("m_buttonPrototype", &LevelSelect::m_buttonPrototype)
        .Add("m_openButtons", &LevelSelect::m_openButtons)
        .Add("m_back", &LevelSelect::m_back)
        .Add("m_columns", &LevelSelect::m_columns);
  }

  void Open();
  void Close();
  // The level indices the screen lists, in order.
  static std::vector<int> UnlockedLevels();
  // The buttons shown, one per unlocked level.
  const std::vector<engine::Ref<engine::Button>>& LevelButtons() const { return m_levelButtons; }

 protected:
  void OnStart() override;

 private:
  void Place(engine::UIRect& rect, std::size_t slot, std::size_t slots) const;

  engine::Ref<engine::SceneObject> m_panel;
  engine::Ref<engine::UIRect> m_grid;
  engine::Ref<engine::SceneObject> m_buttonPrototype;  // inactive; a button with a Text child
  std::vector<engine::Ref<engine::Button>> m_openButtons;
  engine::Ref<engine::Button> m_back;
  int m_columns = 5;
  std::vector<engine::Ref<engine::Button>> m_levelButtons;
};
