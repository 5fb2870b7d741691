#include "engine/desktop/scene_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_registry.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine::desktop {

namespace {

// The sky seen along a direction, shared by the sky and by the fog of every surface so
// that a surface lost in the distance is exactly the sky behind it.
const char* const SKY_COLOUR = R"(
uniform vec3 uSkyTop;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uSunColor;
// The sun's light at full brightness: the hue of its disc and glow.
vec3 SunHue() { return uSunColor / max(max(uSunColor.r, uSunColor.g), max(uSunColor.b, 0.001)); }
vec3 SkyAlong(vec3 direction) {
  float up = max(direction.y, 0.0);
  vec3 sky = mix(uHorizon, uSkyTop, smoothstep(0.0, 0.5, up));
  // A wide haze and a tight glow round the sun, both short of the disc's brightness.
  float toward = max(dot(direction, uToSun), 0.0);
  return mix(sky, SunHue(), 0.25 * pow(toward, 8.0) + 0.45 * pow(toward, 300.0));
}
uniform float uFogDistance;
// How much of a surface this far away is lost in the sky: nearly all by the far plane.
float FogAt(float distance) { return 1.0 - exp(-pow(distance / uFogDistance, 2.0)); }
)";

// Each draw sets its own values at once, in uObject: the model transform's columns (0
// to 3), the normals' transform's columns (4 to 6, xyz), the surface's colour (7) and
// its kind (8: unlit, water and faceted, each 1 or 0).
constexpr int OBJECT_VECTORS = 9;
// The swell of water surfaces, shared by the vertex shader that lifts the surface and
// the fragment shader that shades it: three long waves with their height (x) and slope
// (y along x, z along z) at a point. They calm with distance, where the surface's grid
// grows too coarse for them and they would only shimmer.
const char* const SWELL = R"(
uniform float uTime;
vec3 Wave(vec2 p, vec2 direction, float number, float speed, float height) {
  float phase = dot(p, direction) * number + uTime * speed;
  return vec3(height * sin(phase), height * number * cos(phase) * direction);
}
vec3 Swell(vec2 p, float distance) {
  vec3 swell = Wave(p, vec2(0.6, 0.8), 0.045, 0.66, 0.6);
  swell += Wave(p, vec2(-0.7, 0.71), 0.065, 0.8, 0.4);
  swell += Wave(p, vec2(0.97, 0.24), 0.09, 0.94, 0.25);
  return swell * (1.0 - smoothstep(150.0, 900.0, distance));
}
)";

const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform vec4 uObject[OBJECT_VECTORS];
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uEye;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vShadow;
void main() {
  vec4 world = mat4(uObject[0], uObject[1], uObject[2], uObject[3]) * vec4(aPosition, 1.0);
  if (uObject[8].y > 0.5) world.y += Swell(world.xz, distance(world.xyz, uEye)).x;
  vWorld = world.xyz;
  vNormal = mat3(uObject[4].xyz, uObject[5].xyz, uObject[6].xyz) * aNormal;
  vShadow = uShadowMatrix * world;
  gl_Position = uProjection * (uView * world);
}
)";

// Sun light with its shadow, plus an ambient from the sky above and the ground below;
// water gets rippled normals, the sky's reflection and the sun's glitter; then fog.
const char* const MESH_FRAGMENT = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vShadow;
uniform vec4 uObject[OBJECT_VECTORS];
uniform vec3 uGround;
uniform vec3 uEye;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec4 uBlob;
uniform vec3 uBlobFall;
out vec4 fragColor;

// How much of the colour the blob shadow (centre xyz, radius w) takes here: beneath its
// centre along uBlobFall, softer and fainter the farther below.
float BlobShade() {
  if (uBlob.w <= 0.0) return 0.0;
  vec3 offset = vWorld - uBlob.xyz;
  float below = dot(offset, uBlobFall);
  if (below <= uBlob.w) return 0.0;
  float across = length(offset - uBlobFall * below);
  float radius = uBlob.w * (1.0 + below / 250.0);
  return (1.0 - smoothstep(0.3 * radius, radius, across)) * 0.85 / (1.0 + below / 400.0);
}

