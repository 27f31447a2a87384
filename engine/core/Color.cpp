/*
 * Blends two colours channel by channel, alpha included; t is clamped once up front, so each
 * channel can use the unclamped form.
 */
#include "engine/core/Color.h"

#include "engine/core/Math.h"

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
  t = Mathf::Clamp01(t);
  return {Mathf::LerpUnclamped(from.r, to.r, t), Mathf::LerpUnclamped(from.g, to.g, t),
          Mathf::LerpUnclamped(from.b, to.b, t), Mathf::LerpUnclamped(from.a, to.a, t)};
}

}  // namespace engine
