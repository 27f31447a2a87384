#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
namespace Mathf = engine::Mathf;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The camera rotation for a view is Euler(-tilt, pan, 0).
TEST(Math, ViewRotationTurnsForwardByPanAndTilt) {
  struct Case {
    float pan, tilt;
    Vector3 looks;
  };
  const Case cases[] = {
      {0, 0, {0, 0, 1}}, {90, 0, {1, 0, 0}}, {180, 0, {0, 0, -1}}, {270, 0, {-1, 0, 0}},
      {0, 90, {0, 1, 0}}, {0, -90, {0, -1, 0}}, {90, 45, {0.70711f, 0.70711f, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pan " << c.pan << " tilt " << c.tilt);
    ExpectNear(Quaternion::Euler(-c.tilt, c.pan, 0) * Vector3(0, 0, 1), c.looks);
  }
}

TEST(Math, EulerAppliesZThenXThenYAboutTheParentAxes) {
  Quaternion composed = Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 10);
  EXPECT_LT(Quaternion::Angle(Quaternion::Euler(20, 30, 10), composed), 1e-3f);
}

TEST(Math, EulerAnglesReadBackInto0To360) {
  const Vector3 cases[] = {{10, 20, 30}, {-10, 200, 0}, {350, 90, 45}, {0, -90, 0}, {89, 10, 0}, {90, 30, 0}};
  for (const auto& degrees : cases) {
    SCOPED_TRACE(testing::Message() << degrees.x << " " << degrees.y << " " << degrees.z);
    Quaternion q = Quaternion::Euler(degrees);
    Vector3 back = q.eulerAngles();
    for (float angle : {back.x, back.y, back.z}) {
      EXPECT_GE(angle, 0);
      EXPECT_LT(angle, 360);
    }
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), q), 0.05f);
  }
  ExpectNear(Quaternion::Euler(-10, 200, 0).eulerAngles(), {350, 200, 0}, 1e-3f);
}

TEST(Math, ProductAndInverse) {
  Quaternion q = Quaternion::Euler(30, 60, 90);
  EXPECT_LT(Quaternion::Angle(q * Quaternion::Inverse(q), Quaternion::identity()), 1e-3f);
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3});
}

TEST(Math, RepeatWrapsIntoZeroToLength) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-90, 360), 270);
  EXPECT_FLOAT_EQ(Mathf::Repeat(360, 360), 0);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1e-8f, 360), 0) << "never returns the length itself";
}

TEST(Math, InterpolationClampsAndAngleInterpolationTakesTheShortWay) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(2), 1);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(Mathf::Repeat(Mathf::LerpAngle(350, 10, 0.25f), 360), 355);
  EXPECT_FLOAT_EQ(Mathf::Repeat(Mathf::LerpAngle(350, 10, 0.75f), 360), 5);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
}

TEST(Math, RotationLerpIsNormalisedAndShort) {
  Quaternion from = Quaternion::Euler(0, 350, 0), to = Quaternion::Euler(0, 10, 0);
  Quaternion half = Quaternion::Lerp(from, to, 0.5f);
  EXPECT_NEAR(glm::length(half.glm()), 1.0f, 1e-5f);
  ExpectNear(half * Vector3(0, 0, 1), {0, 0, 1});
  EXPECT_LT(Quaternion::Angle(Quaternion::Lerp(from, to, 2.0f), to), 1e-3f) << "t clamped to 1";
}

TEST(Math, LookRotationFacesTheDirection) {
  ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3(0, 0, 1), {1, 0, 0});
  ExpectNear(Quaternion::LookRotation({0, 1, 0}) * Vector3(0, 0, 1), {0, 1, 0});
}

TEST(AnimationCurve, DefaultIsTheLinearCurveAndConstantOutsideItsKeys) {
  engine::AnimationCurve curve;
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(3), 1);
}

TEST(AnimationCurve, KeysWithTangentsFollowTheHermiteCurve) {
  // Flat tangents give the smoothstep shape 3s^2 - 2s^3 between the keys.
  engine::AnimationCurve flat({{0, 0, 0, 0}, {2, 4, 0, 0}});
  EXPECT_FLOAT_EQ(flat.Evaluate(1), 2);
  EXPECT_NEAR(flat.Evaluate(0.5f), 4 * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
  // A steep out-tangent overshoots early.
  engine::AnimationCurve steep({{0, 0, 0, 10}, {1, 1, 0, 0}});
  EXPECT_GT(steep.Evaluate(0.25f), 0.25f * 3);
  engine::AnimationCurve stepped({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
  EXPECT_FLOAT_EQ(stepped.Evaluate(0.9f), 1) << "an infinite tangent holds the value";
}

TEST(Color, LerpIsComponentWiseAndClamped) {
  engine::Color mid = engine::Color::Lerp(engine::Color::black(), engine::Color{1, 0.5f, 0, 0}, 0.5f);
  EXPECT_EQ(mid, (engine::Color{0.5f, 0.25f, 0, 0.5f}));
  EXPECT_EQ(engine::Color::Lerp(engine::Color::black(), engine::Color::white(), 4), engine::Color::white());
}

}  // namespace
