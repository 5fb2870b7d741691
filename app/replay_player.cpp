#include "app/replay_player.h"

namespace app {

void ReplayPlayer::Feed(long frame, engine::Device& device) {
  // The screen first: a pointer entry of the same frame belongs to the new screen.
  for (; m_nextScreen < _screens.size() && _screens[m_nextScreen].frame <= frame; ++m_nextScreen)
    device.SetScreenSize(_screens[m_nextScreen].width, _screens[m_nextScreen].height);
  for (; m_nextFocus < _focus.size() && _focus[m_nextFocus].frame <= frame; ++m_nextFocus)
    device.SetFocus(_focus[m_nextFocus].focused);
  for (; m_nextSubmit < _submit.size() && _submit[m_nextSubmit] <= frame; ++m_nextSubmit) device.PressSubmit();
  for (; m_next < _entries.size() && _entries[m_next].frame <= frame; ++m_next)
    device.SetPointer({_entries[m_next].x, _entries[m_next].y}, _entries[m_next].held);
  for (; m_nextBack < _back.size() && _back[m_nextBack] <= frame; ++m_nextBack) device.PressBack();
}

}  // namespace app
