/*
 * Gives a rectangle's four sides access by index, with one switch serving both reading and
 * writing.
 */
#include "src/viewer/RectUV.h"

#include <stdexcept>

#include "engine/reflect/Reflect.h"

namespace tavrel {

float& RectUV::operator[](int index) {
  switch (index) {
    case 0: return left;
    case 1: return top;
    case 2: return right;
    case 3: return bottom;
    default: throw std::out_of_range("Index out of range (0-3)");
  }
}

// Casting const away only reuses the switch above; the side is returned by value, so the rectangle
// stays unchanged.
float RectUV::operator[](int index) const { return const_cast<RectUV&>(*this)[index]; }

}  // namespace tavrel

using tavrel::RectUV;
REFLECT_RECORD(RectUV)
    .field("left", &RectUV::left)
    .field("top", &RectUV::top)
    .field("right", &RectUV::right)
    .field("bottom", &RectUV::bottom);
