#pragma once
// Something told when the player completes a level; declared for the applications
// built on the framework.
#include <cstdint>

namespace Vesko::Core::Analytics {

class ILevelCompleteListener {
 public:
  virtual ~ILevelCompleteListener() = default;
  virtual void OnLevelComplete(std::int32_t levelNumber) = 0;
};

}  // namespace Vesko::Core::Analytics
