/*
 * Checks how rectangles in a texture map to the faces of a cube. A rectangle has four bounds and a
 * rotation that decides which of its corners each face corner reads; the tests follow that choice
 * through the corner array, the interpolated UV and the point on the cube. Six rectangles form a
 * cube layout, which is then asked which face a UV belongs to.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "src/viewer/CubeUV.h"
#include "src/viewer/CubeUVPresets.h"
#include "src/viewer/RectUV.h"
#include "src/viewer/RotatableRectUV.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using tavrel::CubeSide;
using tavrel::CubeUV;
using tavrel::CubeUVPresets;
using tavrel::RectUV;
using tavrel::RotatableRectUV;
using Rotation = RotatableRectUV::Rotation;

void ExpectNear(const Vector2& actual, const Vector2& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Checks the message as well as the type. A call that returns normally reaches ADD_FAILURE, while
// an exception of another type passes through the catch and fails the calling test.
template <class F>
void ExpectThrowsWith(F call, const char* message) {
  try {
    call();
    ADD_FAILURE() << "expected std::out_of_range \"" << message << "\"";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), message);
  }
}

TEST(RectUV, ExtentIndexerAndMirroring) {
  EXPECT_FLOAT_EQ(RectUV::full().width(), 1);
  EXPECT_FLOAT_EQ(RectUV::full().height(), 1);
  // Extents are signed: this face is mirrored on both axes, so its left bound exceeds its right
  // and both results are negative.
  const RotatableRectUV back = CubeUVPresets::verticalCrossPreset().back;
  EXPECT_NEAR(back.width(), -0.331f, 1e-6f);
  EXPECT_NEAR(back.height(), -0.248f, 1e-6f);

  RectUV rect(0.1f, 0.9f, 0.7f, 0.2f);
  EXPECT_EQ((std::vector<float>{rect[0], rect[1], rect[2], rect[3]}), (std::vector<float>{0.1f, 0.9f, 0.7f, 0.2f}));
  rect[2] = 0.5f;
  EXPECT_FLOAT_EQ(rect.right, 0.5f);
  for (int index : {-1, 4}) {
    ExpectThrowsWith([&] { (void)rect[index]; }, "Index out of range (0-3)");
    RotatableRectUV rotatable;
    ExpectThrowsWith([&] { rotatable[index] = 1; }, "Index out of range (0-3)");
  }
  EXPECT_EQ(RectUV::sides[1], "Top");
}

TEST(RotatableRectUV, ContainIncludesTheBoundsAndWorksMirrored) {
  const RotatableRectUV rect(0.25f, 0.75f, 0.5f, 0.5f);
  EXPECT_TRUE(rect.Contain({0.25f, 0.5f}));
  EXPECT_TRUE(rect.Contain({0.5f, 0.75f}));
  EXPECT_FALSE(rect.Contain({0.51f, 0.6f}));
  EXPECT_FALSE(rect.Contain({0.3f, 0.49f}));
  // The left bound exceeds the right here, so a plain left <= x <= right would hold for no point;
  // the bounds must work in either order.
  EXPECT_TRUE(CubeUVPresets::verticalCrossPreset().back.Contain({0.5f, 0.1f}));
}

// The corner table, the bilinear mapping and its inverse must agree for every
// rotation, including a rectangle mirrored on one axis.
TEST(RotatableRectUV, CornersBilinearAndWorldPositionAgreeForEveryRotation) {
  struct Case {
    Rotation rotation;
    Vector2 topLeft, topRight, bottomRight, bottomLeft;
  };
  // left 0.2, top 0.9, right 0.6, bottom 0.3
  const Vector2 lt(0.2f, 0.9f), rt(0.6f, 0.9f), rb(0.6f, 0.3f), lb(0.2f, 0.3f);
  // Each quarter turn moves the corners one place along: at rotation90 the face's top left reads
  // the rectangle's bottom left, (0.2, 0.3), and its top right reads (0.2, 0.9).
  const Case cases[] = {
      {Rotation::rotation0, lt, rt, rb, lb},
      {Rotation::rotation90, lb, lt, rt, rb},
      {Rotation::rotation180, rb, lb, lt, rt},
      {Rotation::rotation270, rt, rb, lb, lt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rotation " << static_cast<int>(c.rotation));
    const RotatableRectUV rect(0.2f, 0.9f, 0.6f, 0.3f, c.rotation);
    // Four corners are written from offset 1 into six slots, so slots 0 and 5 must keep their -1
    // if the write stays in bounds.
    std::vector<Vector2> uvs(6, Vector2(-1, -1));
    rect.SetUVToArray(uvs, 1);
    ExpectNear(uvs[0], {-1, -1});
    ExpectNear(uvs[1], c.topLeft);
    ExpectNear(uvs[2], c.topRight);
    ExpectNear(uvs[3], c.bottomRight);
    ExpectNear(uvs[4], c.bottomLeft);
    ExpectNear(uvs[5], {-1, -1});

    ExpectNear(rect.GetUVBilinear(0, 1), c.topLeft);
    ExpectNear(rect.GetUVBilinear(1, 1), c.topRight);
    ExpectNear(rect.GetUVBilinear(1, 0), c.bottomRight);
    ExpectNear(rect.GetUVBilinear(0, 0), c.bottomLeft);

    // A fraction from 0 to 1 becomes a cube coordinate from -1 to 1: 0.3 gives -0.4 and 0.8 gives
    // 0.6. Recovering them from the UV requires undoing the rotation.
    const float rx = 0.3f, ry = 0.8f, X = 2 * rx - 1, Y = 2 * ry - 1;
    ExpectNear(rect.GetWorldPosition(rect.GetUVBilinear(rx, ry), CubeSide::front), {X, Y, 1});
  }
}

TEST(RotatableRectUV, WorldPositionPutsTheTopLeftCornerOnEachFacesMeshCorner) {
  // Corner 0 of each face of the unit cube mesh, in face order.
  const Vector3 topLeft[] = {{-1, 1, -1}, {-1, 1, 1}, {-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, -1, 1}};
  const RotatableRectUV full = RotatableRectUV::full();
  // The loop index is cast to CubeSide, so the table above relies on the enum running top, front,
  // left, back, right, bottom.
  for (int side = 0; side < 6; ++side) {
    SCOPED_TRACE(testing::Message() << "side " << side);
    ExpectNear(full.GetWorldPosition({0, 1}, static_cast<CubeSide>(side)), topLeft[side]);
  }
  ExpectNear(full.GetWorldPosition({0.5f, 0.5f}, CubeSide::right), {1, 0, 0});
}

TEST(RotatableRectUV, AnInvalidRotationWritesNothingAndAShortArrayIsRefused) {
  const RotatableRectUV invalid(0, 1, 1, 0, static_cast<Rotation>(4));
  std::vector<Vector2> uvs(4, Vector2(-1, -1));
  invalid.SetUVToArray(uvs, 0);
  for (const auto& uv : uvs) ExpectNear(uv, {-1, -1});
  // Four corners from offset 1 would need index 4 of a four-element array. The last slot still
  // holding -1 shows that the refusal comes before that slot is written.
  EXPECT_THROW(RotatableRectUV::full().SetUVToArray(uvs, 1), std::out_of_range);
  ExpectNear(uvs[3], {-1, -1});
}

TEST(CubeUV, IndexerSideIndexAndEnumeration) {
  CubeUV cube = CubeUVPresets::horizontalCrossPreset();
  // Addresses are compared because the indexer must return the member itself; assignments to a
  // copy would be lost.
  EXPECT_EQ(&cube[0], &cube.top);
  EXPECT_EQ(&cube[5], &cube.bottom);
  ExpectThrowsWith([&] { (void)cube[6]; }, "Index out of range (0-5)");
  ExpectThrowsWith([&] { cube[-1] = RotatableRectUV::full(); }, "Index out of range (0-5)");

  // In this layout x = 0.375 is the middle of the second of four columns, with top at y = 0.8 and
  // front at y = 0.5; x = 0.875 is in the fourth, which holds back.
  EXPECT_EQ(cube.GetSideIndex({0.375f, 0.8f}), 0);
  EXPECT_EQ(cube.GetSideIndex({0.375f, 0.5f}), 1);
  EXPECT_EQ(cube.GetSideIndex({0.875f, 0.5f}), 3);
  EXPECT_EQ(cube.GetSideIndex({0.25f, 0.5f}), -1) << "the gap between two cells";
  EXPECT_EQ(cube.GetSideIndex({0.9f, 0.9f}), -1) << "an empty cell";

  std::vector<const RotatableRectUV*> visited;
  for (const auto& rect : std::as_const(cube)) visited.push_back(&rect);
  EXPECT_EQ(visited, (std::vector<const RotatableRectUV*>{&cube.top, &cube.front, &cube.left, &cube.back, &cube.right,
                                                          &cube.bottom}));
  EXPECT_EQ(CubeUV::sides[3], "Back");
}

TEST(CubeUVPresets, EveryReadIsANewCopyAndEveryFaceHasExtent) {
  CubeUV first = CubeUVPresets::youtubePreset();
  CubeUV second = CubeUVPresets::youtubePreset();
  first.top.left = 0.5f;
  EXPECT_FLOAT_EQ(second.top.left, 0.667f);
  EXPECT_NE(first, second);
  EXPECT_FLOAT_EQ(CubeUVPresets::youtubePreset().top.left, 0.667f);
  EXPECT_EQ(CubeUVPresets::youtubePreset().back.rotation, Rotation::rotation270);

  for (const CubeUV& preset : {CubeUVPresets::horizontalCrossPreset(), CubeUVPresets::verticalCrossPreset(),
                               CubeUVPresets::youtubePreset()}) {
    for (int side = 0; side < 6; ++side) {
      SCOPED_TRACE(testing::Message() << "side " << side);
      const RotatableRectUV& rect = preset[side];
      EXPECT_GT(std::abs(rect.width()), 0.2f);
      EXPECT_GT(std::abs(rect.height()), 0.2f);
      // The centre of each face lies in its own rectangle and no earlier one.
      EXPECT_EQ(preset.GetSideIndex(rect.GetUVBilinear(0.5f, 0.5f)), side);
    }
  }
}

}  // namespace
