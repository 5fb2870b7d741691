#include "engine/desktop/scene_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine::desktop {

namespace {

const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out float vDistance;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vec4 view = uView * uModel * vec4(aPosition, 1.0);
  vDistance = view.z;
  gl_Position = uProjection * view;
}
)";

// Hemisphere ambient (brighter from above) plus one directional light; far surfaces
// fade into the haze at the horizon.
const char* const MESH_FRAGMENT = R"(
in vec3 vNormal;
in float vDistance;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform int uUnlit;
uniform vec3 uHaze;
uniform vec2 uHazeRange;
out vec4 fragColor;
void main() {
  vec3 color = uColor.rgb;
  if (uUnlit == 0) {
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
    float ambient = mix(0.38, 0.58, n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, uToLight), 0.0) * 0.62;
    color *= ambient + diffuse;
  }
  float haze = smoothstep(uHazeRange.x, uHazeRange.y, vDistance);
  fragColor = vec4(mix(color, uHaze, haze), uColor.a);
}
)";

const char* const SKY_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
out float vHeight;
void main() {
  vHeight = aPosition.y * 0.5 + 0.5;
  gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// The background colour at the top, fading to a pale haze at the horizon.
const char* const SKY_FRAGMENT = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uHaze;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uHaze, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0); }
)";

// Light from above, to the left and behind a camera that looks along +Z.
const glm::vec3 TO_LIGHT = glm::normalize(glm::vec3(-0.4f, 1.0f, -0.6f));
const Color DEFAULT_SURFACE{0.8f, 0.8f, 0.8f, 1.0f};
// Haze begins and is complete at these fractions of the camera's far distance.
constexpr float HAZE_START = 0.15f;
constexpr float HAZE_END = 0.6f;

glm::vec3 HazeOf(const Camera& camera) {
  const Color top = camera.BackgroundColor();
  return glm::mix(glm::vec3(top.r, top.g, top.b), glm::vec3(1.0f), 0.45f);
}

std::shared_ptr<Mesh> MeshOf(Renderer& renderer) {
  if (auto* meshRenderer = dynamic_cast<MeshRenderer*>(&renderer)) return meshRenderer->DisplayedMesh();
  if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&renderer)) return skinned->SharedMesh();
  return nullptr;
}

void CollectItems(const glm::mat4& view, std::vector<SceneDrawItem>& items) {
  items.clear();
  for (Renderer* renderer : RenderRegistry::Current().Renderers()) {
    std::shared_ptr<Mesh> mesh = MeshOf(*renderer);
    if (!mesh || mesh->TriangleCount() == 0) continue;
    const std::shared_ptr<Material> material = renderer->SharedMaterial();
    SceneDrawItem item;
    item.model = renderer->GetTransform().LocalToWorld();
    item.color = material ? material->GetColor() : DEFAULT_SURFACE;
    item.unlit = material && material->Unlit();
    item.viewDepth = (view * glm::vec4(renderer->GetBounds().center, 1.0f)).z;
    item.mesh = std::move(mesh);
    item.order = items.size();
    items.push_back(std::move(item));
  }
}

}  // namespace

ScenePass::ScenePass()
    : m_meshShader("mesh", MESH_VERTEX, MESH_FRAGMENT), m_skyShader("sky", SKY_VERTEX, SKY_FRAGMENT), m_skyQuad({2}) {}

void ScenePass::DrawSky(const Camera& camera) {
  const Color top = camera.BackgroundColor();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  m_skyShader.Use();
  m_skyShader.Set("uTop", glm::vec3(top.r, top.g, top.b));
  m_skyShader.Set("uHaze", HazeOf(camera));
  static constexpr std::array<float, 12> WHOLE_SCREEN{-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  m_skyQuad.DrawTriangles(WHOLE_SCREEN);
}

void ScenePass::Draw(const Camera& camera) {
  DrawSky(camera);
  const glm::mat4 view = camera.ViewMatrix();
  std::vector<SceneDrawItem>& items = m_items;
  CollectItems(view, items);
  // Opaque first in any order; translucent ones after, the farthest first, ties in list
  // order. The sort is told the order so that it needs no buffer of its own.
  const auto translucent =
      std::partition(items.begin(), items.end(), [](const SceneDrawItem& i) { return i.color.a >= 1.0f; });
  std::sort(translucent, items.end(), [](const SceneDrawItem& a, const SceneDrawItem& b) {
    return a.viewDepth != b.viewDepth ? a.viewDepth > b.viewDepth : a.order < b.order;
  });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  m_meshShader.Use();
  m_meshShader.Set("uView", view);
  m_meshShader.Set("uProjection", camera.ProjectionMatrix());
  m_meshShader.Set("uToLight", TO_LIGHT);
  m_meshShader.Set("uHaze", HazeOf(camera));
  m_meshShader.Set("uHazeRange", glm::vec2(HAZE_START, HAZE_END) * camera.FarClipPlane());
  for (auto it = items.begin(); it != items.end(); ++it) {
    const bool blended = it >= translucent;
    if (blended) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    const glm::mat3 linear(it->model);
    // Front faces appear clockwise on screen; a mirroring transform turns that round.
    glFrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
    m_meshShader.Set("uModel", it->model);
    // A transform scaled to nothing shows nothing; its normals need no inverse.
    const bool flat = std::abs(glm::determinant(linear)) < 1e-12f;
    m_meshShader.Set("uNormalMatrix", flat ? glm::mat3(1.0f) : glm::transpose(glm::inverse(linear)));
    m_meshShader.Set("uColor", glm::vec4(it->color.r, it->color.g, it->color.b, it->color.a));
    m_meshShader.Set("uUnlit", it->unlit ? 1 : 0);
    m_meshes.Get(it->mesh).Draw();
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  m_meshes.Prune();
}

}  // namespace engine::desktop
