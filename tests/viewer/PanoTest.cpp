/*
 * Tests how a viewpoint stores pan, tilt and field of view, which events it raises, and which
 * object it turns to show a view. The angle tests go through MakeViewpoint, which records the
 * events in lists on the fixture and takes one frame, because nothing turns before that.
 * CountingRenderer receives the viewpoint's turn requests, so a test can tell a stored angle from
 * one that also caused a turn. Tests that pick a camera type or rotation mode create the object
 * inactive, set the fields and then activate it, since activation acts on those choices.
 */
#include "src/viewer/Pano.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsRaycaster.h"
#include "src/viewer/CubePanoRenderer.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using engine::Camera;
using engine::LogLevel;
using engine::Quaternion;
using engine::Vector3;
using promenade::testing::ExpectNear;
using tavrel::Pano;

// A cube renderer that counts the turns the viewpoint asks of it.
class CountingRenderer : public tavrel::renderers::CubePanoRenderer<CountingRenderer> {
 public:
  int turns = 0;
  void UpdateRotation(Camera& camera, float pan, float tilt) override {
    ++turns;
    // Passing the call on keeps the real turn, so tests can check the camera's direction as well
    // as the count.
    CubePanoRenderer::UpdateRotation(camera, pan, tilt);
  }
  bool ValidateFields() override { return true; }
  // Six faces of four corners need 24 points. Their values don't matter here, as the tests look at
  // angles and not at the picture.
  std::vector<engine::Vector2> CreateUV() override { return std::vector<engine::Vector2>(24); }
};

class PanoTest : public promenade::testing::ViewerTest {
 protected:
  // A started viewpoint with its events recorded.
  Pano& MakeViewpoint() {
    // Adding the renderer alone is enough, because it brings the Pano that the next line takes
    // from it.
    renderer = &world.CreateGameObject("Panorama").AddComponent<CountingRenderer>();
    Pano& pano = *renderer->pano();
    pano.OnPanChanged.Add([this](float v) { pans.push_back(v); });
    pano.OnTiltChanged.Add([this](float v) { tilts.push_back(v); });
    pano.OnFOVChanged.Add([this](float v) { fovs.push_back(v); });
    Step();
    // The first frame may already have turned the view, so the count restarts here and covers only
    // what the test itself does.
    renderer->turns = 0;
    return pano;
  }
  // Needs a viewpoint that has a camera: activeCamera() is null for the existing type with none
  // assigned.
  Vector3 CameraForward(const Pano& pano) const { return pano.activeCamera()->transform().forward(); }

  CountingRenderer* renderer = nullptr;
  // Handlers only append, so a repeated or unwanted event shows up as an extra entry. Tests clear
  // a list after set-up calls that raise events.
  std::vector<float> pans, tilts, fovs;
};

TEST_F(PanoTest, PanIsStoredAsAWrappedLocalPanAndReadBackRelativeToNorth) {
  struct Case {
    float northPan;
    float setPan;
    float localPan;
    float pan;
  };
  // The stored value is the set pan plus north, wrapped into one turn, and reading subtracts north
  // again. With north 300 and pan 100 the sum 400 wraps to 40, and 40 - 300 reads back as -260, so
  // a pan read back can differ from the one set by a whole turn.
  const Case cases[] = {
      {0, 370, 10, 10},
      {0, -90, 270, 270},
      {30, -20, 10, -20},  // not wrapped again
      {300, 100, 40, -260},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "north " << c.northPan << ", pan " << c.setPan);
    // A new viewpoint for each case starts from pan 0, so every setPan in the table counts as a
    // change and raises its event.
    Pano& pano = MakeViewpoint();
    pano.SetNorthPan(c.northPan);
    pano.SetPan(c.setPan);
    EXPECT_FLOAT_EQ(pano.localPan(), c.localPan);
    EXPECT_FLOAT_EQ(pano.pan(), c.pan);
    EXPECT_EQ(pans, std::vector<float>{c.pan}) << "the event carries the compass pan";
    // The camera turns by the local pan, not the compass pan: with north 30 and pan -20 it faces
    // 10 degrees.
    ExpectNear(CameraForward(pano), Quaternion::Euler(0, c.localPan, 0) * Vector3(0, 0, 1));
    // The list belongs to the fixture and outlives the viewpoint of this pass, so it must be
    // emptied for the next.
    pans.clear();
  }
}

