#pragma once
// Procedural built-in meshes that scene files name as mesh assets: "cube", "sphere",
// "cylinder", "capsule", "plane", "quad", "hoop" and the rough ground of terrain_meshes.h. Every mesh has outward unit
// normals and front faces outwards (see mesh.h for the facing rule).
//   cube      1 x 1 x 1, centred on the origin
//   sphere    radius 0.5
//   cylinder  radius 0.5, from y = -1 to y = 1, flat caps
//   capsule   radius 0.5, from y = -1 to y = 1, half-sphere ends
//   plane     10 x 10 in the XZ plane, 10 x 10 cells, facing +Y
//   quad      1 x 1 in the XY plane, facing -Z (towards an unturned camera behind it)
//   hoop      a round ring in the XY plane filling the cube, facing along Z; scaled
//             13 x 13 x 1 its tube is round and one unit thick
//   ridge, cliff, overhang, stack, mound: rough ground (terrain_meshes.h)
#include <memory>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

class PrimitiveMeshes {
 public:
  // The named built-in as a new mesh, or nullptr when there is no such name.
  static std::shared_ptr<Mesh> Create(std::string_view name);

  static std::shared_ptr<Mesh> Cube();
  static std::shared_ptr<Mesh> Sphere();
  static std::shared_ptr<Mesh> Cylinder();
  static std::shared_ptr<Mesh> Capsule();
  static std::shared_ptr<Mesh> Plane();
  static std::shared_ptr<Mesh> Quad();
  static std::shared_ptr<Mesh> Hoop();
  // 1 x 1 in the XZ plane, cells x cells, facing +Y: for surfaces that the renderer
  // places itself and that move in its vertex shader (water). Not named by scenes.
  static std::shared_ptr<Mesh> Grid(int cells);
};

}  // namespace engine
