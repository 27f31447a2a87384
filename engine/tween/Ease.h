#pragma once
// Easing functions, mapping progress in [0, 1] to eased progress.
namespace engine {

// OutQuad is the default: it starts fast and settles, as UI motion should.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine };

float Evaluate(Ease ease, float progress);

}  // namespace engine