float SunReaches() {
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float lit = 0.0;
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * uShadowTexel, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.75, -0.75) * uShadowTexel, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * uShadowTexel, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.75) * uShadowTexel, p.z));
  // Shadows fade out towards the map's edge instead of ending in a line.
  vec2 edge = min(p.xy, 1.0 - p.xy);
  return mix(1.0, lit * 0.25, smoothstep(0.0, 0.08, min(edge.x, edge.y)));
}

// The water's slope: the swell and small ripples on it. Far ripples are smaller than a
// pixel: they calm with distance instead of flickering.
vec3 WaterNormal(vec2 p, float distance) {
  vec2 slope = vec2(0.0);
  slope += vec2(0.8, 0.6) * cos(dot(p, vec2(0.8, 0.6)) * 0.12 + uTime * 1.3) * 0.08;
  slope += vec2(-0.5, 0.86) * cos(dot(p, vec2(-0.5, 0.86)) * 0.27 + uTime * 1.9) * 0.06;
  slope += vec2(0.96, -0.28) * cos(dot(p, vec2(0.96, -0.28)) * 0.61 + uTime * 2.7) * 0.045;
  slope += vec2(0.2, 0.98) * cos(dot(p, vec2(0.2, 0.98)) * 1.3 + uTime * 3.6) * 0.03;
  slope = slope / (1.0 + distance / 300.0) + Swell(p, distance).yz;
  return normalize(vec3(-slope.x, 1.0, -slope.y));
}

void main() {
  vec4 surface = uObject[7];
  bool unlit = uObject[8].x > 0.5, water = uObject[8].y > 0.5, faceted = uObject[8].z > 0.5;
  vec3 toEye = uEye - vWorld;
  float distance = length(toEye);
  vec3 eye = toEye / max(distance, 0.0001);
  vec3 color = surface.rgb;
  if (!unlit) {
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
    if (water) n = WaterNormal(vWorld.xz, distance);
    if (faceted) {
      // The face's own slope, turned towards the viewer (only fronts are drawn).
      n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
      if (dot(n, eye) < 0.0) n = -n;
    }
    float reaches = SunReaches();
    float sun = max(dot(n, uToSun), 0.0) * reaches;
    vec3 skyAmbient = mix(uHorizon, uSkyTop, 0.35);
    // Shade also dims the sky's light a little, so that shadows read on every surface.
    vec3 ambient = mix(uGround, skyAmbient, n.y * 0.5 + 0.5) * 0.72 * mix(0.6, 1.0, reaches);
    // The sky behind the view, brighter to one side, fills in the faces turned from the
    // sun without a shadow, so that their slopes still read.
    vec3 toFill = normalize(vec3(0.7 - uToSun.x, 0.8, -uToSun.z));
    ambient += skyAmbient * max(dot(n, toFill), 0.0) * 0.45 * mix(0.6, 1.0, reaches);
    color = surface.rgb * (ambient + uSunColor * sun * 0.78);
    if (water) {
      float facing = max(dot(n, eye), 0.0);
      float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 5.0);
      color = mix(color, SkyAlong(reflect(-eye, n)), fresnel * 0.75);
      vec3 halfway = normalize(uToSun + eye);
      color += uSunColor * pow(max(dot(n, halfway), 0.0), 220.0) * 2.5 * reaches * step(0.0, uToSun.y);
      color *= mix(0.6, 1.0, reaches);
    }
    if (faceted) color += uSunColor * pow(max(dot(n, normalize(uToSun + eye)), 0.0), 32.0) * 0.3 * reaches;
    // The blob shadow darkens whatever lies under it, sky reflections too: the height
    // cue reads in any light.
    color *= 1.0 - BlobShade();
  }
  fragColor = vec4(mix(color, SkyAlong(-eye), FogAt(distance)), surface.a);
}
)";

