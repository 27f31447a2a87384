#pragma once
// An element whose scene instance has a scale of its own.
#include "engine/core/Math.h"

namespace tavrel::elements {

class IScalableElement {
 public:
  virtual ~IScalableElement() = default;
  virtual engine::Vector3 scale() const = 0;
  virtual void SetScale(const engine::Vector3& scale) = 0;
};

}  // namespace tavrel::elements