TEST_F(PanoTest, NorthPanWrapsAndMovesNothingOnScreenWithoutAnEvent) {
  Pano& pano = MakeViewpoint();
  pano.SetLocalPan(10);
  pans.clear();
  const Quaternion before = pano.activeCamera()->transform().rotation();
  // North wraps from -30 to 330 while the local pan stays 10, so the compass reading becomes 10 -
  // 330 = -320. Code that listens to OnPanChanged isn't told that the reading moved.
  pano.SetNorthPan(-30);
  EXPECT_FLOAT_EQ(pano.northPan(), 330);
  EXPECT_FLOAT_EQ(pano.localPan(), 10);
  EXPECT_FLOAT_EQ(pano.pan(), -320);
  EXPECT_TRUE(pans.empty());
  EXPECT_EQ(pano.activeCamera()->transform().rotation(), before);
}

TEST_F(PanoTest, SettersCompareTheIncomingValueBeforeTheHookAndTheWrap) {
  Pano& pano = MakeViewpoint();
  pano.SetLocalPan(10);
  pans.clear();
  // Setting 10 above has turned the view once, and that turn must not count below.
  renderer->turns = 0;

  pano.SetLocalPan(10);
  EXPECT_TRUE(pans.empty());
  EXPECT_EQ(renderer->turns, 0);

  // The comparison uses the raw 370 against the stored 10, so the setter goes on, wraps to 10, and
  // raises the event and a turn although the view ends where it was.
  pano.SetLocalPan(370);
  EXPECT_EQ(pans, std::vector<float>{10}) << "370 differs from 10 before wrapping";
  EXPECT_EQ(renderer->turns, 1);

  // A hook that maps the new value onto the stored one still counts as a change.
  pano.OnVerifyTilt.Add([](float) { return 0.0f; });
  // 45 differs from the stored 0, so the change is accepted before the hook turns it back into 0.
  // Listeners therefore get an event with the value they already had.
  pano.SetTilt(45);
  EXPECT_FLOAT_EQ(pano.tilt(), 0);
  EXPECT_EQ(tilts, std::vector<float>{0});
}

TEST_F(PanoTest, TiltIsNeitherClampedNorWrapped) {
  Pano& pano = MakeViewpoint();
  pano.SetTilt(120);
  EXPECT_FLOAT_EQ(pano.tilt(), 120);
  EXPECT_EQ(tilts, std::vector<float>{120});
  // Positive tilt looks up, while a positive x angle in Euler looks down, hence the minus sign.
  ExpectNear(CameraForward(pano), Quaternion::Euler(-120, 0, 0) * Vector3(0, 0, 1));
  // At 120 degrees the forward y is sin 120, about 0.87. A clamp at 90 would give 1 and pass this
  // line, but not the direction check above.
  EXPECT_GT(CameraForward(pano).y, 0.8f) << "looking up, over the top";
}

TEST_F(PanoTest, FieldOfViewReachesAPerspectiveCameraOnly) {
  Pano& pano = MakeViewpoint();
  pano.SetFov(60);
  EXPECT_TRUE(fovs.empty()) << "60 is the stored value";
  pano.SetFov(45);
  EXPECT_EQ(fovs, std::vector<float>{45});
  EXPECT_FLOAT_EQ(pano.activeCamera()->fieldOfView(), 45);

  // Switching the projection afterwards leaves 45 on the camera, so the last check can tell a
  // skipped write from a written 30.
  pano.activeCamera()->SetOrthographic(true);
  pano.SetFov(30);
  EXPECT_FLOAT_EQ(pano.fov(), 30);
  EXPECT_EQ(fovs, (std::vector<float>{45, 30}));
  EXPECT_FLOAT_EQ(pano.activeCamera()->fieldOfView(), 45) << "an orthographic camera keeps its field of view";
}

TEST_F(PanoTest, LookAtRaisesEachEventOnceAndTurnsOnce) {
  Pano& pano = MakeViewpoint();
  // Both angles change but the view turns once, where separate setters would each ask for a turn.
  // lockCamera has to be false again afterwards.
  pano.LookAt(90, 10);
  EXPECT_EQ(pans, std::vector<float>{90});
  EXPECT_EQ(tilts, std::vector<float>{10});
  EXPECT_EQ(renderer->turns, 1);
  EXPECT_FALSE(pano.lockCamera);
  ExpectNear(CameraForward(pano), Quaternion::Euler(-10, 90, 0) * Vector3(0, 0, 1));
}