const char* const SKY_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
out vec2 vClip;
void main() {
  vClip = aPosition;
  gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// The view ray of each pixel picks its sky; the sun or moon is a disc on it.
const char* const SKY_FRAGMENT = R"(
in vec2 vClip;
uniform mat4 uClipToWorld;
uniform vec3 uEye;
uniform float uDiscCosine;
out vec4 fragColor;
void main() {
  vec4 far = uClipToWorld * vec4(vClip, 0.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uEye);
  vec3 color = SkyAlong(direction);
  vec3 disc = mix(SunHue(), vec3(1.0), 0.7);
  float width = 0.00012;
  color = mix(color, disc, smoothstep(uDiscCosine - width, uDiscCosine + width, dot(direction, uToSun)));
  fragColor = vec4(color, 1.0);
}
)";

const char* const DEPTH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModel;
void main() { gl_Position = uLightModel * vec4(aPosition, 1.0); }
)";

const char* const DEPTH_FRAGMENT = R"(
void main() {}
)";

const Color DEFAULT_SURFACE{0.8f, 0.8f, 0.8f, 1.0f};
// Surfaces are half lost in the fog at about this fraction of the far distance.
constexpr float FOG_DISTANCE = 0.42f;
// The sun's disc: about 3.6 degrees across.
const float DISC_COSINE = std::cos(glm::radians(1.8f));
// Wide pieces flatter than this (in world units) cast no shadow: ground, water, markings.
constexpr float FLAT_CASTER = 0.5f;
constexpr float WIDE_CASTER = 40.0f;
// Pieces smaller than this (bounding radius) cast only within the reach of the camera.
constexpr float SMALL_CASTER = 8.0f;
constexpr float SMALL_CASTER_REACH = 80.0f;
// Pieces smaller than this cast nothing: their shadow would be a few texels.
constexpr float TINY_CASTER = 1.2f;
// The most pieces drawn into the shadow map in a frame.
constexpr std::size_t MOST_CASTERS = 8;
// Cells along each side of the grid a water surface is drawn on.
constexpr int WATER_CELLS = 160;
// How far ahead the blob shadow falls for each unit below what casts it.
constexpr float BLOB_LEAN = 1.4f;
// What covers less than this many pixels on screen is not drawn.
constexpr float TINY_ON_SCREEN = 1.0f;

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

glm::vec3 HorizonOf(const Camera& camera) {
  if (camera.Light().horizonColor) return Rgb(*camera.Light().horizonColor);
  return glm::mix(Rgb(camera.BackgroundColor()), glm::vec3(1.0f), 0.45f);
}

glm::vec3 Towards(const glm::vec3& direction) {
  return glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
}

glm::vec3 ToSunOf(const Camera& camera) { return Towards(camera.Light().toSun); }

std::string WithSky(const char* source) { return std::string(SKY_COLOUR) + source; }

// The mesh shaders' source with the size of their uObject.
std::string WithObject(const std::string& source) {
  return "#define OBJECT_VECTORS " + std::to_string(OBJECT_VECTORS) + "\n" + source;
}

// What a mesh draw sets at once, as the mesh shaders read uObject.
std::array<glm::vec4, OBJECT_VECTORS> ObjectVectors(const SceneDrawItem& item) {
  const glm::mat3 linear(item.model);
  // A transform scaled to nothing shows nothing; its normals need no inverse.
  const bool flat = std::abs(glm::determinant(linear)) < 1e-12f;
  const glm::mat3 normals = flat ? glm::mat3(1.0f) : glm::transpose(glm::inverse(linear));
  const auto on = [](bool b) { return b ? 1.0f : 0.0f; };
  return {item.model[0],
          item.model[1],
          item.model[2],
          item.model[3],
          glm::vec4(normals[0], 0.0f),
          glm::vec4(normals[1], 0.0f),
          glm::vec4(normals[2], 0.0f),
          glm::vec4(item.color.r, item.color.g, item.color.b, item.color.a),
          glm::vec4(on(item.unlit), on(item.water), on(item.faceted), 0.0f)};
}

