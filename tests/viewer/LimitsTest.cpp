/*
 * Checks how a Limits component bounds the field of view, tilt and pan of the Pano beside it. It
 * works through the Pano's verify hooks: a setter passes its value through them, and what comes
 * back is stored. Changing a range or switching a limit on re-checks the current value at once,
 * whereas switching a limit off leaves that value alone.
 */
#include "src/viewer/Limits.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/viewer/ViewerTest.h"

namespace {

using tavrel::Pano;
using tavrel::plugins::FloatRange;
using tavrel::plugins::Limits;

class LimitsTest : public promenade::testing::ViewerTest {
 protected:
  void SetUp() override {
    pano = MakePanorama().pano();
    // No frame is stepped after this, so the bounds have to hold from the moment the component is
    // added.
    limits = &pano->gameObject().AddComponent<Limits>();
  }
  Pano* pano = nullptr;
  Limits* limits = nullptr;
};

TEST_F(LimitsTest, DefaultsBoundFieldOfViewAndTiltButNotPan) {
  struct Case {
    const char* what;
    void (Pano::*set)(float);
    float (Pano::*get)() const;
    float value, stored;
  };
  // Out-of-range values land on the nearest bound, as 100 becomes 60 and 1 becomes 5; pan 200
  // passes because its limit starts switched off.
  const Case cases[] = {
      {"fov above", &Pano::SetFov, &Pano::fov, 100, 60},  {"fov below", &Pano::SetFov, &Pano::fov, 1, 5},
      {"tilt above", &Pano::SetTilt, &Pano::tilt, 120, 90}, {"tilt below", &Pano::SetTilt, &Pano::tilt, -95, -90},
      {"pan", &Pano::SetLocalPan, &Pano::localPan, 200, 200},
  };
  Pano& view = *pano;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    (view.*c.set)(c.value);
    EXPECT_FLOAT_EQ((view.*c.get)(), c.stored);
  }
}

TEST_F(LimitsTest, AFullTurnPanRangeWrapsAndANarrowerOneClamps) {
  limits->SetLimitPan(true);
  // Wrapping keeps the direction, 370 - 360 = 10 and -10 + 360 = 350, where clamping would jump to
  // an end of the range.
  EXPECT_FLOAT_EQ(pano->OnVerifyPan.Apply(370), 10);
  EXPECT_FLOAT_EQ(pano->OnVerifyPan.Apply(-10), 350);
  pano->SetLocalPan(370);
  EXPECT_FLOAT_EQ(pano->localPan(), 10);

  limits->SetPanLimits({30, 90});
  EXPECT_FLOAT_EQ(pano->localPan(), 30) << "a new range re-checks at once";
  pano->SetLocalPan(120);
  EXPECT_FLOAT_EQ(pano->localPan(), 90);
}

TEST_F(LimitsTest, NewRangesAndLimitsSwitchedOnApplyAtOnceSwitchingOffWaits) {
  std::vector<float> fovs;
  pano->OnFOVChanged.Add([&](float v) { fovs.push_back(v); });
  limits->SetFovLimits({5, 40});
  EXPECT_FLOAT_EQ(pano->fov(), 40);
  // One change from the new range means one notification, carrying the value already clamped.
  EXPECT_EQ(fovs, std::vector<float>{40});
  limits->SetFovLimits({5, 40});
  EXPECT_EQ(fovs.size(), 1u) << "the same range changes nothing";

  limits->SetLimitTilt(false);
  pano->SetTilt(120);
  EXPECT_FLOAT_EQ(pano->tilt(), 120);
  limits->SetLimitTilt(true);
  EXPECT_FLOAT_EQ(pano->tilt(), 90);

  limits->SetLimitFOV(false);
  // Lifting the limit does not bring back the wider view held before; a new value must be set.
  EXPECT_FLOAT_EQ(pano->fov(), 40);
  pano->SetFov(80);
  EXPECT_FLOAT_EQ(pano->fov(), 80);
}

TEST_F(LimitsTest, ALimitsThatIsGoneNoLongerBoundsTheView) {
  limits->SetEnabled(false);
  pano->SetFov(100);
  EXPECT_FLOAT_EQ(pano->fov(), 100);
  limits->SetEnabled(true);
  pano->SetFov(90);
  EXPECT_FLOAT_EQ(pano->fov(), 60);
  world.DestroyImmediate(*limits);
  // The hook must be empty right after destruction, or the Pano would go on calling a component
  // that is gone.
  EXPECT_TRUE(pano->OnVerifyFOV.empty());
  pano->SetFov(100);
  EXPECT_FLOAT_EQ(pano->fov(), 100);
}

TEST(FloatRange, ClampsIntoItsBounds) {
  const FloatRange range{-90, 90};
  EXPECT_FLOAT_EQ(range.Clamp(120), 90);
  EXPECT_FLOAT_EQ(range.Clamp(-100), -90);
  EXPECT_FLOAT_EQ(range.Clamp(12), 12);
}

}  // namespace
