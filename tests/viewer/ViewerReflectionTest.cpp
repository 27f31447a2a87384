// The viewer's classes as tour files see them: registered under their names,
// with their fields, properties and methods.
#include <gtest/gtest.h>

#include "engine/reflect/Reflect.h"
#include "engine/render/ShaderLibrary.h"
#include "src/viewer/CubeUV.h"
#include "src/viewer/Limits.h"
#include "src/viewer/MouseControl.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using engine::Json;
using engine::reflect::ClassInfo;
using engine::reflect::Registry;
using tavrel::Pano;
using tavrel::renderers::CubeFacesPanoRenderer;

class ViewerReflectionTest : public promenade::testing::ViewerTest {
 protected:
  // Reads json into the object through the class registered for its runtime type, and expects no
  // problems, so input that should be refused has to go through a ReadContext of the test's own. A
  // failed ASSERT leaves only this helper; the calling test carries on.
  void Read(engine::Object& object, const char* json) {
    const ClassInfo* info = Registry::Instance().ClassOf(object);
    ASSERT_NE(info, nullptr);
    engine::Problems problems;
    engine::reflect::ReadContext context(problems);
    info->ReadFields(object, Json::parse(json), context);
    context.Finish();
    EXPECT_EQ(problems, engine::Problems{});
  }
};

// The names are looked up without their namespaces, which is how a scene file's $class gives them.
TEST_F(ViewerReflectionTest, ClassesGoByTheirBareNamesWithTheirBases) {
  for (const char* name : {"Pano", "PanoRenderer", "CubeFacesPanoRenderer", "Plugin", "PanoControl",
                           "SensitivityControl", "MouseControl", "GyroControl", "Limits"})
    EXPECT_NE(Registry::Instance().Find(name), nullptr) << name;
  const ClassInfo& mouse = *Registry::Instance().Find("MouseControl");
  EXPECT_TRUE(mouse.IsA(*Registry::Instance().Find("Plugin")));
  EXPECT_TRUE(Registry::Instance().Find("CubeFacesPanoRenderer")->IsA(*Registry::Instance().Find("PanoRenderer")));
  EXPECT_TRUE(Registry::Instance().Find("PanoRenderer")->isAbstract());
}

TEST_F(ViewerReflectionTest, StoredFieldsReadByTheirNames) {
  // The panorama is not stepped, so the stored fields arrive before its first frame, as they do
  // when a scene is loaded.
  auto& renderer = MakePanorama(false);
  Pano& pano = *renderer.pano();
  Read(pano, R"({"_fov": 75, "_pan": 30, "_tilt": -10, "_northPan": 90, "_rotationMode": "rotateCamera",
                 "_cameraType": "createNew", "_newCameraDepthType": "manual", "_newCameraDepth": 4})");
  EXPECT_FLOAT_EQ(pano.fov(), 75);
  // The stored pan does not include north, while pan() does: 30 - 90 = -60.
  EXPECT_FLOAT_EQ(pano.pan(), -60);
  Read(renderer, R"({"_size": [6, 6, 6], "_mainTex": "_FaceTex"})");
  EXPECT_EQ(renderer.size(), engine::Vector3(6, 6, 6));

  auto& mouse = pano.gameObject().AddComponent<tavrel::controls::MouseControl>();
  Read(mouse, R"({"mode": "Free", "axes": "Pan", "sensitivityPan": 50, "inertia": true})");
  EXPECT_EQ(mouse.mode, tavrel::controls::MouseControl::Mode::Free);
  EXPECT_EQ(mouse.axes, tavrel::controls::MouseControl::Axes::Pan);

  auto& limits = pano.gameObject().AddComponent<tavrel::plugins::Limits>();
  Read(limits, R"({"_tiltLimits": {"min": -45, "max": 45}, "_limitPan": true})");
  EXPECT_FLOAT_EQ(limits.tiltLimits().max, 45);
  EXPECT_TRUE(limits.limitPan());

  engine::Problems problems;
  engine::reflect::ReadContext context(problems);
  // Read() would fail on the problem expected here, so the fields are read directly. The unknown
  // enum name is reported once and the field stays at rotateCamera, the value read above.
  Registry::Instance().ClassOf(pano)->ReadFields(pano, Json::parse(R"({"_rotationMode": "sideways"})"), context);
  EXPECT_EQ(problems.size(), 1u);
  EXPECT_EQ(pano.rotationMode(), Pano::RotationMode::rotateCamera);
}

