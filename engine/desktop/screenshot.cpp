/*
 * Copies the back buffer into a Picture and encodes a Picture as a PNG. The read needs a current
 * GL context with the default framebuffer bound, and has to come before the buffers are swapped,
 * since a swap leaves the back buffer undefined; the writing uses no GL.
 */
#include "engine/desktop/screenshot.h"

#include <stb_image_write.h>
#include <algorithm>
#include "engine/desktop/gl.h"

namespace engine::desktop {

Picture ReadFramebuffer(glm::ivec2 size) {
  const int width = size.x, height = size.y;
  Picture picture{width, height, {}};
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // OpenGL's rows start at the bottom; image files start at the top.
  picture.rgba.resize(bottomUp.size());
  // With a height of 3, picture row 0 comes from row 2 of bottomUp and row 2 from row 0.
  for (int row = 0; row < height; ++row)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(height - 1 - row)),
                rowBytes, picture.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row)));
  // Blending can leave alpha below 255 in the framebuffer, which would make the PNG see-through
  // there.
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  return picture;
}

void WritePng(const Picture& picture, const std::filesystem::path& file) {
  if (picture.width <= 0 || picture.height <= 0)
    throw ScreenshotError(file.string() + ": there is no picture to write");
  if (!stbi_write_png(file.string().c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4))
    throw ScreenshotError(file.string() + ": the screenshot cannot be written");
}

}  // namespace engine::desktop