TEST_F(PanoTest, VerifyAppliesTheHooksAgainAndAnUnchangedValueChangesNothing) {
  Pano& pano = MakeViewpoint();
  // North 30 makes the two forms of pan differ, local 50 against compass 20, so a check that mixed
  // them up would move the view and fail below.
  pano.SetNorthPan(30);
  pano.SetLocalPan(50);
  pans.clear();
  renderer->turns = 0;
  pano.OnVerifyPan.Add([](float v) { return v; });
  pano.VerifyPan();
  EXPECT_TRUE(pans.empty());
  EXPECT_EQ(renderer->turns, 0);
  EXPECT_FLOAT_EQ(pano.localPan(), 50);

  std::vector<float> seen;
  // Hooks aren't chained: both get 10 and return 11 and 20, and the later result is stored.
  // Chained, they would give (10 + 1) * 2 = 22.
  pano.OnVerifyTilt.Add([&](float v) {
    seen.push_back(v);
    return v + 1;
  });
  pano.OnVerifyTilt.Add([&](float v) {
    seen.push_back(v);
    return v * 2;
  });
  pano.SetTilt(10);
  EXPECT_EQ(seen, (std::vector<float>{10, 10})) << "both see the proposed value";
  EXPECT_FLOAT_EQ(pano.tilt(), 20) << "the last one's result is stored";
}

TEST_F(PanoTest, NothingTurnsBeforeTheFirstFrame) {
  auto& created = world.CreateGameObject("Panorama").AddComponent<CountingRenderer>();
  Pano& pano = *created.pano();
  ASSERT_NE(pano.activeCamera(), nullptr) << "the camera is made on activation";
  // The pan is stored at once but reaches the camera only with the first frame, which then turns
  // it to +x without another call.
  pano.SetPan(90);
  EXPECT_EQ(created.turns, 0);
  EXPECT_FALSE(pano.started());
  Step();
  EXPECT_TRUE(pano.started());
  ExpectNear(CameraForward(pano), {1, 0, 0});
}

TEST_F(PanoTest, ACreatedCameraIsAChildWithARaycasterAndAnAutomaticDepth) {
  struct Case {
    const char* scene;
    bool mainCamera;
    float mainDepth;
    float expectedDepth;
  };
  // The created camera gets a depth one above the main camera's, so -1 gives 0; without a main
  // camera it gets 1.
  for (const Case& c : {Case{"main camera at -1", true, -1, 0}, Case{"no main camera", false, 0, 1}}) {
    SCOPED_TRACE(c.scene);
    // A World for each case keeps the first case's main camera out of the second.
    engine::World scene;
    if (c.mainCamera) {
      engine::GameObject& main = scene.CreateGameObject("Main Camera");
      main.SetTag("MainCamera");
      main.AddComponent<Camera>().SetDepth(c.mainDepth);
    }
    // The object is active, so adding the component makes the camera straight away and no Step is
    // needed.
    Pano& pano = scene.CreateGameObject("Panorama").AddComponent<Pano>();
    Camera* camera = pano.activeCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject().name(), "Tavrel Camera");
    EXPECT_EQ(camera->transform().parent(), &pano.transform());
    EXPECT_NE(camera->GetComponent<engine::PhysicsRaycaster>(), nullptr);
    EXPECT_FLOAT_EQ(camera->depth(), c.expectedDepth);
    EXPECT_FALSE(camera->orthographic());
    EXPECT_FLOAT_EQ(camera->fieldOfView(), pano.fov());
  }
}

TEST_F(PanoTest, AnExistingCameraIsAdoptedAndGetsARaycasterOnce) {
  engine::GameObject& holder = world.CreateGameObject("Scene Camera");
  Camera& existing = holder.AddComponent<Camera>();
  // Were the object active, adding Pano would activate it with the default camera type and make a
  // camera of its own before the setters below ran.
  engine::GameObject& object = world.CreateGameObject("Panorama", nullptr, false);
  Pano& pano = object.AddComponent<Pano>();
  pano.SetCameraType(Pano::CameraType::existing);
  pano.SetExistingCamera(&existing);
  object.AddComponent<CountingRenderer>();
  object.SetActive(true);
  Step();
  EXPECT_EQ(pano.activeCamera(), &existing);
  // The renderer and the viewpoint start on the same object, yet the adopted camera must end up
  // with one raycaster and no second camera may appear.
  EXPECT_EQ(holder.GetComponents<engine::PhysicsRaycaster>().size(), 1u);
  EXPECT_EQ(world.Find("Tavrel Camera"), nullptr);
  pano.SetPan(90);
  ExpectNear(existing.transform().forward(), {1, 0, 0});
}

