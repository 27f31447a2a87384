#pragma once
// The viewer fixture tour (tests/fixtures/tours/viewer): one panorama object
// with a Pano, a cube-faces renderer whose six faces are the fixture's
// pictures, a drag control and limits.
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "src/viewer/CubeFacesPanoRenderer.h"
#include "tests/support/TourFolder.h"

namespace promenade::testing {

// Loads the fixture's scene into world, decodes its face pictures (now, not on
// a worker during the first frames) and steps one frame (the renderer makes its
// mesh). Null, with a test failure, when the scene does not load cleanly.
inline tavrel::renderers::CubeFacesPanoRenderer* LoadViewerFixture(engine::World& world, float frame) {
  const auto folder = TourFolder::Fixture("viewer");
  engine::AssetStore& store = engine::AssetStore::Of(world);
  if (!store.Open(folder)) {
    ADD_FAILURE() << "cannot open " << folder;
    return nullptr;
  }
  const engine::SceneLoad load = store.LoadScene(store.tour().startScene);
  EXPECT_EQ(store.problems(), engine::Problems{});
  auto* renderer = world.FindObjectOfType<tavrel::renderers::CubeFacesPanoRenderer>();
  if (!renderer) {
    ADD_FAILURE() << "the fixture has no cube-faces renderer";
    return nullptr;
  }
  for (const auto& face : renderer->textures()) {
    if (!face) {
      ADD_FAILURE() << "a face of the fixture has no picture";
      return nullptr;
    }
    EXPECT_TRUE(face->Load()) << face->loadError();
  }
  world.Step(frame);
  return renderer;
}

}  // namespace promenade::testing
