#pragma once
// The face numbering of the whole viewer: cube mesh faces and sub-meshes,
// materials, CubeUV entries and CubeFacesPanoRenderer::SetSide all use it.
namespace tavrel {

enum class CubeSide { up = 0, front = 1, left = 2, back = 3, right = 4, down = 5 };

}  // namespace tavrel
