#pragma once
// The viewer fixture tour (tests/fixtures/tours/viewer): one panorama object
// with a Pano, a cube-faces renderer, a drag control and limits. Its faces
// are the fixture's six pictures, set once the renderer has its mesh, as the
// panorama display sets them.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/render/Texture2D.h"
#include "src/viewer/CubeFacesPanoRenderer.h"
#include "src/viewer/CubeUV.h"
#include "tests/support/TourFolder.h"

namespace promenade::testing {

// Loads the fixture's scene into world, steps one frame (the renderer makes
// its mesh) and gives it the face pictures. Null, with a test failure, when
// the scene does not load cleanly.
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
  world.Step(frame);
  for (int face = 0; face < 6; ++face) {
    std::string name(tavrel::CubeUV::sides[face]);
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    auto& picture = world.Own(std::make_unique<engine::Texture2D>(folder / "media" / (name + ".png")));
    EXPECT_TRUE(picture.Load()) << picture.loadError();  // now, not on a worker during the first frames
    renderer->SetSide(face, &picture);
  }
  return renderer;
}

}  // namespace promenade::testing