TEST_F(ViewerReflectionTest, PropertiesGoThroughTheSetters) {
  auto& renderer = MakePanorama();
  Pano& pano = *renderer.pano();
  auto& limits = pano.gameObject().AddComponent<tavrel::plugins::Limits>();
  int events = 0;
  // Added after the panorama's first step, so the count holds only what the read below raises.
  pano.OnPanChanged.Add([&](float) { ++events; });
  // The name without the underscore is the property, not the stored field _pan. Going through the
  // setter wraps 370 to 370 - 360 = 10 and raises the event once.
  Read(pano, R"({"pan": 370})");
  EXPECT_FLOAT_EQ(pano.localPan(), 10);
  EXPECT_EQ(events, 1);
  // The tilt is put outside the coming range first. No frame is stepped after the range is read,
  // so the change from 80 to 30 has to come from the limits' setter itself.
  pano.SetTilt(80);
  Read(limits, R"({"tiltLimits": {"min": -30, "max": 30}})");
  EXPECT_FLOAT_EQ(pano.tilt(), 30) << "a new range re-checks at once";
}

TEST_F(ViewerReflectionTest, AMaterialWithoutMainTexGetsTheTextureUnderTheNamedProperty) {
  // This shader declares _FaceTex and no _MainTex, so a texture can only land under the name given
  // in the renderer's _mainTex field.
  engine::ShaderLibrary::Of(world).Register(
      {"Test/FaceOnly", "", "", {{"_FaceTex", engine::ShaderPropertyType::Texture2D}}});
  auto& renderer = MakePanorama(false);
  Read(renderer, R"({"_mainTex": "_FaceTex"})");
  // The shader is set before the first step because that step makes the mesh; the materials are
  // looked at only afterwards.
  renderer.SetShader(engine::ShaderLibrary::Of(world).Find("Test/FaceOnly"));
  Step();
  auto& texture = world.Own(std::make_unique<engine::Texture2D>(2, 2));
  renderer.SetSide(1, &texture);
  EXPECT_EQ(renderer.materials[1]->GetTexture("_FaceTex"), &texture);
  EXPECT_EQ(renderer.materials[1]->GetTexture("_MainTex"), nullptr);

  // With a shader that declares no texture property at all, SetMainTexture must leave the material
  // without a texture under either name.
  engine::ShaderLibrary::Of(world).Register({"Test/Plain", "", "", {}});
  engine::Material plain(engine::ShaderLibrary::Of(world).Find("Test/Plain"));
  renderer.SetMainTexture(plain, &texture);
  EXPECT_EQ(plain.GetTexture("_FaceTex"), nullptr);
  EXPECT_EQ(plain.GetTexture("_MainTex"), nullptr);
}

TEST_F(ViewerReflectionTest, AStoredTextureArrayOfAnotherSizeReadsAsSixEmptyFaces) {
  auto& renderer = MakePanorama(false);
  // Four entries do not fit a cube of six faces. The stored array gives way to six empty ones, and
  // since Read() expects no problems, the mismatch must go unreported.
  Read(renderer, R"({"_textures": [null, null, null, null]})");
  EXPECT_EQ(renderer.textures(), CubeFacesPanoRenderer::TextureArray(6));
}

// A CubeUV is read as a record: the class is found by name and fills a plain local through its
// pointer, with no object in a world. The nested face goes by field name too, and its rotation by
// the enum's name. Only top is given and checked.
TEST_F(ViewerReflectionTest, CubeLayoutsAreRecords) {
  const ClassInfo* info = Registry::Instance().Find("CubeUV");
  ASSERT_NE(info, nullptr);
  tavrel::CubeUV cube;
  engine::Problems problems;
  engine::reflect::ReadContext context(problems);
  info->ReadRecordFields(&cube, Json::parse(R"({"top": {"left": 0.5, "top": 1, "right": 0.75, "bottom": 0.5,
                                                         "rotation": "rotation90"}})"),
                         context);
  EXPECT_EQ(problems, engine::Problems{});
  EXPECT_EQ(cube.top, tavrel::RotatableRectUV(0.5f, 1, 0.75f, 0.5f, tavrel::RotatableRectUV::Rotation::rotation90));
}

}  // namespace