std::shared_ptr<Mesh> MeshOf(Renderer& renderer) {
  if (auto* meshRenderer = dynamic_cast<MeshRenderer*>(&renderer)) return meshRenderer->DisplayedMesh();
  if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&renderer)) return skinned->SharedMesh();
  return nullptr;
}

const BlobShadow* FirstBlob() {
  for (Renderer* renderer : RenderRegistry::Current().Renderers())
    if (const auto* blob = dynamic_cast<const BlobShadow*>(renderer)) return blob;
  return nullptr;
}

// The first blob shadow's centre and radius; a zero radius without one.
glm::vec4 BlobOf() {
  const BlobShadow* blob = FirstBlob();
  return blob ? glm::vec4(blob->GetTransform().Position(), blob->Radius()) : glm::vec4(0.0f);
}

// The blob shadow falls down and ahead along the view's heading, where it is seen
// below what casts it whatever the sun does: the farther below, the farther ahead.
glm::vec3 BlobFallOf(const Camera& camera) {
  glm::vec3 ahead = camera.GetTransform().Forward();
  ahead.y = 0.0f;
  if (glm::length(ahead) > 0.0f) ahead = glm::normalize(ahead);
  return glm::normalize(glm::vec3(0.0f, -1.0f, 0.0f) + ahead * BLOB_LEAN);
}

// What carries a blob shadow casts that instead of a shadow in the map. Water is drawn
// as the top of its bounds, on the fine grid its swell needs.
void CollectItems(const glm::mat4& view, const std::shared_ptr<Mesh>& waterGrid, std::vector<SceneDrawItem>& items) {
  items.clear();
  const BlobShadow* blob = FirstBlob();
  for (Renderer* renderer : RenderRegistry::Current().Renderers()) {
    std::shared_ptr<Mesh> mesh = MeshOf(*renderer);
    if (!mesh || mesh->TriangleCount() == 0) continue;
    const std::shared_ptr<Material> material = renderer->SharedMaterial();
    const Bounds bounds = renderer->GetBounds();
    SceneDrawItem item;
    item.model = renderer->GetTransform().LocalToWorld();
    item.color = material ? material->GetColor() : DEFAULT_SURFACE;
    item.unlit = material && material->Unlit();
    item.water = material && material->Water();
    item.faceted = material && material->Faceted();
    item.castsShadow = item.color.a >= 1.0f && !item.unlit && !item.water &&
                       (bounds.Size().y >= FLAT_CASTER || glm::length(bounds.Size()) < WIDE_CASTER) &&
                       !(blob && renderer->GetTransform().IsChildOf(blob->GetTransform()));
    item.centre = bounds.center;
    item.radius = glm::length(bounds.Size()) * 0.5f;
    item.viewDepth = (view * glm::vec4(bounds.center, 1.0f)).z;
    item.mesh = std::move(mesh);
    if (item.water) {
      const glm::vec3 top(bounds.center.x, bounds.center.y + bounds.extents.y, bounds.center.z);
      item.model = glm::scale(glm::translate(glm::mat4(1.0f), top), {bounds.Size().x, 1.0f, bounds.Size().z});
      item.mesh = waterGrid;
    }
    item.order = items.size();
    items.push_back(std::move(item));
  }
}

