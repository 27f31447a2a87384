#pragma once
// How the six faces of a cube panorama are packed into one texture: one
// rotatable rectangle per face, in the viewer's face order.
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "src/viewer/RotatableRectUV.h"

namespace tavrel {

class CubeUV {
 public:
  static constexpr std::array<std::string_view, 6> sides{"Top", "Front", "Left", "Back", "Right", "Bottom"};

  RotatableRectUV top;
  RotatableRectUV front;
  RotatableRectUV left;
  RotatableRectUV back;
  RotatableRectUV right;
  RotatableRectUV bottom;

  CubeUV() = default;
  CubeUV(const RotatableRectUV& top, const RotatableRectUV& front, const RotatableRectUV& left,
         const RotatableRectUV& back, const RotatableRectUV& right, const RotatableRectUV& bottom)
      : top(top), front(front), left(left), back(back), right(right), bottom(bottom) {}

  // 0 top ... 5 bottom; std::out_of_range for any other index.
  const RotatableRectUV& operator[](int index) const;
  RotatableRectUV& operator[](int index);

  // The first face whose rectangle contains uv, or -1.
  int GetSideIndex(const engine::Vector2& uv) const;

  // Yields the six rectangles in face order.
  template <class Cube, class Rect>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = RotatableRectUV;
    using difference_type = std::ptrdiff_t;
    using pointer = Rect*;
    using reference = Rect&;

    Iterator() = default;
    Iterator(Cube* cube, int index) : _cube(cube), _index(index) {}
    Rect& operator*() const { return (*_cube)[_index]; }
    Rect* operator->() const { return &(*_cube)[_index]; }
    Iterator& operator++() {
      ++_index;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++_index;
      return before;
    }
    bool operator==(const Iterator&) const = default;

   private:
    Cube* _cube = nullptr;
    int _index = 0;
  };
  using iterator = Iterator<CubeUV, RotatableRectUV>;
  using const_iterator = Iterator<const CubeUV, const RotatableRectUV>;

  static constexpr int size() { return 6; }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size()}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  bool operator==(const CubeUV&) const = default;
};

}  // namespace tavrel
