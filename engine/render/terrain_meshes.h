#pragma once
// Built-in meshes of rough ground, made in code, that scene files name like the other
// primitives. Each fills the box of the primitive it stands in for and touches every
// side of it, so that its bounds are exactly that primitive's:
//   ridge     a mountain ridge along X in the 1 x 1 x 1 cube: a flat base at y = -0.5,
//             jagged peaks up to y = 0.5, feet at z = -0.5 and z = 0.5
//   cliff     the ridge along Z instead: a canyon wall
//   overhang  the ridge upside down: a flat top and peaks hanging down to y = -0.5
//   stack     a weathered rock column in the cylinder's box (radius 0.5, y -1 to 1),
//             full at its foot and narrower, uneven, above
//   mound     an island in the cylinder's box: a beach at its rim rising to a hilltop
#include <memory>

#include "engine/render/mesh.h"

namespace engine {

class TerrainMeshes {
 public:
  static std::shared_ptr<Mesh> Ridge();
  static std::shared_ptr<Mesh> Cliff();
  static std::shared_ptr<Mesh> Overhang();
  static std::shared_ptr<Mesh> Stack();
  static std::shared_ptr<Mesh> Mound();
};

}  // namespace engine