TEST_F(PanoTest, AnExistingCameraTypeWithoutACameraStillStoresAndAnnounces) {
  engine::GameObject& object = world.CreateGameObject("Panorama", nullptr, false);
  Pano& pano = object.AddComponent<Pano>();
  pano.SetCameraType(Pano::CameraType::existing);
  auto& counting = object.AddComponent<CountingRenderer>();
  object.SetActive(true);
  Step();
  std::vector<float> seen;
  pano.OnPanChanged.Add([&](float v) { seen.push_back(v); });
  // With nothing to turn the renderer isn't asked, but the value and the event still go through,
  // so listeners can't take an event as proof that a camera moved.
  pano.SetPan(45);
  EXPECT_EQ(pano.activeCamera(), nullptr);
  EXPECT_FLOAT_EQ(pano.pan(), 45);
  EXPECT_EQ(seen, std::vector<float>{45});
  EXPECT_EQ(counting.turns, 0);
}

TEST_F(PanoTest, ACreatedCameraOnlyRotatesItselfAndSaysSo) {
  engine::GameObject& object = world.CreateGameObject("Panorama", nullptr, false);
  Pano& pano = object.AddComponent<Pano>();
  // The camera type is left at its default, which creates a camera. Activation then puts the mode
  // back to rotateCamera and logs one warning.
  pano.SetRotationMode(Pano::RotationMode::rotatePanorama);
  object.SetActive(true);
  EXPECT_EQ(log.Lines(LogLevel::Warning),
            std::vector<std::string>{"When creating a new camera, you can only rotate the camera"});
  EXPECT_EQ(pano.rotationMode(), Pano::RotationMode::rotateCamera);
}

TEST_F(PanoTest, RotatePanoramaTurnsThePanoramaSoPanZeroShowsItsMinusXSide) {
  Camera& existing = world.CreateGameObject("Scene Camera").AddComponent<Camera>();
  engine::GameObject& object = world.CreateGameObject("Panorama", nullptr, false);
  Pano& pano = object.AddComponent<Pano>();
  pano.SetCameraType(Pano::CameraType::existing);
  pano.SetExistingCamera(&existing);
  pano.SetRotationMode(Pano::RotationMode::rotatePanorama);
  object.AddComponent<CountingRenderer>();
  object.SetActive(true);
  Step();
  // The camera looks along world +z; in the panorama's own frame that is:
  auto seen = [&] { return object.transform().InverseTransformDirection(existing.transform().forward()); };
  // The panorama's own yaw is pan plus 270: pan 0 faces 270, which is -x, and pan 90 faces 360,
  // which is +z.
  ExpectNear(seen(), {-1, 0, 0});
  pano.LookAt(90, 0);
  ExpectNear(seen(), {0, 0, 1});
  pano.LookAt(0, 30);
  ExpectNear(seen(), Quaternion::Euler(-30, 270, 0) * Vector3(0, 0, 1));
  SCOPED_TRACE("the camera itself stays");
  ExpectNear(existing.transform().forward(), {0, 0, 1});
}

TEST_F(PanoTest, RotateGameObjectTurnsTheChosenObjectWhenThereIsOne) {
  Camera& existing = world.CreateGameObject("Scene Camera").AddComponent<Camera>();
  engine::GameObject& rig = world.CreateGameObject("Rig");
  engine::GameObject& object = world.CreateGameObject("Panorama", nullptr, false);
  Pano& pano = object.AddComponent<Pano>();
  pano.SetCameraType(Pano::CameraType::existing);
  pano.SetExistingCamera(&existing);
  pano.SetRotationMode(Pano::RotationMode::rotateGameObject);
  object.AddComponent<CountingRenderer>();
  object.SetActive(true);
  Step();
  pano.LookAt(90, 0);
  ExpectNear(rig.transform().forward(), {0, 0, 1});  // no object chosen yet: nothing turns
  // The pan stored by LookAt is applied as soon as an object is chosen, without a new angle or
  // another frame.
  pano.SetRotateGameObject(&rig);
  ExpectNear(rig.transform().forward(), {1, 0, 0});
  ExpectNear(existing.transform().forward(), {0, 0, 1});
}

TEST_F(PanoTest, AppWideEventsAnnounceEveryActivationAndTheDestruction) {
  std::vector<std::string> calls;
  // Handlers must be in place before the component is added, because adding it to an active object
  // announces it at once.
  Pano::OnPanoEnabled(world).Add([&](Pano& p) { calls.push_back("enabled " + p.gameObject().name()); });
  Pano::OnPanoDestroy(world).Add([&](Pano& p) { calls.push_back("destroyed " + p.gameObject().name()); });
  engine::GameObject& object = world.CreateGameObject("Panorama");
  object.AddComponent<Pano>();
  object.SetActive(false);
  object.SetActive(true);
  world.DestroyImmediate(object);
  EXPECT_EQ(calls, (std::vector<std::string>{"enabled Panorama", "enabled Panorama", "destroyed Panorama"}));
}

}  // namespace