// The six planes of a clip transform's view volume, pointing inwards.
std::array<glm::vec4, 6> PlanesOf(const glm::mat4& clip) {
  const glm::mat4 rows = glm::transpose(clip);
  std::array<glm::vec4, 6> planes{rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                                  rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

bool Visible(const std::array<glm::vec4, 6>& planes, const SceneDrawItem& item) {
  return std::all_of(planes.begin(), planes.end(),
                     [&](const glm::vec4& p) { return glm::dot(glm::vec3(p), item.centre) + p.w >= -item.radius; });
}

// Front faces appear clockwise on screen; a mirroring transform turns that round.
GLenum FrontFaceOf(const glm::mat3& linear) { return glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW; }

}  // namespace

ScenePass::ScenePass(GlState& gl)
    : m_gl(gl),
      m_meshShader("mesh", (std::string(SWELL) + WithObject(MESH_VERTEX)).c_str(),
                   (std::string(SWELL) + WithObject(WithSky(MESH_FRAGMENT))).c_str()),
      m_skyShader("sky", SKY_VERTEX, WithSky(SKY_FRAGMENT).c_str()),
      m_depthShader("shadow depth", DEPTH_VERTEX, DEPTH_FRAGMENT),
      m_skyQuad(gl, {2}),
      m_waterGrid(PrimitiveMeshes::Grid(WATER_CELLS)),
      m_meshes(gl),
      m_shadows(gl),
      m_particles(gl, SKY_COLOUR) {}

void ScenePass::SetSkyUniforms(ShaderProgram& shader, const Camera& camera) {
  shader.Set("uSkyTop", Rgb(camera.BackgroundColor()));
  shader.Set("uHorizon", HorizonOf(camera));
  shader.Set("uToSun", ToSunOf(camera));
  shader.Set("uSunColor", Rgb(camera.Light().sunColor));
  shader.Set("uFogDistance", FOG_DISTANCE * camera.FarClipPlane());
}

void ScenePass::DrawShadows(const Camera& camera, GLuint target) {
  CollectItems(camera.ViewMatrix(), m_waterGrid, m_items);
  m_shadows.Fit(camera, ToSunOf(camera));
  m_gl.Set(GL_SCISSOR_TEST, false);
  m_shadows.BeginDrawing();
  m_gl.Set(GL_DEPTH_TEST, true);
  m_gl.DepthFunc(GL_LESS);
  m_gl.Set(GL_BLEND, false);
  m_gl.Set(GL_CULL_FACE, true);
  m_gl.CullFace(GL_BACK);
  // Depth pushed away from the sun by the surface's slope keeps faces from shadowing themselves.
  m_gl.Set(GL_POLYGON_OFFSET_FILL, true);
  m_gl.PolygonOffset(2.0f, 4.0f);
  m_depthShader.Use(m_gl);
  const glm::vec3 eye = camera.GetTransform().Position();
  m_casters.clear();
  for (const SceneDrawItem& item : m_items) {
    if (!item.castsShadow || !m_shadows.Covers(item.centre, item.radius)) continue;
    // Small pieces cast only near the camera, where their shadows can be made out.
    const float distance = glm::distance(item.centre, eye);
    if (item.radius < TINY_CASTER || (item.radius < SMALL_CASTER && distance > SMALL_CASTER_REACH)) continue;
    m_casters.push_back({&item, FrontFaceOf(glm::mat3(item.model)), distance});
  }
  // A low sun lays long shadows from far ahead: the nearest casters keep the budget.
  if (m_casters.size() > MOST_CASTERS) {
    std::nth_element(m_casters.begin(), m_casters.begin() + MOST_CASTERS, m_casters.end(),
                     [](const Caster& a, const Caster& b) { return a.distance < b.distance; });
    m_casters.erase(m_casters.begin() + MOST_CASTERS, m_casters.end());
  }
  // The map keeps the nearest depth whatever the order: casters of one mesh and winding
  // are drawn one after another, so that they share their binds.
  std::sort(m_casters.begin(), m_casters.end(), [](const Caster& a, const Caster& b) {
    return a.item->mesh != b.item->mesh ? a.item->mesh < b.item->mesh : a.frontFace < b.frontFace;
  });
  for (const Caster& caster : m_casters) {
    m_gl.FrontFace(caster.frontFace);
    m_depthShader.Set("uLightModel", m_shadows.LightViewProjection() * caster.item->model);
    m_meshes.Get(caster.item->mesh).Draw(m_gl);
  }
  m_gl.Set(GL_POLYGON_OFFSET_FILL, false);
  m_gl.BindFramebuffer(target);
}

void ScenePass::EndFrame() {
  m_casters.clear();
  m_items.clear();
}

void ScenePass::DrawSky(const Camera& camera) {
  m_gl.Set(GL_DEPTH_TEST, false);
  m_gl.Set(GL_BLEND, false);
  m_gl.Set(GL_CULL_FACE, false);
  m_skyShader.Use(m_gl);
  SetSkyUniforms(m_skyShader, camera);
  m_skyShader.Set("uClipToWorld", glm::inverse(camera.ProjectionMatrix() * camera.ViewMatrix()));
  m_skyShader.Set("uEye", camera.GetTransform().Position());
  m_skyShader.Set("uDiscCosine", DISC_COSINE);
  static constexpr std::array<float, 12> WHOLE_SCREEN{-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  m_skyQuad.DrawTriangles(WHOLE_SCREEN);
}

void ScenePass::Draw(const Camera& camera) {
  DrawSky(camera);
  const glm::mat4 view = camera.ViewMatrix();
  const glm::mat4 projection = camera.ProjectionMatrix();
  const std::array<glm::vec4, 6> planes = PlanesOf(projection * view);
  std::vector<SceneDrawItem>& items = m_items;
  // Opaque first in any order; translucent ones after, the farthest first, ties in list
  // order. The sort is told the order so that it needs no buffer of its own.
  const auto translucent =
      std::partition(items.begin(), items.end(), [](const SceneDrawItem& i) { return i.color.a >= 1.0f; });
  std::sort(translucent, items.end(), [](const SceneDrawItem& a, const SceneDrawItem& b) {
    return a.viewDepth != b.viewDepth ? a.viewDepth > b.viewDepth : a.order < b.order;
  });

  m_gl.Set(GL_DEPTH_TEST, true);
  m_gl.DepthFunc(GL_LESS);
  m_gl.Set(GL_CULL_FACE, true);
  m_gl.CullFace(GL_BACK);
  m_meshShader.Use(m_gl);
  m_meshShader.Set("uView", view);
  m_meshShader.Set("uProjection", projection);
  SetSkyUniforms(m_meshShader, camera);
  m_meshShader.Set("uGround", Rgb(camera.Light().groundColor));
  m_meshShader.Set("uEye", camera.GetTransform().Position());
  m_meshShader.Set("uTime", static_cast<float>(std::fmod(Time::Now(), 3600.0)));
  m_meshShader.Set("uShadowMatrix", m_shadows.TextureMatrix());
  m_meshShader.Set("uShadowTexel", 1.0f / static_cast<float>(ShadowMap::SIZE));
  m_meshShader.Set("uBlob", BlobOf());
  m_meshShader.Set("uBlobFall", BlobFallOf(camera));
  m_gl.BindTexture(0, m_shadows.Texture());
  m_meshShader.Set("uShadowMap", 0);
  const glm::vec3 eye = camera.GetTransform().Position();
  // Pixels per world unit at one unit's distance, along the viewport's height.
  const float focal = camera.PixelRect().w * 0.5f / std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (!Visible(planes, *it)) continue;
    const float distance = glm::distance(it->centre, eye);
    if (!camera.Orthographic() && distance > it->radius && it->radius * focal / distance < TINY_ON_SCREEN) continue;
    const bool blended = it >= translucent;
    m_gl.Set(GL_BLEND, blended);
    if (blended) m_gl.AlphaBlending();
    m_gl.DepthMask(!blended);
    m_gl.FrontFace(FrontFaceOf(glm::mat3(it->model)));
    m_meshShader.Set("uObject", ObjectVectors(*it));
    m_meshes.Get(it->mesh).Draw(m_gl);
  }
  // The shadow map is not left on a unit while the next frame draws into it.
  m_gl.BindTexture(0, 0);
  SetSkyUniforms(m_particles.Begin(), camera);
  m_particles.Draw(camera);
  m_meshes.Prune();
}

}  // namespace engine::desktop
