#pragma once
// Reading back what the window shows and writing it as a PNG file.
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <stdexcept>
#include <vector>

namespace engine::desktop {

// The PNG file cannot be written; the message names it.
class ScreenshotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// RGBA pixels, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The drawn frame of the current context's default framebuffer, opaque.
Picture ReadFramebuffer(glm::ivec2 size);
// Throws ScreenshotError.
void WritePng(const Picture& picture, const std::filesystem::path& file);

}  // namespace engine::desktop
