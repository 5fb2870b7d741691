#pragma once
// A soft round shadow under an object, cast along the sun onto whatever lies beneath
// it: the height cue of something flying, which reads even where the ground is in the
// shade already. The drawing backend shows the first enabled one; it draws nothing of
// its own.
#include "engine/render/renderer.h"

namespace engine {

class BlobShadow : public Renderer {
 public:
  static void DescribeFields(FieldBuilder<BlobShadow>& f) { f.Add("radius", &BlobShadow::m_radius); }

  // World units across half the shadow right under the object.
  float Radius() const { return m_radius; }

 protected:
  std::optional<Bounds> LocalBounds() const override { return Bounds(glm::vec3(0.0f), glm::vec3(2.0f * m_radius)); }

 private:
  float m_radius = 5.0f;
};

}  // namespace engine
