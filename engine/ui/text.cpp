/*
 * Guards the font size on two paths: a bad value set from code throws and leaves the old size,
 * while bad scene data is logged and replaced.
 */
#include "engine/ui/text.h"

#include <stdexcept>
#include <string>

#include "engine/core/log.h"

namespace engine {

void Text::SetFontSize(int size) {
  if (size < 1) throw std::invalid_argument("font size must be at least 1, got " + std::to_string(size));
  m_fontSize = size;
}

void Text::OnCreate() {
  if (m_fontSize < 1) {
    Log::Error(
        "text m_fontSize " + std::to_string(m_fontSize) + " is below 1; using " + std::to_string(DEFAULT_FONT_SIZE),
        this);
    m_fontSize = DEFAULT_FONT_SIZE;
  }
}

}  // namespace engine
