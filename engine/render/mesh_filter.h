#pragma once
// Holds the mesh a mesh renderer on the same object shows. The shared mesh is the
// asset named in scene data (field "mesh") and may be shared with other objects; the
// object's own mesh is a private copy that the first GetMesh call makes on a live
// object, and from then on it is also what the filter shows.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  static void DescribeFields(FieldBuilder<MeshFilter>& f) { f.Add("mesh", &MeshFilter::m_sharedMesh); }

  // The mesh shown (after GetMesh, the object's own copy), or nullptr.
  std::shared_ptr<Mesh> SharedMesh() const { return m_sharedMesh; }
  // Shows a (possibly shared) mesh; a copy made earlier is let go.
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);

  // The object's own mesh, safe to edit without touching other objects. On a live
  // object the first call copies the shared mesh (or makes an empty one when there is
  // none). On an object outside the frame (a template prototype) it is the shared mesh.
  std::shared_ptr<Mesh> GetMesh();
  // Makes mesh the object's own mesh and shows it.
  void SetMesh(std::shared_ptr<Mesh> mesh);
  bool HasOwnMesh() const { return m_ownMesh != nullptr && m_ownMesh == m_sharedMesh; }
  // The object's own mesh when nothing but this filter holds it, so that a generator may
  // rebuild it in place without anyone seeing an old mesh change (a drawing backend
  // follows Version); otherwise nullptr.
  std::shared_ptr<Mesh> UnsharedOwnMesh() const;

 private:
  std::shared_ptr<Mesh> m_sharedMesh;
  std::shared_ptr<Mesh> m_ownMesh;
};

}  // namespace engine
