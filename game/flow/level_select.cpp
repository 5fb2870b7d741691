/*
 * Fills the level panel from the stored progress whenever it is opened, so new stars and newly
 * unlocked levels show without further bookkeeping. Open asks UnlockedLevels for the indices,
 * copies the prototype button once per index and has Place lay out each copy. A tap hands the
 * index to the game manager, which must therefore exist before the panel opens.
 */
#include "game/flow/level_select.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_sounds.h"
#include "game/flow/level_stars.h"

namespace {
constexpr float CELL_GAP = 0.04f;  // share of a cell left free on each side
}  // namespace

void LevelSelect::OnStart() {
  for (auto& button : m_openButtons) {
    button->AddClickListener(GameSounds::Click);
    button->AddClickListener([this] { Open(); });
  }
  if (m_back) {
    m_back->AddClickListener(GameSounds::Click);
    m_back->AddClickListener([this] { Close(); });
  }
}

// With 10 levels, a stored level of 3 and stars on index 5, furthest becomes 6 and indices 0 to 6
// are listed. With no levels the list is empty.
std::vector<int> LevelSelect::UnlockedLevels() {
  const GameManager& game = *GameManager::Instance();
  const int count = static_cast<int>(game.Levels().size());
  // A stored level outside the list is pulled into range; the inner max keeps the upper bound from
  // dropping below 0 when there are no levels.
  int furthest = std::clamp(game.LoadLevel(), 0, std::max(count - 1, 0));
  for (int level = 0; level < count; ++level)
    if (LevelStars::Best(game.LevelName(level), &game) > 0)
      furthest = std::max(furthest, std::min(level + 1, count - 1));
  std::vector<int> levels;
  for (int level = 0; level <= furthest && level < count; ++level) levels.push_back(level);
  return levels;
}

void LevelSelect::Open() {
  if (!m_panel || !m_grid || !m_buttonPrototype) return;
  // The previous opening's buttons go first, or they would pile up under the new ones.
  for (auto& button : m_levelButtons)
    if (button) engine::Destroy(button->Owner().Self());
  m_levelButtons.clear();
  const std::vector<int> levels = UnlockedLevels();
  const GameManager& game = *GameManager::Instance();
  for (std::size_t slot = 0; slot < levels.size(); ++slot) {
    const int level = levels[slot];
    const engine::Ref<engine::SceneObject> copy = engine::Instantiate(m_buttonPrototype, &m_grid->GetTransform());
    // The prototype is inactive, so its copy has to be switched on.
    copy->SetActive(true);
    Place(*copy->GetComponent<engine::UIRect>(), slot, levels.size());
    if (auto label = copy->GetComponentInChildren<engine::Text>(true))
      label->SetText(std::to_string(level + 1) + "\n" +
                     LevelStars::Text(LevelStars::Best(game.LevelName(level), &game)));
    auto button = copy->GetComponent<engine::Button>();
    button->AddClickListener(GameSounds::Click);
    button->AddClickListener([level] { GameManager::Instance()->PlayLevel(level); });
    m_levelButtons.push_back(button);
  }
  m_panel->SetActive(true);
}

void LevelSelect::Close() {
  if (m_panel) m_panel->SetActive(false);
}

// Rows of m_columns cells from the top left, as many rows as the levels need.
void LevelSelect::Place(engine::UIRect& rect, std::size_t slot, std::size_t slots) const {
  const auto columns = static_cast<std::size_t>(std::max(m_columns, 1));
  const std::size_t rows = std::max<std::size_t>((slots + columns - 1) / columns, 1);
  const float width = 1.0f / static_cast<float>(columns);
  // A cell is never taller than 1 / columns, so a few levels don't stretch to fill the grid: 7
  // slots in 5 columns make 2 rows of height 0.2, and slot 6 spans x 0.208 to 0.392 and y 0.608 to
  // 0.792.
  const float height = 1.0f / static_cast<float>(std::max<std::size_t>(rows, columns));
  const std::size_t row = slot / columns;
  const float x = static_cast<float>(slot % columns) * width;
  const float top = 1.0f - static_cast<float>(row) * height;
  rect.SetAnchorMin({x + width * CELL_GAP, top - height * (1.0f - CELL_GAP)});
  rect.SetAnchorMax({x + width * (1.0f - CELL_GAP), top - height * CELL_GAP});
  // With no size or offset of its own, the button is bounded by its anchors alone and scales with
  // the grid.
  rect.SetSizeDelta({0.0f, 0.0f});
  rect.SetAnchoredPosition({0.0f, 0.0f});
}
