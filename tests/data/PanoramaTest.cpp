/*
 * These tests cover how a panorama turns one blend value over all its face sets into a pair of
 * neighbouring sets and a blend between those two. Setting the absolute blend clamps and stores it
 * and chooses the pair, and the accessors then read from that choice. Until it is set, both
 * indices point at the first set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "src/data/Panorama.h"

namespace promenade {
namespace {

// The face sets are empty; the blend depends on their number alone.
std::unique_ptr<Panorama> WithFaceSets(int count) {
  auto panorama = std::make_unique<Panorama>();
  panorama->faces.resize(static_cast<std::size_t>(count));
  return panorama;
}

struct BlendCase {
  int faceSets;
  float blend;
  std::pair<int, int> pair;
  float relative;
};

TEST(Panorama, BlendChoosesThePairOfFaceSetsAroundIt) {
  // With n sets the blend spans n - 1 steps. For 5 sets, 0.3 * 4 = 1.2 gives the pair 1 and 2 at
  // 0.2. An inner value that lands exactly on a set, such as 0.5 * 4 = 2, gives that set twice at
  // 0, while the two ends keep a full pair at 0 or 1.
  const std::vector<BlendCase> cases = {
      {1, 0.5f, {0, 1}, 0.0f},   // a single set: the secondary lies outside the list
      {2, 0.0f, {0, 1}, 0.0f},  {2, 0.4f, {0, 1}, 0.4f},  {2, 1.0f, {0, 1}, 1.0f},
      {3, 0.0f, {0, 1}, 0.0f},  {3, 0.25f, {0, 1}, 0.5f}, {3, 0.5f, {1, 1}, 0.0f},
      {3, 0.75f, {1, 2}, 0.5f}, {3, 1.0f, {1, 2}, 1.0f},
      {5, 0.3f, {1, 2}, 0.2f},  {5, 0.5f, {2, 2}, 0.0f},  {5, 0.55f, {2, 3}, 0.2f},
      {5, 1.0f, {3, 4}, 1.0f},
      {3, -0.5f, {0, 1}, 0.0f}, {3, 7.0f, {1, 2}, 1.0f},  // stored clamped into [0, 1]
  };
  for (const auto& c : cases) {
    auto owned = WithFaceSets(c.faceSets);
    Panorama& panorama = *owned;
    panorama.SetAbsoluteBlend(c.blend);
    EXPECT_EQ(std::make_pair(panorama.primaryFacesIndex(), panorama.secondaryFacesIndex()), c.pair)
        << c.faceSets << " sets, blend " << c.blend;
    EXPECT_NEAR(panorama.RelativeBlend(), c.relative, 1e-5f) << c.faceSets << " sets, blend " << c.blend;
  }
}

TEST(Panorama, SetAbsoluteBlendTellsWhetherThePairChanged) {
  auto owned = WithFaceSets(5);
  Panorama& panorama = *owned;
  EXPECT_TRUE(panorama.SetAbsoluteBlend(0.3f));
  // 0.35 * 4 = 1.4 still lies between sets 1 and 2, so the pair stays; 0.55 * 4 = 2.2 below moves
  // on to 2 and 3.
  EXPECT_FALSE(panorama.SetAbsoluteBlend(0.35f));
  EXPECT_TRUE(panorama.SetAbsoluteBlend(0.55f));
  EXPECT_EQ(panorama.primaryFacesIndex(), 2);
  EXPECT_EQ(panorama.blend(), 0.55f);
  EXPECT_TRUE(panorama.SetAbsoluteBlend(-1.0f));
  EXPECT_EQ(panorama.blend(), 0.0f);
}

TEST(Panorama, BothFaceSetsAreTheFirstUntilTheBlendIsSet) {
  auto owned = WithFaceSets(2);
  Panorama& panorama = *owned;
  EXPECT_EQ(&panorama.PrimaryFaces(), &panorama.faces[0]);
  EXPECT_EQ(&panorama.SecondaryFaces(), &panorama.faces[0]);
}

TEST(Panorama, FaceSetsOutsideTheListAreArgumentErrors) {
  auto single = WithFaceSets(1);
  single->SetAbsoluteBlend(0.5f);
  EXPECT_NO_THROW(single->PrimaryFaces());
  // Setting the blend chose index 1 as the secondary although the list has one entry, so the error
  // appears on access and not while blending.
  EXPECT_THROW(single->SecondaryFaces(), std::out_of_range);
  EXPECT_THROW(WithFaceSets(0)->PrimaryFaces(), std::out_of_range);
}

TEST(Panorama, CubeFacesAreCompleteWithAllSixLiveTextures) {
  Texture2D a, b, c, d, e;
  Panorama::CubeFaces faces;
  faces.front = a, faces.right = b, faces.back = c, faces.left = d, faces.top = e;
  EXPECT_FALSE(faces.IsComplete());
  {
    // Lives only inside this block, so the last face's reference goes dead at the brace while the
    // other five stay valid.
    Texture2D f;
    faces.bottom = f;
    EXPECT_TRUE(faces.IsComplete());
  }
  EXPECT_FALSE(faces.IsComplete()) << "a destroyed texture does not count";
}

}  // namespace
}  // namespace promenade
