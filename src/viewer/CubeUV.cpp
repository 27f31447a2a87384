/*
 * Ties the face numbers to the six named rectangles of a packed cube texture and registers those
 * rectangles for reflection. Iteration and GetSideIndex both go through operator[], so its switch
 * alone fixes the order.
 */
#include "src/viewer/CubeUV.h"

#include <stdexcept>

#include "engine/reflect/Reflect.h"

namespace tavrel {

RotatableRectUV& CubeUV::operator[](int index) {
  switch (index) {
    case 0: return top;
    case 1: return front;
    case 2: return left;
    case 3: return back;
    case 4: return right;
    case 5: return bottom;
    default: throw std::out_of_range("Index out of range (0-5)");
  }
}

// The cast is only for sharing the switch; nothing is written through it.
const RotatableRectUV& CubeUV::operator[](int index) const { return const_cast<CubeUV&>(*this)[index]; }

int CubeUV::GetSideIndex(const engine::Vector2& uv) const {
  // Where rectangles overlap, the lower face number wins.
  for (int i = 0; i < size(); ++i)
    if ((*this)[i].Contain(uv)) return i;
  return -1;
}

}  // namespace tavrel

using tavrel::CubeUV;
REFLECT_RECORD(CubeUV)
    .field("top", &CubeUV::top)
    .field("front", &CubeUV::front)
    .field("left", &CubeUV::left)
    .field("back", &CubeUV::back)
    .field("right", &CubeUV::right)
    .field("bottom", &CubeUV::bottom);
