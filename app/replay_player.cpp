#include "app/replay_player.h"

namespace app {

void ReplayPlayer::Feed(long frame, engine::Device& device) {
  for (; m_next < _entries.size() && _entries[m_next].frame <= frame; ++m_next)
    device.SetPointer({_entries[m_next].x, _entries[m_next].y}, _entries[m_next].held);
}

}  // namespace app
