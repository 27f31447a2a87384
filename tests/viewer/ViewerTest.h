#pragma once
// Helpers for the viewer's tests: a started cube-faces panorama at the world
// origin, scripted input, and exact-message checks for the viewer's errors.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "src/viewer/CubeFacesPanoRenderer.h"
#include "src/viewer/Pano.h"
#include "tests/support/WorldTest.h"

namespace promenade::testing {

inline void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Runs call and expects it to throw E with exactly this message.
template <class E, class F>
void ExpectThrowWithMessage(F call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "nothing thrown, expected \"" << message << "\"";
  } catch (const E& error) {
    EXPECT_EQ(error.what(), message);
  }
}

class ViewerTest : public WorldTest {
 protected:
  // Half the screen, where the camera looks.
  engine::Vector2 center() const {
    const auto& screen = engine::Screen::Of(const_cast<engine::World&>(world));
    return {screen.width() / 2.0f, screen.height() / 2.0f};
  }

  // A "Panorama" object with a Pano and a cube-faces renderer; stepped once,
  // so the camera is turned and the mesh is made.
  tavrel::renderers::CubeFacesPanoRenderer& MakePanorama(bool start = true) {
    auto& renderer = world.CreateGameObject("Panorama").AddComponent<tavrel::renderers::CubeFacesPanoRenderer>();
    if (start) Step();
    return renderer;
  }

  engine::Input& input = engine::Input::Of(world);
};

}  // namespace promenade::testing
