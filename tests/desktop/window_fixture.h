#pragma once
// Runs the desktop window loop on scenes built in code, with SDL's offscreen video
// driver unless the environment asks for another, and reads back the screenshot.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <cstdlib>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/desktop/window_loop.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "support/engine_fixture.h"

namespace desktop_testing {

struct Pixel {
  int r = 0, g = 0, b = 0;
  float Luminance() const {
    return (0.2126f * static_cast<float>(r) + 0.7152f * static_cast<float>(g) + 0.0722f * static_cast<float>(b)) /
           255.0f;
  }
};

// A PNG read back; rows from the top, as image files have them.
class Png {
 public:
  explicit Png(const std::filesystem::path& file) {
    int channels = 0;
    data_ = stbi_load(file.string().c_str(), &width_, &height_, &channels, 3);
  }
  ~Png() { stbi_image_free(data_); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;

  bool Loaded() const { return data_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // x from the left, y from the bottom, like screen pixels.
  Pixel At(int x, int y) const {
    const unsigned char* p = data_ + (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 3;
    return {p[0], p[1], p[2]};
  }
  // How many pixels of the box [x0, x1) x [y0, y1) pass the test.
  template <class F>
  int Count(int x0, int y0, int x1, int y1, F&& test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  unsigned char* data_ = nullptr;
};

class WindowTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // Renders without a display; a developer may ask for a real one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EngineTest::SetUp();
  }

  engine::World& World() { return engine_->GetWorld(); }

  engine::Ref<engine::Camera> MakeCamera(glm::vec3 position, engine::Color background = {0.2f, 0.4f, 0.8f, 1.0f}) {
    auto object = World().CreateObject("Main Camera");
    object->SetTag("MainCamera");
    object->GetTransform().SetPosition(position);
    auto camera = object->AddComponent<engine::Camera>();
    camera->SetBackgroundColor(background);
    // The sun above and behind the camera, so that the faces it looks at are lit.
    engine::SkyLight light = camera->Light();
    light.toSun = {-0.12f, 0.62f, -0.77f};
    camera->SetLight(light);
    return camera;
  }

  engine::Ref<engine::SceneObject> MakeMesh(const std::string& primitive, glm::vec3 position, engine::Color color,
                                            glm::vec3 scale = glm::vec3(1.0f)) {
    auto object = World().CreateObject(primitive);
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale(scale);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMeshes::Create(primitive));
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>(color));
    return object;
  }

  engine::Ref<engine::SceneObject> MakeCanvas() {
    auto object = World().CreateObject("Canvas");
    object->AddComponent<engine::Canvas>();
    return object;
  }

  // A rectangle under parent from anchors and size in reference units.
  engine::Ref<engine::SceneObject> MakeRect(engine::Ref<engine::SceneObject> parent, const std::string& name,
                                            glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size,
                                            glm::vec2 position = glm::vec2(0.0f)) {
    auto object = World().CreateObject(name, &parent->GetTransform());
    auto rect = object->AddComponent<engine::UIRect>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
  }

  // Runs frames frames in a window of the engine's screen size and keeps the last.
  long RunWindow(long frames, std::function<void(engine::Engine&)> beforeFrame = nullptr) {
    engine::desktop::WindowLoopConfig config;
    config.width = engine_->device.width;
    config.height = engine_->device.height;
    config.frames = frames;
    config.screenshot = Shot();
    config.fixedFrameTime = true;
    config.beforeFrame = std::move(beforeFrame);
    return engine::desktop::RunWindowLoop(*engine_, config);
  }

  std::filesystem::path Shot() const { return temp_.Path() / "shot.png"; }
};

}  // namespace desktop_testing
